// Bounds of art, the spatial index entries of paths and texts, and queries by rectangle.
#include <algorithm>
#include <cmath>

#include "document/bezier.h"
#include "document/document_impl.h"
#include "document/fonts.h"

namespace rvhost {

namespace {

int32_t curveCount(const Node& n) {
    int32_t count = static_cast<int32_t>(n.segments.size());
    if (count < 2)
        return 0;
    return n.closed ? count : count - 1;
}

ai::Bezier curveOf(const Node& n, int32_t i) {
    const ai::PathSegment& a = n.segments[static_cast<size_t>(i)];
    const ai::PathSegment& b = n.segments[static_cast<size_t>(i + 1) % n.segments.size()];
    return {a.p, a.out, b.in, b.p};
}

bool textBounds(const TextData& t, ai::RealRect* r) {
    TextMetrics m = measureText(t.contents, t.chars);
    double baseline = t.anchor.v + t.chars.baselineShift;
    double left = t.anchor.h;
    if (t.para.justification == ai::Justification::Centre)
        left -= m.width / 2;
    else if (t.para.justification == ai::Justification::Right)
        left -= m.width;
    if (m.lines == 0) {
        *r = {left, baseline, left, baseline};
        return true;
    }
    double bottom = baseline - m.descent - (m.lines - 1) * m.leading;
    *r = {left, baseline + m.ascent, left + m.width, bottom};
    return true;
}

// Entries of a leaf in the spatial index.
template <typename F> void forEachEntry(const Node& n, F&& f) {
    if (n.type == ai::ArtType::Text) {
        f(n.bounds, SpatialIndex::kWholePart);
        return;
    }
    if (n.type != ai::ArtType::Path || n.segments.empty())
        return;
    if (n.segments.size() == 1) {
        f(pointRect(n.segments[0].p), SpatialIndex::kAnchorPart);
        return;
    }
    int32_t curves = curveCount(n);
    for (int32_t i = 0; i < curves; ++i)
        f(bezierBounds(curveOf(n, i)), static_cast<uint32_t>(i));
    if (n.closed)
        f(n.bounds, SpatialIndex::kWholePart);
}

} // namespace

ai::Bezier pathCurve(const Node& n, int32_t i) {
    return curveOf(n, i);
}
int32_t pathCurveCount(const Node& n) {
    return curveCount(n);
}

void Document::Impl::updateLeafBounds(Node& n) const {
    n.hasBounds = false;
    n.bounds = {};
    if (n.type == ai::ArtType::Text) {
        n.hasBounds = textBounds(n.text, &n.bounds);
        return;
    }
    if (n.type != ai::ArtType::Path || n.segments.empty())
        return;
    n.bounds = pointRect(n.segments[0].p);
    n.hasBounds = true;
    int32_t curves = curveCount(n);
    for (int32_t i = 0; i < curves; ++i)
        n.bounds = unite(n.bounds, bezierBounds(curveOf(n, i)));
}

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
    forEachLeaf(slot, [&](uint32_t leaf) {
        const Node& n = node(leaf);
        if (!n.hasBounds)
            return;
        ai::RealRect b = n.bounds;
        // A stroke reaches half its width out, a mitred corner up to the miter limit times that.
        double grow = 1;
        if (n.type == ai::ArtType::Path && n.style.strokePaint) {
            double reach =
                n.style.join == ai::LineJoin::Miter ? std::max(1.0, n.style.miterLimit) : 1.0;
            if (n.style.cap == ai::LineCap::Projecting)
                reach = std::max(reach, std::sqrt(2.0));
            grow += n.style.width / 2 * reach;
        }
        b = {b.left - grow, b.top + grow, b.right + grow, b.bottom - grow};
        *r = any ? unite(*r, b) : b;
        any = true;
    });
    return any;
}

void Document::Impl::indexLeaf(uint32_t slot) {
    forEachEntry(node(slot),
                 [&](const ai::RealRect& r, uint32_t part) { index.insert(r, slot, part); });
}

void Document::Impl::unindexLeaf(uint32_t slot) {
    size_t count = 0;
    forEachEntry(node(slot), [&](const ai::RealRect&, uint32_t) { ++count; });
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
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    std::sort(slots.begin(), slots.end(),
              [this](uint32_t a, uint32_t b) { return d_->above(b, a); });
    std::vector<ArtHandle> out;
    out.reserve(slots.size());
    for (uint32_t s : slots)
        out.push_back(d_->handleOf(s));
    return out;
}

} // namespace rvhost
