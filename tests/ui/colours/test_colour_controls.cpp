// The colours dialog's drawn controls and keyboard: the bars' strips, the colour box, the
// arrowhead pictures with their drags and the triangle's lower strip, the arrow-key steps and
// the Tab rings.
#include <QLineEdit>

#include <QTest>
#include <QToolButton>
#include <cmath>

#include "colours_fixture.h"
#include "settings/settings.h"
#include "ui/colours/keyboard.h"
#include "ui/colours/sliders.h"
#include "ui/toolkit/field_commands.h"
#include "ui/toolkit/registry.h"

namespace zor::test {
namespace {

// Adds keyboard commands and pixel reads to the dialog fixture. Commands go straight to a field,
// so these tests need no keyboard focus beforehand.
class ColourControlsTest : public ColoursFixture {
  protected:
    // The result tells whether the command was handled, not whether the value changed: a step down
    // from 0 also returns true.
    bool command(const char* field, const char* cmd) {
        return tk::sendFieldCommand(control(field), cmd);
    }
    // Counts yUp from the bottom edge: in a widget 20 high, yUp = 3 reads row 16. The grabbed
    // image matches widget coordinates at a device pixel ratio of 1.
    QRgb pixel(const char* view, int x, int yUp) {
        QWidget* w = control(view);
        const QImage image = w->grab().toImage();
        return image.pixel(x, w->height() - 1 - yUp);
    }
};

TEST(ColourSteps, ArrowKeysStepByOnesAndTensWithinTheRange) {
    struct Case {
        const char* command;
        double v, maximum, expected;
    };
    // The expected values fit a step first, then rounding, then the limits. With Shift, 14 + 10 =
    // 24 goes to the nearest ten, 20, while 15 + 10 = 25 goes to 30; 247 ends at 260 and is cut to
    // 255. Without Shift, 12.4 + 1 = 13.4 gives 13, and 2.5 - 1 = 1.5 gives 2.
    const Case cases[] = {
        {"moveUpAndModifySelection:", 247, 255, 255},
        {"moveUpAndModifySelection:", 14, 255, 20},
        {"moveUpAndModifySelection:", 15, 255, 30},
        {"moveDownAndModifySelection:", 4, 255, 0},
        {"moveDownAndModifySelection:", 25, 100, 20},
        {"moveUp:", 99.5, 100, 100},
        {"moveUp:", 12.4, 100, 13},
        {"moveDown:", 0, 90, 0},
        {"moveUp:", 90, 90, 90},
        {"moveDown:", 2.5, 90, 2},
    };
    for (const Case& c : cases) {
        const double v = colours::steppedValue(c.command, c.v, c.maximum);
        EXPECT_EQ(v, c.expected) << c.command << " " << c.v;
        // EXPECT_EQ takes -0 and 0 as equal, so the sign needs its own check; 4 - 10 rounds to -10
        // before the lower limit makes it 0.
        EXPECT_FALSE(std::signbit(v)) << "no -0 to show: " << c.command << " " << c.v;
    }
}

TEST_F(ColourControlsTest, ShiftUpOnARedFieldSetsTheChannelAndItsSlider) {
    type("COUzoneRouge", "247");
    EXPECT_TRUE(command("COUzoneRouge", "moveUpAndModifySelection:"));
    EXPECT_EQ(text("COUzoneRouge"), "255");
    EXPECT_EQ(settings.RougeContourProv, 255);
    // The slider must follow the field, or the two would show different values for one channel.
    EXPECT_EQ(static_cast<colours::Glissiere*>(control("COUglissiereRougeEtiq"))->channelValue(),
              255);
    type("COUzoneVert", "4");
    EXPECT_TRUE(command("COUzoneVert", "moveDownAndModifySelection:"));
    EXPECT_EQ(settings.VertContourProv, 0);
    // With the lock on all three colours take the stepped value.
    static_cast<QAbstractButton*>(control("COUcadenas"))->click();
    // The stroke's blue is still the factory 255, so one step gives 254. The fill starts with blue
    // 200, so 254 there can only come from the stroke's colour being shared.
    EXPECT_TRUE(command("COUzoneBleu", "moveDown:"));
    EXPECT_EQ(settings.BleuContourProv, 254);
    EXPECT_EQ(settings.BleuFondProv, 254);
    EXPECT_EQ(settings.BleuTexteProv, 254);
}

// The step commands respect the angle's limits at both ends, and the field is rewritten with its
// degree sign after the step. A Shift step from 90 gives 80, a whole ten.
TEST_F(ColourControlsTest, AngleFieldsStayWithinZeroAndNinety) {
    type("COUanglePointeUn", "0");
    EXPECT_TRUE(command("COUanglePointeUn", "moveDown:"));
    EXPECT_EQ(settings.AnglePointe1Prov, 0);
    EXPECT_EQ(text("COUanglePointeUn"), "0 °");
    type("COUanglePointeDeux", "90");
    EXPECT_TRUE(command("COUanglePointeDeux", "moveUp:"));
    EXPECT_EQ(settings.AnglePointe2Prov, 90);
    EXPECT_TRUE(command("COUanglePointeDeux", "moveDownAndModifySelection:"));
    EXPECT_EQ(settings.AnglePointe2Prov, 80);
    EXPECT_EQ(text("COUanglePointeDeux"), "80 °");
}

TEST_F(ColourControlsTest, TabGoesRoundTheAnglesAndTheFieldsOfTheTypeShown) {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    struct Case {
        int type;
        std::vector<const char*> forward;
    };
    const Case cases[] = {
        {kColourGray, {"COUanglePointeUn", "COUanglePointeDeux", "COUzoneGris"}},
        {kColourRGB,
         {"COUanglePointeUn", "COUanglePointeDeux", "COUzoneRouge", "COUzoneVert", "COUzoneBleu"}},
        {kColourCMYK,
         {"COUanglePointeUn", "COUanglePointeDeux", "COUzoneCyan", "COUzoneMagenta", "COUzoneJaune",
          "COUzoneNoir"}},
    };
    for (const Case& c : cases) {
        // The ring depends on the type shown, so the type is set before walking it; the two angle
        // fields belong to all three rings.
        dialog().COUtypeCouleurCBP(c.type);
        const std::size_t n = c.forward.size();
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_TRUE(command(c.forward[i], "insertTab:"));
            EXPECT_EQ(window_->focusWidget(), control(c.forward[(i + 1) % n]))
                << c.type << " tab from " << c.forward[i];
            EXPECT_TRUE(command(c.forward[i], "insertBacktab:"));
            // Adding n before subtracting 1 keeps the unsigned index from wrapping: with n = 3 and
            // i = 0 it gives 2, the last field.
            EXPECT_EQ(window_->focusWidget(), control(c.forward[(i + n - 1) % n]))
                << c.type << " backtab from " << c.forward[i];
        }
    }
    // Cancel also hides the window that the test has shown.
    dialog().COUannuler();
}

TEST_F(ColourControlsTest, DraggingTheVectorPictureStepsOneDegreePerEvent) {
    QWidget* picture = control("COUdessinAnglePointeUn");
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
    for (int x : {3, -200, 1})
        QTest::mouseMove(picture, QPoint(x, 5));
    // A move without a button does not count; three drag events left of x = 20.
    QMouseEvent drag(QEvent::MouseMove, QPointF(2, 5), picture->mapToGlobal(QPointF(2, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The count starts from a known 17; three events at x = 2 then give 14. The distance from x =
    // 20 plays no part, only the side and the number of events.
    settings.AnglePointe1Prov = 17;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendEvent(picture, &drag);
    EXPECT_EQ(settings.AnglePointe1Prov, 14);
    EXPECT_EQ(text("COUanglePointeUn"), "14 °");
    QMouseEvent right(QEvent::MouseMove, QPointF(22, 5), picture->mapToGlobal(QPointF(22, 5)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The first event reaches 90 and the other two must leave it there.
    settings.AnglePointe1Prov = 89;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendEvent(picture, &right);
    EXPECT_EQ(settings.AnglePointe1Prov, 90);
}

TEST_F(ColourControlsTest, TheTrianglesLowerStripSwitchesSolidAndHollow) {
    // The panel's two triangle buttons, as the panel publishes them.
    QWidget panel;
    // The panel owns both buttons and is never shown, so isVisible() would be false for either.
    // isHidden() reads each button's own state, which is what the picture switches.
    auto* solid = new QToolButton(&panel);
    auto* hollow = new QToolButton(&panel);
    tk::registerControl("GFlPleine", solid);
    tk::registerControl("GFlCreuse", hollow);
    solid->hide();
    settings.FlechesPoints = true;
    ASSERT_TRUE(settings.FlagFlechePleinCreuxCreuseProv);
    QWidget* picture = control("COUdessinAnglePointeDeux");
    const double angle = settings.AnglePointe2Prov;
    // Four pixels above the bottom edge lies in the strip; the later click at y = 2 lies outside
    // it.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, picture->height() - 4));
    EXPECT_FALSE(settings.FlagFlechePleinCreuxCreuseProv);
    EXPECT_EQ(picture->toolTip(), "Angle of the solid arrowhead (from 0° to 90°).");
    EXPECT_EQ(control("COUanglePointeDeux")->toolTip(), picture->toolTip());
    EXPECT_FALSE(solid->isHidden());
    EXPECT_TRUE(hollow->isHidden());
    // A click on the strip must not count as a drag step on the angle.
    EXPECT_EQ(settings.AnglePointe2Prov, angle);
    // The upper part is no button; Cancel shows the committed hollow button again.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 2));
    EXPECT_FALSE(settings.FlagFlechePleinCreuxCreuseProv);
    dialog().COUannuler();
    EXPECT_TRUE(settings.FlagFlechePleinCreuxCreuseProv);
    EXPECT_TRUE(solid->isHidden());
    EXPECT_FALSE(hollow->isHidden());
}

TEST_F(ColourControlsTest, TheRedBarRunsFromNoRedToFullRed) {
    // The stroke is RGB (220, 0, 255): strip k has red k / 45 over green 0 and blue 255.
    const int y = 3;
    for (int k : {0, 22, 45}) {
        // The bar's strips begin at x = 10; the extra 1 keeps the sample inside strip k instead of
        // on its edge. For k = 22 the red is 22 * 255 / 45, about 124.7, hence the tolerance of 1.
        const int x = static_cast<int>(10 + k * colours::kStripWidth + 1);
        const QColor c = QColor::fromRgb(pixel("COUinterieurGlissiereRouge", x, y));
        EXPECT_NEAR(c.red(), k * 255 / 45.0, 1.0) << k;
        EXPECT_EQ(c.green(), 0) << k;
        EXPECT_EQ(c.blue(), 255) << k;
    }
    // The cyan bar of the CMYK stroke (43, 95, 0, 0): no cyan on the left, full cyan on the right.
    dialog().COUtypeCouleurCBP(kColourCMYK);
    const QColor left = QColor::fromRgb(pixel("COUinterieurGlissiereCyan", 11, y));
    const QColor right = QColor::fromRgb(pixel("COUinterieurGlissiereCyan", 138, y));
    EXPECT_EQ(left.red(), 255);
    EXPECT_EQ(right.red(), 0);
    // Only cyan varies along this bar, so the stroke's 95 percent magenta stays and leaves 5
    // percent of green, about 12.75.
    EXPECT_NEAR(left.green(), 255 * 0.05, 1.0);
}

TEST_F(ColourControlsTest, TheColourBoxCrossesOutAFillWithoutBackground) {
    QRgb inside = pixel("COUCaseCouleurEtiq", 10, 6);
    EXPECT_EQ(QColor::fromRgb(inside), QColor(220, 0, 255));
    dialog().COUcontoursFondsOuTexteCBP(kTargetFill);
    QTest::mouseClick(control("COUAvecSansFond"), Qt::LeftButton);
    // The diagonal is red, the rest of the box white; the switch shows the fill colour.
    EXPECT_EQ(QColor::fromRgb(pixel("COUCaseCouleurEtiq", 10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor::fromRgb(pixel("COUCaseCouleurEtiq", 15, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor::fromRgb(pixel("COUAvecSansFond", 6, 6)), QColor(255, 255, 200));
    EXPECT_FALSE(colours::Glissiere::knobShown());
}

TEST_F(ColourControlsTest, TheGraySliderDrawsItsOwnStrips) {
    dialog().COUtypeCouleurCBP(kColourGray);
    auto* slider = static_cast<colours::Glissiere*>(control("COUglissiereGrisEtiq"));
    const QImage image = slider->grab().toImage();
    const int y = slider->barRect().y() + 3;
    // Right of the knob (the value is 0, the knob sits at the left end): strip 2 nearly white,
    // strip 45 black.
    EXPECT_NEAR(QColor(image.pixel(19, y)).red(), 255 * (1 - 2 / 45.0), 1.0);
    EXPECT_LT(QColor(image.pixel(139, y)).red(), 12);
}

} // namespace
} // namespace zor::test
