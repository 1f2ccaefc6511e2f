// Hit testing through the spatial index.
#include <algorithm>
#include <cmath>

#include "document/document_impl.h"
#include "document/hit_probe.h"

namespace rvhost {

namespace {

// Finds the topmost art under a point. The spatial index supplies the parts near the point, which
// are sorted so that each art's parts are tested in one run against a shared probe. Each run
// leaves one candidate with its best hit, and paint order then decides between the candidates,
// whatever their distances.
struct Candidate {
    uint32_t slot = kNone;
    bool hittable = false;
    bool hit = false;
    ai::HitData data;
};

} // namespace

ai::Err Document::hitTest(const ai::RealPoint& point, int32_t request, double tolerance,
                          ai::HitData* result) const {
    if (result == nullptr)
        return ai::kBadParameterErr;
    *result = ai::HitData();
    result->point = point;
    if (request != ai::kAllHitRequest && request != ai::kAllNoFillHitRequest)
        return ai::kBadParameterErr;
    // NaN needs its own check, since it would pass the test for a negative tolerance.
    if (!std::isfinite(point.h) || !std::isfinite(point.v) || !std::isfinite(tolerance) ||
        tolerance < 0)
        return ai::kBadParameterErr;

    // Kept per thread so that repeated tests can reuse the storage.
    thread_local std::vector<SpatialIndex::Item> items;
    thread_local std::vector<Candidate> candidates;
    // v grows upwards: point (10, 20) with tolerance 2 asks for left 8, top 22, right 12, bottom
    // 18.
    d_->index.query(
        {point.h - tolerance, point.v + tolerance, point.h + tolerance, point.v - tolerance},
        &items);
    // Entries of one art come together once sorted by slot.
    std::sort(
        items.begin(), items.end(),
        [](const SpatialIndex::Item& a, const SpatialIndex::Item& b) { return a.slot < b.slot; });
    candidates.clear();
    HitProbe probe(point, tolerance, request == ai::kAllHitRequest);
    auto finish = [&] {
        if (!candidates.empty() && probe.hit()) {
            candidates.back().hit = true;
            candidates.back().data = probe.data();
        }
    };
    for (const SpatialIndex::Item& item : items) {
        if (candidates.empty() || candidates.back().slot != item.slot) {
            // Stores the previous art's hit before reset drops it; the last art has no successor,
            // hence the call after the loop.
            finish();
            probe.reset();
            candidates.push_back({});
            candidates.back().slot = item.slot;
            candidates.back().hittable = d_->hittable(item.slot);
        }
        if (!candidates.back().hittable)
            continue;
        const Node& n = d_->node(item.slot);
        n.body->hit(probe, item.part, n.bounds);
    }
    finish();
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates)
        if (c.hit && (best == nullptr || d_->above(c.slot, best->slot)))
            best = &c;
    // A miss is not an error: the result keeps just the point.
    if (best == nullptr)
        return ai::kNoErr;
    *result = best->data;
    result->hit = true;
    result->art = d_->handleOf(best->slot);
    return ai::kNoErr;
}

} // namespace rvhost
