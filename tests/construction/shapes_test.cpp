// Label shapes: the primitives' points and handles, and where each pole kind puts the box.
#include "fixture.h"

#include "construction/poles.h"
#include "construction/shapes.h"

namespace ctest {
namespace {

// Averages the anchors, which gives the box's centre only when they lie evenly around it, as a
// rectangle's corners do. Dividing each term inside the loop also lets an empty list return the
// default point.
ai::RealPoint centreOf(const std::vector<ai::RealPoint>& points) {
    ai::RealPoint c;
    for (const ai::RealPoint& p : points)
        c = {c.h + p.h / points.size(), c.v + p.v / points.size()};
    return c;
}

// Starts a label before each test because the primitives take no handle: they draw into
// lab.AHEtiquette, which the tests then read back.
class Shapes : public ConstructionTest {
  protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        startLabel();
    }
};

TEST_F(Shapes, RectangleIsMovedToItsCentre) {
    // The height's sign is dropped: 60 by 20 about (100, 50) spans 70 to 130 and 40 to 60, listed
    // clockwise from the top left.
    ASSERT_EQ(zor::TraceRectangle(60, -20, 100, 50), ai::kNoErr);
    EXPECT_TRUE(nearAll(anchors(lab.AHEtiquette), {{70, 60}, {130, 60}, {130, 40}, {70, 40}}));
    EXPECT_TRUE(closed(lab.AHEtiquette));
    EXPECT_EQ(name(lab.AHEtiquette), "Label");
}

TEST_F(Shapes, ConvexCornersAreQuarterCirclesInsideTheBox) {
    ASSERT_EQ(zor::TraceRectangleArrondi(60, 20, 5, 0, 0), ai::kNoErr);
    const std::vector<ai::PathSegment> drawn = segments(lab.AHEtiquette);
    ASSERT_EQ(drawn.size(), 8u);
    // The path starts on the left side one radius below the top, so P0 to P1 is the first corner:
    // (-30, 10 - 5) to (-30 + 5, 10).
    EXPECT_TRUE(near(drawn[0].p, {-30, 5}));
    EXPECT_TRUE(near(drawn[1].p, {-25, 10}));
    // A quarter circle's handle is about 0.5522848 of its radius: 5 * 0.5522848 = 2.761424, added
    // to y = 5.
    EXPECT_TRUE(near(drawn[0].out, {-30, 7.761424}));
    EXPECT_TRUE(near(drawn[1].in, {-27.761424, 10}));
    // The straight top side keeps its handles on its anchors.
    EXPECT_TRUE(near(drawn[1].out, drawn[1].p));
    EXPECT_TRUE(near(drawn[2].in, drawn[2].p));
    EXPECT_TRUE(near(drawn[5].p, {25, -10}));
}

TEST_F(Shapes, ConcaveCornersBulgeInwards) {
    ASSERT_EQ(zor::TraceRectangleArrondi(60, 20, -5, 0, 0), ai::kNoErr);
    const std::vector<ai::PathSegment> drawn = segments(lab.AHEtiquette);
    ASSERT_EQ(drawn.size(), 8u);
    // A negative radius turns the handles by a right angle: P0's now points into the box, so the
    // arc is centred on the box's corner (-30, 10).
    EXPECT_TRUE(near(drawn[0].out, {-30 + 2.761424, 5}));
    EXPECT_TRUE(near(drawn[1].in, {-25, 10 - 2.761424}));
    EXPECT_TRUE(near(drawn[4].out, {30 - 2.761424, -5}));
}

TEST_F(Shapes, RadiusLargerThanTheBoxGrowsIt) {
    // A radius of 30 needs 60 each way, so the height grows from 20 to 60 while the width already
    // fits.
    ASSERT_EQ(zor::TraceRectangleArrondi(60, 20, 30, 0, 0), ai::kNoErr);
    const ai::RealRect box = bounds(lab.AHEtiquette);
    EXPECT_NEAR(box.right - box.left, 60, 1e-3);
    EXPECT_NEAR(box.top - box.bottom, 60, 1e-3);
    // A circle: P1 and P2 coincide on top.
    const std::vector<ai::RealPoint> points = anchors(lab.AHEtiquette);
    EXPECT_TRUE(near(points[1], {0, 30}));
    EXPECT_TRUE(near(points[2], {0, 30}));
}

TEST_F(Shapes, EllipseHandles) {
    // The first two arguments are half axes: the leftmost point is 5 - 30 = -25, and the handles
    // are 10 and 30 times 0.5522848.
    ASSERT_EQ(zor::TraceEllipse(30, 10, 5, 5), ai::kNoErr);
    const std::vector<ai::PathSegment> drawn = segments(lab.AHEtiquette);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_TRUE(near(drawn[0].p, {-25, 5}));
    EXPECT_TRUE(near(drawn[0].in, {-25, 5 - 5.522848}));
    EXPECT_TRUE(near(drawn[0].out, {-25, 5 + 5.522848}));
    EXPECT_TRUE(near(drawn[1].p, {5, 15}));
    EXPECT_TRUE(near(drawn[1].in, {5 - 16.568544, 15}));
    EXPECT_TRUE(near(drawn[3].out, {5 - 16.568544, -5}));
}

TEST_F(Shapes, TrapezoidSidesRiseAtSixtyDegrees) {
    // The point passed is where the left side crosses mid-height. Over half the height a
    // sixty-degree side moves 10 / tan 60 = 5.773503, so the base runs from -5.773503 to
    // 94.226497, the full width of 100.
    ASSERT_EQ(zor::TraceTrapeze(100, 20, {0, 0}), ai::kNoErr);
    EXPECT_TRUE(nearAll(anchors(lab.AHEtiquette),
                        {{5.773503, 10}, {82.679491, 10}, {94.226497, -10}, {-5.773503, -10}}));
}

TEST_F(Shapes, CustomisedShapeFromTheCornerFigure) {
    ASSERT_EQ(zor::TraceEditable(50, 20, 0, 0), ai::kNoErr);
    EXPECT_TRUE(nearAll(
        anchors(lab.AHEtiquette),
        {{-38, 20}, {-50, 8}, {-50, -8}, {-38, -20}, {38, -20}, {50, -8}, {50, 8}, {38, 20}}));
    // A corner switched off becomes one square point, here (10 - 50, 20), which leaves seven
    // points instead of eight.
    set.CoinHG = false;
    ASSERT_EQ(zor::TraceEditable(50, 20, 10, 0), ai::kNoErr);
    EXPECT_TRUE(
        nearAll(anchors(lab.AHEtiquette),
                {{-40, 20}, {-40, -8}, {-28, -20}, {48, -20}, {60, -8}, {60, 8}, {48, 20}}));
}

TEST_F(Shapes, CustomisedShapeMirrorsCurvedHandles) {
    // One curved corner point: its handles must come out mirrored and swapped in the others.
    set.NbPtsArrondiDefaut = 1;
    // Offsets run inwards from the box's corner: (4, 4) from (-50, 20) gives (-46, 16).
    set.PtsArrondiXDefaut[0] = 4, set.PtsArrondiYDefaut[0] = 4;
    set.PtsArrondiInHDefaut[0] = 6, set.PtsArrondiInVDefaut[0] = 3; // leaves towards the top
    set.PtsArrondiOutHDefaut[0] = 3, set.PtsArrondiOutVDefaut[0] = 6;
    ASSERT_EQ(zor::TraceEditable(50, 20, 0, 0), ai::kNoErr);
    const std::vector<ai::PathSegment> drawn = segments(lab.AHEtiquette);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_TRUE(near(drawn[0].p, {-46, 16}));
    // In this corner the figure's out offset (3, 6) becomes the in handle: (-50 + 3, 20 - 6). The
    // next corner takes its in handle from the in offset (6, 3).
    EXPECT_TRUE(near(drawn[0].in, {-47, 14}));
    EXPECT_TRUE(near(drawn[0].out, {-44, 17}));
    EXPECT_TRUE(near(drawn[1].p, {-46, -16}));
    EXPECT_TRUE(near(drawn[1].in, {-44, -17}));
    EXPECT_TRUE(near(drawn[1].out, {-47, -14}));
    EXPECT_TRUE(near(drawn[2].in, {47, -14}));
    EXPECT_TRUE(near(drawn[3].out, {47, 14}));
}

TEST_F(Shapes, CornerFigureOfTooManyPointsIsCut) {
    set.NbPtsArrondiDefaut = 500; // a damaged store
    EXPECT_EQ(zor::TraceEditable(50, 20, 0, 0), ai::kNoErr);
    EXPECT_EQ(segments(lab.AHEtiquette).size(), 80u);
}

struct PlacementCase {
    const char* what;
    float angle;
    double tie;
    double centreX; // relative to the pole's last point
};

class ObliquePlacement : public Shapes, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ObliquePlacement, BoxBesideTheTieLine) {
    const PlacementCase& c = GetParam();
    set.LongueurAttache = c.tie;
    const int i = addArrow({0, 0});
    lab.AngleHampe[i] = c.angle;
    lab.LongueurHampe[i] = 50;
    // The pole comes first because the box is placed from its last point. The box sizes are then
    // set by hand, as no text is laid out here to give them.
    ASSERT_EQ(zor::TraceHampeNormale(i, lab.AHHampe[i]), ai::kNoErr);
    const ai::RealPoint end = anchors(lab.AHHampe[i]).back();
    lab.LongueurEtiquette = 60;
    lab.HauteurEtiquette = 20;
    ASSERT_EQ(zor::TraceEtiquetteClassique(), ai::kNoErr);
    EXPECT_TRUE(near(centreOf(anchors(lab.AHEtiquette)), {end.h + c.centreX, end.v})) << c.what;
}

