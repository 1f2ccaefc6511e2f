// Inside the document: slot tables shared copy-on-write with snapshots, the spatial index and
// the helpers every part of the document uses. Not part of the library's interface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/art_body.h"
#include "document/document.h"
#include "document/resources.h"
#include "document/spatial_index.h"

namespace rvhost {

constexpr uint32_t kNone = UINT32_MAX;

// What art is called: its name and its tags (name → value).
struct ArtLabels {
    std::string name;
    std::map<std::string, std::string> tags;
};

// What most art of a drawing leaves empty or at the defaults: its labels, and its opacity,
// clip, mask and filter.
struct ArtExtras {
    ArtLabels labels;
    ArtProps props;
    bool isDefault() const {
        return labels.name.empty() && labels.tags.empty() && props.isDefault();
    }
};

// One art slot. generation 0 marks a free slot. What differs between kinds of art is in the
// body; the node holds the art's place in the tree and what every kind has.
struct Node {
    uint32_t generation = 0;
    uint32_t parent = kNone, first = kNone, last = kNone, next = kNone, prev = kNone;
    int64_t order = 0;      // sibling order key: smaller is nearer the top
    uint32_t layer = kNone; // for a layer's art group: the layer slot
    uint32_t attr = 0;
    // Name, tags, opacity, clip, mask and filter; null while all are empty or the defaults
    // (most art of a drawing), shared with snapshots until they change.
    std::shared_ptr<const ArtExtras> extras;
    // Shared with undo snapshots until it changes (edit() copies it then).
    std::shared_ptr<ArtBody> body;
    // Leaves: the geometric bounds, kept current with every change.
    ai::RealRect bounds;
    bool hasBounds = false;

    ai::ArtType type() const { return body ? body->type() : ai::ArtType::Unknown; }
    const std::string& name() const {
        static const std::string none;
        return extras ? extras->labels.name : none;
    }
    const std::map<std::string, std::string>& tags() const {
        static const std::map<std::string, std::string> none;
        return extras ? extras->labels.tags : none;
    }
    // Opacity, clip, mask and filter; null when the art has none of its extras (the defaults).
    const ArtProps* props() const { return extras ? &extras->props : nullptr; }
    // The extras to change: a copy of their own (snapshots keep theirs); dropped again when
    // they end up empty.
    template <typename F> void editExtras(F&& change) {
        auto edited = extras ? std::make_shared<ArtExtras>(*extras) : std::make_shared<ArtExtras>();
        change(*edited);
        if (edited->isDefault())
            extras.reset();
        else
            extras = std::move(edited);
    }
    template <typename F> void editLabels(F&& change) {
        editExtras([&](ArtExtras& e) { change(e.labels); });
    }
    void setProps(const ArtProps& props) {
        editExtras([&](ArtExtras& e) { e.props = props; });
    }
    bool container() const { return body && body->container(); }
    // The body to change: a copy of its own when an undo snapshot still holds it.
    ArtBody& edit() {
        if (body.use_count() > 1)
            body = std::shared_ptr<ArtBody>(body->clone());
        return *body;
    }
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

struct ResourceSlot {
    uint32_t generation = 0; // 0: free slot
    std::shared_ptr<const Resource> value;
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
    std::vector<ResourceSlot> resources;
    double pageWidth = 612;
    double pageHeight = 792;
    std::shared_ptr<const KeptMarkup> kept; // of the document as a whole; null when none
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
    // Unites into *r (holding an area when `any`) the regions of the filters of the art, of the
    // groups inside it and of the groups around it (filter_area.cpp); whether *r holds one.
    bool uniteFilterAreas(uint32_t slot, ai::RealRect* r, bool any) const;
    void indexLeaf(uint32_t slot);
    void unindexLeaf(uint32_t slot);
    void indexSubtree(uint32_t slot);
    void unindexSubtree(uint32_t slot);
    void notifyArea(const ai::RealRect& r);
    void notifyLayers();
    void notifyReset();
    void changed() { ++changes; }

    // A change of one leaf: index, bounds and notification around edit, which changes the
    // leaf's body (of type Body). Without geometry the change leaves bounds and index alone (a
    // path's style).
    template <typename Body, typename F>
    ai::Err editLeaf(uint32_t slot, F&& edit, bool geometry = true);
    // The leaf's body as its kind (the caller checked the kind).
    template <typename Body> const Body& bodyOf(uint32_t slot) const {
        return static_cast<const Body&>(*node(slot).body);
    }

    // The live resource of a handle; null for an invalid one.
    std::shared_ptr<const Resource> resource(ResourceHandle h) const;

    // Paint order: true when leaf a is above leaf b.
    bool above(uint32_t a, uint32_t b) const;
    bool hittable(uint32_t slot) const;
};

template <typename F> void Document::Impl::forEachLeaf(uint32_t slot, F&& f) const {
    const Node& n = node(slot);
    if (!n.container()) {
        f(slot);
        return;
    }
    for (uint32_t c = n.first; c != kNone; c = node(c).next)
        forEachLeaf(c, f);
}

template <typename Body, typename F>
ai::Err Document::Impl::editLeaf(uint32_t slot, F&& edit, bool geometry) {
    ai::RealRect before;
    bool hadArea = paintArea(slot, &before);
    if (geometry)
        unindexLeaf(slot);
    Node& n = mut(slot);
    ai::Err e = edit(static_cast<Body&>(n.edit()));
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

// Code points of UTF-8 text.
std::u32string toCodePoints(const std::string& utf8);
std::string fromCodePoints(const std::u32string& text);

} // namespace rvhost
