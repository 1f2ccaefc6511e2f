// Patterns read from SVG: the tile, its units and the content's, the view box, the pattern's
// transform and the attributes and content inherited through href chains. The content is read
// as art of a document of its own that the pattern resource keeps.
#include <QString>
#include <set>

#include "document/pattern.h"
#include "svg_exact.h"
#include "svg_reader_impl.h"
#include "svg_transform.h"
#include "svg_viewport.h"

namespace rvhost::svg {

namespace {

// Patterns or markers whose content is painted with patterns or has markers: so deep at most.
constexpr int kMaxPatternDepth = 4;
// The content document's page: only its height matters (the flip of y).
constexpr double kContentPage = 1000;

bool hasElementChildren(const XmlNode& node) {
    for (const auto& c : node.children)
        if (!c->isText())
            return true;
    return false;
}

} // namespace

bool SvgReader::contentTooDeep() const {
    return patternDepth_ >= kMaxPatternDepth;
}

bool SvgReader::inContentOf(const XmlNode& owner) const {
    for (const XmlNode* n : patternStack_)
        if (n == &owner)
            return true;
    return false;
}

SvgReader::SvgReader(Plan& plan, const SvgReader& outer)
    : doc_(plan), prepared_(outer.prepared_), options_(outer.options_), native_(false),
      viewport_(outer.viewport_), ids_(outer.ids_), ancestors_(outer.ancestors_),
      patternDepth_(outer.patternDepth_ + 1), used_(outer.used_) {
    options_.printNotes = false;
}

std::shared_ptr<const Pattern> SvgReader::readPattern(const XmlNode& first) {
    if (contentTooDeep())
        return nullptr;
    const std::vector<const XmlNode*> chain =
        hrefChain(first, [](const XmlNode& n) { return n.is(Ns::Svg, "pattern"); });
    auto find = [&chain](const char* name) { return chainAttribute(chain, name); };
    auto p = std::make_shared<Pattern>();
    if (const std::string_view* u = find("patternUnits"))
        p->units = *u == "userSpaceOnUse" ? Pattern::Units::UserSpace : Pattern::Units::BoundingBox;
    if (const std::string_view* u = find("patternContentUnits"))
        p->contentUnits =
            *u == "objectBoundingBox" ? Pattern::Units::BoundingBox : Pattern::Units::UserSpace;
    if (const std::string_view* t = find("patternTransform"))
        if (const auto m = parseTransform(*t))
            p->matrix = {m->m11(), m->m12(), m->m21(), m->m22(), m->dx(), m->dy()};
    if (const std::string_view* v = find("viewBox"))
        if (const auto box = parseViewBox(*v)) {
            p->hasViewBox = true;
            p->viewBox[0] = box->x, p->viewBox[1] = box->y;
            p->viewBox[2] = box->width, p->viewBox[3] = box->height;
        }
    if (const std::string_view* par = find("preserveAspectRatio"))
        p->preserveAspectRatio = *par;
    const bool box = p->units == Pattern::Units::BoundingBox;
    auto number = [&](const char* name, double side) {
        const std::string_view* v = find(name);
        if (v == nullptr)
            return 0.0;
        return parseCoordinate(*v, box, side).value_or(0.0);
    };
    p->x = number("x", viewport_.width);
    p->y = number("y", viewport_.height);
    p->width = number("width", viewport_.width);
    p->height = number("height", viewport_.height);
    const XmlNode* content = nullptr;
    for (const XmlNode* n : chain)
        if (hasElementChildren(*n)) {
            content = n;
            break;
        }
    p->content = contentDocument(first, content);
    return p->content ? p : nullptr;
}

std::shared_ptr<const Document>
SvgReader::contentDocument(const XmlNode& owner, const XmlNode* container, const Style& inherited) {
    auto doc = std::make_shared<Document>();
    if (container == nullptr)
        return doc;
    Plan plan;
    plan.setPageSize(kContentPage, kContentPage);
    SvgReader sub(plan, *this);
    sub.patternStack_ = patternStack_;
    sub.patternStack_.push_back(&owner);
    if (!sub.readContent(*container, inherited))
        return nullptr;
    for (const QString& note : sub.notes().list())
        notes_.add(note);
    plan.buildInto(*doc);
    return doc;
}

// The children of a pattern (or another container of its own space) as the art of this
// reader's plan, in content coordinates flipped to y upwards.
bool SvgReader::readContent(const XmlNode& container, const Style& inherited,
                            const QTransform* space) {
    Context ctx;
    ctx.ctm = space != nullptr ? *space : QTransform(1, 0, 0, -1, 0, kContentPage);
    rootCtm_ = ctx.ctm;
    ctx.style = computeStyle(container, inherited, viewport_, notes_);
    ctx.style.display = true;
    ctx.depth = 1;
    doc_.layerArtGroup(doc_.layerAt(0), &ctx.group);
    readChildren(container, ctx, false);
    return error_.isEmpty();
}

} // namespace rvhost::svg
