// The art tree: placing, moving and disposing of art, relatives, attributes, names and tags.
#include <algorithm>

#include "document/document_impl.h"
#include "document/kinds/path_body.h"

namespace rvhost {

namespace {
// The spacing of neighbouring order keys, 1048576. Inserting repeatedly after the same sibling
// halves the gap each time, so 20 insertions fit before the next one has to renumber.
constexpr int64_t kOrderGap = int64_t(1) << 20;
}

// ---- Links ----

void Document::Impl::linkFirst(uint32_t parentSlot, uint32_t slot) {
    // The new first child gets the lowest key: before a first child with key 0 it gets -1048576,
    // and in an empty group it gets 0. The slot must not be linked elsewhere, since its old
    // neighbours are not updated.
    Node& p = mut(parentSlot);
    uint32_t first = p.first;
    int64_t order = first == kNone ? 0 : node(first).order - kOrderGap;
    p.first = slot;
    if (first == kNone)
        p.last = slot;
    else
        mut(first).prev = slot;
    Node& n = mut(slot);
    n.parent = parentSlot;
    n.prev = kNone;
    n.next = first;
    n.order = order;
}

void Document::Impl::linkLast(uint32_t parentSlot, uint32_t slot) {
    uint32_t last = node(parentSlot).last;
    // An empty group has no sibling to link after; linkFirst sets both ends of its list.
    if (last == kNone) {
        linkFirst(parentSlot, slot);
        return;
    }
    linkAfter(last, slot);
}

void Document::Impl::linkAfter(uint32_t sibling, uint32_t slot) {
    uint32_t parentSlot = node(sibling).parent;
    uint32_t next = node(sibling).next;
    // With keys 5 and 6 the midpoint would be 5 again, a tie that above() could not order.
    // Renumbering first makes room.
    if (next != kNone && node(next).order - node(sibling).order < 2)
        renumberChildren(parentSlot);
    // Read only now, because renumbering may have changed both keys. Between 0 and 1048576 the new
    // key is 524288; after the last child it is that child's key plus the gap.
    int64_t a = node(sibling).order;
    int64_t order = next == kNone ? a + kOrderGap : a + (node(next).order - a) / 2;
    mut(sibling).next = slot;
    if (next == kNone)
        mut(parentSlot).last = slot;
    else
        mut(next).prev = slot;
    Node& n = mut(slot);
    n.parent = parentSlot;
    n.prev = sibling;
    n.next = next;
    n.order = order;
}

// Linking before a sibling is linking after its predecessor, so the midpoint logic stays in
// linkAfter alone.
void Document::Impl::linkBefore(uint32_t sibling, uint32_t slot) {
    uint32_t prev = node(sibling).prev;
    if (prev == kNone)
        linkFirst(node(sibling).parent, slot);
    else
        linkAfter(prev, slot);
}

// Takes the node out of its sibling list but leaves its own first and last links, so its children
// travel with it. Its order key goes stale until it is linked again.
void Document::Impl::unlink(uint32_t slot) {
    const Node& n = node(slot);
    // Copied out before the mut() calls below, which change the neighbours and then this node's
    // own links.
    uint32_t parentSlot = n.parent, prev = n.prev, next = n.next;
    if (parentSlot == kNone)
        return;
    if (prev == kNone)
        mut(parentSlot).first = next;
    else
        mut(prev).next = next;
    if (next == kNone)
        mut(parentSlot).last = prev;
    else
        mut(next).prev = prev;
    Node& m = mut(slot);
    m.parent = m.prev = m.next = kNone;
}

// Spreads the order keys of a group's children evenly again when two became adjacent.
void Document::Impl::renumberChildren(uint32_t parentSlot) {
    // Walking the list in its present order keeps the children's relative order, so comparisons
    // made by above() come out the same.
    int64_t order = 0;
    for (uint32_t c = node(parentSlot).first; c != kNone; c = node(c).next) {
        mut(c).order = order;
        order += kOrderGap;
    }
}

// For art in the tree this is the art group of its layer; a slot without a parent is its own root.
uint32_t Document::Impl::rootOf(uint32_t slot) const {
    while (node(slot).parent != kNone)
        slot = node(slot).parent;
    return slot;
}

// A slot counts as its own ancestor here, and reorderArt relies on that to refuse placing art next
// to itself.
bool Document::Impl::isAncestor(uint32_t ancestor, uint32_t slot) const {
    for (uint32_t p = slot; p != kNone; p = node(p).parent)
        if (p == ancestor)
            return true;
    return false;
}

// Turns the caller's order and handle into a slot that placeNode can work with, changing nothing.
// `prepSlot` is written only on success.
ai::Err Document::Impl::placementTarget(ai::PaintOrder order, ArtHandle prep,
                                        uint32_t* prepSlot) const {
    bool inside = order == ai::PaintOrder::InsideOnTop || order == ai::PaintOrder::InsideOnBottom;
    if (!inside && order != ai::PaintOrder::Above && order != ai::PaintOrder::Below)
        return ai::kBadParameterErr;
    // A null handle stands for the art group of the current layer, so it makes sense only for the
    // two inside orders and only when there is a current layer.
    if (prep.isNull()) {
        if (!inside || s.current == kNone)
            return ai::kBadParameterErr;
        *prepSlot = s.layers[s.current].group;
        return ai::kNoErr;
    }
    uint32_t slot = resolve(prep);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (inside && !node(slot).container())
        return ai::kBadParameterErr;
    if (!inside && node(slot).parent == kNone)
        return ai::kBadParameterErr; // a layer's art group has no siblings
    *prepSlot = slot;
    return ai::kNoErr;
}

// Sibling lists run from topmost to bottommost, so Below links after the reference art and Above
// links before it.
ai::Err Document::Impl::placeNode(uint32_t slot, ai::PaintOrder order, uint32_t prep) {
    switch (order) {
    case ai::PaintOrder::InsideOnTop:
        linkFirst(prep, slot);
        return ai::kNoErr;
    case ai::PaintOrder::InsideOnBottom:
        linkLast(prep, slot);
        return ai::kNoErr;
    case ai::PaintOrder::Below:
        linkAfter(prep, slot);
        return ai::kNoErr;
    case ai::PaintOrder::Above:
        linkBefore(prep, slot);
        return ai::kNoErr;
    }
    return ai::kBadParameterErr;
}

void Document::Impl::disposeSubtree(uint32_t slot) {
    for (uint32_t c = node(slot).first; c != kNone;) {
        // Read before the recursion, which frees the child that holds the link.
        uint32_t next = node(c).next;
        disposeSubtree(c);
        c = next;
    }
    // Freed after its children, without unlinking any of them, as the whole subtree goes. The top
    // node must be unlinked first, as disposeArt does, or its parent would still point to a freed
    // slot.
    freeSlot(slot);
}

// A strict order: it is false for the same art and for art that contains the other, so false does
// not mean that `b` is above.
bool Document::Impl::above(uint32_t a, uint32_t b) const {
    if (a == b)
        return false;
    uint32_t ra = rootOf(a), rb = rootOf(b);
    if (ra != rb) {
        // Art in different layers is ordered by the layers alone. The layer list runs from the top
        // down, so the smaller position is above.
        auto ia = std::find(s.order.begin(), s.order.end(), node(ra).layer);
        auto ib = std::find(s.order.begin(), s.order.end(), node(rb).layer);
        return ia < ib;
    }
    // Bring both to the same depth, then climb to the children of the lowest common ancestor.
    auto depth = [this](uint32_t p) {
        int n = 0;
        for (; node(p).parent != kNone; p = node(p).parent)
            ++n;
        return n;
    };
    int da = depth(a), db = depth(b);
    for (; da > db; --da)
        a = node(a).parent;
    for (; db > da; --db)
        b = node(b).parent;
    if (a == b)
        return false; // one contains the other
    // Both are at equal depth under the same root, so the climb ends at the latest when the root
    // is the shared parent.
    while (node(a).parent != node(b).parent) {
        a = node(a).parent;
        b = node(b).parent;
    }
    // Keys compare only among siblings, and the lower one is nearer the top: a first child at
    // -1048576 is above one at 0.
    return node(a).order < node(b).order;
}

// One locked or hidden ancestor is enough to rule the art out, so the walk goes all the way to the
// root.
bool Document::Impl::hittable(uint32_t slot) const {
    uint32_t p = slot;
    for (;;) {
        const Node& n = node(p);
        if ((n.attr & (ai::kArtLocked | ai::kArtHidden)) != 0)
            return false;
        if (n.parent == kNone)
            break;
        p = n.parent;
    }
    // The walk has ended at the layer's art group, and the layer index is taken from there, not
    // from the art asked about.
    const LayerData& layer = s.layers[node(p).layer];
    return layer.editable && layer.visible;
}

// ---- Creation and disposal ----

ai::Err Document::newArt(ai::ArtType type, ai::PaintOrder order, ArtHandle prep, ArtHandle* art) {
    if (art == nullptr)
        return ai::kBadParameterErr;
    *art = {};
    // Texts are made with their anchor (newPointText).
    std::unique_ptr<ArtBody> body = type != ai::ArtType::Text ? makeArtBody(type) : nullptr;
    if (!body)
        return ai::kBadParameterErr;
    // The style must be in place before placeArt, which reads the body for its bounds and the area
    // to repaint.
    if (auto* path = dynamic_cast<PathBody*>(body.get()))
        path->style = d_->currentStyle;
    return placeArt(order, prep, std::move(body), art);
}

ai::Err Document::disposeArt(ArtHandle art) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // Art without a parent is a layer's own group, which cannot be disposed of as art.
    if (d_->node(slot).parent == kNone)
        return ai::kBadParameterErr;
    ai::RealRect area;
    // The area and the index entries are dealt with while the subtree is still linked and its
    // slots alive; after disposeSubtree there is nothing left to read them from. The notification
    // waits until the art is gone.
    bool hasArea = d_->paintArea(slot, &area);
    d_->unindexSubtree(slot);
    d_->unlink(slot);
    d_->disposeSubtree(slot);
    d_->changed();
    if (hasArea)
        d_->notifyArea(area);
    return ai::kNoErr;
}

