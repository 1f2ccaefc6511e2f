// The panel's drawn views: what a click does in each region, with and without Command, the
// colour swatch as drawn with and without fill, and the half opacity without the tool.
#include <cmath>
#include <string_view>

#include <QApplication>

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "construction/colours.h"
#include "panel_fixture.h"
#include "settings/settings.h"

namespace {

using zor::label;
using zor::settings;

// Sends synthetic mouse and hover events to the panel's drawn views, then reads back the global
// settings and label, the field texts, the tooltips and the rendered pixels. The fixture supplies
// a loaded panel with the tool selected, and the tests that need the tool absent select another
// one through the host. Mouse tests go through click() and focusIn(); pixel tests render with
// drawn() and sample with at(). Because the settings are globals, the tests set the values they
// depend on before they send any event.
class DrawnViewsTest : public PanelFixture {
  protected:
    // Only x picks the region, since the click lands at half the view's height. Qt reports the
    // Command key as ControlModifier on macOS, which is why the Command case sends that modifier.
    void click(const char* view, double x, bool command) {
        QWidget* w = control(view);
        const QPoint at(static_cast<int>(x), w->height() / 2);
        QTest::mouseClick(w, Qt::LeftButton, command ? Qt::ControlModifier : Qt::NoModifier, at);
    }
    // focusWidget() also answers while the window is inactive, so the panel need not be in front.
    // A combo box keeps its focus in its line edit, hence the ancestor test.
    bool focusIn(const char* name) const {
        QWidget* focused = panel->focusWidget();
        return focused != nullptr &&
               (focused == control(name) || control(name)->isAncestorOf(focused));
    }
    // The view as drawn, one pixel a point.
    QImage drawn(const char* view) const {
        // grab() renders the widget itself, not the screen, and RGB32 drops the alpha, so sampled
        // pixels compare as opaque colours.
        return control(view)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(DrawnViewsTest, IconsSelectTheirFieldAndCommandRestoresTheDefault) {
    struct Case {
        const char* view;
        const char* field;
        double* setting;
        double byDefault;
        const char* shown; // after the Command-click
    };
    // The expected texts below carry a decimal comma, such as 2,5 pt for 2.5.
    settings.VirguleOuPoint = ',';
    // The six defaults all differ, so a view that restored its neighbour's default would fail. The
    // byDefault and shown columns repeat these values and must change with them.
    settings.DecalageHorizTexteEtiquetteDefaut = 2.5;
    settings.DecalageVertiTexteEtiquetteDefaut = -3;
    settings.MargeHorizDefaut = 6;
    settings.MargeVertiDefaut = 4.25;
    settings.EpaisseurDefaut = 1.5;
    settings.CorpsDefaut = 9;
    const Case cases[] = {
        {"PANclicMotDecalG", "PANzoneDecalageX", &settings.DecalageHorizTexteEtiquette, 2.5,
         "2,5 pt"},
        {"PANclicMotDecalD", "PANzoneDecalageY", &settings.DecalageVertiTexteEtiquette, -3,
         "-3 pt"},
        {"PANmotMargeX", "PANzoneMargeHoriz", &settings.MargeHoriz, 6, "6 pt"},
        {"PANmotMargeY", "PANzoneMargeVerti", &settings.MargeVerti, 4.25, "4,25 pt"},
        {"PANdessinCouleur", "PANzoneEpaisseur", &settings.Epaisseur, 1.5, "1,5 pt"},
        {"PANdessinT", "PANzoneCorps", &settings.Corps, 9, "9 pt"},
    };
    for (const Case& c : cases) {
        // The two-part views take the field from x = 18 on.
        const double x = control(c.view)->width() > 14 ? 19 : 5;
        *c.setting = 77;
        tk::setFieldText(control(c.field), QStringLiteral("77 pt"));
        click(c.view, x, false);
        EXPECT_TRUE(focusIn(c.field)) << c.view;
        EXPECT_EQ(*c.setting, 77) << c.view;
        click(c.view, x, true);
        EXPECT_EQ(*c.setting, c.byDefault) << c.view;
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.shown)) << c.view;
        // Restoring a default through these views raises no redraw request, unlike the mode switch
        // of PANmotZoomNSView tested below.
        EXPECT_FALSE(label.DoitRedessiner) << c.view;
    }
}

TEST_F(DrawnViewsTest, TieLineCommandClickStoresTheMillimetreDefaultInPoints) {
    settings.LongueurAttacheDefaut = 10;
    click("PANAttacheNSView", 5, true);
    EXPECT_TRUE(focusIn("PANzoneAttache"));
    EXPECT_EQ(text("PANzoneAttache"), QStringLiteral("10 mm"));
    // The default is kept in millimetres and the current length in points: 10 mm x 72 / 25.4 is
    // about 28.35 pt, while the field goes on showing millimetres.
    EXPECT_NEAR(settings.LongueurAttache, 10 * 72 / 25.4, 1e-9);
    settings.LongueurAttacheDefaut = 2.5;
    click("PANAttacheNSView", 5, true);
    EXPECT_EQ(text("PANzoneAttache"), QStringLiteral("2,5 mm"));
}

TEST_F(DrawnViewsTest, PoleViewsOnlySelectTheirField) {
    const float length = label.LongueurHampe[0];
    // Command is held because on the icons above it restores a default; here the length must stay
    // as it was.
    click("PANlongueurHampeNSView", 5, true);
    EXPECT_TRUE(focusIn("PANzoneLongueurHampe"));
    click("PANmotAngleHampe", 5, true);
    EXPECT_TRUE(focusIn("PANzoneAngleHampe"));
    EXPECT_EQ(label.LongueurHampe[0], length);
}

TEST_F(DrawnViewsTest, ArrowheadSizeViewSwitchesModesAndRestoresTheSize) {
    // The starting mode is read rather than assumed, and the expected tooltip is chosen from the
    // mode found after the click.
    const bool arrowheads = settings.FlechesPoints;
    // x = 5 lies in the left part, which toggles the mode; x = 15 lies past the boundary at 10, in
    // the part that belongs to the size field.
    click("PANmotZoomNSView", 5, false);
    EXPECT_NE(settings.FlechesPoints, arrowheads);
    const QString tip = settings.FlechesPoints
                            ? QStringLiteral("Arrowheads size by default (from 0%).")
                            : QStringLiteral("Points size by default (from 0%).");
    EXPECT_EQ(control("PANmotZoomNSView")->toolTip(), tip);
    EXPECT_EQ(control("PANzoneZoom")->toolTip(), tip);
    EXPECT_TRUE(label.DoitRedessiner); // the mouse-up asks for a redraw
    click("PANmotZoomNSView", 5, false);
    EXPECT_EQ(settings.FlechesPoints, arrowheads);

    settings.ZoomDefaut = 125.5;
    settings.Zoom = 10;
    // A plain click on the right selects the field and keeps 10; with Command the default 125.5
    // comes back, shown with no space before the percent sign.
    click("PANmotZoomNSView", 15, false);
    EXPECT_TRUE(focusIn("PANzoneZoom"));
    EXPECT_EQ(control("PANmotZoomNSView")->toolTip(), QStringLiteral("Arrowheads size."));
    EXPECT_EQ(settings.Zoom, 10);
    click("PANmotZoomNSView", 15, true);
    EXPECT_EQ(settings.Zoom, 125.5);
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("125,5%"));
}

