// The editing canvases driven by mouse events on the real host core.
#include "fixture.h"

#include <QImage>
#include <QLabel>

#include "ui/editors/canvas.h"

#include "ui/editors/figure_model.h"
#include "ui/toolkit/controls.h"

namespace edtest {
namespace {

using zor::EditorKind;

// The tests give canvas coordinates with y upwards. On the arrow canvas, figure point (x, y) lies
// at (130 + 20x, 130 + 20y). On the shape canvas it lies at (110 + 20x, 350 - 20y), so there the
// figure's y runs the other way.
class CanvasTest : public EditorHostTest {
  protected:
    QWidget* arrowCanvas() const { return control("GediDessinEnGrand"); }
    QWidget* shapeCanvas() const { return control("GforDessinEnGrand"); }
};

TEST_F(CanvasTest, ArrowDragSnapsToTheGridUnlessShiftInvertsMagnetism) {
    setFigure(EditorKind::Arrow, {at(0, 0), at(5, 2), at(5, -2)});
    QWidget* canvas = arrowCanvas();
    ASSERT_NE(canvas, nullptr);
    press(canvas, {230, 170});
    drag(canvas, {231, 170}); // picks point 1 up
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 1);
    // (251, 189) is figure (6.05, 2.95). The spacing of 20 is one figure unit, so the point snaps
    // to (6, 3); with Shift it stays where the pointer is.
    drag(canvas, {251, 189});
    EXPECT_TRUE(samePoint(figure(EditorKind::Arrow)[1].x, figure(EditorKind::Arrow)[1].y, 6, 3));
    drag(canvas, {251, 189}, Qt::ShiftModifier);
    EXPECT_TRUE(
        samePoint(figure(EditorKind::Arrow)[1].x, figure(EditorKind::Arrow)[1].y, 6.05f, 2.95f));
    // With magnetism off the two results change places: a plain drag is free and Shift snaps.
    zor::editeurFleche.GrilleMagnetique = false;
    drag(canvas, {251, 189});
    EXPECT_TRUE(
        samePoint(figure(EditorKind::Arrow)[1].x, figure(EditorKind::Arrow)[1].y, 6.05f, 2.95f));
    drag(canvas, {251, 189}, Qt::ShiftModifier);
    EXPECT_TRUE(samePoint(figure(EditorKind::Arrow)[1].x, figure(EditorKind::Arrow)[1].y, 6, 3));
    release(canvas, {251, 189});
    // The dialog's fields follow the dragged point.
    EXPECT_EQ(tk::fieldText(control("GediPositionX")), "6");
    EXPECT_EQ(tk::fieldText(control("GediNumeroDuPoint")), "1");
}

// The lattice passes through figure (0, 0). Step 50 is 2.5 units, and (172, 288) is figure (3.1,
// 3.1), nearest to 2.5. Step 100 is 5 units, and (330, 120) is figure (11, 11.5), nearest to 10. A
// lattice laid from the canvas origin would take 172 to 150, which is x = 2.
TEST_F(CanvasTest, ShapeLatticeGoesThroughTheLabelCorner) {
    struct Case {
        int step;
        QPointF pointer;
        float x, y;
    };
    const Case cases[] = {{50, {172, 288}, 2.5f, 2.5f}, {100, {330, 120}, 10, 10}};
    for (const Case& c : cases) {
        // Three points make point 1 an inner one. The ends of a shape are held on the axes and
        // could not show snapping in both directions.
        setFigure(EditorKind::Shape, {at(12, 0), at(6, 6), at(0, 12)});
        zor::editeurForme.PasGrilleArrondiProv = static_cast<int8_t>(c.step);
        QWidget* canvas = shapeCanvas();
        press(canvas, {230, 230});
        drag(canvas, {231, 230});
        ASSERT_EQ(zor::editeurForme.PtCliqueArrondi, 1);
        drag(canvas, c.pointer);
        release(canvas, c.pointer);
        const Pt p = figure(EditorKind::Shape)[1];
        EXPECT_TRUE(samePoint(p.x, p.y, c.x, c.y)) << "step " << c.step;
    }
}

TEST_F(CanvasTest, ArrowToolPickUpRule) {
    QWidget* canvas = arrowCanvas();
    zor::editeurFleche.GrilleMagnetique = false;
    // A press on point 0, whose handles lie on it, picks the point.
    press(canvas, {130, 130});
    drag(canvas, {131, 130});
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 0);
    release(canvas, {131, 130});