// The offset is half the box's width of 60. A positive tie puts the box ahead of the pole, with
// upright poles counted as pointing right; the zero and negative ties put it on the opposite side.
INSTANTIATE_TEST_SUITE_P(Cases, ObliquePlacement,
                         ::testing::Values(PlacementCase{"30 with a tie", 30, 10, 30},
                                           PlacementCase{"30 without tie", 30, 0, -30},
                                           PlacementCase{"30 negative tie", 30, -10, -30},
                                           PlacementCase{"90 with a tie", 90, 10, 30},
                                           PlacementCase{"270 with a tie", 270, 10, 30},
                                           PlacementCase{"180 with a tie", 180, 10, -30},
                                           PlacementCase{"150 negative tie", 150, -10, 30}));

TEST_F(Shapes, HorizontalPolesPutTheBoxAboveOrBelowTheCursor) {
    set.TypeHampes = zor::kPolesHorizontal;
    const int i = addArrow({0, 0});
    lab.LongueurEtiquette = 60;
    lab.HauteurEtiquette = 20;
    for (const double y : {50.0, -50.0}) {
        lab.PositionCurseur = {100, static_cast<float>(y)};
        zor::TraceHampeHorizontale(i, lab.AHHampe[i]);
        ASSERT_EQ(zor::TraceEtiquetteHorizontale(), ai::kNoErr);
        const double up = y > 0 ? 1 : -1;
        // The box's near edge touches the cursor: y = 50 puts the centre at 60, and y = -50 puts
        // it at -60.
        EXPECT_TRUE(near(centreOf(anchors(lab.AHEtiquette)), {100, y + up * 10}));
    }
    // The trapezoid's reference sits H/4 right of the box's left edge.
    set.NumeroEtiq = zor::kShapeTrapezoid;
    // The loop left the cursor at y = -50, so the box is centred on -60 and its base lies at -70.
    ASSERT_EQ(zor::TraceEtiquetteHorizontale(), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHEtiquette)[3], {100 - 30 + 5 - 5.773503, -70}));
}

