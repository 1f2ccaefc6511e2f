// The actual-size previews' paths.
#include "fixture.h"

#include <algorithm>
#include <set>
#include <utility>

#include "ui/editors/previews.h"

namespace edtest {
namespace {

using zor::EditorKind;

// The end points of every subpath's drawn pieces (lines and curves), rounded to a hundredth.
std::set<std::pair<int, int>> endPoints(const QPainterPath& path) {
    // A set drops repeated corners and the drawing order, so tests needn't know where a path
    // starts or which way it runs. Whole hundredths avoid comparing floating-point values exactly.
    std::set<std::pair<int, int>> out;
    for (int k = 0; k < path.elementCount(); ++k) {
        const QPainterPath::Element e = path.elementAt(k);
        if (e.type == QPainterPath::CurveToDataElement &&
            (k + 1 >= path.elementCount() ||
             path.elementAt(k + 1).type == QPainterPath::CurveToDataElement))
            continue; // a control point
        out.insert({qRound(e.x * 100), qRound(e.y * 100)});
    }
    return out;
}

std::set<std::pair<int, int>> points(std::initializer_list<std::pair<double, double>> list) {
    std::set<std::pair<int, int>> out;
    for (auto [x, y] : list)
        out.insert({qRound(x * 100), qRound(y * 100)});
    return out;
}

// Switches the four corners together in the shared editor state, which shapePreviewPath reads
// since it takes no arguments.
void setCorners(bool on) {
    zor::ShapeEditorState& e = zor::editeurForme;
    e.CoinHGProv = e.CoinHDProv = e.CoinBGProv = e.CoinBDProv = on;
}

TEST_F(ModelTest, ShapePreviewWithoutCornersIsThePlainRectangle) {
    setFigure(EditorKind::Shape, {at(12, 0), at(0, 12)});
    setCorners(false);
    const QPainterPath path = zor::shapePreviewPath();
    EXPECT_EQ(endPoints(path), points({{6, 6}, {114, 6}, {6, 54}, {114, 54}}));
    // Each edge is its own subpath, a move and a line, hence 4 x 2 elements.
    EXPECT_EQ(path.elementCount(), 8); // four edges, no corner curve
}

TEST_F(ModelTest, ShapePreviewWithTheChamferIsAnOctagon) {
    setFigure(EditorKind::Shape, {at(12, 0), at(0, 12)});
    setCorners(true);
    const QPainterPath path = zor::shapePreviewPath();
    // The figure from (12, 0) to (0, 12) cuts 12 off both sides of each corner: 6 + 12 = 18 and
    // 114 - 12 = 102 across, 18 and 54 - 12 = 42 down.
    EXPECT_EQ(
        endPoints(path),
        points({{18, 54}, {102, 54}, {114, 42}, {114, 18}, {102, 6}, {18, 6}, {6, 18}, {6, 42}}));
    EXPECT_EQ(path.boundingRect(), QRectF(6, 6, 108, 48));
}

TEST_F(ModelTest, ArrowPreviewMirrorsTheFigureAtBothEndsOfThePole) {
    setFigure(EditorKind::Arrow, {at(0, 0), at(10, -5), at(10, 5)});
    zor::editeurFleche.FlagFlecheEditableFermeeProv = true;
    zor::editeurFleche.DebutTraitEditableSegmentProv = {2, 0};
    const QPainterPath both = zor::arrowPreviewBoth();
    // The figure is drawn at twice its size with its tips at (10, 14) and (448, 14). Point (10,
    // -5) thus lands at (30, 4) on the left and, mirrored, at (428, 4) on the right.
    EXPECT_EQ(both.boundingRect(), QRectF(10, 4, 438, 20));
    EXPECT_EQ(endPoints(both),
              points({{10, 14}, {30, 4}, {30, 24}, {448, 14}, {428, 4}, {428, 24}}));
    const QPainterPath pole = zor::arrowPreviewPole();
    // The pole starts 2 units inside each tip, doubled to 4: 10 + 4 = 14 and 448 - 4 = 444.
    EXPECT_EQ(pole.elementAt(0).x, 14);
    EXPECT_EQ(pole.elementAt(1).x, 444);
}

} // namespace
} // namespace edtest
