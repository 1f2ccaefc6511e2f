// Writing the markers of paths: each marker once as a <marker> of its own, and the path's marker
// properties. The path's points are written on the page, so a marker drawn in a path's space
// that is turned, mirrored or scaled against the page is written as a copy placed for that
// space: its content wrapped in the part of the space the page does not give.
#include <QTransform>
#include <cmath>
#include <numbers>

#include "document/kinds/path_body.h"
#include "document/marker.h"
#include "io/draw_markers.h"
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// A path's space against the written file's: turned by `turn` radians, mirrored or not, scaled
// by `scale` (the nearest such space when it is stretched or skewed).
struct Placing {
    double turn = 0, scale = 1;
    bool mirrored = false;
    // Whether the marker draws the same in the file's space: a marker turned along the path
    // turns with it, one counted in stroke widths scales with the stroke.
    bool keeps(const Marker& m) const {
        return !mirrored && (m.orient != Marker::Orient::Angle || std::abs(turn) < 1e-12) &&
               (m.units == Marker::Units::StrokeWidth || std::abs(scale - 1) < 1e-12);
    }
};

Placing placingOf(const ArtWriter& w, const ai::RealMatrix& placement) {
    const ai::RealPoint o = w.flip({0, 0});
    const QTransform toFile(1, 0, 0, -1, o.h, o.v);
    const QTransform m =
        QTransform(placement.a, placement.b, placement.c, placement.d, 0, 0) * toFile;
    const double determinant = m.m11() * m.m22() - m.m12() * m.m21();
    Placing p;
    p.mirrored = determinant < 0;
    p.scale = std::sqrt(std::abs(determinant));
    p.turn = std::atan2(m.m12(), m.m11());
    if (!std::isfinite(p.scale) || !(p.scale > 0))
        p = {};
    return p;
}

const char* orientText(Marker::Orient orient) {
    return orient == Marker::Orient::Auto ? "auto" : "auto-start-reverse";
}

void writeContent(ArtWriter& w, const Marker& m, const QTransform& wrap) {
    if (!m.content)
        return;
    const bool wrapped = !wrap.isIdentity();
    if (wrapped) {
        w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
        w.attr("transform", matrixText(wrap));
    }
    w.writeContentOf(*m.content);
    if (wrapped)
        w.xml().writeEndElement();
}

void writeCommonAttributes(ArtWriter& w, const Marker& m, const std::string& id) {
    w.attr("id", id);
    for (const auto& [name, value] : m.inkscapeAttributes)
        w.xml().writeAttribute(QLatin1String(kInkscapeNs), QString::fromStdString(name),
                               QString::fromStdString(value));
    w.attr("markerUnits", m.units == Marker::Units::UserSpace ? "userSpaceOnUse" : "strokeWidth");
    if (!m.clipped)
        w.attr("overflow", "visible");
}

// The marker as it is, for paths whose space is the file's.
void writeAsItIs(ArtWriter& w, const Marker& m, const std::string& id) {
    writeCommonAttributes(w, m, id);
    w.attr("orient",
           m.orient == Marker::Orient::Angle ? formatNumber(m.angle) : orientText(m.orient));
    w.attr("refX", formatNumber(m.refX));
    w.attr("refY", formatNumber(m.refY));
    w.attr("markerWidth", formatNumber(m.width));
    w.attr("markerHeight", formatNumber(m.height));
    if (m.hasViewBox)
        w.attr("viewBox", formatNumber(m.viewBox[0]) + " " + formatNumber(m.viewBox[1]) + " " +
                              formatNumber(m.viewBox[2]) + " " + formatNumber(m.viewBox[3]));
    if (!m.preserveAspectRatio.empty())
        w.attr("preserveAspectRatio", m.preserveAspectRatio);
    writeContent(w, m, QTransform());
}

