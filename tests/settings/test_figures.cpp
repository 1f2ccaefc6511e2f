// The current figure loaded for each figure number, and the factory custom figures.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "settings/figures.h"
#include "settings/settings.h"

namespace zor {
namespace {

// Checks the figure that PointesParDefaut() loads into the global settings: its points and control
// points, whether it is closed or hollow, and where the pole starts. FlechesPoints selects between
// arrowheads, whose tip is at the origin with the body towards positive x, and points centred on
// the origin. A table covers the built-in figures, and separate tests cover the round handles, the
// custom arrowhead, the corner figure and numbers out of range. Each test resets the settings
// before it loads anything.
struct Anchor {
    float x, y;
};

// angle1 shapes only the vector, angle2 and hollowTriangle only the triangle. poleStart is where
// the pole's line begins: at the tip of the open vector, but at the back of a triangle.
struct FigureCase {
    const char* name;
    bool arrowheads;
    int32_t figure;
    double angle1, angle2;
    bool hollowTriangle;
    std::vector<Anchor> anchors;
    bool closed;
    bool hollow;
    PointF poleStart;
};

void PrintTo(const FigureCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentFigure : public testing::TestWithParam<FigureCase> {
  protected:
    void SetUp() override { resetSettings(); }
};

constexpr float kH17 = 2.751576f; // 9 tan 17 degrees

// Where an angle matters, the other one mostly has a different value, such as 40 beside 17, so
// using the wrong one fails. The half height is 9 times the tangent: about 2.75 at 17 degrees and
// 0 at 0 degrees, which gives a flat triangle. The tangent has no finite value at 90 degrees, so
// there every point moves to the tip.
const FigureCase kFigureCases[] = {
    {"elegant",
     true,
     0,
     17,
     17,
     true,
     {{0, 0},
      {4.890738f, 1.039558f},
      {8.572758f, 2.602483f},
      {7, 0},
      {8.572758f, -2.602483f},
      {4.890738f, -1.039558f}},
     true,
     false,
     {7, 0}},
    {"vector at 17", true, 1, 17, 40, false, {{9, kH17}, {0, 0}, {9, -kH17}}, false, true, {0, 0}},
    {"solid triangle at 17",
     true,
     2,
     40,
     17,
     false,
     {{9, kH17}, {0, 0}, {9, -kH17}},
     true,
     false,
     {9, 0}},
    {"hollow flat triangle at 0",
     true,
     2,
     17,
     0,
     true,
     {{9, 0}, {0, 0}, {9, 0}},
     true,
     true,
     {9, 0}},
    {"vector at 90 shrinks to the tip",
     true,
     1,
     90,
     17,
     true,
     {{0, 0}, {0, 0}, {0, 0}},
     false,
     true,
     {0, 0}},
    {"triangle at 90 shrinks to the tip",
     true,
     2,
     17,
     90,
     false,
     {{0, 0}, {0, 0}, {0, 0}},
     true,
     false,
     {0, 0}},
    {"disc",
     false,
     0,
     17,
     17,
     true,
     {{-2.5f, 0}, {0, 2.5f}, {2.5f, 0}, {0, -2.5f}},
     true,
     false,
     {2.5f, 0}},
    {"circle",
     false,
     1,
     17,
     17,
     true,
     {{-2.5f, 0}, {0, 2.5f}, {2.5f, 0}, {0, -2.5f}},
     true,
     true,
     {2.5f, 0}},
    {"square",
     false,
     2,
     17,
     17,
     true,
     {{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}},
     true,
     false,
     {2.5f, 0}},
    {"figure 3 with points is the hollow square",
     false,
     3,
     17,
     17,
     false,
     {{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}},
     true,
     true,
     {2.5f, 0}},
};

TEST_P(CurrentFigure, LoadsTheFigureOfItsNumber) {
    const FigureCase& c = GetParam();
    Settings& s = settings;
    s.FlechesPoints = c.arrowheads;
    s.AnglePointe1 = c.angle1;
    s.AnglePointe2 = c.angle2;
    s.FlagFlechePleinCreuxCreuse = c.hollowTriangle;
    // No figure has this number, so the later check proves that the load itself recorded c.figure.
    s.NumeroFlecheDefaut = -1;
    loadFactoryCustomArrowhead(); // must not leak into figure 3 with points

    // No math suite is passed, and the angles must still give the right points.
    PointesParDefaut(c.figure, nullptr);

    ASSERT_EQ(s.NbPtsFleche, static_cast<int32_t>(c.anchors.size()));
    for (std::size_t k = 0; k < c.anchors.size(); ++k) {
        // The expected coordinates are rounded decimals, hence a tolerance and not equality.
        EXPECT_NEAR(s.PtsFlecheX[k], c.anchors[k].x, 1e-5) << "point " << k;
        EXPECT_NEAR(s.PtsFlecheY[k], c.anchors[k].y, 1e-5) << "point " << k;
    }
    EXPECT_EQ(s.FlagFlecheFermee, c.closed);
    EXPECT_EQ(s.FlagFlecheCreuse, c.hollow);
    EXPECT_EQ(s.DebutTraitSegment, c.poleStart);
    EXPECT_EQ(s.NumeroFlecheDefaut, c.figure);
    // Only the disc and the circle are round; every other figure is a polygon.
    if (c.arrowheads || c.figure >= 2) {
        for (std::size_t k = 0; k < c.anchors.size(); ++k) {
            // A control point lying on its anchor makes the sides straight. One coordinate of each
            // handle is sampled.
            EXPECT_EQ(s.PtsFlecheInH[k], s.PtsFlecheX[k]);
            EXPECT_EQ(s.PtsFlecheOutV[k], s.PtsFlecheY[k]);
        }
    }
    // Nothing of a longer figure loaded before stays behind the last point.
    for (std::size_t k = c.anchors.size(); k < kFigureCapacity; ++k)
        EXPECT_EQ(s.PtsFlecheX[k], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Figures, CurrentFigure, testing::ValuesIn(kFigureCases));

TEST(Figures, DiscControlPointsAreQuarterCircleHandles) {
    resetSettings();
    PointesParDefaut(0, nullptr); // points (FlechesPoints 0)
    const Settings& s = settings;
    // A quarter circle drawn as one Bézier curve needs handles of about 0.5523 times the radius:
    // 2.5 * 0.5523 is about 1.3807. Each anchor has one handle on either side of it, along the
    // tangent.
    const float c = 1.380712f;
    const float in[4][2] = {{-2.5f, c}, {c, 2.5f}, {2.5f, -c}, {-c, -2.5f}};
    const float out[4][2] = {{-2.5f, -c}, {-c, 2.5f}, {2.5f, c}, {c, -2.5f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(s.PtsFlecheInH[k], in[k][0]);
        EXPECT_FLOAT_EQ(s.PtsFlecheInV[k], in[k][1]);
        EXPECT_FLOAT_EQ(s.PtsFlecheOutH[k], out[k][0]);
        EXPECT_FLOAT_EQ(s.PtsFlecheOutV[k], out[k][1]);
    }
}

TEST(Figures, CustomArrowheadIsTheCommittedOne) {
    resetSettings();
    Settings& s = settings;
    loadFactoryCustomArrowhead();
    // The columns are x, y, then the in and out control points. The figure mirrors itself across
    // the x axis: rows 1 and 5, and rows 2 and 4, have opposite y values and swapped handles. Row
    // 3 is the notch at (2, 0), where the pole starts.
    const float table[6][6] = {
        {0, 0, 0, 0, 0, 0},
        {11, -4.5f, 14.6f, -5.8f, 11, -4.5f},
        {13, -2, 10.7f, -1.4f, 15.25f, -2.55f},
        {2, 0, 2, 0, 2, 0},
        {13, 2, 15.25f, 2.55f, 10.7f, 1.4f},
        {11, 4.5f, 11, 4.5f, 14.6f, 5.8f},
    };
    EXPECT_EQ(s.NbPtsFlecheEditDefaut, 6);
    EXPECT_TRUE(s.FlagFlecheEditableFermee);
    EXPECT_FALSE(s.FlagFlecheEditableCreuse);
    EXPECT_FALSE(s.SymetriEditeur);
    EXPECT_EQ(s.DebutTraitEditableSegment, PointF(2, 0));

    // A committed figure with other flags shows that figure 3 copies it, flags included.
    s.FlagFlecheEditableCreuse = true;
    s.FlagFlecheEditableFermee = false;
    // Away from the notch at (2, 0), so a start worked out from the points instead of copied would
    // fail.
    s.DebutTraitEditableSegment = {3, 1};
    s.FlechesPoints = true;
    PointesParDefaut(3, nullptr);
    ASSERT_EQ(s.NbPtsFleche, 6);
    for (int k = 0; k < 6; ++k) {
        // Gathered in the column order of the table. The comparison is exact, as the load must
        // copy the numbers unchanged.
        const float got[6] = {s.PtsFlecheX[k],   s.PtsFlecheY[k],    s.PtsFlecheInH[k],
                              s.PtsFlecheInV[k], s.PtsFlecheOutH[k], s.PtsFlecheOutV[k]};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(got[c], table[k][c]) << "point " << k << " column " << c;
    }
    EXPECT_FALSE(s.FlagFlecheFermee);
    EXPECT_TRUE(s.FlagFlecheCreuse);
    EXPECT_EQ(s.DebutTraitSegment, PointF(3, 1));
}

TEST(Figures, FactoryCornerFigureIsA12PointChamfer) {
    resetSettings();
    loadFactoryCornerFigure();
    const Settings& s = settings;
    EXPECT_EQ(s.NbPtsArrondiDefaut, 2);
    // The chamfer is a straight cut from (12, 0) to (0, 12), with the handles on their anchors,
    // and it is switched on for all four corners.
    EXPECT_EQ(s.PtsArrondiXDefaut[0], 12);
    EXPECT_EQ(s.PtsArrondiYDefaut[0], 0);
    EXPECT_EQ(s.PtsArrondiXDefaut[1], 0);
    EXPECT_EQ(s.PtsArrondiYDefaut[1], 12);
    EXPECT_EQ(s.PtsArrondiInHDefaut[0], 12);
    EXPECT_EQ(s.PtsArrondiOutVDefaut[1], 12);
    EXPECT_TRUE(s.CoinHG && s.CoinHD && s.CoinBG && s.CoinBD);
    EXPECT_FALSE(s.SymetriEditeurArrondi);
}

TEST(Figures, NumbersOutsideZeroToThreeChangeNothing) {
    resetSettings();
    Settings& s = settings;
    s.FlechesPoints = true;
    s.AnglePointe2 = 17;
    // A valid figure is loaded first, so there is something that a bad number could overwrite.
    PointesParDefaut(2, nullptr);
    // A copy, because s refers to the live settings and would otherwise be compared with itself.
    const Settings before = s;
    // -1 and 4 lie just outside the valid range, 99 well beyond it. The remembered number must
    // stay 2 as well, not only the points.
    for (const int32_t f : {-1, 4, 99}) {
        PointesParDefaut(f, nullptr);
        EXPECT_EQ(s.NumeroFlecheDefaut, 2);
        EXPECT_EQ(s.NbPtsFleche, before.NbPtsFleche);
        EXPECT_EQ(s.PtsFlecheY[0], before.PtsFlecheY[0]);
        EXPECT_EQ(s.FlagFlecheFermee, before.FlagFlecheFermee);
    }
}

} // namespace
} // namespace zor
