// The editors' figure operations on plain tables of points, without a host.
#include "fixture.h"

#include <cmath>
#include <limits>

#include "ui/editors/figure_model.h"

namespace edtest {
namespace {

using zor::EditorKind;

constexpr EditorKind kArrow = EditorKind::Arrow;
constexpr EditorKind kShape = EditorKind::Shape;

// The editors' state is global, so each call gives a fresh reference to the same working copy that
// setFigure fills and figure reads back.
zor::EditorRef arrow() {
    return zor::editor(kArrow);
}

zor::EditorRef shape() {
    return zor::editor(kShape);
}

// Stores the selection in the editor's shared state before dragging, because dragSelection takes
// no element and works on whatever is selected. The selection stays set afterwards, so a typed
// coordinate that follows goes to the same element.
void drag(const zor::EditorRef& e, int16_t selection, float x, float y) {
    *e.selection = selection;
    zor::dragSelection(e, {x, y});
}

TEST_F(ModelTest, InsertionAndDeletionLimits) {
    // Twenty points fill a figure. Insertion must return false and leave the count alone, since
    // there is no room for another point.
    setFigure(kArrow, polygon(20));
    EXPECT_FALSE(zor::insertPoint(arrow().fig, 3, 0.5, {1, 1}));
    EXPECT_EQ(figure(kArrow).size(), 20u);

    // Two points are the lower limit: the deletion is refused here, while three points can still
    // go down to two.
    setFigure(kArrow, polygon(2));
    EXPECT_FALSE(zor::deletePoint(arrow().fig, 0));
    EXPECT_EQ(figure(kArrow).size(), 2u);

    setFigure(kArrow, polygon(3));
    EXPECT_TRUE(zor::deletePoint(arrow().fig, 1));
    EXPECT_EQ(figure(kArrow).size(), 2u);
}

TEST_F(ModelTest, DeletingTheLastPointOrPointZero) {
    const std::vector<Pt> four = {at(0, 0), at(1, 5), at(2, 6), at(3, 7)};
    setFigure(kArrow, four);
    ASSERT_TRUE(zor::deletePoint(arrow().fig, 3));
    std::vector<Pt> left = figure(kArrow);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2].x, 2);

    // Deleting point 0 moves the others down one place, so (1, 5) becomes the new point 0 and (3,
    // 7) ends at index 2.
    setFigure(kArrow, four);
    ASSERT_TRUE(zor::deletePoint(arrow().fig, 0));
    left = figure(kArrow);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(samePoint(left[0].x, left[0].y, 1, 5));
    EXPECT_TRUE(samePoint(left[2].x, left[2].y, 3, 7));
}

TEST_F(ModelTest, InsertionSplitsTheSegmentCurve) {
    // Segment 0 runs from (0, 0) with in handle (0, 4) to (8, 0) with out handle (8, 4).
    setFigure(kArrow, {{0, 0, 0, 4, 0, 0}, {8, 0, 8, 0, 8, 4}, at(8, -5)});
    // Halving the curve (0, 0), (0, 4), (8, 4), (8, 0) gives the midpoints (0, 2), (4, 4) and (8,
    // 2), then (2, 3) and (6, 3). The outer ones shorten the neighbours' handles and the inner
    // ones become the new point's handles. In handles face the next point and out handles the
    // previous one.
    ASSERT_TRUE(zor::insertPoint(arrow().fig, 0, 0.5, {4, 3}));
    const std::vector<Pt> f = figure(kArrow);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(samePoint(f[1].x, f[1].y, 4, 3)); // the pointer, not the curve point
    EXPECT_TRUE(samePoint(f[0].inH, f[0].inV, 0, 2));
    EXPECT_TRUE(samePoint(f[1].outH, f[1].outV, 2, 3));
    EXPECT_TRUE(samePoint(f[1].inH, f[1].inV, 6, 3));
    EXPECT_TRUE(samePoint(f[2].outH, f[2].outV, 8, 2));
    EXPECT_TRUE(samePoint(f[2].x, f[2].y, 8, 0));
    EXPECT_TRUE(samePoint(f[3].x, f[3].y, 8, -5));
}

TEST_F(ModelTest, InsertionOnTheClosingSegmentAppendsThePoint) {
    setFigure(kArrow, {{0, 0, 0, 0, 2, 2}, at(10, -5), at(10, 5)});
    // Segment 2 closes the figure from (10, 5) back to point 0, so the new point goes to the end
    // of the table and point 0 keeps its index. Halving gives (10, 5), (6, 3.5) and (1, 1), then
    // (8, 4.25) and (3.5, 2.25). The curve itself passes at (5.75, 3.25), but the anchor is put at
    // the given (5, 2.5).
    ASSERT_TRUE(zor::insertPoint(arrow().fig, 2, 0.5, {5, 2.5f}));
    const std::vector<Pt> f = figure(kArrow);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(samePoint(f[3].x, f[3].y, 5, 2.5f));
    EXPECT_TRUE(samePoint(f[2].inH, f[2].inV, 10, 5));
    EXPECT_TRUE(samePoint(f[3].outH, f[3].outV, 8, 4.25f));
    EXPECT_TRUE(samePoint(f[3].inH, f[3].inV, 3.5f, 2.25f));
    EXPECT_TRUE(samePoint(f[0].outH, f[0].outV, 1, 1));
    EXPECT_TRUE(samePoint(f[0].x, f[0].y, 0, 0));
}

