// Poles and tie lines drawn on the document.
#include "fixture.h"

#include <cmath>
#include <numbers>

#include "construction/assembly.h"
#include "construction/poles.h"

namespace ctest {
namespace {

using Points = std::vector<ai::RealPoint>;

// Angles are in degrees, counterclockwise from +h with v upwards. The text in what names the case
// in failure messages.
struct ObliqueCase {
    const char* what;
    float angle;
    double tie;
    Points expected; // relative to the tip (100, 100)
};

// Uses WithParamInterface because ConstructionTest already derives from the GoogleTest base class;
// TestWithParam would bring in a second copy of it.
class ObliquePoles : public ConstructionTest, public ::testing::WithParamInterface<ObliqueCase> {};

TEST_P(ObliquePoles, SegmentsFollowAngleAndTie) {
    const ObliqueCase& c = GetParam();
    set.LongueurAttache = c.tie;
    startLabel();
    const int i = addArrow({100, 100});
    lab.AngleHampe[i] = c.angle;
    lab.LongueurHampe[i] = 100;
    ASSERT_EQ(zor::TraceHampeNormale(i, lab.AHHampe[i]), ai::kNoErr);
    Points expected;
    for (const ai::RealPoint& p : c.expected)
        expected.push_back({100 + p.h, 100 + p.v});
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[i]), expected)) << c.what;
    // Handles that coincide with their anchor make straight segments. The comparison is exact, so
    // the handles have to be copies of the anchor and not computed again.
    for (const ai::PathSegment& segment : segments(lab.AHHampe[i]))
        EXPECT_TRUE(segment.in == segment.p && segment.out == segment.p) << c.what;
    EXPECT_FALSE(closed(lab.AHHampe[i]));
    EXPECT_TRUE(near(lab.DebutHampe, {100, 100}));
}

// The pole runs 100 at its angle, then the tie adds a horizontal run: at 45 degrees the elbow is
// at 70.7107 and the end at 80.7107. The tie goes left at 135 and 180 and right at 90 and 270.
// Where pole and tie lie on one line the elbow is left out, so 100 + 10 gives a single segment of
// 110. A tie of 0 adds no point, and a negative one turns back: 86.6025 - 10 = 76.6025.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObliquePoles,
    ::testing::Values(
        ObliqueCase{"45 with a tie", 45, 10, {{0, 0}, {70.7107, 70.7107}, {80.7107, 70.7107}}},
        ObliqueCase{
            "135: the tie goes left", 135, 10, {{0, 0}, {-70.7107, 70.7107}, {-80.7107, 70.7107}}},
        ObliqueCase{"0: one straight line", 0, 10, {{0, 0}, {110, 0}}},
        ObliqueCase{"360: one straight line", 360, 10, {{0, 0}, {110, 0}}},
        ObliqueCase{"180: one straight line to the left", 180, 10, {{0, 0}, {-110, 0}}},
        ObliqueCase{"90 without tie", 90, 0, {{0, 0}, {0, 100}}},
        ObliqueCase{"90 with a tie to the right", 90, 5, {{0, 0}, {0, 100}, {5, 100}}},
        ObliqueCase{"270 with a tie to the right", 270, 5, {{0, 0}, {0, -100}, {5, -100}}},
        ObliqueCase{"negative tie turns back", 30, -10, {{0, 0}, {86.6025, 50}, {76.6025, 50}}}));

TEST_F(ConstructionTest, PoleStartsWhereTheArrowheadLineBegins) {
    set.Zoom = 150; // elegant figure: its line starts 7 units from the tip
    startLabel();
    const int i = addArrow({100, 100});
    lab.AngleHampe[i] = 30;
    lab.LongueurHampe[i] = 100;
    ASSERT_EQ(zor::TraceHampeNormale(i, lab.AHHampe[i]), ai::kNoErr);
    // 7 units at Zoom 150 are 10.5 points. Only the start moves along the pole; the elbow is still
    // measured from the tip, 100 × cos 30° = 86.6025 away horizontally.
    const double r = 10.5, a = std::numbers::pi / 6;
    EXPECT_TRUE(near(anchors(lab.AHHampe[i])[0], {100 + r * std::cos(a), 100 + r * std::sin(a)}));
    EXPECT_TRUE(near(anchors(lab.AHHampe[i])[1], {100 + 86.6025, 150}));
}