ai::Err Document::reorderArt(ArtHandle art, ai::PaintOrder order, ArtHandle prep) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (d_->node(slot).parent == kNone)
        return ai::kBadParameterErr;
    uint32_t prepSlot;
    if (ai::Err e = d_->placementTarget(order, prep, &prepSlot); e != ai::kNoErr)
        return e;
    // Without this check, moving a group into its own descendant would detach the group and close
    // a parent loop that rootOf would never leave.
    if (d_->isAncestor(slot, prepSlot))
        return ai::kBadParameterErr; // into itself or next to itself
    // Unlinking comes first because the link functions overwrite the node's links without mending
    // its old neighbours. The reference slot stays usable, as it lies outside the moved subtree.
    d_->unlink(slot);
    d_->placeNode(slot, order, prepSlot);
    d_->changed();
    // A move changes the paint order but not the geometry, so one area covers both the old and the
    // new state, and the spatial index is left alone.
    ai::RealRect area;
    if (d_->paintArea(slot, &area))
        d_->notifyArea(area);
    return ai::kNoErr;
}

bool Document::validArt(ArtHandle art) const {
    return d_->resolve(art) != kNone;
}

ai::Err Document::artType(ArtHandle art, ai::ArtType* type) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (type == nullptr)
        return ai::kBadParameterErr;
    *type = d_->node(slot).type();
    return ai::kNoErr;
}

