// Writing a path as SVG: its outline, its paint and stroke, and our exact copy of its anchors.
#include "document/kinds/path_body.h"
#include "io/renderer.h"
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_path_data.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// Writes a path body as one SVG path element. writePathArt joins all outlines into a single d
// string with y flipped, has any paint servers and marker definitions written, and only then opens
// the element, whose attributes refer to the ids those steps returned. Colours and anchors go out
// twice: readable through attr, and encoded through rv straight from the body.
const char* capName(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return "round";
    case ai::LineCap::Projecting:
        return "square";
    case ai::LineCap::Butt:
        break;
    }
    return "butt";
}

const char* joinName(ai::LineJoin join) {
    switch (join) {
    case ai::LineJoin::Round:
        return "round";
    case ai::LineJoin::Bevel:
        return "bevel";
    case ai::LineJoin::Miter:
        break;
    }
    return "miter";
}

// A paint: none, a colour, or a server's url with the colour to fall back on.
std::string paintText(bool painted, const ai::Colour& colour, const std::string& server) {
    // Being unpainted wins over a server id. With the id "g1" the result is "url(#g1) " and the
    // colour, which a viewer uses when the reference cannot be resolved.
    if (!painted)
        return "none";
    return server.empty() ? hexColour(colour) : "url(#" + server + ") " + hexColour(colour);
}

void writePathStyle(ArtWriter& w, const ai::PathStyle& s, const std::string& fillServer,
                    const std::string& strokeServer) {
    w.attr("fill", paintText(s.fillPaint, s.fill, fillServer));
    // Written even when the fill is off, so the colour of an unpainted path is kept although the
    // attribute above says none.
    w.rv("fill", encodeColour(s.fill));
    w.attr("stroke", paintText(s.strokePaint, s.stroke, strokeServer));
    w.rv("stroke", encodeColour(s.stroke));
    w.attr("stroke-width", formatNumber(s.width));
    w.attr("stroke-linecap", capName(s.cap));
    w.attr("stroke-linejoin", joinName(s.join));
    w.attr("stroke-miterlimit", formatNumber(s.miterLimit));
    // A solid line needs no attribute, as that is SVG's default; explicitStyle has the default
    // spelled out as none. A dash of 4 and 2 gives "4 2".
    if (!s.dash.empty() || w.explicitStyle()) {
        std::string dash;
        for (double d : s.dash)
            dash += (dash.empty() ? "" : " ") + formatNumber(d);
        w.attr("stroke-dasharray", dash.empty() ? "none" : dash);
    }
    if (s.dashOffset != 0 || w.explicitStyle())
        w.attr("stroke-dashoffset", formatNumber(s.dashOffset));
}

} // namespace

// A compound path's further outlines, exactly: "c" or "o" (closed or open) and the anchors of
// each, separated by " | ".
std::string encodeSubpaths(const std::vector<Subpath>& subpaths) {
    std::string out;
    for (const Subpath& s : subpaths) {
        // Testing out is enough to place separators, because each subpath adds at least its
        // letter. An outline without anchors still leaves a bare "c" or "o", so the number of
        // entries is kept.
        if (!out.empty())
            out += " | ";
        out += s.closed ? "c" : "o";
        if (!s.segments.empty())
            out += " " + encodeSegments(s.segments);
    }
    return out;
}

void writePathArt(ArtWriter& w, ArtHandle art) {
    // The cast is unchecked: art must be a path that has a body.
    const auto body = std::static_pointer_cast<const PathBody>(w.doc().artBody(art));
    std::string d;
    size_t index = 0;
    body->forEachOutline([&](const AnchorList& segments, bool closed) {
        // A copy is flipped, because the body must stay in artwork coordinates for the exact
        // segments written further down.
        std::vector<ai::PathSegment> flipped = segments.toVector();
        for (auto& s : flipped) {
            s.p = w.flip(s.p);
            s.in = w.flip(s.in);
            s.out = w.flip(s.out);
        }
        // Where the path's markers need vertices other than its anchors, its arcs flipped too.
        const std::vector<PathMarkers::Outline>& outlines = body->markerSet().outlines;
        // Marker outlines are matched to path outlines by position; one beyond the end of the list
        // gets an empty entry.
        PathMarkers::Outline vertices =
            index < outlines.size() ? outlines[index] : PathMarkers::Outline();
        // Only the mirroring of y is applied here, without the offset that flip adds to points.
        for (PathMarkers::Outline::Arc& arc : vertices.arcs)
            arc = transformArc(arc, 1, 0, 0, -1);
        // Counted even if the outline yields no text, or later outlines would take the wrong
        // vertices.
        ++index;
        const std::string outline = writePathData(flipped, closed, vertices);
        if (!d.empty() && !outline.empty())
            d += ' ';
        d += outline;
    });
    // Definitions go before the path that uses them.
    const QPainterPath shape =
        body->fillServer() || body->strokeServer() ? painterPath(*body) : QPainterPath();
    // An empty id, from paint that is off or has no server, makes paintText fall back to the plain
    // colour or none.
    const std::string fillServer =
        body->style.fillPaint && body->fillServer()
            ? writePaintServer(w, body->fillServer(), body->fillPlacement(), shape)
            : std::string();
    const std::string strokeServer =
        body->style.strokePaint && body->strokeServer()
            ? writePaintServer(w, body->strokeServer(), body->strokePlacement(), shape)
            : std::string();
    const MarkerIds markers = writeMarkerDefinitions(w, *body);
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("path"));
    w.writeCommon(art);
    w.attr("d", d);
    // The first outline's unflipped anchors; further outlines go into subpaths.
    w.rv("segments", encodeSegments(body->segments));
    if (body->closed)
        w.rv("closed", "true");
    if (!body->subpaths().empty())
        w.rv("subpaths", encodeSubpaths(body->subpaths()));
    writePathStyle(w, body->style, fillServer, strokeServer);
    const bool all = w.explicitStyle();
    if (body->fillOpacity() < 1 || all)
        w.attr("fill-opacity", formatNumber(body->fillOpacity()));
    if (body->strokeOpacity() < 1 || all)
        w.attr("stroke-opacity", formatNumber(body->strokeOpacity()));
    if (body->fillRule == FillRule::EvenOdd || all)
        w.attr("fill-rule", body->fillRule == FillRule::EvenOdd ? "evenodd" : "nonzero");
    writeMarkerProperties(w, *body, markers);
    // Children must follow the last attribute, since a stream writer accepts attributes only
    // directly after the start tag.
    w.writeKeptChildren(art);
    w.xml().writeEndElement();
}

} // namespace rvhost::svg
