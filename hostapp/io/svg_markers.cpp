// Markers read from SVG: the marker element's viewport, reference point, units, orientation and
// overflow, its content as a document of its own, and the paths that carry markers.
#include <QString>
#include <cmath>
#include <numbers>

#include "document/marker.h"
#include "io/draw_markers.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_viewport.h"

namespace rvhost::svg {

namespace {

// An orient value: auto, auto-start-reverse, or an angle (deg, rad, grad, turn or none: deg).
// An angle that cannot be read turns the marker by 0.
void readOrient(const std::string& text, Marker& m) {
    const std::string_view v = trimmed(text);
    if (v == "auto") {
        m.orient = Marker::Orient::Auto;
        return;
    }
    if (v == "auto-start-reverse") {
        m.orient = Marker::Orient::AutoStartReverse;
        return;
    }
    size_t pos = 0;
    double angle = 0;
    if (scanNumber(v, pos, angle) != NumberStatus::Ok)
        return;
    const std::string_view unit = v.substr(pos);
    constexpr double pi = std::numbers::pi;
    const double factor = unit.empty() || unit == "deg" ? 1
                          : unit == "rad"               ? 180 / pi
                          : unit == "grad"              ? 0.9
                          : unit == "turn"              ? 360
                                                        : 0;
    if (factor != 0 && std::isfinite(angle * factor))
        m.angle = angle * factor;
}

bool carriesMarkers(const std::string& element) {
    return element == "path" || element == "line" || element == "polyline" || element == "polygon";
}

} // namespace

std::shared_ptr<const Marker> SvgReader::readMarker(const XmlNode& node) {
    if (contentTooDeep())
        return nullptr;
    auto m = std::make_shared<Marker>();
    if (const std::string* u = node.attribute("markerUnits"))
        m->units =
            trimmed(*u) == "userSpaceOnUse" ? Marker::Units::UserSpace : Marker::Units::StrokeWidth;
    if (const std::string* o = node.attribute("orient"))
        readOrient(*o, *m);
    auto length = [&](const char* name, Axis axis, double& value) {
        const std::string* v = node.attribute(name);
        double read = 0;
        if (v != nullptr && parseLength(*v, 16, viewport_, axis, read) == NumberStatus::Ok)
            value = read;
        else if (v != nullptr)
            notes_.add(QStringLiteral("invalid numbers (read as 0)"));
    };
    length("refX", Axis::X, m->refX);
    length("refY", Axis::Y, m->refY);
    length("markerWidth", Axis::X, m->width);
    length("markerHeight", Axis::Y, m->height);
    if (const std::string* v = node.attribute("viewBox"))
        if (const auto box = parseViewBox(*v)) {
            m->hasViewBox = true;
            m->viewBox[0] = box->x, m->viewBox[1] = box->y;
            m->viewBox[2] = box->width, m->viewBox[3] = box->height;
        }
    if (const std::string* par = node.attribute("preserveAspectRatio"))
        m->preserveAspectRatio = *par;
    // Markers are clipped to their viewport unless their overflow is visible or auto.
    m->clipped = !computeStyle(node, Style{}, viewport_, notes_).overflowShown;
    for (const XmlAttribute& a : node.attributes)
        if (a.ns == Ns::Inkscape)
            m->inkscapeAttributes.emplace_back(a.name, a.value);
    // The content inherits the style of the elements around the marker, not the path's.
    m->content = contentDocument(node, &node, styleAround(node));
    if (!m->content)
        return nullptr;
    m->reach = markerReach(*m);
    return m;
}

// The resource of the marker an element names; null when there is none that we draw.
ResourceHandle SvgReader::markerResource(const std::string& id) {
    if (const auto it = markers_.find(id); it != markers_.end())
        return it->second;
    ResourceHandle handle;
    const auto node = ids_.find(id);
    if (node != ids_.end() && node->second->is(Ns::Svg, "marker") && !inContentOf(*node->second)) {
        if (auto m = readMarker(*node->second)) {
            handle = doc_.addResource(std::move(m));
            used_->insert(id); // written again from the document, not kept
        } else
            notes_.add(QStringLiteral("markers that cannot be read or nest too deep (left out)"));
    }
    markers_.emplace(id, handle);
    return handle;
}

// Paths, lines, polylines and polygons carry the markers their style names, drawn in the
// element's user space (ctm). `vertices` says where the path data's vertices differ from its
// anchors (arcs, repeated closing points).
void SvgReader::useMarkers(const XmlNode& node, const Style& style, const QTransform& ctm,
                           std::vector<PathMarkers::Outline> vertices, PathBody& body) {
    if (!carriesMarkers(node.name))
        return;
    PathMarkers m;
    auto find = [this](const std::string& id) {
        return id.empty() ? ResourceHandle() : markerResource(id);
    };
    m.start = find(style.markerStart);
    m.mid = find(style.markerMid);
    m.end = find(style.markerEnd);
    if (!m.any())
        return;
    m.placement = {ctm.m11(), ctm.m12(), ctm.m21(), ctm.m22(), ctm.dx(), ctm.dy()};
    // Only the middle vertices depend on where the vertices are.
    if (m.mid)
        m.outlines = std::move(vertices);
    body.setMarkers(std::move(m));
}

} // namespace rvhost::svg
