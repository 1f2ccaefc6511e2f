// Hit testing through the spatial index.
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "document/clip_mask.h"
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

// Whether an area in content coordinates, placed on the page, meets a rectangle of the page:
// the rectangle is taken to the content's coordinates, the area stays as it is.
bool areaMeets(const QPainterPath& area, const QTransform& place, const QRectF& rect) {
    if (place.isIdentity())
        return area.intersects(rect);
    bool invertible = false;
    const QTransform toContent = place.inverted(&invertible);
    if (!invertible)
        return false; // a placement flat as a line shows nothing
    if (toContent.type() <= QTransform::TxScale)
        return area.intersects(toContent.mapRect(rect));
    QPainterPath there;
    there.addPolygon(toContent.map(QPolygonF(rect)));
    return area.intersects(there);
}

// Whether art shows within tolerance of a point: inside the clips and masks of the art and of
// every group it is in. Art drawn nowhere there is not hit.
bool shownNear(const Document& doc, const Document::Impl& d, uint32_t slot,
               const ai::RealPoint& point, double tolerance) {
    const double reach = std::max(tolerance, 1e-6);
    const QRectF near(point.h - reach, point.v - reach, 2 * reach, 2 * reach);
    for (uint32_t p = slot; p != kNone; p = d.node(p).parent) {
        const Node& n = d.node(p);
        const ArtProps* props = n.props();
        if (!props)
            continue;
        for (const ResourceHandle h : {props->clip, props->mask}) {
            if (!h)
                continue;
            const std::shared_ptr<const Resource> r = doc.resource(h);
            const QPainterPath* area = visibleArea(r.get());
            if (area == nullptr)
                continue;
            if (!areaMeets(*area, toQt(props->placement), near))
                return false;
        }
    }
    return true;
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
    HitProbe probe(point, tolerance, request == ai::kAllHitRequest);
    auto finish = [&] {
        if (!candidates.empty() && probe.hit() &&
            shownNear(*this, *d_, candidates.back().slot, probe.data().point, tolerance)) {
            candidates.back().hit = true;
            candidates.back().data = probe.data();
        }
    };
    for (const SpatialIndex::Item& item : items) {
        if (candidates.empty() || candidates.back().slot != item.slot) {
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
    if (best == nullptr)
        return ai::kNoErr;
    *result = best->data;
    result->hit = true;
    result->art = d_->handleOf(best->slot);
    return ai::kNoErr;
}

} // namespace rvhost
