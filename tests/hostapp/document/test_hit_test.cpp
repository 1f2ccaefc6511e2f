// Bounds and hit testing: types, segment indexes, locking, visibility, paint order.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/bezier.h"

using namespace rvtest;
using rvhost::Document;

namespace {
// Probes documents of known geometry with hitTest and checks which art, part, segment and point
// come back. Most probes go through this helper, whose defaults are request 11 and a tolerance of
// 3, so many cursor positions lie deliberately one or two units off the art. The helper checks
// only that the call succeeded; a miss is also a success and is told by the hit flag. Later tests
// change styles, flags, layers or geometry between probes to see that the answer follows.
ai::HitData hitAt(const Document& doc, double x, double y, int32_t request = 11, double tol = 3) {
    ai::HitData h;
    EXPECT_EQ(doc.hitTest({x, y}, request, tol, &h), ai::kNoErr);
    return h;
}
} // namespace

TEST(Bounds, CurvesUseTheirExtremaNotTheControlPolygon) {
    Document doc;
    ai::ArtHandle p;
    doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &p);
    // An arch from (0,0) to (100,0) with both handles at height 100 peaks at 75.
    std::vector<ai::PathSegment> segs{{{0, 0}, {0, 0}, {0, 100}, false},
                                      {{100, 0}, {100, 100}, {100, 0}, false}};
    doc.setSegments(p, segs);
    ai::RealRect r;
    bool has = false;
    ASSERT_EQ(doc.artBounds(p, &r, &has), ai::kNoErr);
    EXPECT_TRUE(has);
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.right, 100);
    EXPECT_DOUBLE_EQ(r.bottom, 0);
    // At the middle of the curve both handles weigh 3/8, so the height is 3/8 * 100 + 3/8 * 100 =
    // 75. Bounds taken from the handles would give 100.
    EXPECT_NEAR(r.top, 75, 1e-9);

    // Groups unite their children; an empty group has no bounds.
    ai::ArtHandle g = addGroup(doc);
    // The flag is still true from the arch, so this call must actively clear it.
    doc.artBounds(g, &r, &has);
    EXPECT_FALSE(has);
    addPolyline(doc, {{-10, -20}, {5, 5}}, false, g);
    // The layer's group holds the arch and the nested group, so the union takes its left and
    // bottom from the polyline and its top from the arch.
    doc.artBounds(layerGroup(doc), &r, &has);
    EXPECT_TRUE(has);
    EXPECT_EQ(r.left, -10);
    EXPECT_EQ(r.bottom, -20);
    EXPECT_NEAR(r.top, 75, 1e-9);
}

