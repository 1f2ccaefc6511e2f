// Clipping paths and masks read from SVG: what clip-path and mask name, and the clips of nested
// viewports. Each use is read in the user space of the element that refers to it (with its units
// resolved on that element's bounding box), so that its content lies in artwork coordinates as
// the element's own art does; uses in the same place share one resource.
#include <QString>
#include <algorithm>
#include <iterator>
#include <vector>

#include "document/clip_mask.h"
#include "io/art_copy.h"
#include "io/renderer.h"
#include "svg_kept.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_shapes.h"
#include "svg_transform.h"

namespace rvhost::svg {

namespace {

// Clips of clips and masks inside masks: so deep at most.
constexpr size_t kMaxNesting = 16;

std::string placeKey(const char* kind, const XmlNode& node, const QTransform& t) {
    std::string key = std::string(kind) + std::to_string(reinterpret_cast<uintptr_t>(&node));
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        key += ' ' + formatNumber(v);
    return key;
}

bool makesGroup(std::string_view name) {
    return name == "g" || name == "a" || name == "svg" || name == "switch" || name == "use";
}

// The bounding-box units of a box: (0, 0)-(1, 1) to the box.
QTransform boxUnits(const QRectF& box) {
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// What the art of a content document covers as a clip: each visible piece's outline, cut by its
// own clip, all united.
// The union of areas, united two by two, then the unions two by two, and so on: each union
// costs about the size of both, so this stays near n log n where one after the other is n².
QPainterPath unitedAll(std::vector<QPainterPath> parts) {
    std::erase_if(parts, [](const QPainterPath& p) { return p.isEmpty(); });
    if (parts.empty())
        return {};
    while (parts.size() > 1) {
        std::vector<QPainterPath> next;
        next.reserve((parts.size() + 1) / 2);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2 == 1)
            next.push_back(parts.back());
        parts = std::move(next);
    }
    return parts.front();
}

QPainterPath coveredArea(const Document& doc, ArtHandle art) {
    uint32_t attr = 0;
    doc.artAttributes(art, &attr);
    if (attr & ai::kArtHidden)
        return {};
    const std::shared_ptr<const ArtBody> body = doc.artBody(art);
    if (!body)
        return {};
    QPainterPath area;
    if (body->container()) {
        std::vector<QPainterPath> parts;
        doc.forEachChildBottomUp(
            art, [&](ArtHandle child) { parts.push_back(coveredArea(doc, child)); });
        area = unitedAll(std::move(parts));
    } else {
        area = clipOutline(*body);
    }
    ArtProps props;
    doc.artProps(art, &props);
    if (const auto* clip = dynamic_cast<const ClipPath*>(doc.resource(props.clip).get()))
        area = area.intersected(toQt(props.placement).map(clip->area));
    return area;
}

QPainterPath coveredArea(const Document& doc) {
    std::vector<QPainterPath> parts;
    for (int32_t i = doc.layerCount() - 1; i >= 0; --i) {
        ArtHandle group;
        doc.layerArtGroup(doc.layerAt(i), &group);
        parts.push_back(coveredArea(doc, group));
    }
    return unitedAll(std::move(parts));
}

QRectF contentBounds(const Document& doc) {
    return boundsOf(doc, allObjects(doc, false));
}

// `clip` further cut by `more`: the innermost clip of the chain gets it.
std::shared_ptr<const ClipPath> cutBy(const ClipPath& clip, std::shared_ptr<const ClipPath> more) {
    auto out = std::make_shared<ClipPath>(clip);
    out->area = clip.area.intersected(more->area);
    out->viewport = clip.viewport && more->viewport;
    out->clip = clip.clip ? cutBy(*clip.clip, std::move(more)) : std::move(more);
    return out;
}

} // namespace

// An element that names a clip, a mask or a filter: a group of its own holds a leaf's art when
// it has a clip or mask (a clipping group), a group element takes them itself. A clip path's
// children, which are never groups, take them themselves.
void SvgReader::readClipped(const XmlNode& node, const Context& ctx, const Style& style,
                            const QTransform& ctm, ElementRead read) {
    Context target = ctx;
    ArtHandle made;
    // A filter alone applies to the element's own art.
    const bool group =
        makesGroup(node.name) || clipContent_ || (style.clipPath.empty() && style.mask.empty());
    if (!group) {
        if (!countArt(node) || doc_.newGroup(ctx.group, &made) != ai::kNoErr)
            return fail(node, QStringLiteral("cannot make a group"));
        target.group = made;
    }
    const ArtHandle before = doc_.newestChild(target.group);
    (this->*read)(node, target, style, ctm);
    if (group) {
        made = doc_.newestChild(target.group);
        if (made == before)
            return;
    }
    if (!error_.isEmpty())
        return;
    if (!group)
        moveKeptFilter(doc_.newestChild(made), made);
    if (!style.clipPath.empty() || !style.mask.empty())
        useClipAndMask(made, style, ctm);
    useFilter(node, made, style, ctm);
}

// The filter reference a leaf kept goes to the group that holds it with its clip or mask, which
// draws the filter: written there, the saved file filters, then clips, as the original did.
void SvgReader::moveKeptFilter(ArtHandle leaf, ArtHandle holder) {
    KeptMarkup* from = leaf ? doc_.keptOf(leaf) : nullptr;
    KeptMarkup* to = doc_.keptOf(holder);
    if (from == nullptr || to == nullptr)
        return;
    // The items `isFilter` finds go from one list to the other, in their order.
    const auto move = [](auto& from, auto& to, auto isFilter) {
        const auto moved = std::stable_partition(from.begin(), from.end(),
                                                 [&](const auto& item) { return !isFilter(item); });
        std::move(moved, from.end(), std::back_inserter(to));
        from.erase(moved, from.end());
    };
    move(from->attributes, to->attributes,
         [](const KeptAttribute& a) { return a.uri.empty() && a.name == "filter"; });
    move(from->declarations, to->declarations,
         [](const std::pair<std::string, std::string>& d) { return d.first == "filter"; });
}

const XmlNode* SvgReader::referenced(const std::string& id, const char* element,
                                     std::vector<const XmlNode*>& stack) {
    const auto it = ids_.find(id);
    if (it == ids_.end() || !it->second->is(Ns::Svg, element)) {
        notes_.add(QStringLiteral("%1 references to missing elements (ignored)")
                       .arg(QLatin1String(element)));
        return nullptr;
    }
    if (stack.size() >= kMaxNesting ||
        std::find(stack.begin(), stack.end(), it->second) != stack.end()) {
        notes_.add(QStringLiteral("%1 elements that refer to themselves or nest too deep (ignored)")
                       .arg(QLatin1String(element)));
        return nullptr;
    }
    used_->insert(id); // written again from the document, not kept
    return it->second;
}

void SvgReader::useClipAndMask(ArtHandle art, const Style& style, const QTransform& ctm) {
    ArtProps props = doc_.artProps(art);
    auto use = [&](ResourceHandle& slot, std::shared_ptr<const Resource> resource,
                   const std::string& key) {
        if (!resource)
            return;
        auto [it, added] = uses_.emplace(key, ResourceHandle());
        if (added)
            it->second = doc_.addResource(std::move(resource));
        slot = it->second;
    };
    if (!style.clipPath.empty())
        if (const XmlNode* clip = referenced(style.clipPath, "clipPath", clipStack_)) {
            std::string key;
            std::shared_ptr<const ClipPath> read = readClipPath(*clip, ctm, art, &key);
            // A viewport's own clip is cut further by the clip the element names.
            if (const auto* own = dynamic_cast<const ClipPath*>(resourceOf(props.clip));
                own != nullptr && read) {
                read = cutBy(*own, read);
                key.clear();
            }
            use(props.clip, read, key.empty() ? "once " + std::to_string(uses_.size()) : key);
        }
    if (!style.mask.empty())
        if (const XmlNode* mask = referenced(style.mask, "mask", maskStack_)) {
            std::string key;
            std::shared_ptr<const Mask> read = readMask(*mask, ctm, art, &key);
            use(props.mask, read, key);
        }
    doc_.setArtProps(art, props);
}

const Resource* SvgReader::resourceOf(ResourceHandle h) const {
    return h ? doc_.resourceAt(h).get() : nullptr;
}

// The content of a clipPath or mask, read by a reader of its own into a document of its own.
std::shared_ptr<const Document> SvgReader::readDefinition(const XmlNode& node,
                                                          const QTransform& space, bool clip) {
    Plan plan;
    plan.setPageSize(doc_.pageWidth(), doc_.pageHeight());
    SvgReader sub(plan, *this);
    shareNesting(sub);
    sub.clipContent_ = clip;
    (clip ? sub.clipStack_ : sub.maskStack_).push_back(&node);
    const bool read = sub.readContent(node, {}, &space);
    return takeContent(sub, plan, read);
}

void SvgReader::shareNesting(SvgReader& sub) const {
    sub.patternDepth_ = patternDepth_;
    sub.patternStack_ = patternStack_;
    sub.clipStack_ = clipStack_;
    sub.maskStack_ = maskStack_;
    sub.filterStack_ = filterStack_;
    // Every use is read anew: the art of all of them counts against the file's limit.
    sub.artCount_ = artCount_;
}

std::shared_ptr<const Document> SvgReader::takeContent(SvgReader& sub, const Plan& plan,
                                                       bool read) {
    artCount_ = sub.artCount_;
    if (!read) {
        if (error_.isEmpty())
            error_ = sub.error_;
        return nullptr;
    }
    for (const QString& note : sub.notes().list())
        notes_.add(note);
    auto doc = std::make_shared<Document>();
    plan.buildInto(*doc);
    return doc;
}

std::shared_ptr<const ClipPath> SvgReader::readClipPath(const XmlNode& node, const QTransform& ctm,
                                                        ArtHandle art, std::string* key) {
    QTransform space = ctm;
    if (const std::string_view* t = node.attribute("transform"))
        if (const auto m = parseTransform(*t))
            space = *m * space;
    const std::string_view* units = node.attribute("clipPathUnits");
    auto clip = std::make_shared<ClipPath>();
    if (units != nullptr && *units == "objectBoundingBox") {
        const QRectF box = doc_.mappedBounds(art, ctm.inverted());
        if (!(box.width() > 0) || !(box.height() > 0))
            return clip; // nothing to clip to: nothing shows
        space = boxUnits(box) * space;
    }
    // A clip path that is clipped itself may depend on more than its own place: read anew.
    const Style own = computeStyle(node, Style{}, viewport_, notes_);
    *key = own.clipPath.empty() ? placeKey("clip", node, space) : std::string();
    if (const auto it = uses_.find(*key); it != uses_.end())
        if (const auto* same = dynamic_cast<const ClipPath*>(resourceOf(it->second)))
            return std::make_shared<ClipPath>(*same);
    clip->content = readDefinition(node, space, true);
    if (!clip->content)
        return nullptr;
    const std::string_view* viewport = node.attribute(Ns::Rovavu, "viewport");
    clip->viewport = native_ && viewport != nullptr && *viewport == "true";
    clip->kept = foreignContentOf(node);
    clip->area = coveredArea(*clip->content);
    // A clip path may be clipped itself, in the same user space.
    if (!own.clipPath.empty()) {
        clipStack_.push_back(&node);
        const XmlNode* outer = referenced(own.clipPath, "clipPath", clipStack_);
        std::string outerKey;
        std::shared_ptr<const ClipPath> cut =
            outer != nullptr ? readClipPath(*outer, ctm, art, &outerKey) : nullptr;
        clipStack_.pop_back();
        if (cut) {
            clip->area = clip->area.intersected(cut->area);
            clip->clip = std::move(cut);
        }
    }
    return clip;
}

std::shared_ptr<const Mask> SvgReader::readMask(const XmlNode& node, const QTransform& ctm,
                                                ArtHandle art, std::string* key) {
    const std::string_view* units = node.attribute("maskUnits");
    const std::string_view* contentUnits = node.attribute("maskContentUnits");
    const bool boxRegion = units == nullptr || *units != "userSpaceOnUse";
    const bool boxContent = contentUnits != nullptr && *contentUnits == "objectBoundingBox";
    auto mask = std::make_shared<Mask>();
    QRectF box;
    if (boxRegion || boxContent) {
        box = doc_.mappedBounds(art, ctm.inverted());
        if (!(box.width() > 0) || !(box.height() > 0))
            return mask; // an empty region: nothing shows
    }
    const QRectF region = effectRegion(node, boxRegion, viewport_);
    if (!(region.width() > 0) || !(region.height() > 0))
        return mask;
    QPainterPath regionPath;
    regionPath.addRect(region);
    mask->region = (boxRegion ? boxUnits(box) * ctm : ctm).map(regionPath);
    const QTransform space = boxContent ? boxUnits(box) * ctm : ctm;
    // The same content in the same place, with the same region.
    *key = placeKey("mask", node, space) +
           placeKey("region", node, boxUnits(mask->region.boundingRect()));
    const Style own = computeStyle(node, Style{}, viewport_, notes_);
    mask->type = own.maskAlpha ? Mask::Type::Alpha : Mask::Type::Luminance;
    mask->content = readDefinition(node, space, false);
    mask->kept = foreignContentOf(node);
    if (!mask->content)
        return nullptr;
    const QRectF bounds = contentBounds(*mask->content);
    if (!bounds.isNull()) {
        QPainterPath shown;
        shown.addRect(bounds);
        mask->area = mask->region.intersected(shown);
    }
    return mask;
}

QRectF effectRegion(const XmlNode& node, bool boxUnits, const Viewport& viewport) {
    auto coordinate = [&](const char* name, double fallback, double side) {
        const std::string_view* v = node.attribute(name);
        return v != nullptr ? parseCoordinate(*v, boxUnits, side).value_or(fallback) : fallback;
    };
    const double w = boxUnits ? 1 : viewport.width, h = boxUnits ? 1 : viewport.height;
    return QRectF(coordinate("x", -0.1 * w, viewport.width),
                  coordinate("y", -0.1 * h, viewport.height),
                  coordinate("width", 1.2 * w, viewport.width),
                  coordinate("height", 1.2 * h, viewport.height));
}

// A nested viewport shows only what lies inside it, unless the element's overflow is visible:
// `rect` in the user space that `ctm` places.
void SvgReader::clipToViewport(const Style& element, ArtHandle group, const QRectF& rect,
                               const QTransform& ctm) {
    if (!group || element.overflowShown)
        return;
    std::optional<Subpath> outline =
        rectangle(rect.x(), rect.y(), rect.width(), rect.height(), -1, -1);
    if (!outline)
        return;
    std::vector<ai::PathSegment> corners = outline->segments.toVector();
    for (auto& s : corners)
        for (ai::RealPoint* p : {&s.p, &s.in, &s.out}) {
            const QPointF q = ctm.map(QPointF(p->h, p->v));
            *p = {q.x(), q.y()};
        }
    auto body = std::make_shared<PathBody>();
    body->closed = true;
    body->segments = corners;
    auto clip = std::make_shared<ClipPath>();
    clip->viewport = true;
    clip->area = painterPath(*body);
    Plan plan;
    plan.setPageSize(doc_.pageWidth(), doc_.pageHeight());
    ArtHandle layerGroup, path;
    plan.layerArtGroup(plan.layerAt(0), &layerGroup);
    plan.addArt(layerGroup, std::move(body), &path);
    auto content = std::make_shared<Document>();
    plan.buildInto(*content);
    clip->content = std::move(content);
    ArtProps props = doc_.artProps(group);
    props.clip = doc_.addResource(std::move(clip));
    doc_.setArtProps(group, props);
}

} // namespace rvhost::svg
