// What any art may carry besides its kind's own data: properties and resources, and the bodies
// the host's other layers read.
#include <algorithm>
#include <cmath>

#include "document/document_impl.h"
#include "document/kinds/path_body.h"

namespace rvhost {

namespace {

// The painted flag wins over the server, and a set server wins over the colour. The other fields
// are filled in whatever the kind, so an unpainted path still reports the colour it holds.
Paint paintOf(bool painted, const ai::Colour& colour, ResourceHandle server,
              const ai::RealMatrix& placement) {
    Paint p;
    p.colour = colour;
    p.server = server;
    p.placement = placement;
    p.kind = !painted ? Paint::Kind::None : server ? Paint::Kind::Server : Paint::Kind::Colour;
    return p;
}

} // namespace

// The result shares ownership of the body, so it stays valid for the caller even if the art is
// disposed of meanwhile. A handle that does not resolve gives null.
std::shared_ptr<const ArtBody> Document::artBody(ArtHandle art) const {
    const uint32_t slot = d_->resolve(art);
    return slot == kNone ? nullptr : d_->node(slot).body;
}

// Every check comes before the slot is allocated, so a refused call leaves the tree as it was and
// hands back an empty handle. This is the common way in for new art; newArt ends here too.
ai::Err Document::placeArt(ai::PaintOrder order, ArtHandle prep, std::shared_ptr<ArtBody> body,
                           ArtHandle* art, const KnownBounds* known) {
    if (art == nullptr)
        return ai::kBadParameterErr;
    *art = {};
    if (!body || !body->acceptable())
        return ai::kBadParameterErr;
    uint32_t prepSlot;
    if (ai::Err e = d_->placementTarget(order, prep, &prepSlot); e != ai::kNoErr)
        return e;
    const uint32_t slot = d_->allocSlot();
    Node& n = d_->mut(slot);
    n.body = std::move(body);
    // Bounds given by the caller are taken as they are, without asking the body, so they must
    // match it. With `any` false the rectangle is reset and the node counts as having no bounds.
    if (known != nullptr) {
        n.hasBounds = known->any;
        n.bounds = known->any ? known->rect : ai::RealRect{};
    } else {
        d_->updateLeafBounds(n);
    }
    // The result can be ignored because placementTarget has already refused any order other than
    // the four that placeNode handles.
    d_->placeNode(slot, order, prepSlot);
    d_->changed();
    ai::RealRect area;
    // A container arrives here with no children linked, so it has nothing to index or repaint. A
    // leaf is indexed only once its bounds are set and it is linked into the tree.
    if (!n.container()) {
        d_->indexLeaf(slot);
        if (d_->paintArea(slot, &area))
            d_->notifyArea(area);
    }
    *art = d_->handleOf(slot);
    return ai::kNoErr;
}

// Runs the caller's edit on a leaf and then judges the result. An edit that reports success but
// leaves values the body does not accept returns kBadParameterErr; an error from the edit itself
// is passed on unchanged.
ai::Err Document::editArtBody(ArtHandle art, const std::function<ai::Err(ArtBody&)>& edit) {
    const uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (d_->node(slot).container() || !edit)
        return ai::kBadParameterErr;
    return d_->editLeaf<ArtBody>(slot, [&](ArtBody& body) {
        const ai::Err e = edit(body);
        return e == ai::kNoErr && !body.acceptable() ? ai::kBadParameterErr : e;
    });
}

ai::Err Document::artProps(ArtHandle art, ArtProps* props) const {
    const uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (props == nullptr)
        return ai::kBadParameterErr;
    // Art that carries no properties reads as a default ArtProps, so callers cannot tell unset
    // from default.
    const Node& n = d_->node(slot);
    *props = n.props() ? *n.props() : ArtProps();
    return ai::kNoErr;
}

ai::Err Document::setArtProps(ArtHandle art, const ArtProps& props) {
    const uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // Written as a negated range test so that NaN is refused too: both comparisons are false for
    // NaN, whereas `opacity < 0 || opacity > 1` would let it through.
    if (!(props.opacity >= 0 && props.opacity <= 1))
        return ai::kBadParameterErr;
    const Node& n = d_->node(slot);
    // Setting what the art already has, defaults included, stops before mut(), so it causes
    // neither a change nor a redraw.
    if ((n.props() ? *n.props() : ArtProps()) == props)
        return ai::kNoErr;
    d_->mut(slot).setProps(props);
    d_->changed();
    ai::RealRect area;
    if (d_->paintArea(slot, &area))
        d_->notifyArea(area);
    return ai::kNoErr;
}

std::shared_ptr<const KeptMarkup> Document::keptMarkup() const {
    return d_->s.kept;
}

void Document::setKeptMarkup(std::shared_ptr<const KeptMarkup> kept) {
    // Empty markup is stored as null, so readers of keptMarkup() need to test for null only.
    if (kept && kept->empty())
        kept = nullptr;
    d_->s.kept = std::move(kept);
    d_->changed();
}

// Resources are appended and never move within the table, so an index stays good for as long as
// the slot is in use. The fresh generation is what tells this resource from anything else a handle
// might name.
ResourceHandle Document::addResource(std::shared_ptr<const Resource> resource) {
    if (!resource)
        return {};
    std::vector<ResourceSlot>& table = d_->s.resources;
    table.push_back({d_->newGeneration(), std::move(resource)});
    d_->changed();
    return {uint32_t(table.size() - 1), table.back().generation};
}

std::shared_ptr<const Resource> Document::resource(ResourceHandle h) const {
    return d_->resource(h);
}

// A handle is good only while its index lies in the table and its generation matches the slot's.
// Removal clears the slot, so old handles then read as null and not as some other resource.
std::shared_ptr<const Resource> Document::Impl::resource(ResourceHandle h) const {
    const std::vector<ResourceSlot>& table = s.resources;
    if (h.isNull() || h.index >= table.size() || table[h.index].generation != h.generation)
        return nullptr;
    return table[h.index].value;
}

ai::Err Document::replaceResource(ResourceHandle h, std::shared_ptr<const Resource> resource) {
    if (!resource || !this->resource(h))
        return ai::kBadParameterErr;
    // Only the value changes. The generation stays, so art holding the handle shows the new
    // resource without being edited; as no search is made for that art, the whole view is reset.
    d_->s.resources[h.index].value = std::move(resource);
    d_->changed();
    d_->notifyReset();
    return ai::kNoErr;
}

ai::Err Document::removeResource(ResourceHandle h) {
    if (!resource(h))
        return ai::kBadParameterErr;
    // The slot is emptied but not erased, since erasing would shift the indexes in all later
    // handles. Art that refers to the resource keeps its handle, which now looks up to null.
    d_->s.resources[h.index] = {};
    d_->changed();
    d_->notifyReset();
    return ai::kNoErr;
}

std::vector<ResourceHandle> Document::resources() const {
    std::vector<ResourceHandle> out;
    const std::vector<ResourceSlot>& table = d_->s.resources;
    // Generation 0 marks a slot emptied by removeResource.
    for (uint32_t i = 0; i < table.size(); ++i)
        if (table[i].generation != 0)
            out.push_back({i, table[i].generation});
    return out;
}

ai::Err Document::pathPaint(ArtHandle path, Paint* fill, Paint* stroke) const {
    const std::shared_ptr<const ArtBody> body = artBody(path);
    if (!body)
        return ai::kBadArtErr;
    const PathBody* p = bodyAs<PathBody>(body.get());
    if (p == nullptr || fill == nullptr || stroke == nullptr)
        return ai::kBadParameterErr;
    *fill = paintOf(p->style.fillPaint, p->style.fill, p->fillServer(), p->fillPlacement());
    *stroke =
        paintOf(p->style.strokePaint, p->style.stroke, p->strokeServer(), p->strokePlacement());
    return ai::kNoErr;
}

ai::Err Document::setPathPaint(ArtHandle path, const Paint& fill, const Paint& stroke) {
    const uint32_t slot = d_->resolve(path);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (bodyAs<PathBody>(d_->node(slot).body.get()) == nullptr)
        return ai::kBadParameterErr;
    // Both paints are checked before the edit starts, so a bad stroke server cannot leave a path
    // with only its fill changed.
    for (const Paint* p : {&fill, &stroke})
        if (p->kind == Paint::Kind::Server && !resource(p->server))
            return ai::kBadParameterErr;
    // Drops a handle left in a paint whose kind is not Server. If it were stored, paintOf would
    // see a set server and report a painted Colour paint back as Server.
    auto server = [](const Paint& p) {
        return p.kind == Paint::Kind::Server ? p.server : ResourceHandle();
    };
    return d_->editLeaf<PathBody>(
        slot,
        [&](PathBody& p) {
            p.style.fillPaint = fill.kind != Paint::Kind::None;
            p.style.fill = fill.colour;
            p.style.strokePaint = stroke.kind != Paint::Kind::None;
            p.style.stroke = stroke.colour;
            p.editServers([&](PathServers& s) {
                s.fill = server(fill);
                s.fillPlacement = fill.placement;
                s.stroke = server(stroke);
                s.strokePlacement = stroke.placement;
            });
            return ai::kNoErr;
        },
        false);
}

} // namespace rvhost
