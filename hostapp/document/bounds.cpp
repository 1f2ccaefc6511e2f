// Bounds of art, the spatial index entries of leaves, and queries by rectangle.
#include <algorithm>
#include <cmath>

#include "document/bezier.h"
#include "document/document_impl.h"
#include "document/fonts.h"

namespace rvhost {

// Area queries and the spatial index read these cached values, so they have to be refreshed when
// the body changes.
void Document::Impl::updateLeafBounds(Node& n) const {
    n.bounds = {};
    n.hasBounds = n.body && n.body->bounds(&n.bounds);
    // The rectangle goes back to zero in case the body wrote to it before reporting that it has no
    // bounds.
    if (!n.hasBounds)
        n.bounds = {};
}

// Writes r only when some leaf has bounds, so a caller that needs a defined rectangle sets it
// first, as artBounds does. The first leaf replaces r, because uniting would pull in whatever r
// held before.
bool Document::Impl::subtreeBounds(uint32_t slot, ai::RealRect* r) const {
    bool any = false;
    forEachLeaf(slot, [&](uint32_t leaf) {
        const Node& n = node(leaf);
        if (!n.hasBounds)
            return;
        *r = any ? unite(*r, n.bounds) : n.bounds;
        any = true;
    });
    return any;
}

bool Document::Impl::paintArea(uint32_t slot, ai::RealRect* r) const {
    bool any = false;
    const ResourceLookup lookup = [this](ResourceHandle h) { return resource(h); };
    forEachLeaf(slot, [&](uint32_t leaf) {
        const Node& n = node(leaf);
        if (!n.hasBounds)
            return;
        ai::RealRect b = n.bounds;
        // A point beyond what the art paints itself (strokes, markers), for antialiasing.
        const double grow = 1 + std::max(n.body->paintMargin(), n.body->resourceMargin(lookup));
        // Top is the larger y, so growing adds to it and takes from bottom: with margins 2 and 0,
        // grow is 3, and left 10, top 50, right 30, bottom 20 become 7, 53, 33, 17.
        b = {b.left - grow, b.top + grow, b.right + grow, b.bottom - grow};
        *r = any ? unite(*r, b) : b;
        any = true;
    });
    any = uniteFilterAreas(slot, r, any);
    return any;
}

void Document::Impl::indexLeaf(uint32_t slot) {
    const Node& n = node(slot);
    if (n.body)
        n.body->indexEntries(
            n.bounds, [&](const ai::RealRect& r, uint32_t part) { index.insert(r, slot, part); });
}

// Walks the body's entries again just to count them, so it must run before the body or its cached
// bounds change; otherwise the count may differ from what indexLeaf inserted.
void Document::Impl::unindexLeaf(uint32_t slot) {
    const Node& n = node(slot);
    size_t count = 0;
    if (n.body)
        n.body->indexEntries(n.bounds, [&](const ai::RealRect&, uint32_t) { ++count; });
    index.dropSlot(slot, count);
}

void Document::Impl::indexSubtree(uint32_t slot) {
    forEachLeaf(slot, [&](uint32_t leaf) { indexLeaf(leaf); });
}

void Document::Impl::unindexSubtree(uint32_t slot) {
    forEachLeaf(slot, [&](uint32_t leaf) { unindexLeaf(leaf); });
}

ai::Err Document::artBounds(ArtHandle art, ai::RealRect* bounds, bool* hasBounds) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (bounds == nullptr)
        return ai::kBadParameterErr;
    *bounds = {};
    bool any = d_->subtreeBounds(slot, bounds);
    if (hasBounds != nullptr)
        *hasBounds = any;
    return ai::kNoErr;
}

std::vector<ArtHandle> Document::leafArtInRect(const ai::RealRect& rect) const {
    std::vector<SpatialIndex::Item> items;
    d_->index.query(rect, &items);
    std::vector<uint32_t> slots;
    slots.reserve(items.size());
    for (const SpatialIndex::Item& item : items)
        slots.push_back(item.slot);
    // A leaf with several parts can turn up several times; sorting by slot puts its repeats side
    // by side for unique.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    // The arguments are swapped so that a comes first when b lies above it, which gives
    // bottom-most first.
    std::sort(slots.begin(), slots.end(),
              [this](uint32_t a, uint32_t b) { return d_->above(b, a); });
    std::vector<ArtHandle> out;
    out.reserve(slots.size());
    for (uint32_t s : slots)
        out.push_back(d_->handleOf(s));
    return out;
}

} // namespace rvhost
