// The colours dialog's flows: choosing the colour and its type, the lock, the background
// switch, Default, Cancel and OK with what they commit and store, and the layouts per type.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "colours_fixture.h"
#include "construction/colours.h"
#include "settings/figures.h"
#include "settings/settings.h"
#include "ui/colours/sliders.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace zor::test {
namespace {

using colours::Glissiere;
using colours::kRouge;

// Drives the dialog through its own handlers and through mouse events, then compares three levels:
// the provisional values (names ending in Prov), the committed settings, and the store. Most flows
// turn on which of these levels an action may touch.
class ColoursDialogTest : public ColoursFixture {
  protected:
    // Calls the handler directly with the column, so it works even when the lock has disabled the
    // chooser.
    void chooseTarget(int column) { dialog().COUcontoursFondsOuTexteCBP(column); }
    void chooseType(int type) { dialog().COUtypeCouleurCBP(type); }
    void clickLock() { static_cast<QAbstractButton*>(control("COUcadenas"))->click(); }
    // Drags a slider with the mouse to x in its own coordinates.
    void dragSlider(const char* name, int x) {
        QWidget* slider = control(name);
        // The press alone places the knob, so no move event is sent. x = 10 is the left end of the
        // track and gives 0.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, 10));
    }
    // The three target labels are painted in the colour they stand for, so the palette shows which
    // colour the dialog holds for each.
    QColor labelColour(const char* name) {
        return control(name)->palette().color(QPalette::WindowText);
    }
};

TEST_F(ColoursDialogTest, InitialisationShowsTheCommittedStrokeWithItsTitlesAndTooltips) {
    EXPECT_EQ(window_->objectName(), "COUdialogue");
    EXPECT_EQ(window_->windowTitle(), "Colors (QOR-Rovavu).");
    EXPECT_EQ(control("COUannulerBT")->toolTip(), "No modification (Esc).");
    EXPECT_EQ(control("COUdefautBT")->toolTip(), "Back to the default settings (Ctrl+D).");
    EXPECT_EQ(control("COUokBT")->toolTip(), "Validation of the new default settings (Return).");
    EXPECT_EQ(settings.ContourFondTexte, kTargetStroke);
    EXPECT_EQ(settings.TypeCouleurActif, kColourRGB);
    EXPECT_EQ(text("COUzoneRouge"), "220");
    // The CMYK fields are filled although RGB is the type shown, so changing the type has values
    // ready.
    EXPECT_EQ(text("COUzoneCyan"), "43");
    EXPECT_EQ(text("COUanglePointeUn"), "17 °");
    EXPECT_EQ(control("COUanglePointeDeux")->toolTip(),
              "Angle of the hollow arrowhead (from 0° to 90°).");
    EXPECT_EQ(control("COUzoneBleu")->toolTip(), "Blue level (from 0 to 255).");
    EXPECT_EQ(control("COUglissiereBleuEtiq")->toolTip(), "Slider for the bleu.");
    EXPECT_EQ(static_cast<QLabel*>(control("COUlabelN"))->text(), "K");
    EXPECT_EQ(control("COUlabelN")->toolTip(), "Noir");
    // The background switch belongs to the fill alone, and the stroke is in edit at the start.
    EXPECT_TRUE(control("COUAvecSansFond")->isHidden());
    // The button's state runs opposite to the setting: 1 is an open lock, with CadenasCouleurs
    // stored as 0, and 0 is a closed one.
    EXPECT_EQ(tk::state(control("COUcadenas")), 1);
    EXPECT_EQ(control("COUcadenas")->toolTip(),
              "he stroke, the fill and the text can have different colors.");
    EXPECT_TRUE(control("COUcontoursFondsOuTexte")->isEnabled());
    // RGB: the red, green and blue rows only, without percent signs.
    EXPECT_FALSE(control("COUglissiereRougeEtiq")->isHidden());
    EXPECT_FALSE(control("COUinterieurGlissiereRouge")->isHidden());
    EXPECT_TRUE(control("COUglissiereGrisEtiq")->isHidden());
    EXPECT_TRUE(control("COUzoneCyan")->isHidden());
    EXPECT_TRUE(control("COUlabelPourCentUn")->isHidden());
    // The dialog and its OK button are also published in the control registry, under names that
    // differ from their object names.
    EXPECT_EQ(tk::findControl("GdialogueCOU"), window_);
    EXPECT_EQ(tk::findControl("GcouOKbouton"), control("COUokBT"));
}

// Changing the type loads the provisional values from the committed ones again, so an edit made
// before the change is dropped. Here the fill's red goes 255, 0 by the drag, then back to 255
// after CMYK and RGB.
TEST_F(ColoursDialogTest, ATypeRoundTripBringsBackTheCommittedValues) {
    chooseTarget(kTargetFill);
    EXPECT_FALSE(control("COUAvecSansFond")->isHidden());
    EXPECT_EQ(text("COUzoneRouge"), "255");
    dragSlider("COUglissiereRougeEtiq", 10); // the left end: 0
    EXPECT_EQ(settings.RougeFondProv, 0);
    EXPECT_EQ(text("COUzoneRouge"), "0");
    EXPECT_EQ(settings.RougeContourProv, 220) << "the stroke is not in edit";
    chooseType(kColourCMYK);
    chooseType(kColourRGB);
    EXPECT_EQ(settings.RougeFondProv, 255);
    EXPECT_EQ(text("COUzoneRouge"), "255");
    // The slider has to be reloaded as well as the field, or its knob would stay at 0.
    EXPECT_EQ(static_cast<Glissiere*>(control("COUglissiereRougeEtiq"))->channelValue(), 255);
}

TEST_F(ColoursDialogTest, SlidersGiveWholeNumbersForGrayAndRgbAndFractionsForCmyk) {
    chooseType(kColourCMYK);
    auto* cyan = static_cast<Glissiere*>(control("COUglissiereCyanEtiq"));
    // The track is 21 pixels shorter than the slider and starts at x = 10, so this is a third of
    // the way along.
    dragSlider("COUglissiereCyanEtiq", 10 + (cyan->width() - 21) / 3);
    const double c = settings.CyanContourProv;
    EXPECT_GT(c, 0);
    EXPECT_NE(c, std::round(c)) << "a third of the track is no whole percentage";
    chooseType(kColourGray);
    auto* gray = static_cast<Glissiere*>(control("COUglissiereGrisEtiq"));
    dragSlider("COUglissiereGrisEtiq", 10 + (gray->width() - 21) / 3);
    // The same place on the track must give a whole number for gray, and the check above zero
    // makes sure that the drag had an effect at all.
    EXPECT_EQ(settings.GrisContourProv, std::round(settings.GrisContourProv));
    EXPECT_GT(settings.GrisContourProv, 0);
}

TEST_F(ColoursDialogTest, LockedCmykStoresOneColourForAllThree) {
    // Locking comes first so that the change of type and the typed value below have to reach all
    // three colours.
    clickLock();
    EXPECT_EQ(tk::state(control("COUcadenas")), 0);
    EXPECT_EQ(control("COUcadenas")->toolTip(),
              "The stroke, the fill and the text will have the same color.");
    EXPECT_FALSE(control("COUcontoursFondsOuTexte")->isEnabled());
    chooseType(kColourCMYK);
    EXPECT_EQ(settings.TypeCouleurFondsProv, kColourCMYK);
    EXPECT_EQ(settings.TypeCouleurTexteProv, kColourCMYK);
    // These are the stroke's CMYK values, 43 and 95, copied to the fill and the text.
    EXPECT_EQ(settings.MagentaFondProv, 95);
    EXPECT_EQ(settings.CyanTexteProv, 43);
    // A comma is accepted as the decimal sign, and a percentage keeps its fraction.
    type("COUzoneJaune", "12,5");
    EXPECT_EQ(settings.JauneFondProv, 12.5);
    EXPECT_EQ(settings.JauneTexteProv, 12.5);
    dialog().COUok();
    // The provisional checks above don't show what OK writes; each of the three colours has its
    // own keys in the store.
    for (const char* key : {"TypeCouC", "TypeCouF", "TypeCouT"})
        EXPECT_EQ(storedInt(key), kColourCMYK) << key;
    for (const char* key : {"CyanC", "CyanF", "CyanT"})
        EXPECT_EQ(storedReal(key), 43) << key;
    for (const char* key : {"JauneC", "JauneF", "JauneT"})
        EXPECT_EQ(storedReal(key), 12.5) << key;
    EXPECT_EQ(storedBool("CadenasCouleurs"), 1);
    // The text colour and the styles follow.
    EXPECT_EQ(settings.CouleurTexte.kind, ai::ColourKind::Process);
    // The style holds fractions of 1, not percentages: 12.5 percent of yellow, the third
    // component, becomes 0.125.
    EXPECT_FLOAT_EQ(settings.StyleHampe.stroke.c[2], 0.125f);
}

TEST_F(ColoursDialogTest, LockAfterADifferentFillGivesEveryoneTheStrokeColour) {
    chooseTarget(kTargetFill);
    // The fill becomes (255, 10, 200), different from the stroke, so that the lock has something
    // to overwrite.
    type("COUzoneVert", "10");
    EXPECT_EQ(settings.VertFondProv, 10);
    EXPECT_EQ(labelColour("COUfondsLabel"), QColor(255, 10, 200));
    clickLock();
    // Closing the lock also puts the stroke back in edit, as the target chooser is disabled from
    // then on.
    EXPECT_EQ(settings.ContourFondTexte, kTargetStroke);
    const QColor stroke(220, 0, 255);
    // The stroke's colour wins even though the fill was in edit when the lock closed: its green of
    // 10 is lost and becomes 0.
    EXPECT_EQ(labelColour("COUtraitsLabel"), stroke);
    EXPECT_EQ(labelColour("COUfondsLabel"), stroke);
    EXPECT_EQ(labelColour("COUtexteLabel"), stroke);
    dialog().COUok();
    for (const char* key : {"RougeF", "RougeT"})
        EXPECT_EQ(storedReal(key), 220) << key;
    for (const char* key : {"VertF", "VertT"})
        EXPECT_EQ(storedReal(key), 0) << key;
    // The committed setting must match too; the store alone would not show that OK updated the
    // running values.
    EXPECT_EQ(settings.BleuTexte, 255);
}

// A fill without background has no colour to edit, so its controls are disabled. The state belongs
// to the fill and has to survive a change of target and back.
TEST_F(ColoursDialogTest, FillWithoutBackgroundDisablesSlidersAndFields) {
    chooseTarget(kTargetFill);
    QTest::mouseClick(control("COUAvecSansFond"), Qt::LeftButton);
    EXPECT_FALSE(settings.AvecFondProv);
    // The list mixes RGB, gray and CMYK controls: those of the types not shown are disabled too,
    // so a later change of type finds them in the same state.
    for (const char* name :
         {"COUglissiereRougeEtiq", "COUzoneRouge", "COUglissiereGrisEtiq", "COUzoneNoir"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    // knobShown() is static: one flag serves all the sliders, so it must be set again whenever the
    // target changes.
    EXPECT_FALSE(Glissiere::knobShown());
    // The stroke is usable again, and so is the fill once it has a background.
    chooseTarget(kTargetStroke);
    EXPECT_TRUE(control("COUzoneRouge")->isEnabled());
    EXPECT_TRUE(Glissiere::knobShown());
    chooseTarget(kTargetFill);
    // Coming back to the fill disables the controls again, because AvecFondProv is still false.
    EXPECT_FALSE(control("COUzoneRouge")->isEnabled());
    QTest::mouseClick(control("COUAvecSansFond"), Qt::LeftButton);
    EXPECT_TRUE(control("COUzoneRouge")->isEnabled());
    EXPECT_TRUE(Glissiere::knobShown());
}

TEST_F(ColoursDialogTest, DefaultThenCancelKeepsTheCommittedColours) {
    // A full copy of the committed settings, to prove that neither Default nor Cancel changes
    // them.
    const Settings before = settings;
    dialog().COUdefaut();
    // Default works on the provisional values alone: black as 100 percent gray, both angles at 17
    // and the lock closed. Nothing is committed before OK.
    EXPECT_EQ(settings.TypeCouleurContoursProv, kColourGray);
    EXPECT_EQ(settings.GrisContourProv, 100);
    EXPECT_EQ(text("COUzoneGris"), "100");
    EXPECT_EQ(text("COUanglePointeDeux"), "17 °");
    EXPECT_EQ(tk::state(control("COUcadenas")), 0);
    EXPECT_FALSE(control("COUglissiereGrisEtiq")->isHidden());
    dialog().COUannuler();
    EXPECT_EQ(settings.TypeCouleurContours, before.TypeCouleurContours);
    EXPECT_EQ(settings.GrisContour, before.GrisContour);
    EXPECT_EQ(settings.CadenasCouleurs, before.CadenasCouleurs);
    // The store must still hold the first start's values, since a write by Default would outlast
    // the Cancel.
    EXPECT_EQ(storedInt("TypeCouC"), kColourRGB);
    EXPECT_EQ(storedBool("CadenasCouleurs"), 0);
    // The dialog shows the committed colours again.
    EXPECT_EQ(settings.TypeCouleurContoursProv, kColourRGB);
    EXPECT_EQ(tk::state(control("COUcadenas")), 1);
    EXPECT_EQ(text("COUzoneRouge"), "220");
}

TEST_F(ColoursDialogTest, DefaultThenOkStoresBlackStrokesAndTextOnWhite) {
    // Both values are moved away from their defaults first; otherwise the checks on the angle and
    // the arrowhead below would pass even if Default ignored them.
    settings.AnglePointe1Prov = 30;
    settings.FlagFlechePleinCreuxCreuseProv = false;
    dialog().COUdefaut();
    dialog().COUok();
    for (const char* key : {"TypeCouC", "TypeCouF", "TypeCouT"})
        EXPECT_EQ(storedInt(key), kColourGray) << key;
    EXPECT_EQ(storedReal("GrisC"), 100);
    // Gray counts ink: 0 is the white fill, 100 the black stroke and text.
    EXPECT_EQ(storedReal("GrisF"), 0);
    EXPECT_EQ(storedReal("GrisT"), 100);
    EXPECT_EQ(storedBool("CadenasCouleurs"), 1);
    EXPECT_EQ(storedReal("AnglePointe1"), 17);
    EXPECT_EQ(storedReal("AnglePointe2"), 17);
    EXPECT_EQ(storedBool("FlecheCreuse"), 1);
    // The RGB values were not the type shown: they keep their committed contents.
    EXPECT_EQ(storedReal("RougeC"), 220);
    EXPECT_EQ(settings.CouleurTexte.kind, ai::ColourKind::Gray);
    // The text colour holds a fraction, so 100 percent is 1.0.
    EXPECT_FLOAT_EQ(settings.CouleurTexte.c[0], 1.0f);
}

// OK stores the type in use and its values for the text, and leaves the RGB values under their own
// keys. The lock is open, so the stroke keeps RGB.
TEST_F(ColoursDialogTest, AGrayTextLeavesItsStoredRgbValues) {
    chooseTarget(kTargetText);
    chooseType(kColourGray);
    type("COUzoneGris", "40");
    dialog().COUok();
    EXPECT_EQ(storedInt("TypeCouT"), kColourGray);
    EXPECT_EQ(storedReal("GrisT"), 40);
    // The text's RGB values from the first start, red 0 and green 120, are still in place.
    EXPECT_EQ(storedReal("RougeT"), 0);
    EXPECT_EQ(storedReal("VertT"), 120);
    EXPECT_EQ(settings.VertTexte, 120);
    EXPECT_EQ(storedInt("TypeCouC"), kColourRGB) << "the stroke kept its type";
}

TEST_F(ColoursDialogTest, TypedValuesAreClampedAndTextWithoutANumberReadsZero) {
    struct Case {
        const char* field;
        const char* typed;
        double stored;
        const char* shown;
    };
    // Reading takes the number at the start of the text, then rounds and limits it. "  77 pt"
    // gives 77 and 12.6 gives 13; 1e999 is beyond a double's range and ends at the maximum of 255,
    // while "nan" counts as no number and gives 0. "-0" must show without its sign.
    const Case cases[] = {
        {"COUzoneRouge", "300", 255, "255"},  {"COUzoneRouge", "abc", 0, "0"},
        {"COUzoneRouge", "nan", 0, "0"},      {"COUzoneRouge", "1e999", 255, "255"},
        {"COUzoneRouge", "12.6", 13, "13"},   {"COUzoneVert", "-5", 0, "0"},
        {"COUzoneBleu", "  77 pt", 77, "77"}, {"COUzoneBleu", "-0", 0, "0"},
    };
    for (const Case& c : cases) {
        type(c.field, QString::fromUtf8(c.typed));
        // Picks the stroke's channel by the field's name; a name other than the red and green ones
        // reads as blue, so a new field in the table needs its own branch here.
        const double value = std::string(c.field) == "COUzoneRouge"  ? settings.RougeContourProv
                             : std::string(c.field) == "COUzoneVert" ? settings.VertContourProv
                                                                     : settings.BleuContourProv;
        EXPECT_EQ(value, c.stored) << c.typed;
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.shown)) << c.typed;
    }
    chooseType(kColourCMYK);
    // The limit depends on the field: 100 for a percentage, 90 for an angle, against 255 for the
    // RGB channels.
    type("COUzoneNoir", "150");
    EXPECT_EQ(settings.NoirCMJNContourProv, 100);
    type("COUanglePointeUn", "120");
    EXPECT_EQ(settings.AnglePointe1Prov, 90);
    EXPECT_EQ(text("COUanglePointeUn"), "90 °");
    type("COUanglePointeDeux", "1e999");
    EXPECT_EQ(settings.AnglePointe2Prov, 90);
    // Angles are not rounded, unlike RGB values: 22,5 is kept as 22.5 and shown with a comma.
    type("COUanglePointeDeux", "22,5");
    EXPECT_EQ(settings.AnglePointe2Prov, 22.5);
    EXPECT_EQ(text("COUanglePointeDeux"), "22,5 °");
}

TEST_F(ColoursDialogTest, LayoutsKeepTheTopEdgeAndMoveTheLowerControls) {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    const tk::Frame start = tk::frame(window_);
    // Frames are measured from the bottom of the screen, so the top edge is y plus the height.
    // Going from 251 to 213 high must therefore raise y by 38.
    const double top = start.y + start.height;
    struct Case {
        int type;
        double height;
        const char* firstField;
    };
    for (const Case& c :
         {Case{kColourGray, 213, "COUzoneGris"}, Case{kColourCMYK, 271, "COUzoneCyan"},
          Case{kColourRGB, 251, "COUzoneRouge"}}) {
        chooseType(c.type);
        const tk::Frame f = tk::frame(window_);
        EXPECT_EQ(f.height, c.height) << c.type;
        EXPECT_EQ(f.y + f.height, top) << c.type;
        EXPECT_EQ(f.x, start.x);
        const int h = window_->height();
        for (const char* name : {"COUokBT", "COUannulerBT", "COUdefautBT"}) {
            const QWidget* b = control(name);
            // Qt counts y from the top, so this is the gap below the button. With a constant gap
            // of 12 the button's bottom lies at 201 in the 213 high window and at 259 in the 271
            // high one.
            EXPECT_EQ(h - b->y() - b->height(), 12) << name;
        }
        for (const char* name : {"COUcontoursFondsOuTexte", "COUcadenas"}) {
            const QWidget* w = control(name);
            EXPECT_EQ(h - w->y() - w->height(), 61) << name;
        }
        const QWidget* label = control("COUtexteLabel");
        EXPECT_EQ(h - label->y() - label->height(), 47);
        // Each change of type puts the focus in the first field of that type with its whole text
        // selected, so that typing replaces the value.
        EXPECT_EQ(window_->focusWidget(), control(c.firstField)) << c.type;
        EXPECT_EQ(static_cast<QLineEdit*>(control(c.firstField))->selectedText(),
                  text(c.firstField));
    }
    dialog().COUannuler();
    EXPECT_FALSE(window_->isVisible());
    // Read after the closing, so that it can be compared with the position the dialog remembers.
    const tk::Frame closed = tk::frame(window_);
    EXPECT_EQ(dialog().rememberedFrame().x, closed.x);
    EXPECT_EQ(dialog().rememberedFrame().y, closed.y);
}

TEST_F(ColoursDialogTest, AClickOnAChannelLabelSelectsItsField) {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    // The label passes the focus to its field and selects the text, here the stroke's green of 0.
    QTest::mouseClick(control("COUlabelV"), Qt::LeftButton);
    EXPECT_EQ(window_->focusWidget(), control("COUzoneVert"));
    EXPECT_EQ(static_cast<QLineEdit*>(control("COUzoneVert"))->selectedText(), "0");
    dialog().COUannuler();
}

TEST_F(ColoursDialogTest, OkWithANewAngleReloadsTheVectorFigure) {
    // The vector figure has to be the arrowhead in use, with its points loaded for the current 17
    // degrees, before a new angle can show in them.
    settings.FlechesPoints = true;
    settings.NumeroFleche = kFigureVectorOrCircle;
    PointesParDefaut(kFigureVectorOrCircle, suites_.realMath);
    // Taken after the points are loaded, so that a later difference comes from the new angle.
    const Settings before = settings;
    type("COUanglePointeUn", "40");
    dialog().COUok();
    EXPECT_EQ(settings.AnglePointe1, 40);
    EXPECT_EQ(storedReal("AnglePointe1"), 40);
    bool changed = false;
    // One differing y is enough: points on the axis may stay where they are when the angle
    // changes.
    for (int i = 0; i < settings.NbPtsFleche; ++i)
        changed = changed || settings.PtsFlecheY[i] != before.PtsFlecheY[i];
    EXPECT_TRUE(changed) << "the figure follows the new angle";
}

TEST_F(ColoursDialogTest, RunModallyFromThePanelItEndsWithOk) {
    QWidget panelBox;
    tk::registerControl("GdessinCouleur", &panelBox);
    // Queued before the modal call because that call blocks: the timer fires inside its event
    // loop. The click on OK is what ends the loop, and the captured fixture outlives it.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(tk::modalWindow(), window_);
        type("COUzoneBleu", "10");
        static_cast<QAbstractButton*>(control("COUokBT"))->click();
    });
    // Returns only once the dialog has closed, so the checks below see the finished state.
    colours::openColoursDialog(colours::ColoursOrigin::kPanelColourBox);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(tk::modalWindow(), nullptr);
    // The typed 10 has gone all the way to the store, through OK.
    EXPECT_EQ(storedReal("BleuC"), 10);
    EXPECT_EQ(settings.BleuContourProv, 10) << "initialised again from the committed colours";
}

TEST_F(ColoursDialogTest, EscapeCancelsTheModalRun) {
    // As in the run above, the steps are queued first and the key press ends the modal loop.
    QTimer::singleShot(0, [this] {
        type("COUzoneBleu", "10");
        QTest::keyClick(window_, Qt::Key_Escape);
    });
    colours::openColoursDialog(colours::ColoursOrigin::kFlyout);
    EXPECT_FALSE(window_->isVisible());
    // Both levels are checked: the typed 10 must neither be committed nor linger in the
    // provisional value for the next opening.
    EXPECT_EQ(settings.BleuContour, 255);
    EXPECT_EQ(settings.BleuContourProv, 255);
}

} // namespace
} // namespace zor::test
