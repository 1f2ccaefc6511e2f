/*
 * Copies art trees between documents or within one, and measures and orders sets of objects for
 * such copies. copyArt() hands one ResourceMap to the recursive copyInto(), which clones a body,
 * moves its resource handles to the target, places it, adds names, tags, attributes and
 * properties, and then does the same for the children. copyIntoPage() sorts objects with
 * inPaintOrder(), copies each and shifts it onto the new page. The reach functions share one walk
 * over the leaves, and errors are passed up as soon as they occur.
 */
#include "io/art_copy.h"

#include <algorithm>
#include <functional>

#include "document/art_body.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"
#include "document/resources.h"

namespace rvhost {

namespace {

ai::Err copyCommon(const Document& from, ArtHandle art, Document& to, ArtHandle made) {
    std::string name;
    if (const ai::Err e = from.artName(art, &name))
        return e;
    if (!name.empty())
        if (const ai::Err e = to.setArtName(made, name))
            return e;
    std::vector<std::pair<std::string, std::string>> tags;
    if (const ai::Err e = from.tags(art, &tags))
        return e;
    for (const auto& [key, value] : tags)
        if (const ai::Err e = to.setTag(made, key, value))
            return e;
    uint32_t attr = 0;
    if (const ai::Err e = from.artAttributes(art, &attr))
        return e;
    // Only the locked and hidden bits are named here, so other attributes of the original are not
    // carried over.
    return to.setArtAttributes(made, ai::kArtLocked | ai::kArtHidden, attr);
}

// A resource of `from` as a resource of `to`: the same one within one document, else added
// there (resources are immutable, so both documents may share its contents).
class ResourceMap {
  public:
    ResourceMap(const Document& from, Document& to) : from_(from), to_(to) {}
    ResourceHandle operator()(ResourceHandle h) {
        if (&from_ == &to_ || h.isNull())
            return h;
        // A resource used by several arts of one tree is added to the target once. A handle that
        // names no resource is remembered too, as null.
        for (const auto& [a, b] : done_)
            if (a == h)
                return b;
        std::shared_ptr<const Resource> r = from_.resource(h);
        const ResourceHandle made = r ? to_.addResource(std::move(r)) : ResourceHandle{};
        done_.emplace_back(h, made);
        return made;
    }

