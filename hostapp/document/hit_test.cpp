// Hit testing through the spatial index.
#include <algorithm>
#include <cmath>

#include "document/bezier.h"
#include "document/document_impl.h"

namespace rvhost {

namespace {

enum Rank : int { kAnchorRank = 0, kOutlineRank = 1, kInsideRank = 2 };

struct Candidate {
    uint32_t slot = kNone;
    bool hittable = false;
    bool hit = false;
    int rank = 0;
    double distance = 0;
    ai::HitData data;
};

double distance(const ai::RealPoint& a, const ai::RealPoint& b) {
    return std::hypot(a.h - b.h, a.v - b.v);
}

void offer(Candidate& c, int rank, double dist, const ai::HitData& data) {
    if (c.hit && (c.rank < rank || (c.rank == rank && c.distance <= dist)))
        return;
    c.hit = true;
    c.rank = rank;
    c.distance = dist;
    c.data = data;
}

// Non-zero winding of the path's curves, each flattened into short chords.
bool fillContains(const Node& n, const ai::RealPoint& p) {
    constexpr int kSteps = 16;
    int winding = 0;
    int32_t curves = pathCurveCount(n);
    for (int32_t i = 0; i < curves; ++i) {
        ai::Bezier b = pathCurve(n, i);
        ai::RealPoint a = b.p0;
        for (int k = 1; k <= kSteps; ++k) {
            ai::RealPoint c = k == kSteps ? b.p3 : pointOnBezier(b, double(k) / kSteps);
            if (a.v <= p.v) {
                if (c.v > p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) > 0)
                    ++winding;
            } else if (c.v <= p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) < 0) {
                --winding;
            }
            a = c;
        }
    }
    return winding != 0;
}

void testAnchor(Candidate& c, const Node& n, int32_t index, const ai::RealPoint& p,
                double tolerance) {
    const ai::RealPoint& anchor = n.segments[static_cast<size_t>(index)].p;
    double d = distance(anchor, p);
    if (d > tolerance)
        return;
    ai::HitData h;
    h.type = ai::kAnchorHitType;
    h.point = anchor;
    h.segment = index;
    offer(c, kAnchorRank, d, h);
}

void testCurve(Candidate& c, const Node& n, int32_t curve, const ai::RealPoint& p,
               double tolerance) {
    int32_t count = static_cast<int32_t>(n.segments.size());
    testAnchor(c, n, curve, p, tolerance);
    testAnchor(c, n, (curve + 1) % count, p, tolerance);
    NearestPoint near = nearestOnBezier(pathCurve(n, curve), p);
    if (near.distance > tolerance)
        return;
    ai::HitData h;
    h.type = ai::kSegmentHitType;
    h.point = near.point;
    h.t = near.t;
    // The curve ending at anchor k reports k; the closing curve (back to anchor 0) reports 0.
    h.segment = (n.closed && curve == count - 1) ? 0 : curve + 1;
    offer(c, kOutlineRank, near.distance, h);
}

void testInside(Candidate& c, const Node& n, const ai::RealPoint& p, double tolerance) {
    ai::HitData h;
    h.point = p;
    if (n.type == ai::ArtType::Text) {
        const ai::RealRect& b = n.bounds;
        if (p.h < b.left - tolerance || p.h > b.right + tolerance || p.v < b.bottom - tolerance ||
            p.v > b.top + tolerance)
            return;
        h.type = ai::kTextHitType;
        offer(c, kInsideRank, 0, h);
        return;
    }
    if (!n.style.fillPaint || !fillContains(n, p))
        return;
    h.type = ai::kFillHitType;
    offer(c, kInsideRank, 0, h);
}

} // namespace

ai::Err Document::hitTest(const ai::RealPoint& point, int32_t request, double tolerance,
                          ai::HitData* result) const {
    if (result == nullptr)
        return ai::kBadParameterErr;
    *result = ai::HitData();
    result->point = point;
    if (request != ai::kAllHitRequest && request != ai::kAllNoFillHitRequest)
        return ai::kBadParameterErr;
    if (!std::isfinite(point.h) || !std::isfinite(point.v) || !std::isfinite(tolerance) ||
        tolerance < 0)
        return ai::kBadParameterErr;
    const bool insides = request == ai::kAllHitRequest;

    thread_local std::vector<SpatialIndex::Item> items;
    thread_local std::vector<Candidate> candidates;
    d_->index.query(
        {point.h - tolerance, point.v + tolerance, point.h + tolerance, point.v - tolerance},
        &items);
    // Entries of one art come together once sorted by slot.
    std::sort(
        items.begin(), items.end(),
        [](const SpatialIndex::Item& a, const SpatialIndex::Item& b) { return a.slot < b.slot; });
    candidates.clear();
    for (const SpatialIndex::Item& item : items) {
        if (candidates.empty() || candidates.back().slot != item.slot) {
            candidates.push_back({});
            candidates.back().slot = item.slot;
            candidates.back().hittable = d_->hittable(item.slot);
        }
        Candidate* c = &candidates.back();
        if (!c->hittable)
            continue;
        const Node& n = d_->node(item.slot);
        if (item.part == SpatialIndex::kAnchorPart)
            testAnchor(*c, n, 0, point, tolerance);
        else if (item.part == SpatialIndex::kWholePart) {
            if (insides)
                testInside(*c, n, point, tolerance);
        } else
            testCurve(*c, n, static_cast<int32_t>(item.part), point, tolerance);
    }
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates)
        if (c.hit && (best == nullptr || d_->above(c.slot, best->slot)))
            best = &c;
    if (best == nullptr)
        return ai::kNoErr;
    *result = best->data;
    result->hit = true;
    result->art = d_->handleOf(best->slot);
    return ai::kNoErr;
}

} // namespace rvhost