    // A press on empty canvas brings the selected element to the pointer, then picks it up.
    zor::editeurFleche.PtCliqueEdit = 2;
    press(canvas, {400, 40});
    drag(canvas, {380, 60});
    // The first move only places the element: (380, 60) is figure (12.5, -3.5), and PasEncore is
    // set. The next move picks it up and clears the flag.
    EXPECT_TRUE(zor::PasEncore);
    EXPECT_TRUE(
        samePoint(figure(EditorKind::Arrow)[2].x, figure(EditorKind::Arrow)[2].y, 12.5f, -3.5f));
    drag(canvas, {382, 60});
    EXPECT_FALSE(zor::PasEncore);
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 2);
    release(canvas, {382, 60});
}

TEST_F(CanvasTest, PoleStartStaysOnTheAxisAtZeroOrMore) {
    QWidget* canvas = arrowCanvas();
    zor::editeurFleche.PtCliqueEdit = zor::kSelectPoleStart;
    press(canvas, {300, 200});
    // Canvas x = 0 would be figure -6.5, which is limited to 0. Further down, (250, 255) is figure
    // (6, 6.25): the 6 is kept and the height is brought back to the axis.
    drag(canvas, {0, 200});
    zor::PointF start = zor::editeurFleche.DebutTraitEditableSegmentProv;
    EXPECT_TRUE(samePoint(start.h, start.v, 0, 0));
    drag(canvas, {250, 255});
    start = zor::editeurFleche.DebutTraitEditableSegmentProv;
    EXPECT_TRUE(samePoint(start.h, start.v, 6, 0));
    EXPECT_FALSE(control("GediNumeroDuPoint")->isEnabled());
    EXPECT_EQ(tk::state(control("GediSelectDebutTrait")), 0);
}

TEST_F(CanvasTest, PenHoverShowsWhatAPressWouldDo) {
    QWidget* canvas = arrowCanvas();
    zor::editeurFleche.OutilEditeur = zor::kToolPen;
    const std::vector<Pt> before = figure(EditorKind::Arrow);
    hover(canvas, {350, 40}); // point 1 at (11, -4.5)
    EXPECT_EQ(cursorName(canvas), "CurseurPlumeMoins");
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 1);
    // The middle of segment 1, at t = 0.5, is taken to canvas coordinates below with the scale of
    // 20 and the offset of 130.
    const ai::RealPoint onCurve =
        zor::bezierPoint(zor::segmentCurve(zor::editor(EditorKind::Arrow).fig, 1), 0.5);
    hover(canvas, {20 * onCurve.h + 130, 20 * onCurve.v + 130});
    EXPECT_EQ(cursorName(canvas), "CurseurPlumePlus");
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, zor::kSelectNothing);
    hover(canvas, {30, 240});
    EXPECT_EQ(cursorName(canvas), "arrow");
    hover(canvas, {5, 5});
    EXPECT_EQ(cursorName(canvas), "arrow");
    EXPECT_EQ(figure(EditorKind::Arrow).size(), before.size());

    // The closing segment, from point 5 to the tip, is a curve only while the figure is closed.
    hover(canvas, {240, 175});
    EXPECT_EQ(cursorName(canvas), "CurseurPlumePlus");
    zor::editeurFleche.FlagFlecheEditableFermeeProv = false;
    hover(canvas, {240, 175});
    EXPECT_EQ(cursorName(canvas), "arrow");
}

TEST_F(CanvasTest, ArmedPenDeletesOrInsertsAtTheNextHit) {
    QWidget* canvas = arrowCanvas();
    zor::editeurFleche.OutilEditeur = zor::kToolPen;
    // A press on empty canvas arms the pen and the release does not disarm it. BoutonEnfonce stays
    // true until a later move meets a point, which is deleted, or a curve, which gains a point.
    press(canvas, {30, 240});
    release(canvas, {30, 240});
    hover(canvas, {40, 230}); // empty: stays armed
    EXPECT_TRUE(zor::editeurFleche.BoutonEnfonce);
    hover(canvas, {350, 40});
    EXPECT_FALSE(zor::editeurFleche.BoutonEnfonce);
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 5u);
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, zor::kSelectNothing);
    EXPECT_EQ(qobject_cast<QLabel*>(control("GediNombreDePoints"))->text(), "5 points.");
    EXPECT_TRUE(alerts().empty());

    hover(canvas, {240, 175});
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 5u); // not armed any more
    // After the deletion the points are numbered 0 to 4. The new one goes on the closing segment,
    // behind the last point, hence index 5; (240, 175) is figure (5.5, 2.25).
    press(canvas, {30, 240});
    hover(canvas, {240, 175});
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 6u);
    EXPECT_TRUE(
        samePoint(figure(EditorKind::Arrow)[5].x, figure(EditorKind::Arrow)[5].y, 5.5f, 2.25f));
}