// One drag on a figure of n points: the selection goes to (x, y), then the point at index checked
// must be at (ex, ey). The same drag can appear twice, once for the dragged point and once for its
// partner.
struct SymmetricMove {
    const char* what;
    int n;
    int16_t selection;
    float x, y;
    int checked; // point checked afterwards
    float ex, ey;
};

// Point i is paired with point n - i across the horizontal axis, and the partner takes the
// opposite y. With n = 6, point 2 pairs with 4 and points 0 and 3 pair with themselves, so their y
// is forced to 0. With n = 5, point 2 pairs with 3 and only point 0 is on the axis.
TEST_F(ModelTest, ArrowSymmetricMovement) {
    const SymmetricMove cases[] = {
        {"n 6: point 2 mirrors to point 4", 6, 2, 4, 3, 4, 4, -3},
        {"n 6: point 2 itself", 6, 2, 4, 3, 2, 4, 3},
        {"n 6: axis point 3 stays on the axis", 6, 3, 8, 2, 3, 8, 0},
        {"n 5: point 2 mirrors to point 3", 5, 2, 6, 2, 3, 6, -2},
        {"n 5: point 2 is off the axis", 5, 2, 6, 2, 2, 6, 2},
        {"n 6: point 0 stays on the axis", 6, 0, 1, 2, 0, 1, 0},
    };
    for (const SymmetricMove& c : cases) {
        // The figure is rebuilt for each case, so a drag starts from the points (k, k) and not
        // from the previous case's result.
        setFigure(kArrow, polygon(c.n));
        *arrow().symmetric = true;
        drag(arrow(), c.selection, c.x, c.y);
        const Pt p = figure(kArrow)[c.checked];
        EXPECT_TRUE(samePoint(p.x, p.y, c.ex, c.ey)) << c.what;
    }
}

TEST_F(ModelTest, ArrowSymmetricHandlesAndPartnerOffsets) {
    setFigure(kArrow, polygon(6));
    *arrow().symmetric = true;
    // A handle is selected by its base constant plus the point's index. Point 0 is its own
    // partner, so its in handle dragged to (3, 1) sends its own out handle to (3, -1).
    drag(arrow(), zor::kSelectInHandle + 0, 3, 1);
    Pt p0 = figure(kArrow)[0];
    EXPECT_TRUE(samePoint(p0.outH, p0.outV, 3, -1));

    // The out handle of point 1 mirrors to the in handle of point 5.
    drag(arrow(), zor::kSelectOutHandle + 1, 2, 4);
    // Mirroring reverses the direction of travel along the outline, which is why an out handle
    // lands on an in handle.
    const Pt p5 = figure(kArrow)[5];
    EXPECT_TRUE(samePoint(p5.inH, p5.inV, 2, -4));

    // The partner's handles move with it, keeping the partner's own offsets.
    setFigure(kArrow, {at(0, 0), at(4, 1), {9, 9, 10, 9, 9, 7}, {5, 0, 6, 1, 4, 0}});
    *arrow().symmetric = true;
    drag(arrow(), 1, 6, 2);
    // The partner goes from (5, 0) to (6, -2), a shift of (1, -2). The same shift takes its in
    // handle from (6, 1) to (7, -1) and its out handle from (4, 0) to (5, -2).
    const Pt p3 = figure(kArrow)[3];
    EXPECT_TRUE(samePoint(p3.x, p3.y, 6, -2));
    EXPECT_TRUE(samePoint(p3.inH, p3.inV, 7, -1));
    EXPECT_TRUE(samePoint(p3.outH, p3.outV, 5, -2));
    const Pt p2 = figure(kArrow)[2];
    EXPECT_TRUE(samePoint(p2.x, p2.y, 9, 9)); // n = 4: point 2 is an axis point, untouched
}

