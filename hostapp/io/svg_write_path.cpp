// Writing a path as SVG: its outline, its paint and stroke, and our exact copy of its anchors.
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_path_data.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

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

void writePathStyle(ArtWriter& w, const ai::PathStyle& s) {
    w.attr("fill", s.fillPaint ? hexColour(s.fill) : "none");
    w.rv("fill", encodeColour(s.fill));
    w.attr("stroke", s.strokePaint ? hexColour(s.stroke) : "none");
    w.rv("stroke", encodeColour(s.stroke));
    w.attr("stroke-width", formatNumber(s.width));
    w.attr("stroke-linecap", capName(s.cap));
    w.attr("stroke-linejoin", joinName(s.join));
    w.attr("stroke-miterlimit", formatNumber(s.miterLimit));
    if (!s.dash.empty()) {
        std::string dash;
        for (double d : s.dash)
            dash += (dash.empty() ? "" : " ") + formatNumber(d);
        w.attr("stroke-dasharray", dash);
    }
    if (s.dashOffset != 0)
        w.attr("stroke-dashoffset", formatNumber(s.dashOffset));
}

} // namespace

void writePathArt(ArtWriter& w, ArtHandle art) {
    std::vector<ai::PathSegment> segments;
    bool closed = false;
    ai::PathStyle style;
    w.doc().segments(art, &segments);
    w.doc().pathClosed(art, &closed);
    w.doc().pathStyle(art, &style);
    std::vector<ai::PathSegment> flipped = segments;
    for (auto& s : flipped) {
        s.p = w.flip(s.p);
        s.in = w.flip(s.in);
        s.out = w.flip(s.out);
    }
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("path"));
    w.writeCommon(art);
    w.attr("d", writePathData(flipped, closed));
    w.rv("segments", encodeSegments(segments));
    if (closed)
        w.rv("closed", "true");
    writePathStyle(w, style);
    w.xml().writeEndElement();
}

} // namespace rvhost::svg