TEST_F(ConstructionTest, OtherPolesOfAMultipleLabelMeetTheFirstOnesEnd) {
    startLabel();
    addArrow({0, 0});
    addArrow({50, -20});
    lab.AngleHampe[0] = 90;
    lab.LongueurHampe[0] = 100;
    lab.AngleHampe[1] = 120;
    lab.LongueurHampe[1] = 50;
    drawLabel();
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[0]), {{0, 0}, {0, 100}, {10, 100}}));
    // By its own angle and length the second pole would end near (25, 23.3). It goes to the first
    // pole's elbow at (0, 100) instead and gets no tie of its own.
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[1]), {{50, -20}, {0, 100}}));
}

TEST_F(ConstructionTest, HorizontalPolesTurnToTheCursorOnTheMainPole) {
    set.TypeHampes = zor::kPolesHorizontal;
    set.Zoom = 100; // elegant: 7 pt start offset
    startLabel();
    addArrow({0, 0});
    addArrow({0, 40});
    lab.PositionCurseur = {100, 80};
    lab.FlagOrientation = true; // the last arrow carries the label
    drawLabel();
    // The main pole runs level to the cursor's h, then up to the cursor. The other one stops at
    // the same h, where it meets the line of that vertical run.
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[1]), {{7, 40}, {100, 40}, {100, 80}}));
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[0]), {{7, 0}, {100, 0}}));

    // A tip exactly at the cursor's x leaves to the left, and so does its arrowhead.
    lab.PositionCurseur = {0, 80};
    drawLabel();
    EXPECT_TRUE(near(anchors(lab.AHHampe[0])[0], {-7, 0}));
    // Anchor 3 is the notch of the elegant figure. It has to sit at the start of the pole, or the
    // two would point in opposite directions.
    EXPECT_TRUE(near(anchors(lab.AHBout[0])[3], {-7, 0}));
}

TEST_F(ConstructionTest, VerticalPolesMainPoleCarriesTheCursorRun) {
    set.TypeHampes = zor::kPolesVertical;
    startLabel();
    addArrow({0, 0});
    addArrow({50, 0});
    lab.PositionCurseur = {100, 200};
    lab.FlagOrientation = true;
    drawLabel();
    // The tip farthest from the cursor carries the run to it. That run at v = 200 passes over the
    // end of the other pole at (50, 200), so the two are joined.
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[0]), {{0, 0}, {0, 200}, {100, 200}}));
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[1]), {{50, 0}, {50, 200}}));

    // The label on the left of tips running leftwards: the arrows are taken in reverse.
    lab.Clic[0] = {50, 0};
    lab.Clic[1] = {0, 0};
    lab.PositionCurseur = {-100, -200};
    lab.FlagOrientation = false;
    drawLabel();
    // Path 1 now starts at (50, 0), the tip stored under index 0, and path 0 at the other tip. The
    // main pole again belongs to the tip farthest from the cursor.
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[1]), {{50, 0}, {50, -200}, {-100, -200}}));
    EXPECT_TRUE(nearAll(anchors(lab.AHHampe[0]), {{0, 0}, {0, -200}}));
}

TEST_F(ConstructionTest, DisposedPoleIsSkipped) {
    startLabel();
    const int i = addArrow({0, 0});
    // The handle stays in the label after the art is gone. Both drawing functions must notice this
    // and report success, so that one deleted pole doesn't stop the rest of the label.
    s.art->DisposeArt(lab.AHHampe[i]);
    lab.AngleHampe[i] = 30;
    EXPECT_EQ(zor::TraceHampeNormale(i, lab.AHHampe[i]), ai::kNoErr);
    EXPECT_EQ(zor::TraceFleche(0, 1, lab.Clic[0], 30), ai::kNoErr);
}

} // namespace
} // namespace ctest