TEST_F(ModelTest, ArrowTypedValuesWithSymmetry) {
    setFigure(kArrow, polygon(6));
    *arrow().symmetric = true;
    *arrow().selection = 2;
    // Only the typed coordinate crosses to the partner. Point 4 starts at (4, 4) and takes y = -3
    // but keeps x = 4 until an x is typed, unlike a drag, which mirrors both coordinates.
    zor::typeSelectionCoordinate(arrow(), zor::kCoordY, 3);
    EXPECT_TRUE(samePoint(figure(kArrow)[4].x, figure(kArrow)[4].y, 4, -3));
    zor::typeSelectionCoordinate(arrow(), zor::kCoordX, 7);
    EXPECT_TRUE(samePoint(figure(kArrow)[4].x, figure(kArrow)[4].y, 7, -3));
    EXPECT_TRUE(samePoint(figure(kArrow)[2].x, figure(kArrow)[2].y, 7, 3));
    *arrow().selection = 3;
    // Point 3 of 6 is on the axis, so the typed 5 is replaced by 0.
    zor::typeSelectionCoordinate(arrow(), zor::kCoordY, 5);
    EXPECT_EQ(figure(kArrow)[3].y, 0);
}

TEST_F(ModelTest, ShapeSymmetricMovementAndPinning) {
    setFigure(kShape, {at(12, 0), at(12, 2), at(2, 12), at(0, 12)});
    *shape().symmetric = true;
    // In the shape editor the mirror is the diagonal x = y, so coordinates swap, and point i pairs
    // with n - 1 - i. With four points, moving point 1 to (10, 3) puts point 2 at (3, 10).
    drag(shape(), 1, 10, 3);
    Pt p2 = figure(kShape)[2];
    EXPECT_TRUE(samePoint(p2.x, p2.y, 3, 10));

    setFigure(kShape, {at(12, 0), at(10, 1), at(6, 6), at(1, 10), at(0, 12)});
    *shape().symmetric = true;
    // With five points, point 2 is its own partner and must stay on the diagonal: the pointer at
    // (6, 9) leaves it at (6, 6).
    drag(shape(), 2, 6, 9);
    p2 = figure(kShape)[2];
    EXPECT_TRUE(samePoint(p2.x, p2.y, 6, 6));

    // Dragging any element pins the ends on their edges with their outer handle on them.
    setFigure(kShape, {{12, 3, 12, 3, 14, 5}, at(6, 6), {2, 12, 1, 9, 2, 12}});
    *shape().symmetric = false;
    // Only a handle of the middle point is dragged, yet the first point loses its y of 3 and the
    // last one its x of 2. Symmetry is off, so the pinning doesn't depend on it.
    drag(shape(), zor::kSelectInHandle + 1, 7, 7);
    const std::vector<Pt> f = figure(kShape);
    EXPECT_EQ(f[0].y, 0);
    EXPECT_TRUE(samePoint(f[0].outH, f[0].outV, f[0].x, f[0].y));
    EXPECT_EQ(f[2].x, 0);
    EXPECT_TRUE(samePoint(f[2].inH, f[2].inV, f[2].x, f[2].y));
}

TEST_F(ModelTest, ShapeSymmetricHandleMirrorsAcrossTheDiagonal) {
    setFigure(kShape, {at(12, 0), at(12, 2), at(2, 12), at(0, 12)});
    *shape().symmetric = true;
    // The handles exchange roles as well as coordinates: the in handle of point 1 at (8, 3)
    // becomes the out handle of point 2 at (3, 8).
    drag(shape(), zor::kSelectInHandle + 1, 8, 3);
    const Pt p2 = figure(kShape)[2];
    EXPECT_TRUE(samePoint(p2.outH, p2.outV, 3, 8));
}

TEST_F(ModelTest, RoundAngleTwiceOnAnAnglePoint) {
    setFigure(kArrow, {at(0, 0), at(5, 2), at(5, -2)});
    *arrow().symmetric = false;
    *arrow().angleFlag = true;
    // With the angle flag set, the toggle opens the handles one unit to each side of (5, 2) and
    // clears the flag. The second call sees the cleared flag and brings both handles back onto the
    // anchor.
    zor::toggleRoundAngle(arrow(), 1);
    Pt p = figure(kArrow)[1];
    EXPECT_FALSE(*arrow().angleFlag);
    EXPECT_TRUE(samePoint(p.inH, p.inV, 6, 2));
    EXPECT_TRUE(samePoint(p.outH, p.outV, 4, 2));
    zor::toggleRoundAngle(arrow(), 1);
    p = figure(kArrow)[1];
    EXPECT_TRUE(*arrow().angleFlag);
    EXPECT_TRUE(zor::isAnglePoint(arrow().fig, 1));
}