namespace {
// Shared by the five getters below, which differ only in the link they pick. A bad handle is
// reported ahead of a null `out`.
template <typename Pick>
ai::Err relative(const Document::Impl& d, ArtHandle art, ArtHandle* out, Pick pick) {
    uint32_t slot = d.resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (out == nullptr)
        return ai::kBadParameterErr;
    *out = d.handleOf(pick(d.node(slot)));
    return ai::kNoErr;
}
} // namespace

ai::Err Document::parent(ArtHandle art, ArtHandle* out) const {
    return relative(*d_, art, out, [](const Node& n) { return n.parent; });
}
ai::Err Document::firstChild(ArtHandle art, ArtHandle* out) const {
    return relative(*d_, art, out, [](const Node& n) { return n.first; });
}
ai::Err Document::lastChild(ArtHandle art, ArtHandle* out) const {
    return relative(*d_, art, out, [](const Node& n) { return n.last; });
}
ai::Err Document::nextSibling(ArtHandle art, ArtHandle* out) const {
    return relative(*d_, art, out, [](const Node& n) { return n.next; });
}
ai::Err Document::priorSibling(ArtHandle art, ArtHandle* out) const {
    return relative(*d_, art, out, [](const Node& n) { return n.prev; });
}

ai::Err Document::childCount(ArtHandle group, int32_t* count) const {
    uint32_t slot = d_->resolve(group);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (count == nullptr)
        return ai::kBadParameterErr;
    *count = 0;
    // Counts direct children only, by walking the list, so the cost grows with their number; a
    // leaf gives 0.
    for (uint32_t c = d_->node(slot).first; c != kNone; c = d_->node(c).next)
        ++*count;
    return ai::kNoErr;
}