TEST_F(CanvasTest, RefusedPenOperationsAlertAndDisarm) {
    QWidget* canvas = arrowCanvas();
    zor::editeurFleche.OutilEditeur = zor::kToolPen;
    // A figure of two points cannot lose one, and one of twenty cannot gain one. A refusal leaves
    // the count as it was, disarms the pen and adds an alert; the alerts are compared in order,
    // deletion first.
    setFigure(EditorKind::Arrow, {at(0, 0), at(10, 0)});
    press(canvas, {30, 240});
    hover(canvas, {130, 130});
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 2u);
    EXPECT_FALSE(zor::editeurFleche.BoutonEnfonce);

    setFigure(EditorKind::Arrow, polygon(20));
    press(canvas, {30, 240});
    hover(canvas, {140, 140}); // on segment 0, between (0, 0) and (1, 1)
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 20u);
    EXPECT_FALSE(zor::editeurFleche.BoutonEnfonce);
    EXPECT_EQ(alerts(),
              (std::vector<std::string>{"Deletion impossible.",
                                        "You reached the maximum, adding a point is impossible."}));
}

TEST_F(CanvasTest, ShapeCanvasPinsTheEndsAfterADrag) {
    QWidget* canvas = shapeCanvas();
    zor::editeurForme.GrilleMagnetiqueArrondi = false;
    // Point 0 of the factory corner figure at (12, 0): canvas (350, 350).
    press(canvas, {350, 350});
    drag(canvas, {351, 350});
    // (300, 300) is figure (9.5, 2.5). The first point is put back on y = 0 and its outgoing
    // handle ends up on it, while the last point stays on x = 0.
    drag(canvas, {300, 300});
    release(canvas, {300, 300});
    const std::vector<Pt> f = figure(EditorKind::Shape);
    EXPECT_TRUE(samePoint(f[0].x, f[0].y, 9.5f, 0));
    EXPECT_TRUE(samePoint(f[0].outH, f[0].outV, 9.5f, 0));
    EXPECT_EQ(f[1].x, 0);
}

} // namespace
} // namespace edtest

namespace edtest {
namespace {

// Accepts the colour anywhere in the 3 by 3 block around (x, y), so a line that rounding moves by
// one pixel still counts. The position must lie at least one pixel inside the image.
bool hasColourNear(const QImage& image, int x, int y, QColor colour) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (image.pixelColor(x + dx, y + dy) == colour)
                return true;
        }
    }
    return false;
}

TEST_F(CanvasTest, DrawingShowsFrameGridPointsAndSelection) {
    QWidget* canvas = arrowCanvas();
    const QImage image = canvas->grab().toImage();
    // The pixel positions below take one image pixel per canvas unit, which holds at a device
    // pixel ratio of 1.
    ASSERT_EQ(image.size(), QSize(460, 260));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(153, 153, 153));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // A grid line away from the figure, in the host's grid colour (0.8 gray), y flipped.
    EXPECT_TRUE(hasColourNear(image, 430, 260 - 200, zor::gridColour()));
    // Point 1 at canvas (350, 40) is a blue square.
    EXPECT_TRUE(hasColourNear(image, 350, 260 - 40, QColor(0, 0, 255)));

    zor::editeurFleche.GrilleAffichee = false;
    const QImage hidden = canvas->grab().toImage();
    EXPECT_FALSE(hasColourNear(hidden, 430, 260 - 200, zor::gridColour()));

    // Both previews and the shape canvas draw without a selection or a figure to speak of.
    zor::editeurForme.PtCliqueArrondi = zor::kSelectNothing;
    EXPECT_FALSE(shapeCanvas()->grab().isNull());
    EXPECT_FALSE(control("GediDessinEchelleUn")->grab().isNull());
    EXPECT_FALSE(control("GforDessinEchelleUn")->grab().isNull());
}

} // namespace
} // namespace edtest
