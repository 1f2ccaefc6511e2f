// The spatial index against a plain scan of every path, after random edits, disposals and
// restored snapshots: a stale or missing index entry shows up as a differing hit.
#include <gtest/gtest.h>

#include <random>

#include "doc_fixture.h"
#include "document/bezier.h"

using namespace rvtest;
using rvhost::Document;

namespace {

// Whether any path lies within tolerance of p, found by visiting every path.
bool scanHits(const Document& doc, const ai::RealPoint& p, double tolerance) {
    // Only direct children of the current layer's group are scanned, so the random test must keep
    // to one layer without nested groups.
    ai::ArtHandle group = layerGroup(doc);
    for (ai::ArtHandle path : childrenOf(doc, group)) {
        int32_t n = 0;
        doc.segmentCount(path, &n);
        std::vector<ai::PathSegment> segs;
        doc.segments(path, &segs);
        // A lone segment has no curve to measure, so the distance to its anchor is used.
        if (n == 1 && std::hypot(segs[0].p.h - p.h, segs[0].p.v - p.v) <= tolerance)
            return true;
        // Visits the n - 1 curves between consecutive segments. A closing curve is not visited, so
        // the paths compared here have to stay open.
        for (int32_t i = 0; i + 1 < n; ++i) {
            ai::Bezier b;
            doc.pathBezier(path, i, &b);
            if (rvhost::nearestOnBezier(b, p).distance <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(IndexConsistency, HitsMatchAPlainScanThroughEditsAndRestores) {
    Document doc;
    // A fixed seed repeats the same sequence of edits, so a reported round can be reproduced.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 200), step(-15, 15);
    std::vector<ai::ArtHandle> live;
    std::shared_ptr<const rvhost::DocumentSnapshot> snap;
    for (int round = 0; round < 600; ++round) {
        int op = static_cast<int>(rng() % 6);
        if (live.size() > 60)
            op = 3; // keep the plain scan short
        // Adding when nothing is live also protects the branches below, which take a remainder by
        // live.size().
        if (op <= 1 || live.empty()) {
            ai::RealPoint a{pos(rng), pos(rng)};
            live.push_back(addPolyline(doc, {a, {a.h + step(rng), a.v + step(rng)}}));
        } else if (op == 2) {
            ai::ArtHandle p = live[rng() % live.size()];
            ai::RealPoint a{pos(rng), pos(rng)};
            doc.setSegments(p, {corner(a.h, a.v),
                                corner(a.h + 5, a.v + 9),
                                {{a.h + 20, a.v}, {a.h + 20, a.v + 30}, {a.h + 20, a.v}, false}});
        } else if (op == 3) {
            size_t i = rng() % live.size();
            doc.disposeArt(live[i]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op == 4) {
            doc.transformArt(live[rng() % live.size()], {1, 0, 0, 1, step(rng), step(rng)}, 1,
                             ai::kTransformObjects);
        } else if (snap == nullptr || rng() % 2 == 0) {
            // The first visit to this branch has nothing to restore and takes a snapshot; later
            // ones choose between the two at random.
            snap = doc.snapshot();
        } else {
            doc.restore(*snap);
            // Restoring can revive disposed paths and drop newer ones, so the list is read again
            // from the document.
            live = childrenOf(doc, layerGroup(doc));
        }
        for (int k = 0; k < 4; ++k) {
            ai::RealPoint p{pos(rng), pos(rng)};
            ai::HitData h;
            // Fills are left out because the scan measures outlines only; both sides use a
            // tolerance of 3.
            ASSERT_EQ(doc.hitTest(p, ai::kAllNoFillHitRequest, 3, &h), ai::kNoErr);
            ASSERT_EQ(h.hit, scanHits(doc, p, 3)) << "round " << round;
        }
    }
}

TEST(IndexConsistency, ManyEditsWithoutQueriesStayCorrect) {
    // Thousands of moves leave thousands of stale entries behind until the index is rebuilt.
    Document doc;
    ai::ArtHandle still = addPolyline(doc, {{0, 0}, {10, 0}});
    ai::ArtHandle moving = addPolyline(doc, {{0, 50}, {10, 50}, {10, 60}});
    for (int i = 0; i < 3000; ++i) {
        // x cycles through 0 to 990 in steps of 10. The last round, i = 2999, leaves the path
        // starting at x = 990, which is why the probe at 992 must find it.
        double x = (i % 100) * 10.0;
        doc.setSegments(moving, {corner(x, 50), corner(x + 5, 50), corner(x + 5, 55)});
    }
    ai::HitData h;
    doc.hitTest({992, 50}, 11, 1, &h);
    EXPECT_EQ(h.art, moving);
    // The path lay here at the start and again whenever x was 0, so a leftover entry would show as
    // a false hit.
    doc.hitTest({5, 50}, 11, 1, &h);
    EXPECT_FALSE(h.hit);
    // The untouched path must survive whatever clearing of entries the moves caused.
    doc.hitTest({5, 0}, 11, 1, &h);
    EXPECT_EQ(h.art, still);
}