TEST(HitTest, AnchorsSegmentsAndTheSegmentIndexConvention) {
    Document doc;
    // A closed square: anchors 0 (0,0), 1 (100,0), 2 (100,100), 3 (0,100).
    ai::ArtHandle sq = addPolyline(doc, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    // A curve is reported by the index of the segment it ends at, so the closing curve has index
    // 0. The first two cursors are within tolerance of a curve as well as an anchor, and the
    // anchor must win. The expected point lies on the path, not at the cursor: (50, 2) gives (50,
    // 0).
    struct Case {
        double x, y;
        int32_t type, segment;
        ai::RealPoint point;
    } cases[] = {
        {101, 1, ai::kAnchorHitType, 1, {100, 0}},    // anchor 1
        {0.5, 99, ai::kAnchorHitType, 3, {0, 100}},   // anchor 3
        {50, 2, ai::kSegmentHitType, 1, {50, 0}},     // curve 0 -> 1
        {98, 50, ai::kSegmentHitType, 2, {100, 50}},  // curve 1 -> 2
        {50, 101, ai::kSegmentHitType, 3, {50, 100}}, // curve 2 -> 3
        {-2, 50, ai::kSegmentHitType, 0, {0, 50}},    // closing curve 3 -> 0
    };
    for (const Case& c : cases) {
        ai::HitData h = hitAt(doc, c.x, c.y);
        EXPECT_TRUE(h.hit) << c.x << "," << c.y;
        EXPECT_EQ(h.art, sq);
        EXPECT_EQ(h.type, c.type) << c.x << "," << c.y;
        EXPECT_EQ(h.segment, c.segment) << c.x << "," << c.y;
        EXPECT_NEAR(h.point.h, c.point.h, 1e-9);
        EXPECT_NEAR(h.point.v, c.point.v, 1e-9);
    }
    // The parameter on a straight segment follows the cubic's parametrisation; the middle is 0.5.
    EXPECT_NEAR(hitAt(doc, 50, 1).t, 0.5, 1e-6);

    // No hit: the point is the cursor. Inside the square without fill nothing is hit either.
    ai::PathStyle style = doc.currentPathStyle();
    // The fill is switched off explicitly because the probe below uses request 0, which can report
    // fills.
    style.fillPaint = false;
    doc.setPathStyle(sq, style);
    // The centre is 50 units from each side, far beyond the tolerance of 3.
    ai::HitData miss = hitAt(doc, 50, 50, 0);
    EXPECT_FALSE(miss.hit);
    EXPECT_TRUE(miss.art.isNull());
    EXPECT_EQ(miss.point, (ai::RealPoint{50, 50}));
}

// A long closed outline: each of its curves is found, on either side of where the index groups
// curves together, and so is the closing one.
TEST(HitTest, EveryCurveOfALongOutline) {
    Document doc;
    // A closed zigzag of 21 anchors, x = 10 k, y alternating 0 and 10, closed back to anchor 0.
    std::vector<ai::RealPoint> points;
    for (int k = 0; k <= 20; ++k)
        points.push_back({10.0 * k, k % 2 == 0 ? 0.0 : 10.0});
    ai::ArtHandle zig = addPolyline(doc, points, true);
    for (int curve = 0; curve < 20; ++curve) {
        const ai::RealPoint a = points[size_t(curve)], b = points[size_t(curve + 1)];
        const ai::HitData h = hitAt(doc, (a.h + b.h) / 2, (a.v + b.v) / 2, 11, 0.5);
        EXPECT_TRUE(h.hit) << curve;
        EXPECT_EQ(h.art, zig);
        EXPECT_EQ(h.type, ai::kSegmentHitType) << curve;
        EXPECT_EQ(h.segment, curve + 1) << curve;
    }
    const ai::HitData closing = hitAt(doc, 105, 0, 11, 0.5); // on the way back from 20 to 0
    EXPECT_EQ(closing.type, ai::kSegmentHitType);
    EXPECT_EQ(closing.segment, 0);
    EXPECT_FALSE(hitAt(doc, 5, 9, 11, 0.5).hit); // between the teeth
}

TEST(HitTest, NearestPointOfACurve) {
    Document doc;
    ai::ArtHandle p;
    doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &p);
    doc.setSegments(p,
                    {{{0, 0}, {0, 0}, {0, 100}, false}, {{100, 0}, {100, 100}, {100, 0}, false}});
    // The cursor is 2 above the peak at 75, so it is within tolerance of the curve itself although
    // the handles lie at height 100.
    ai::HitData h = hitAt(doc, 50, 77, 11, 3);
    ASSERT_TRUE(h.hit);
    EXPECT_EQ(h.type, ai::kSegmentHitType);
    EXPECT_EQ(h.segment, 1);
    EXPECT_NEAR(h.point.h, 50, 1e-6);
    EXPECT_NEAR(h.point.v, 75, 1e-6);
    EXPECT_NEAR(h.t, 0.5, 1e-6);
}