  private:
    const Document& from_;
    Document& to_;
    std::vector<std::pair<ResourceHandle, ResourceHandle>> done_;
};

// An id in a namespace of its own is ordinary markup and stays in the copy.
bool isId(const KeptAttribute& a) {
    return a.uri.empty() && a.name == "id";
}

// The markup a copy keeps: the original's, but for its id, which names one element only.
std::shared_ptr<const KeptMarkup> keptForCopy(const std::shared_ptr<const KeptMarkup>& kept) {
    // Markup without an id is shared with the original; otherwise a changed duplicate is made, as
    // the original must keep its id. When the id was the only thing kept, the copy gets no markup
    // at all.
    if (!kept || std::none_of(kept->attributes.begin(), kept->attributes.end(), isId))
        return kept;
    auto copy = std::make_shared<KeptMarkup>(*kept);
    std::erase_if(copy->attributes, isId);
    return copy->empty() ? nullptr : copy;
}

// A copied text's spans and links keep their markup but for their ids, as the art's own does.
void dropSpanIds(ArtBody& body) {
    auto* text = dynamic_cast<TextBody*>(&body);
    if (text == nullptr)
        return;
    for (TextRun& run : text->runs) {
        std::erase_if(run.spanAttributes, isId);
        std::erase_if(run.link, isId);
    }
}

// The children go in bottom-most first, each on top of those before.
ai::Err copyInto(const Document& from, ArtHandle art, Document& to, ai::PaintOrder order,
                 ArtHandle prep, ResourceMap& resources, ArtHandle* made) {
    const std::shared_ptr<const ArtBody> body = from.artBody(art);
    if (!body)
        return ai::kBadArtErr;
    std::shared_ptr<ArtBody> copy = body->clone();
    dropSpanIds(*copy);
    // Done before the clone is placed, so the target never holds art with handles that belong to
    // the other document.
    if (copy->usesResources())
        copy->remapResources([&resources](ResourceHandle h) { return resources(h); });
    // From here on *made names the new art, also when a later step fails; copyArt() relies on this
    // to remove a half-made copy.
    if (const ai::Err e = to.placeArt(order, prep, std::move(copy), made))
        return e;
    if (const ai::Err e = copyCommon(from, art, to, *made))
        return e;
    ArtProps props;
    if (const ai::Err e = from.artProps(art, &props))
        return e;
    // A copy has bodies of its own: what linked the art to an original no longer holds.
    props.use.reset();
    // Tested after use is dropped, so art whose only special property was that link needs no call.
    // The remaining handles go through the same map as the body's, and null ones stay null.
    if (!props.isDefault()) {
        props.clip = resources(props.clip);
        props.mask = resources(props.mask);
        props.filter = resources(props.filter);
        props.kept = keptForCopy(props.kept);
        if (const ai::Err e = to.setArtProps(*made, props))
            return e;
    }
    if (!body->container())
        return ai::kNoErr;
    ai::Err error = ai::kNoErr;
    // The walk goes on after a failure, so the first error is kept and turns the remaining
    // children into no-ops.
    from.forEachChildBottomUp(art, [&](ArtHandle child) {
        ArtHandle childCopy;
        if (error == ai::kNoErr)
            error = copyInto(from, child, to, ai::PaintOrder::InsideOnTop, *made, resources,
                             &childCopy);
    });
    return error;
}

} // namespace

ai::Err copyArt(const Document& from, ArtHandle art, Document& to, ai::PaintOrder order,
                ArtHandle prep, ArtHandle* made) {
    ArtHandle copy;
    ResourceMap resources(from, to);
    const ai::Err e = copyInto(from, art, to, order, prep, resources, &copy);
    if (e != ai::kNoErr) {
        // The copy is still null when the failure came before placing, for instance when art names
        // nothing; then there is nothing to remove. The caller's *made is written on success only.
        if (to.validArt(copy))
            to.disposeArt(copy);
        return e;
    }
    *made = copy;
    return ai::kNoErr;
}

std::vector<ArtHandle> inPaintOrder(const Document& doc, std::vector<ArtHandle> objects) {
    // Invalid handles go first, so the sort compares existing art only. An object listed twice
    // stays in the list twice.
    std::erase_if(objects, [&](ArtHandle a) { return !doc.validArt(a); });
    std::stable_sort(objects.begin(), objects.end(),
                     [&](ArtHandle a, ArtHandle b) { return doc.paintsAbove(b, a); });
    return objects;
}

QRectF boundsOf(const Document& doc, const std::vector<ArtHandle>& objects) {
    QRectF all;
    for (ArtHandle a : objects) {
        ai::RealRect b;
        bool has = false;
        // Artwork y grows upwards while QRectF's top() is its smaller y, so the bottom edge goes
        // in as top: left 10, bottom 20, right 110, top 70 gives x 10, y 20, width 100, height 50.
        if (doc.artBounds(a, &b, &has) == ai::kNoErr && has)
            all |= QRectF(QPointF(b.left, b.bottom), QPointF(b.right, b.top)).normalized();
    }
    return all;
}

namespace {

// The largest value `of` gives for the leaves among the objects and inside them.
double largestOfLeaves(const Document& doc, const std::vector<ArtHandle>& objects,
                       const std::function<double(const ArtBody&)>& of) {
    // Starting at 0 makes that the answer for no objects, for invalid ones and for empty groups. A
    // container's own body is not asked, only what is inside it.
    double largest = 0;
    for (ArtHandle a : objects) {
        const std::shared_ptr<const ArtBody> body = doc.artBody(a);
        if (!body)
            continue;
        if (body->container()) {
            std::vector<ArtHandle> children;
            doc.forEachChildBottomUp(a, [&](ArtHandle c) { children.push_back(c); });
            largest = std::max(largest, largestOfLeaves(doc, children, of));
            continue;
        }
        largest = std::max(largest, of(*body));
    }
    return largest;
}

} // namespace

double widestStroke(const Document& doc, const std::vector<ArtHandle>& objects) {
    return largestOfLeaves(doc, objects, [](const ArtBody& body) {
        const auto* path = bodyAs<PathBody>(&body);
        // A width counts only with a stroke paint: among paths 2 and 3 wide and an unpainted one 6
        // wide the result is 3.
        return path != nullptr && path->style.strokePaint ? double(path->style.width) : 0.0;
    });
}

double resourceReach(const Document& doc, const std::vector<ArtHandle>& objects) {
    const ResourceLookup lookup = [&doc](ResourceHandle h) { return doc.resource(h); };
    return largestOfLeaves(doc, objects,
                           [&lookup](const ArtBody& body) { return body.resourceMargin(lookup); });
}

double paintReach(const Document& doc, const std::vector<ArtHandle>& objects) {
    const ResourceLookup lookup = [&doc](ResourceHandle h) { return doc.resource(h); };
    return largestOfLeaves(doc, objects, [&lookup](const ArtBody& body) {
        // The larger margin is taken, not the sum: 4 for paint and 7 for resources reach 7.
        return std::max(body.paintMargin(), body.resourceMargin(lookup));
    });
}

ai::Err copyIntoPage(const Document& from, const std::vector<ArtHandle>& objects,
                     const QRectF& area, Document& to) {
    // Whatever `to` held is lost even if a later step fails, and objects copied before a failure
    // stay in it.
    to.clear();
    if (const ai::Err e = to.setPageSize(area.width(), area.height()))
        return e;
    // Moves the area's left and lower edges to 0: with left 30 and top() 40, a point at (50, 100)
    // lands on (20, 60).
    const ai::RealMatrix shift{1, 0, 0, 1, -area.left(), -area.top()};
    for (ArtHandle a : inPaintOrder(from, objects)) {
        ArtHandle made;
        if (const ai::Err e = copyArt(from, a, to, ai::PaintOrder::InsideOnTop, {}, &made))
            return e;
        if (const ai::Err e = to.transformArt(made, shift, 1, ai::kTransformObjects))
            return e;
    }
    return ai::kNoErr;
}

std::vector<ArtHandle> allObjects(const Document& doc, bool visibleOnly) {
    std::vector<ArtHandle> all;
    // Layer 0 is the topmost, so counting down gives paint order: three layers are visited as 2,
    // 1, 0. Hidden art in a visible layer is still listed, as visibleOnly looks at layers alone.
    for (int32_t i = doc.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = doc.layerAt(i);
        bool visible = true;
        doc.layerVisible(layer, &visible);
        if (visibleOnly && !visible)
            continue;
        ArtHandle group;
        doc.layerArtGroup(layer, &group);
        doc.forEachChildBottomUp(group, [&](ArtHandle c) { all.push_back(c); });
    }
    return all;
}

} // namespace rvhost
