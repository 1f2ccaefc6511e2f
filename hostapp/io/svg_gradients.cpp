// Gradients read from SVG: linear and radial, their units, transform, spread, stops and the
// attributes they inherit through href chains. Each gradient element that art uses becomes one
// resource of the document, shared by all the art that uses it.
#include <QString>
#include <algorithm>
#include <cmath>
#include <set>

#include "document/gradient.h"
#include "svg_colour.h"
#include "svg_kept.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_transform.h"

namespace rvhost::svg {

namespace {

// Longer chains are cut here, and the elements read up to that point still count.
constexpr size_t kMaxHrefChain = 32;

// Also handed to hrefChain as its test, so a chain ends at the first element that is not a
// gradient.
bool isGradient(const XmlNode& node) {
    return node.is(Ns::Svg, "linearGradient") || node.is(Ns::Svg, "radialGradient");
}

double unitNumber(std::string_view text) {
    const auto v = parseCoordinate(text, true, 1);
    return v ? std::clamp(*v, 0.0, 1.0) : 1;
}

// The stops of a gradient element whose own style is `style`: their colours and opacities
// through the style cascade (style sheets, inherit, currentColor).
void readStops(const XmlNode& node, const Style& style, const Viewport& viewport, Notes& notes,
               Gradient& g) {
    double last = 0;
    for (const auto& child : node.children) {
        if (!child->is(Ns::Svg, "stop"))
            continue;
        GradientStop stop;
        if (const std::string_view* offset = child->attribute("offset"))
            stop.offset = unitNumber(*offset);
        else
            stop.offset = 0;
        stop.offset = std::max(stop.offset, last);
        last = stop.offset;
        const Style own = computeStyle(*child, style, viewport, notes);
        const bool current = own.stopColour.type == Paint::Type::CurrentColour;
        const Rgb rgb = current ? own.colour : own.stopColour.rgb;
        stop.opacity = (current ? own.colourAlpha : own.stopColour.alpha) * own.stopOpacity;
        stop.colour.kind = ai::ColourKind::RGB;
        stop.colour.c[0] = float(rgb.r);
        stop.colour.c[1] = float(rgb.g);
        stop.colour.c[2] = float(rgb.b);
        g.stops.push_back(stop);
    }
}

} // namespace

std::vector<const XmlNode*> SvgReader::hrefChain(const XmlNode& first,
                                                 bool (*sameKind)(const XmlNode&)) const {
    std::vector<const XmlNode*> chain;
    std::set<const XmlNode*> seen;
    for (const XmlNode* n = &first; n != nullptr && sameKind(*n) && chain.size() < kMaxHrefChain;) {
        if (!seen.insert(n).second)
            break; // a cycle: what was read so far counts
        chain.push_back(n);
        if (const std::string_view* id = n->attribute("id"))
            used_->emplace(*id); // written again from the document, not kept
        const std::string_view* href = n->attribute(Ns::XLink, "href");
        if (href == nullptr)
            href = n->attribute("href");
        const auto it = href != nullptr && href->size() > 1 && (*href)[0] == '#'
                            ? ids_.find(href->substr(1))
                            : ids_.end();
        n = it != ids_.end() ? it->second : nullptr;
    }
    return chain;
}

const std::string_view* chainAttribute(const std::vector<const XmlNode*>& chain, const char* name) {
    for (const XmlNode* n : chain)
        if (const std::string_view* v = n->attribute(name))
            return v;
    return nullptr;
}

// The element's gradient with what it inherits; null when the chain is not a gradient's.
std::shared_ptr<const Gradient> SvgReader::readGradient(const XmlNode& first) {
    const std::vector<const XmlNode*> chain = hrefChain(first, &isGradient);
    if (chain.empty())
        return nullptr;
    auto g = std::make_shared<Gradient>();
    g->radial = first.is(Ns::Svg, "radialGradient");
    // The nearest element of the chain that has an attribute gives it.
    auto find = [&chain](const char* name) { return chainAttribute(chain, name); };
    if (const std::string_view* u = find("gradientUnits"))
        g->units =
            *u == "userSpaceOnUse" ? Gradient::Units::UserSpace : Gradient::Units::BoundingBox;
    if (const std::string_view* s = find("spreadMethod"))
        g->spread = *s == "reflect"  ? Gradient::Spread::Reflect
                    : *s == "repeat" ? Gradient::Spread::Repeat
                                     : Gradient::Spread::Pad;
    if (const std::string_view* t = find("gradientTransform"))
        if (const auto m = parseTransform(*t))
            g->matrix = {m->m11(), m->m12(), m->m21(), m->m22(), m->dx(), m->dy()};
    const bool box = g->units == Gradient::Units::BoundingBox;
    auto number = [&](const char* name, double fallback, double side) {
        const std::string_view* v = find(name);
        const auto c = v != nullptr ? parseCoordinate(*v, box, side) : std::nullopt;
        return c ? *c : fallback;
    };
    const double w = viewport_.width, h = viewport_.height;
    const double diagonal = std::sqrt((w * w + h * h) / 2);
    if (g->radial) {
        g->cx = number("cx", box ? 0.5 : 0.5 * w, w);
        g->cy = number("cy", box ? 0.5 : 0.5 * h, h);
        g->r = std::max(0.0, number("r", box ? 0.5 : 0.5 * diagonal, diagonal));
        g->fx = number("fx", g->cx, w);
        g->fy = number("fy", g->cy, h);
        g->fr = std::max(0.0, number("fr", 0, diagonal));
    } else {
        g->x1 = number("x1", 0, w);
        g->y1 = number("y1", 0, h);
        g->x2 = number("x2", box ? 1 : w, w);
        g->y2 = number("y2", 0, h);
    }
    for (const XmlNode* n : chain) {
        readStops(*n, computeStyle(*n, styleAround(*n), viewport_, notes_), viewport_, notes_, *g);
        if (!g->stops.empty())
            break;
    }
    // What other programs wrote in it: on the element named, or on the one it refers to (our
    // own files name a placed copy of the gradient that holds it).
    for (const XmlNode* n : chain)
        if ((g->kept = foreignContentOf(*n)))
            break;
    return g;
}

// The resource of the paint server an element names (url(#id)); null when there is none that
// we draw.
ResourceHandle SvgReader::paintServer(const std::string& id) {
    if (const auto it = servers_.find(id); it != servers_.end())
        return it->second;
    ResourceHandle handle;
    bool empty = false;
    const auto node = ids_.find(id);
    if (node != ids_.end() && isGradient(*node->second)) {
        if (auto g = readGradient(*node->second))
            handle = doc_.addResource(std::move(g));
    } else if (node != ids_.end() && node->second->is(Ns::Svg, "pattern")) {
        if (!inContentOf(*node->second)) {
            auto p = readPattern(*node->second);
            // A pattern whose tile is empty draws nothing: the fallback paint stands in, as
            // the file asks.
            if (p && !(p->width > 0 && p->height > 0))
                empty = true;
            else if (p)
                handle = doc_.addResource(std::move(p));
        }
    }
    if (!handle && node != ids_.end() && !empty)
        notes_.add(QStringLiteral("<%1> paints (the fallback colour or none is used)")
                       .arg(QString::fromUtf8(node->second->name)));
    servers_.emplace(id, handle);
    return handle;
}

} // namespace rvhost::svg