// The marker placed for a path's space: the file draws it turned with the path as written and
// scaled by its stroke width there, so what is left is the mirroring and, for markers in user
// units, the scale. The copy has no view box: its viewport is the original's in the copy's
// units, its content moved into it by the original's view box.
void writePlaced(ArtWriter& w, const Marker& m, const Placing& p, const std::string& id) {
    writeCommonAttributes(w, m, id);
    const double turn = p.turn * 180 / std::numbers::pi;
    w.attr("orient", m.orient == Marker::Orient::Angle
                         ? formatNumber(p.mirrored ? turn - m.angle : turn + m.angle)
                         : orientText(m.orient));
    const double units = m.units == Marker::Units::UserSpace ? p.scale : 1;
    const QPointF ref = referenceInViewport(m);
    const QPointF placedRef(units * ref.x(), units * (p.mirrored ? m.height - ref.y() : ref.y()));
    w.attr("refX", formatNumber(placedRef.x()));
    w.attr("refY", formatNumber(placedRef.y()));
    w.attr("markerWidth", formatNumber(units * m.width));
    w.attr("markerHeight", formatNumber(units * m.height));
    const QTransform wrap = viewBoxOf(m) * QTransform::fromTranslate(-ref.x(), -ref.y()) *
                            QTransform::fromScale(units, p.mirrored ? -units : units) *
                            QTransform::fromTranslate(placedRef.x(), placedRef.y());
    writeContent(w, m, wrap);
}

// Opens a <defs> the first time a marker is written into it, and closes it when it goes.
class Definitions {
  public:
    explicit Definitions(ArtWriter& w) : w_(w) {}
    ~Definitions() {
        if (open_)
            w_.xml().writeEndElement();
    }
    Definitions(const Definitions&) = delete;
    Definitions& operator=(const Definitions&) = delete;
    void open() {
        if (!open_)
            w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("defs"));
        open_ = true;
    }

  private:
    ArtWriter& w_;
    bool open_ = false;
};

// The id of the marker placed for a path's space, the marker written the first time.
std::string writeMarker(ArtWriter& w, ResourceHandle handle, const Placing& placing,
                        Definitions& defs) {
    const auto marker = std::dynamic_pointer_cast<const Marker>(w.doc().resource(handle));
    if (!marker)
        return {};
    const bool keeps = placing.keeps(*marker);
    const std::string variant = keeps ? std::string()
                                      : formatNumber(placing.turn) +
                                            (placing.mirrored ? " m " : " ") +
                                            formatNumber(placing.scale);
    bool first = false;
    const std::string id = w.resourceId(handle, variant, &first);
    if (!first)
        return id;
    defs.open();
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("marker"));
    if (keeps)
        writeAsItIs(w, *marker, id);
    else
        writePlaced(w, *marker, placing, id);
    w.xml().writeEndElement();
    return id;
}

MarkerIds definePathMarkers(ArtWriter& w, const PathBody& body, Definitions& defs) {
    MarkerIds ids;
    const PathMarkers& m = body.markerSet();
    if (!m.any())
        return ids;
    const Placing placing = placingOf(w, m.placement);
    ids.start = m.start ? writeMarker(w, m.start, placing, defs) : std::string();
    ids.mid = m.mid ? writeMarker(w, m.mid, placing, defs) : std::string();
    ids.end = m.end ? writeMarker(w, m.end, placing, defs) : std::string();
    return ids;
}

} // namespace

MarkerIds writeMarkerDefinitions(ArtWriter& w, const PathBody& body) {
    Definitions defs(w);
    return definePathMarkers(w, body, defs);
}

void writeAllMarkerDefinitions(ArtWriter& w) {
    const Document& doc = w.doc();
    Definitions defs(w);
    std::vector<ArtHandle> todo;
    for (int32_t i = doc.layerCount() - 1; i >= 0; --i) {
        ArtHandle group;
        doc.layerArtGroup(doc.layerAt(i), &group);
        todo.push_back(group);
    }
    // Without recursion: art may be nested deeper than the stack allows.
    while (!todo.empty()) {
        const ArtHandle art = todo.back();
        todo.pop_back();
        const std::shared_ptr<const ArtBody> body = doc.artBody(art);
        if (body && body->container())
            doc.forEachChildBottomUp(art, [&todo](ArtHandle child) { todo.push_back(child); });
        else if (const auto* path = bodyAs<PathBody>(body.get()))
            definePathMarkers(w, *path, defs);
    }
}

void writeMarkerProperties(ArtWriter& w, const PathBody& body, const MarkerIds& ids) {
    const std::pair<const char*, const std::string*> properties[] = {
        {"marker-start", &ids.start}, {"marker-mid", &ids.mid}, {"marker-end", &ids.end}};
    for (const auto& [name, id] : properties)
        if (!id->empty())
            w.attr(name, "url(#" + *id + ")");
    bool vertices = false;
    for (const PathMarkers::Outline& o : body.markerSet().outlines)
        vertices = vertices || o.repeatedClose || !o.inner.empty();
    if (vertices && !ids.mid.empty())
        w.rv("vertices", encodeMarkerVertices(body.markerSet().outlines));
}

} // namespace rvhost::svg