TEST_F(ModelTest, RoundAngleWithSymmetry) {
    // Arrow editor: an axis point opens vertically, another point and its partner oppositely.
    setFigure(kArrow, polygon(4));
    *arrow().symmetric = true;
    *arrow().angleFlag = true;
    zor::toggleRoundAngle(arrow(), 2);
    // The expected handles are built from the resulting y, so the check covers only their
    // direction and length, not where the toggle leaves the anchor.
    Pt p = figure(kArrow)[2];
    EXPECT_TRUE(samePoint(p.inH, p.inV, 2, p.y - 1));
    EXPECT_TRUE(samePoint(p.outH, p.outV, 2, p.y + 1));
    *arrow().angleFlag = true;
    // The flag had to be set again because the previous toggle cleared it; otherwise this call
    // would close handles instead of opening them. Point 1 opens its in handle to the right and
    // its partner, point 3, to the left.
    zor::toggleRoundAngle(arrow(), 1);
    const Pt p1 = figure(kArrow)[1], p3 = figure(kArrow)[3];
    EXPECT_EQ(p1.inH, p1.x + 1);
    EXPECT_EQ(p3.inH, p3.x - 1);

    // Shape editor: the partner takes the mirrored handles.
    setFigure(kShape, {at(12, 0), at(12, 2), at(2, 12), at(0, 12)});
    *shape().symmetric = true;
    *shape().angleFlag = true;
    zor::toggleRoundAngle(shape(), 1);
    const Pt s1 = figure(kShape)[1], s2 = figure(kShape)[2];
    EXPECT_TRUE(samePoint(s2.inH, s2.inV, s1.outV, s1.outH));
    EXPECT_TRUE(samePoint(s2.outH, s2.outV, s1.inV, s1.inH));
}

TEST_F(ModelTest, PoleStartDraggedStaysOnTheAxisAtNonNegativeX) {
    setFigure(kArrow, polygon(3));
    // The pole start is selected like a point but is held to y = 0 and x of at least 0: (-4, 2)
    // gives (0, 0), and (3, -2) gives (3, 0).
    drag(arrow(), zor::kSelectPoleStart, -4, 2);
    EXPECT_TRUE(samePoint(zor::editeurFleche.DebutTraitEditableSegmentProv.h,
                          zor::editeurFleche.DebutTraitEditableSegmentProv.v, 0, 0));
    drag(arrow(), zor::kSelectPoleStart, 3, -2);
    EXPECT_TRUE(samePoint(zor::editeurFleche.DebutTraitEditableSegmentProv.h,
                          zor::editeurFleche.DebutTraitEditableSegmentProv.v, 3, 0));
    // Typed values are kept as typed.
    zor::typeSelectionCoordinate(arrow(), zor::kCoordY, 1.5f);
    // The pole start is still selected from the last drag, so the typed y goes to it and, unlike a
    // dragged one, isn't forced to 0.
    EXPECT_EQ(zor::editeurFleche.DebutTraitEditableSegmentProv.v, 1.5f);
}

TEST_F(ModelTest, ValuesThatAreNotNumbersNeverReachTheFigure) {
    setFigure(kArrow, polygon(3));
    *arrow().selection = 1;
    const std::vector<Pt> before = figure(kArrow);
    zor::typeSelectionCoordinate(arrow(), zor::kCoordX, std::numeric_limits<float>::quiet_NaN());
    zor::typeSelectionCoordinate(arrow(), zor::kCoordY, std::numeric_limits<float>::infinity());
    // One bad coordinate rejects the whole drag. Point 1 is at (1, 1), so applying the valid y of
    // 0 alone would fail the check below.
    zor::dragSelection(arrow(), {std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(figure(kArrow)[1].x, before[1].x);
    EXPECT_EQ(figure(kArrow)[1].y, before[1].y);
}

TEST_F(ModelTest, ImpossibleStoredCountsStayWithinTheArrays) {
    // The values lie on both sides of the valid range: negative, empty, one point too few, one too
    // many and far too many. Loading must bring the count within 2 and kMaxFigurePoints, because
    // later loops index fixed arrays with it.
    for (int stored : {-3, 0, 1, 21, 5000}) {
        zor::settings.NbPtsFlecheEditDefaut = stored;
        zor::settings.NbPtsArrondiDefaut = stored;
        zor::loadArrowWorkingCopy();
        zor::loadShapeWorkingCopy();
        EXPECT_GE(zor::editeurFleche.NbPtsFlecheProv, 2) << stored;
        EXPECT_LE(zor::editeurFleche.NbPtsFlecheProv, zor::kMaxFigurePoints) << stored;
        EXPECT_GE(zor::editeurForme.NbPtsArrondiProv, 2) << stored;
        EXPECT_LE(zor::editeurForme.NbPtsArrondiProv, zor::kMaxFigurePoints) << stored;
    }
    // A count damaged in memory is read within range by every operation.
    zor::editeurFleche.NbPtsFlecheProv = 900;
    // The damaged count reads as a full figure, so the insertion is refused as at the normal limit
    // and nothing is written past the arrays.
    EXPECT_EQ(zor::pointCount(arrow().fig), zor::kMaxFigurePoints);
    EXPECT_FALSE(zor::insertPoint(arrow().fig, 5, 0.5, {0, 0}));
}

} // namespace
} // namespace edtest