TEST_F(DrawnViewsTest, ArrowheadSizeViewDoesNothingWithoutTheTool) {
    host->selectTool("Adobe Select Tool");
    // Stops here if the tool still counts as selected, since the clicks below would then rightly
    // change both values.
    ASSERT_FALSE(OutilSelectionne);
    const bool arrowheads = settings.FlechesPoints;
    settings.Zoom = 10;
    click("PANmotZoomNSView", 5, false);
    click("PANmotZoomNSView", 15, true);
    EXPECT_EQ(settings.FlechesPoints, arrowheads);
    EXPECT_EQ(settings.Zoom, 10);
}

TEST_F(DrawnViewsTest, CommandOnTheGapZonesShowsTheBareDefault) {
    zor::ClicZoneDecalageGauche left(panel);
    zor::ClicZoneDecalageDroite right(panel);
    // The zones are built directly, not found in the panel, so they need a size that contains the
    // click at (5, 5). As locals they are destroyed before TearDown resets the host.
    left.resize(10, 10);
    right.resize(10, 10);
    settings.DecalageHorizTexteEtiquette = 4;
    settings.DecalageVertiTexteEtiquette = 4;
    QTest::mouseClick(&left, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(settings.DecalageHorizTexteEtiquette, 4);
    QTest::mouseClick(&left, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(settings.DecalageHorizTexteEtiquette, 0);
    // The text is a plain 0 with no unit, where Command on the icons writes one, as in 6 pt.
    EXPECT_EQ(text("PANzoneDecalageX"), QStringLiteral("0"));
    QTest::mouseClick(&right, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(settings.DecalageVertiTexteEtiquette, 0);
    EXPECT_EQ(text("PANzoneDecalageY"), QStringLiteral("0"));
}

TEST_F(DrawnViewsTest, HoverSetsTheTooltipOfTheRegionAndThePointingHand) {
    const auto enter = [](QWidget* view, double x) {
        QEnterEvent event(QPointF(x, 5), QPointF(x, 5), QPointF(x, 5));
        QApplication::sendEvent(view, &event);
    };
    const auto move = [](QWidget* view, double x) {
        // No button is held, so Qt passes this move on only to a widget that has mouse tracking.
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 5), QPointF(x, 5), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    const struct {
        const char* view;
        // First x of the right region: with 18, the event at 17 must give the left text and the
        // one at 18 the right text.
        double boundary;
        const char* left;
        const char* right;
    } cases[] = {
        {"PANmotZoomNSView", 10, "Arrows/Points.", "Arrowheads size."},
        {"PANdessinCouleur", 18, "Colors and options dialog.", "Lines weights."},
        {"PANdessinT", 18, "Colors and options dialog.", "Size of the text."},
    };
    for (const auto& c : cases) {
        QWidget* view = control(c.view);
        enter(view, c.boundary - 1);
        EXPECT_EQ(view->toolTip(), QString::fromUtf8(c.left)) << c.view;
        EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor) << c.view;
        enter(view, c.boundary);
        EXPECT_EQ(view->toolTip(), QString::fromUtf8(c.right)) << c.view;
        // Goes back to the left with no leave in between, so only a handled move can change the
        // text again.
        move(view, c.boundary - 1);
        // The swatch has no tracking of its own: moves without a button do not reach it.
        if (std::string_view(c.view) != "PANdessinCouleur") {
            EXPECT_EQ(view->toolTip(), QString::fromUtf8(c.left)) << c.view;
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << c.view;
    }
}

// Points of the swatch in image rows (y downwards); the view is drawn with y upwards.
struct Spot {
    int x, yUp;
};
QRgb at(const QImage& image, Spot s) {
    // Counts from the bottom row: in an image 30 rows high, yUp = 4 reads row 25.
    return image.pixel(s.x, image.height() - 1 - s.yUp);
}

TEST_F(DrawnViewsTest, SwatchShowsTheFillOrTheRedDiagonal) {
    const Spot stroke{8, 1};     // inside the outer square, outside the inner one
    const Spot fillLow{13, 4};   // inner square, off the diagonal
    const Spot diagonal{12, 10}; // on the diagonal's third step
    settings.AvecFond = true;
    const QImage filled = drawn("PANdessinCouleur");
    // The expected colours are derived from the settings, so the test fixes no colour of its own.
    // QColor equality also compares the colour model, which is why these are brought to RGB before
    // the comparison.
    const QColor fill = zor::screenColour(zor::fillColourSetting());
    const QColor line = zor::screenColour(zor::strokeColourSetting());
    EXPECT_EQ(QColor(at(filled, fillLow)), fill.toRgb());
    // With a fill this spot shows the fill, so the red line belongs to the empty swatch alone.
    EXPECT_EQ(QColor(at(filled, diagonal)), fill.toRgb());
    EXPECT_EQ(QColor(at(filled, stroke)), line.toRgb());

    settings.AvecFond = false;
    const QImage empty = drawn("PANdessinCouleur");
    EXPECT_EQ(QColor(at(empty, fillLow)), QColor(Qt::white));
    EXPECT_EQ(QColor(at(empty, diagonal)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(at(empty, stroke)), line.toRgb());
}

TEST_F(DrawnViewsTest, ViewsDrawAtHalfOpacityWithoutTheTool) {
    // The stroke colour of the outer square lies straight over the background.
    const Spot stroke{8, 1};
    const Spot outside{1, 20};
    // Must be rendered before the tool changes, as it is the full-opacity reference.
    const QImage full = drawn("PANdessinCouleur");
    host->selectTool("Adobe Select Tool");
    ASSERT_FALSE(OutilSelectionne);
    const QImage half = drawn("PANdessinCouleur");
    const QColor background(at(half, outside));
    const QColor colour(at(full, stroke));
    const QColor faded(at(half, stroke));
    // If both colours were equal, their mean would match at any opacity and the checks below would
    // prove nothing.
    ASSERT_NE(colour, background);
    // Half opacity gives the mean of the two: a stroke of 0 over a background of 240 gives 120.
    // The tolerance of 2 leaves room for rounding in the blending.
    EXPECT_NEAR(faded.red(), (colour.red() + background.red()) / 2.0, 2);
    EXPECT_NEAR(faded.green(), (colour.green() + background.green()) / 2.0, 2);
    EXPECT_NEAR(faded.blue(), (colour.blue() + background.blue()) / 2.0, 2);
}

} // namespace
