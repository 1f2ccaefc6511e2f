// Inside the document: slot tables shared copy-on-write with snapshots, the spatial index and
// the helpers every part of the document uses. Not part of the library's interface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/spatial_index.h"

namespace rvhost {

constexpr uint32_t kNone = UINT32_MAX;

struct TextData {
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    ai::RealPoint anchor;
    std::string contents; // UTF-8
    CharStyle chars;
    ParaStyle para;
};

// One art slot. generation 0 marks a free slot.
struct Node {
    uint32_t generation = 0;
    ai::ArtType type = ai::ArtType::Unknown;
    uint32_t parent = kNone, first = kNone, last = kNone, next = kNone, prev = kNone;
    int64_t order = 0;      // sibling order key: smaller is nearer the top
    uint32_t layer = kNone; // for a layer's art group: the layer slot
    uint32_t attr = 0;
    std::string name;
    std::map<std::string, std::string> tags;
    // Paths.
    std::vector<ai::PathSegment> segments;
    bool closed = false;
    ai::PathStyle style;
    // Texts.
    TextData text;
    // Paths and texts: the geometric bounds, kept current with every change.
    ai::RealRect bounds;
    bool hasBounds = false;
};

constexpr uint32_t kChunkBits = 6;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
struct Chunk {
    std::array<Node, kChunkSize> nodes;
};

struct LayerData {
    uint32_t generation = 0; // 0: free slot
    std::string title;
    bool editable = true;
    bool visible = true;
    ai::RGBColour16 colour;
    uint32_t group = kNone;
};

// Everything a snapshot keeps. Chunks are shared with snapshots and cloned before a change.
struct State {
    std::vector<std::shared_ptr<Chunk>> chunks;
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    std::vector<LayerData> layers; // layer slots
    std::vector<uint32_t> order;   // layer slots, topmost first
    uint32_t current = kNone;      // current layer slot
    uint32_t layersMade = 0;       // numbers the titles "Layer N"
    double pageWidth = 612;
    double pageHeight = 792;
};

} // namespace rvhost

class rvhost::DocumentSnapshot {
  public:
    explicit DocumentSnapshot(const State& s) : state(s) {}
    State state;
};

namespace rvhost {

struct Document::Impl {
    State s;
    uint32_t nextGeneration = 1; // never goes back, so a handle never names two objects
    ai::PathStyle currentStyle;
    SpatialIndex index;
    std::vector<DocumentObserver*> observers;
    uint64_t changes = 0;

    Impl();

    // Slots.
    const Node& node(uint32_t slot) const {
        return s.chunks[slot >> kChunkBits]->nodes[slot & (kChunkSize - 1)];
    }
    Node& mut(uint32_t slot);
    uint32_t newGeneration() { return nextGeneration++; }
    uint32_t allocSlot();
    void freeSlot(uint32_t slot);
    // The slot of live art, or kNone.
    uint32_t resolve(ArtHandle art) const;
    ArtHandle handleOf(uint32_t slot) const;
    uint32_t resolveLayer(LayerHandle layer) const;
    LayerHandle layerHandleOf(uint32_t layerSlot) const;

    // Tree.
    uint32_t rootOf(uint32_t slot) const;
    bool isAncestor(uint32_t ancestor, uint32_t slot) const;
    // Places an unlinked node; kBadParameterErr when the order and prep do not fit.
    ai::Err placeNode(uint32_t slot, ai::PaintOrder order, uint32_t prep);
    // Resolves the place of new art: prep slot (kNone: the current layer's group for Inside).
    ai::Err placementTarget(ai::PaintOrder order, ArtHandle prep, uint32_t* prepSlot) const;
    void linkFirst(uint32_t parent, uint32_t slot);
    void linkLast(uint32_t parent, uint32_t slot);
    void linkAfter(uint32_t sibling, uint32_t slot);
    void linkBefore(uint32_t sibling, uint32_t slot);
    void unlink(uint32_t slot);
    void renumberChildren(uint32_t parent);
    void disposeSubtree(uint32_t slot);
    // Bottom-most first or topmost first traversal of leaves.
    template <typename F> void forEachLeaf(uint32_t slot, F&& f) const;

    // Bounds, index, notification.
    void updateLeafBounds(Node& n) const;
    bool subtreeBounds(uint32_t slot, ai::RealRect* r) const;
    bool paintArea(uint32_t slot, ai::RealRect* r) const; // subtree, strokes included
    void indexLeaf(uint32_t slot);
    void unindexLeaf(uint32_t slot);
    void indexSubtree(uint32_t slot);
    void unindexSubtree(uint32_t slot);
    void notifyArea(const ai::RealRect& r);
    void notifyLayers();
    void notifyReset();
    void changed() { ++changes; }

    // A change of one leaf (path or text): index, bounds and notification around edit. Without
    // geometry the change leaves bounds and index alone (a path's style).
    template <typename F> ai::Err editLeaf(uint32_t slot, F&& edit, bool geometry = true);

    // Paint order: true when leaf a is above leaf b.
    bool above(uint32_t a, uint32_t b) const;
    bool hittable(uint32_t slot) const;
};

template <typename F> void Document::Impl::forEachLeaf(uint32_t slot, F&& f) const {
    const Node& n = node(slot);
    if (n.type != ai::ArtType::Group) {
        f(slot);
        return;
    }
    for (uint32_t c = n.first; c != kNone; c = node(c).next)
        forEachLeaf(c, f);
}

template <typename F> ai::Err Document::Impl::editLeaf(uint32_t slot, F&& edit, bool geometry) {
    ai::RealRect before;
    bool hadArea = paintArea(slot, &before);
    if (geometry)
        unindexLeaf(slot);
    Node& n = mut(slot);
    ai::Err e = edit(n);
    if (geometry) {
        updateLeafBounds(n);
        indexLeaf(slot);
    }
    changed();
    ai::RealRect after;
    bool hasArea = paintArea(slot, &after);
    if (hadArea)
        notifyArea(before);
    if (hasArea && (!hadArea || !(after == before)))
        notifyArea(after);
    return e;
}

// The curves of a path: curve i runs from anchor i to anchor i + 1 (the last of a closed path
// back to anchor 0).
ai::Bezier pathCurve(const Node& n, int32_t i);
int32_t pathCurveCount(const Node& n);

// Code points of UTF-8 text.
std::u32string toCodePoints(const std::string& utf8);
std::string fromCodePoints(const std::u32string& text);

} // namespace rvhost