// Also false when either handle no longer resolves.
bool Document::paintsAbove(ArtHandle a, ArtHandle b) const {
    uint32_t x = d_->resolve(a), y = d_->resolve(b);
    if (x == kNone || y == kNone)
        return false;
    return d_->above(x, y);
}

// ---- Attributes and names ----

ai::Err Document::artAttributes(ArtHandle art, uint32_t* attr) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (attr == nullptr)
        return ai::kBadParameterErr;
    *attr = d_->node(slot).attr;
    return ai::kNoErr;
}

ai::Err Document::setArtAttributes(ArtHandle art, uint32_t mask, uint32_t flags) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    uint32_t before = d_->node(slot).attr;
    // Only bits in the mask change. With attributes 0101, mask 0011 and flags 0010, the upper bits
    // keep 0100 and the result is 0110.
    uint32_t after = (before & ~mask) | (flags & mask);
    if (after == before)
        return ai::kNoErr;
    d_->mut(slot).attr = after;
    // Locking changes nothing on screen and is toggled by tools while they look around.
    if (((before ^ after) & ~uint32_t(ai::kArtLocked)) == 0)
        return ai::kNoErr;
    // Reached when a bit other than the lock has flipped, so locking and hiding in one call does
    // count as a change.
    d_->changed();
    ai::RealRect area;
    if (d_->paintArea(slot, &area))
        d_->notifyArea(area);
    return ai::kNoErr;
}

ai::Err Document::artName(ArtHandle art, std::string* name) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (name == nullptr)
        return ai::kBadParameterErr;
    *name = d_->node(slot).name();
    return ai::kNoErr;
}

ai::Err Document::setArtName(ArtHandle art, const std::string& name) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // Unlike the attributes, the name is not compared with the old one: setting the same name
    // again still counts as a change. Nothing is repainted.
    d_->mut(slot).editLabels([&](ArtLabels& l) { l.name = name; });
    d_->changed();
    return ai::kNoErr;
}

// ---- Tags ----

ai::Err Document::setTag(ArtHandle art, const std::string& name, const std::string& value) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // An empty name is refused, but an empty value is stored, and tag() then finds it. Setting an
    // existing tag replaces its value.
    if (name.empty())
        return ai::kBadParameterErr;
    d_->mut(slot).editLabels([&](ArtLabels& l) { l.tags[name] = value; });
    d_->changed();
    return ai::kNoErr;
}

ai::Err Document::tag(ArtHandle art, const std::string& name, std::string* value) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    const auto& tags = d_->node(slot).tags();
    auto it = tags.find(name);
    if (it == tags.end())
        return ai::kNotFoundErr;
    // A null `value` is allowed and makes this a test for the tag's presence. When the tag is
    // missing, `value` is left untouched.
    if (value != nullptr)
        *value = it->second;
    return ai::kNoErr;
}

ai::Err Document::removeTag(ArtHandle art, const std::string& name) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // Checked before mut(), so removing a tag that is not there changes nothing and is reported.
    if (d_->node(slot).tags().count(name) == 0)
        return ai::kNotFoundErr;
    d_->mut(slot).editLabels([&](ArtLabels& l) { l.tags.erase(name); });
    d_->changed();
    return ai::kNoErr;
}

ai::Err Document::tags(ArtHandle art, std::vector<std::pair<std::string, std::string>>* out) const {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (out == nullptr)
        return ai::kBadParameterErr;
    const auto& tags = d_->node(slot).tags();
    // Replaces whatever the caller's vector held; art without tags leaves it empty.
    out->assign(tags.begin(), tags.end());
    return ai::kNoErr;
}

} // namespace rvhost