TEST(HitTest, FillsAndTextsOnlyForRequestZero) {
    Document doc;
    ai::ArtHandle sq = addPolyline(doc, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    ai::PathStyle style = doc.currentPathStyle();
    style.fillPaint = true;
    doc.setPathStyle(sq, style);
    ai::HitData h = hitAt(doc, 50, 50, ai::kAllHitRequest);
    EXPECT_TRUE(h.hit);
    EXPECT_EQ(h.type, ai::kFillHitType);
    // For a fill the reported point is the cursor, as there is no nearest place on the outline to
    // snap to.
    EXPECT_EQ(h.point, (ai::RealPoint{50, 50}));
    EXPECT_FALSE(hitAt(doc, 50, 50, ai::kAllNoFillHitRequest).hit);
    EXPECT_FALSE(hitAt(doc, 150, 50, ai::kAllHitRequest).hit);
    ai::HitData bad;
    // An unsupported request is an error, which differs from a valid request that finds nothing.
    EXPECT_EQ(doc.hitTest({0, 0}, 5, 1, &bad), ai::kBadParameterErr);
}

TEST(HitTest, TopmostArtWinsAndLockedOrHiddenArtIsNotHit) {
    Document doc;
    ai::LayerHandle lower = doc.currentLayer(), upper;
    ai::ArtHandle bottom = addPolyline(doc, {{0, 0}, {100, 0}});
    ai::ArtHandle top = addPolyline(doc, {{0, 1}, {100, 1}});
    // The distances are 0 to bottom and 1 to top. Within the tolerance, paint order decides before
    // distance does.
    EXPECT_EQ(hitAt(doc, 50, 0).art, top); // nearer to bottom, but top paints above
    doc.setArtAttributes(top, ai::kArtLocked, ai::kArtLocked);
    EXPECT_EQ(hitAt(doc, 50, 0).art, bottom);
    doc.setArtAttributes(top, ai::kArtLocked, 0);
    doc.setArtAttributes(top, ai::kArtHidden, ai::kArtHidden);
    EXPECT_EQ(hitAt(doc, 50, 0).art, bottom);
    doc.setArtAttributes(top, ai::kArtHidden, 0);

    // A locked group locks its contents.
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle inGroup = addPolyline(doc, {{0, 2}, {100, 2}}, false, group);
    EXPECT_EQ(hitAt(doc, 50, 2).art, inGroup);
    doc.setArtAttributes(group, ai::kArtLocked, ai::kArtLocked);
    // The path in the group is exactly under the cursor but inherits the lock. Of the rest, top is
    // 1 away and bottom 2, and top also paints higher.
    EXPECT_EQ(hitAt(doc, 50, 2).art, top);

    // Art on an upper layer wins; locked or hidden layers are skipped.
    doc.insertLayer({}, ai::PaintOrder::Above, &upper);
    ai::ArtHandle upperGroup;
    doc.layerArtGroup(upper, &upperGroup);
    // This line is 2 away from the cursor used below, farther than both lines on the lower layer,
    // so only layer order can make it win.
    ai::ArtHandle onUpper = addPolyline(doc, {{0, -2}, {100, -2}}, false, upperGroup);
    EXPECT_EQ(hitAt(doc, 50, 0).art, onUpper);
    doc.setLayerEditable(upper, false);
    EXPECT_EQ(hitAt(doc, 50, 0).art, top);
    doc.setLayerEditable(upper, true);
    doc.setLayerVisible(upper, false);
    EXPECT_EQ(hitAt(doc, 50, 0).art, top);
    // The upper layer is still hidden, so with the lower one locked no art is left to hit.
    doc.setLayerEditable(lower, false);
    EXPECT_FALSE(hitAt(doc, 50, 0).hit);
}

TEST(HitTest, IndexFollowsEditsMovesAndDisposal) {
    Document doc;
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {10, 0}});
    EXPECT_TRUE(hitAt(doc, 5, 0).hit);
    doc.setSegments(p, {corner(500, 500), corner(510, 500)});
    EXPECT_FALSE(hitAt(doc, 5, 0).hit);
    EXPECT_TRUE(hitAt(doc, 505, 500).hit);
    // Moves the path by -500 in both directions, back to its first place from (0, 0) to (10, 0).
    ai::RealMatrix move{1, 0, 0, 1, -500, -500};
    doc.transformArt(p, move, 1, ai::kTransformObjects);
    EXPECT_TRUE(hitAt(doc, 5, 0).hit);
    // One segment makes no curve, but its anchor at (0, 0) must remain hittable; the cursor at (1,
    // 1) is about 1.41 away.
    doc.setSegmentCount(p, 1);
    ai::HitData h = hitAt(doc, 1, 1);
    EXPECT_EQ(h.type, ai::kAnchorHitType);
    EXPECT_EQ(h.segment, 0);
    doc.disposeArt(p);
    EXPECT_FALSE(hitAt(doc, 0, 0).hit);
}

// The index keeps its boxes as floats: each holds its art whatever the coordinates (between two
// floats, beyond the floats' range), and a long outline's runs of curves number their curves
// as short ones do.
TEST(HitTest, FindsArtBetweenFloatsBeyondThemAndAlongLongOutlines) {
    Document doc;
    const double between = 16777217.25; // no float: the nearest are 16777216 and 16777218
    addPolyline(doc, {{between, 0}, {between, 10}}, false);
    addPolyline(doc, {{1e300, 0}, {1e300, 10}}, false);
    std::vector<ai::RealPoint> stairs;
    for (int i = 0; i < 3001; ++i)
        stairs.push_back({double((i + 1) / 2), double(1000 + i / 2)});
    addPolyline(doc, stairs, false);
    struct Case {
        double x, y, tolerance;
        int32_t segment;
    } cases[] = {
        {between + 0.001, 5, 0.01, 1},
        {1e300, 5, 3, 1},
        {1255.5, 2255, 0.1, 2511}, // the curve from anchor 2510 to 2511, the 15th of its run
        {2.5, 1002, 0.1, 5},
    };
    for (const Case& c : cases) {
        const ai::HitData h = hitAt(doc, c.x, c.y, 11, c.tolerance);
        EXPECT_TRUE(h.hit) << c.x << " " << c.y;
        EXPECT_EQ(h.type, ai::kSegmentHitType) << c.x << " " << c.y;
        EXPECT_EQ(h.segment, c.segment) << c.x << " " << c.y;
    }
}