TEST_F(Shapes, VerticalPolesPutTheBoxBesideTheCursor) {
    set.TypeHampes = zor::kPolesVertical;
    set.NumeroEtiq = zor::kShapeEllipse;
    addArrow({0, 0});
    lab.PositionCurseur = {100, 200};
    lab.LongueurEtiquette = 60;
    lab.HauteurEtiquette = 20;
    // True puts the box to the right of the cursor, false to the left. The ellipse shows it
    // directly, since its anchors 0 and 2 are its leftmost and rightmost points.
    lab.FlagOrientation = true;
    ASSERT_EQ(zor::TraceEtiquetteVerticale(), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHEtiquette)[0], {100, 200}));
    lab.FlagOrientation = false;
    ASSERT_EQ(zor::TraceEtiquetteVerticale(), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHEtiquette)[2], {100, 200}));
}

TEST_F(Shapes, NoShapeDrawsNothing) {
    const int i = addArrow({0, 0});
    lab.AngleHampe[i] = 30;
    lab.LongueurHampe[i] = 50;
    zor::TraceHampeNormale(i, lab.AHHampe[i]);
    lab.LongueurEtiquette = 60;
    lab.HauteurEtiquette = 20;
    // 5 and -1 match no shape and must act like 0: success, with the path left empty.
    for (const int shape : {0, 5, -1}) {
        set.NumeroEtiq = shape;
        EXPECT_EQ(zor::TraceEtiquetteClassique(), ai::kNoErr);
        EXPECT_TRUE(segments(lab.AHEtiquette).empty());
    }
}

} // namespace
} // namespace ctest
