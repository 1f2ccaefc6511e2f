/*
 * Collects layers, art and resources in flat lists and then writes them into a Document in one go.
 * Handles are indexes into those lists with generation 1, and nothing here erases from them, so a
 * handle keeps its meaning while the plan grows; a deleted layer merely leaves order_. The setters
 * only store values. buildInto clears the document, adds the resources first because art refers to
 * them, has leafBounds measure paths in parallel, and then emits each layer's tree with its
 * properties, names, tags and attributes.
 */
#include "svg_plan.h"

#include <algorithm>

#include "document/kinds/group_body.h"
#include "document/kinds/path_body.h"
#include "io/renderer.h"
#include "parallel.h"

namespace rvhost::svg {

// Starts with one layer, and deleteLayer refuses to remove the last, so layerAt(0) has a layer to
// give.
Plan::Plan() {
    LayerHandle first;
    insertLayer(LayerHandle{}, ai::PaintOrder::Above, &first);
}

// Any other generation or an index past the end gives null, which is how callers detect a bad
// handle.
Plan::Art* Plan::art(ArtHandle h) {
    return h.generation == 1 && h.index < art_.size() ? &art_[h.index] : nullptr;
}

const Plan::Art* Plan::art(ArtHandle h) const {
    return h.generation == 1 && h.index < art_.size() ? &art_[h.index] : nullptr;
}

ArtProps Plan::artProps(ArtHandle h) const {
    const Art* a = art(h);
    return a != nullptr && a->extra ? a->extra->props : ArtProps();
}

// New art is appended to its parent, so the last child is the newest.
ArtHandle Plan::newestChild(ArtHandle group) const {
    const Art* a = art(group);
    return a != nullptr && !a->children.empty() ? ArtHandle{a->children.back(), 1} : ArtHandle{};
}

// Maps each leaf by itself and unites the results. A path is mapped before its box is taken, which
// stays tight under rotation: a circle 10 across turned by 45 degrees is still 10 across, where
// its turned box would measure about 14.1.
QRectF Plan::mappedBounds(ArtHandle h, const QTransform& map) const {
    const Art* a = art(h);
    if (a == nullptr)
        return {};
    QRectF out;
    // Points without extent are left out, while a horizontal or vertical line, flat in one
    // direction only, counts.
    auto unite = [&out](const QRectF& r) {
        if (r.width() > 0 || r.height() > 0)
            out = out.isNull() ? r : out.united(r);
    };
    if (a->body->container()) {
        for (uint32_t child : a->children)
            unite(mappedBounds({child, 1}, map));
        return out;
    }
    // Paths give their outline; the other kinds their bounds (a text's are its glyphs' cells).
    if (const auto* path = bodyAs<PathBody>(a->body.get()))
        return map.map(painterPath(*path)).boundingRect();
    ai::RealRect b;
    // With y upwards bottom is the smaller value, so it goes first to give the rectangle a
    // positive height. Art without bounds leaves the result null.
    if (a->body->bounds(&b))
        unite(map.mapRect(QRectF(QPointF(b.left, b.bottom), QPointF(b.right, b.top))));
    return out;
}

Plan::Layer* Plan::layer(LayerHandle h) {
    // The search in order_ is what tells a deleted layer from a live one, since its record stays
    // in layers_.
    if (h.generation != 1 || h.index >= layers_.size() ||
        std::find(order_.begin(), order_.end(), h.index) == order_.end())
        return nullptr;
    return &layers_[h.index];
}

ai::Err Plan::setPageSize(double width, double height) {
    // Written as a negation so that NaN is refused too; a refused size leaves the old one in
    // place.
    if (!(width > 0) || !(height > 0) || width > 1e7 || height > 1e7)
        return ai::kBadParameterErr;
    width_ = width;
    height_ = height;
    return ai::kNoErr;
}

LayerHandle Plan::layerAt(int32_t index) const {
    if (index < 0 || index >= layerCount())
        return {};
    return {order_[size_t(index)], 1};
}

// The new layer goes to the front of order_, index 0, whatever reference and order are passed.
// `made` is written without a test and must not be null.
ai::Err Plan::insertLayer(LayerHandle, ai::PaintOrder, LayerHandle* made) {
    Layer l;
    // Taken before the group is appended, so it is the index the group is about to get. This group
    // is the child of no other art; only the layer refers to it.
    l.group = uint32_t(art_.size());
    art_.emplace_back();
    art_.back().body = std::make_shared<GroupBody>();
    layers_.push_back(l);
    order_.insert(order_.begin(), uint32_t(layers_.size() - 1));
    *made = {uint32_t(layers_.size() - 1), 1};
    return ai::kNoErr;
}

ai::Err Plan::deleteLayer(LayerHandle h) {
    if (layer(h) == nullptr || order_.size() < 2)
        return ai::kBadParameterErr;
    // Only the order forgets the layer. Its record and art stay, which keeps the other indexes
    // valid, and buildInto passes them by because it walks order_.
    std::erase(order_, h.index);
    // -1 stands for no current layer; the wider signed type holds it beside every 32-bit index.
    if (current_ == int64_t(h.index))
        current_ = -1;
    return ai::kNoErr;
}

ai::Err Plan::setLayerTitle(LayerHandle h, const std::string& title) {
    Layer* l = layer(h);
    if (l == nullptr)
        return ai::kBadHandleErr;
    l->titled = true;
    l->title = title;
    return ai::kNoErr;
}

ai::Err Plan::setLayerEditable(LayerHandle h, bool editable) {
    Layer* l = layer(h);
    if (l == nullptr)
        return ai::kBadHandleErr;
    l->editable = editable;
    return ai::kNoErr;
}

ai::Err Plan::setLayerVisible(LayerHandle h, bool visible) {
    Layer* l = layer(h);
    if (l == nullptr)
        return ai::kBadHandleErr;
    l->visible = visible;
    return ai::kNoErr;
}

ai::Err Plan::setLayerColour(LayerHandle h, const ai::RGBColour16& colour) {
    Layer* l = layer(h);
    if (l == nullptr)
        return ai::kBadHandleErr;
    l->coloured = true;
    l->colour = colour;
    return ai::kNoErr;
}

ai::Err Plan::setCurrentLayer(LayerHandle h) {
    if (layer(h) == nullptr)
        return ai::kBadHandleErr;
    current_ = h.index;
    return ai::kNoErr;
}

ai::Err Plan::layerArtGroup(LayerHandle h, ArtHandle* group) const {
    if (h.generation != 1 || h.index >= layers_.size())
        return ai::kBadHandleErr;
    *group = {layers_[h.index].group, 1};
    return ai::kNoErr;
}

// Does not check the parent: the caller must have made sure that it exists and is a container, as
// addArt does.
uint32_t Plan::add(std::shared_ptr<ArtBody> body, ArtHandle parent) {
    const uint32_t index = uint32_t(art_.size());
    art_.emplace_back();
    art_.back().body = std::move(body);
    art_[parent.index].children.push_back(index);
    return index;
}

ai::Err Plan::addArt(ArtHandle prep, std::shared_ptr<ArtBody> body, ArtHandle* made) {
    Art* parent = art(prep);
    if (parent == nullptr || !parent->body->container() || !body)
        return ai::kBadParameterErr;
    *made = {add(std::move(body), prep), 1};
    return ai::kNoErr;
}

ai::Err Plan::newGroup(ArtHandle parent, ArtHandle* group) {
    return addArt(parent, std::make_shared<GroupBody>(), group);
}

ResourceHandle Plan::addResource(std::shared_ptr<const Resource> resource) {
    // A null resource gives an empty handle and takes no slot, so resourceAt never finds a null
    // entry for a handle made here.
    if (!resource)
        return {};
    resources_.push_back(std::move(resource));
    return {uint32_t(resources_.size() - 1), 1};
}

std::shared_ptr<const Resource> Plan::resourceAt(ResourceHandle h) const {
    return h.generation == 1 && h.index < resources_.size() ? resources_[h.index] : nullptr;
}

ai::Err Plan::setArtName(ArtHandle h, const std::string& name) {
    Art* a = art(h);
    if (a == nullptr)
        return ai::kBadArtErr;
    a->more().name = name;
    return ai::kNoErr;
}

ai::Err Plan::setTag(ArtHandle h, const std::string& name, const std::string& value) {
    Art* a = art(h);
    if (a == nullptr)
        return ai::kBadArtErr;
    // Appends without looking for an earlier tag of the same name; emitChildren passes them on in
    // this order.
    a->more().tags.emplace_back(name, value);
    return ai::kNoErr;
}

ai::Err Plan::setArtProps(ArtHandle h, const ArtProps& props) {
    Art* a = art(h);
    if (a == nullptr)
        return ai::kBadArtErr;
    a->more().props = props;
    // Kept markup has its own place in the plan, reached through keptOf; setProps joins it to the
    // properties when the document is built.
    a->extra->props.kept = nullptr;
    return ai::kNoErr;
}

KeptMarkup* Plan::keptOf(ArtHandle h) {
    Art* a = art(h);
    if (a == nullptr)
        return nullptr;
    Extra& more = a->more();
    // Made on first request. A record that stays empty is ignored when the document is built.
    if (!more.kept)
        more.kept = std::make_unique<KeptMarkup>();
    return more.kept.get();
}

// Visits the document's own record first, then those of art for which keptOf has made one; f may
// change them.
void Plan::forEachKept(const std::function<void(KeptMarkup&)>& f) {
    f(documentKept_);
    for (Art& a : art_)
        if (a.extra && a.extra->kept)
            f(*a.extra->kept);
}

size_t Plan::childCount(ArtHandle h) const {
    return h.generation == 1 && h.index < art_.size() ? art_[h.index].children.size() : 0;
}

ai::Err Plan::setArtAttributes(ArtHandle h, uint32_t mask, uint32_t flags) {
    Art* a = art(h);
    if (a == nullptr)
        return ai::kBadArtErr;
    // Only the bits in mask change: attributes 01 with mask 10 and flags 11 become 11.
    a->attr = (a->attr & ~mask) | (flags & mask);
    return ai::kNoErr;
}

std::vector<std::optional<Document::KnownBounds>> Plan::leafBounds() const {
    // One entry for each art, under the same index; those left empty make the document measure for
    // itself.
    std::vector<std::optional<Document::KnownBounds>> bounds(art_.size());
    constexpr size_t kPerPiece = 512;
    // Rounded up, so a partial block gets its own piece: 1000 entries make 2 pieces, the second
    // ending at 1000.
    const int pieces = int((art_.size() + kPerPiece - 1) / kPerPiece);
    // Each piece writes only the entries of its own range, and the list is not resized meanwhile,
    // so no lock is needed.
    runInParallel(pieces, 0, [&](int piece) {
        const size_t end = std::min(art_.size(), size_t(piece + 1) * kPerPiece);
        for (size_t i = size_t(piece) * kPerPiece; i < end; ++i) {
            // Paths only: their bounds are plain geometry. Texts measure with fonts, whose
            // caches belong to one thread; the document works theirs out as they are placed.
            const auto* path = dynamic_cast<const PathBody*>(art_[i].body.get());
            if (path == nullptr)
                continue;
            Document::KnownBounds& b = bounds[i].emplace();
            b.any = path->bounds(&b.rect);
        }
    });
    return bounds;
}

namespace {

// Stands for the tags of art without extra data, so that emitChildren can use one loop for both
// cases.
const std::vector<std::pair<std::string, std::string>> kNoTags;

// The plan's resource handles are indexes into the document's handles.
ResourceHandle remapped(ResourceHandle h, const std::vector<ResourceHandle>& resources) {
    // A handle that matches no added resource becomes an empty one.
    return h.generation == 1 && h.index < resources.size() ? resources[h.index] : ResourceHandle();
}

} // namespace

void Plan::setProps(const Art& a, Document& doc, ArtHandle made,
                    const std::vector<ResourceHandle>& resources) const {
    if (!a.extra)
        return;
    // Works on a copy: the plan stays as it was and can be built again.
    ArtProps props = a.extra->props;
    if (a.extra->kept && !a.extra->kept->empty())
        props.kept = std::make_shared<const KeptMarkup>(*a.extra->kept);
    if (props.isDefault())
        return;
    // Until here these are indexes into the plan's list, which would mean nothing to the document
    // or point to another resource.
    props.clip = remapped(props.clip, resources);
    props.mask = remapped(props.mask, resources);
    props.filter = remapped(props.filter, resources);
    doc.setArtProps(made, props);
}

// Walks the tree depth first. Children go in from bottom to top, each above the one before, so the
// painting order of the plan is kept.
void Plan::emitChildren(const Art& group, Document& doc, ArtHandle target,
                        const std::vector<ResourceHandle>& resources,
                        const std::vector<std::optional<Document::KnownBounds>>& bounds,
                        std::vector<ArtHandle>* madeArt) const {
    auto remap = [&resources](ResourceHandle h) { return remapped(h, resources); };
    for (uint32_t index : group.children) {
        const Art& a = art_[index];
        ArtHandle made;
        std::shared_ptr<ArtBody> body = a.body;
        if (body->usesResources()) {
            // The body is shared with the plan, so its handles are changed in a clone; changed in
            // place, a second build would remap them twice. Bodies without resources are handed
            // over as they are.
            body = std::shared_ptr<ArtBody>(body->clone());
            body->remapResources(remap);
        }
        const Document::KnownBounds* known = bounds[index] ? &*bounds[index] : nullptr;
        // Art the document refuses is left out with everything under it, and its entry in madeArt
        // stays empty.
        if (doc.placeArt(ai::PaintOrder::InsideOnTop, target, body, &made, known) != ai::kNoErr)
            continue;
        if (madeArt != nullptr)
            (*madeArt)[index] = made;
        if (a.body->container())
            emitChildren(a, doc, made, resources, bounds, madeArt);
        setProps(a, doc, made, resources);
        if (a.extra && !a.extra->name.empty())
            doc.setArtName(made, a.extra->name);
        for (const auto& [name, value] : a.extra ? a.extra->tags : kNoTags)
            doc.setTag(made, name, value);
        // Follows the placing of the children, so a locked group already holds its art. Only the
        // locked and hidden bits are passed on.
        if (a.attr != 0)
            doc.setArtAttributes(made, ai::kArtLocked | ai::kArtHidden, a.attr);
    }
}

void Plan::buildInto(Document& doc, std::vector<ArtHandle>* madeArt) const {
    // Indexed like the plan's art, so callers can look up the document's handle by the index of a
    // plan handle.
    if (madeArt != nullptr)
        madeArt->assign(art_.size(), ArtHandle{});
    doc.clear();
    doc.setPageSize(width_, height_);
    // Filled in the order of resources_, so position i holds the document's handle for plan index
    // i. It must be complete before any art is emitted.
    std::vector<ResourceHandle> resources;
    for (const auto& r : resources_)
        resources.push_back(doc.addResource(r));
    const std::vector<std::optional<Document::KnownBounds>> bounds = leafBounds();
    // Starts at 1, counting on the cleared document to have one layer already. The layer count in
    // the next loop's condition guards against fewer having been made.
    for (size_t i = 1; i < order_.size(); ++i) {
        LayerHandle made;
        doc.insertLayer(LayerHandle{}, ai::PaintOrder::Below, &made);
    }
    for (size_t i = 0; i < order_.size() && int32_t(i) < doc.layerCount(); ++i) {
        const Layer& l = layers_[order_[i]];
        const LayerHandle target = doc.layerAt(int32_t(i));
        if (l.titled)
            doc.setLayerTitle(target, l.title);
        doc.setLayerVisible(target, l.visible);
        if (l.coloured)
            doc.setLayerColour(target, l.colour);
        ArtHandle group;
        doc.layerArtGroup(target, &group);
        if (madeArt != nullptr)
            (*madeArt)[l.group] = group;
        emitChildren(art_[l.group], doc, group, resources, bounds, madeArt);
        setProps(art_[l.group], doc, group, resources);
        // Locked last, so that nothing refuses the art placed in it.
        doc.setLayerEditable(target, l.editable);
        // current_ holds an index into layers_, not a position in the order, hence the comparison
        // with order_[i].
        if (current_ == int64_t(order_[i]))
            doc.setCurrentLayer(target);
    }
    if (!documentKept_.empty())
        doc.setKeptMarkup(std::make_shared<const KeptMarkup>(documentKept_));
}

} // namespace rvhost::svg
