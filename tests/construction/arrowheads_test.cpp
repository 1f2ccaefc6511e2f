// Arrowheads and points: the figure scaled, turned and moved to the tip, with its style and its
// tip tag.
#include "fixture.h"

#include "construction/arrowheads.h"
#include "construction/assembly.h"
#include "construction/structure.h"
#include "settings/figures.h"

namespace ctest {
namespace {

TEST_F(ConstructionTest, ElegantArrowheadAtActualSize) {
    set.Zoom = 100;
    startLabel();
    const int i = addArrow({100, 100});
    zor::TraceFlecheOuPoint(i, lab.Clic[i], 0);
    EXPECT_TRUE(nearAll(anchors(lab.AHBout[i]), {{100, 100},
                                                 {104.890738, 101.039558},
                                                 {108.572758, 102.602483},
                                                 {107, 100},
                                                 {108.572758, 97.397517},
                                                 {104.890738, 98.960442}}));
    EXPECT_TRUE(closed(lab.AHBout[i]));
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipFirst));
    // Filled with the stroke colour, no stroke.
    EXPECT_TRUE(style(lab.AHBout[i]).fillPaint);
    EXPECT_FALSE(style(lab.AHBout[i]).strokePaint);
}

// Figure 1 is an open V with the tip as its middle point. Its arms reach 9 units back, so 18 at
// Zoom 200, and the fixture's 17 degree angles give the half width: 18 × tan 17° = 5.503152. The
// quarter turn puts both arms above the tip.
TEST_F(ConstructionTest, VectorArrowheadDoubledAndTurnedAQuarter) {
    set.Zoom = 200;
    zor::PointesParDefaut(1, s.realMath);
    set.NumeroFleche = 1;
    set.Epaisseur = 2;
    startLabel();
    const int i = addArrow({50, 50});
    lab.AngleHampe[i] = 90;
    lab.LongueurHampe[i] = 100;
    ASSERT_EQ(zor::TraceFleche(static_cast<int8_t>(i), 1, lab.Clic[i], 90), ai::kNoErr);
    EXPECT_TRUE(nearAll(anchors(lab.AHBout[i]), {{50 - 5.503152, 68}, {50, 50}, {55.503152, 68}}));
    EXPECT_FALSE(closed(lab.AHBout[i]));
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipSecond));
    // Outlined like the pole, with the line weight unscaled by the size.
    const ai::PathStyle drawn = style(lab.AHBout[i]);
    EXPECT_FALSE(drawn.fillPaint);
    EXPECT_TRUE(drawn.strokePaint);
    EXPECT_DOUBLE_EQ(drawn.width, 2);
}

TEST_F(ConstructionTest, TriangleStyleFollowsHollowFlag) {
    set.Zoom = 100;
    set.NumeroFleche = 2;
    startLabel();
    const int i = addArrow({0, 0});
    // Both passes draw on the same path, so the second one also shows that the stroke of the
    // hollow pass is taken off when the fill comes in. The figure is reloaded after each change of
    // the flag.
    for (const bool hollow : {true, false}) {
        set.FlagFlechePleinCreuxCreuse = hollow;
        zor::PointesParDefaut(2, s.realMath);
        zor::TraceFlecheOuPoint(i, lab.Clic[i], 0);
        EXPECT_EQ(style(lab.AHBout[i]).fillPaint, !hollow);
        EXPECT_EQ(style(lab.AHBout[i]).strokePaint, hollow);
        EXPECT_TRUE(closed(lab.AHBout[i]));
    }
}

TEST_F(ConstructionTest, FigureHandlesMapToTheHostsInAndOut) {
    set.Zoom = 100;
    set.FlechesPoints = false; // the disc: its handles differ on each side of an anchor
    zor::PointesParDefaut(0, s.realMath);
    startLabel();
    const int i = addArrow({10, 20});
    zor::TraceFlecheOuPoint(i, lab.Clic[i], 0);
    const std::vector<ai::PathSegment> drawn = segments(lab.AHBout[i]);
    ASSERT_EQ(drawn.size(), 4u);
    // Point 0 (-2.5, 0): arriving control (OutH, OutV) = (-2.5, -1.380712), leaving (InH, InV) =
    // (-2.5, 1.380712).
    EXPECT_TRUE(near(drawn[0].p, {7.5, 20}));
    // The handle length is 2.5 × 0.5522848 = 1.380712, the usual cubic approximation of a quarter
    // circle of radius 2.5. Swapped handles would leave the anchors right and show up only as
    // changed signs here.
    EXPECT_TRUE(near(drawn[0].in, {7.5, 20 - 1.380712}));
    EXPECT_TRUE(near(drawn[0].out, {7.5, 20 + 1.380712}));
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipCentre));
}

TEST_F(ConstructionTest, ZeroSizeLeavesTheArrowheadAlone) {
    set.Zoom = 100;
    startLabel();
    const int i = addArrow({0, 0});
    lab.AngleHampe[i] = 30;
    lab.LongueurHampe[i] = 50;
    zor::TraceFleche(static_cast<int8_t>(i), 1, lab.Clic[i], 30);
    const std::vector<ai::RealPoint> before = anchors(lab.AHBout[i]);
    // At size zero the arrowhead path keeps the anchors it got for the tip (0, 0), although the
    // tip is now at (40, 40). The pole is still redrawn, and its start offset shrinks to zero with
    // the size.
    set.Zoom = 0;
    lab.Clic[i] = {40, 40};
    zor::TraceFleche(static_cast<int8_t>(i), 1, lab.Clic[i], 30);
    EXPECT_TRUE(nearAll(anchors(lab.AHBout[i]), before));
    // The pole now starts at the tip.
    EXPECT_TRUE(near(anchors(lab.AHHampe[i])[0], {40, 40}));
}

TEST_F(ConstructionTest, RedrawnArrowheadTakesTheTagOfItsNewFigure) {
    set.Zoom = 100;
    startLabel();
    const int i = addArrow({0, 0});
    // The tag is there from the creation of the path, before any drawing. The later draws reuse
    // that path, so they must take the old tag off as well as put the new one on.
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipFirst));
    set.NumeroFleche = 1;
    zor::PointesParDefaut(1, s.realMath);
    zor::TraceFlecheOuPoint(i, lab.Clic[i], 0);
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipSecond));
    EXPECT_FALSE(hasTag(lab.AHBout[i], zor::kTagTipFirst));
    set.FlechesPoints = false;
    zor::PointesParDefaut(1, s.realMath);
    zor::TraceFlecheOuPoint(i, lab.Clic[i], 0);
    EXPECT_TRUE(hasTag(lab.AHBout[i], zor::kTagTipCentre));
    EXPECT_FALSE(hasTag(lab.AHBout[i], zor::kTagTipSecond));
}

} // namespace
} // namespace ctest
