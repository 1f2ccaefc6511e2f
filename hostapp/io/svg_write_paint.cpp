// Writing paint servers (gradients) for the art that uses them: the gradient itself once, with
// its stops, under an id of its own, and for each use a gradient that refers to it, placed in
// the written file's coordinates (the art's points are written on the page, so each use carries
// the placement that the art's own space had).
#include "document/gradient.h"
#include "document/pattern.h"
#include "io/draw_paint.h"
#include "io/renderer.h"
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

const char* spreadName(Gradient::Spread s) {
    switch (s) {
    case Gradient::Spread::Reflect:
        return "reflect";
    case Gradient::Spread::Repeat:
        return "repeat";
    case Gradient::Spread::Pad:
        break;
    }
    return "pad";
}

void writeGeometry(ArtWriter& w, const Gradient& g) {
    if (g.radial) {
        w.attr("cx", formatNumber(g.cx));
        w.attr("cy", formatNumber(g.cy));
        w.attr("r", formatNumber(g.r));
        w.attr("fx", formatNumber(g.fx));
        w.attr("fy", formatNumber(g.fy));
        if (g.fr > 0)
            w.attr("fr", formatNumber(g.fr));
        return;
    }
    w.attr("x1", formatNumber(g.x1));
    w.attr("y1", formatNumber(g.y1));
    w.attr("x2", formatNumber(g.x2));
    w.attr("y2", formatNumber(g.y2));
}

QString elementName(const Gradient& g) {
    return g.radial ? QStringLiteral("radialGradient") : QStringLiteral("linearGradient");
}

// The gradient as the file had it: its units, transform, geometry and stops.
void writeBase(ArtWriter& w, const Gradient& g, const std::string& id) {
    w.xml().writeStartElement(QLatin1String(kSvgNs), elementName(g));
    w.attr("id", id);
    w.attr("gradientUnits",
           g.units == Gradient::Units::UserSpace ? "userSpaceOnUse" : "objectBoundingBox");
    if (!(g.matrix == ai::RealMatrix()))
        w.attr("gradientTransform", matrixText(toQt(g.matrix)));
    if (g.spread != Gradient::Spread::Pad)
        w.attr("spreadMethod", spreadName(g.spread));
    writeGeometry(w, g);
    if (g.kept)
        w.writeKeptAttributes(g.kept->attributes);
    for (const GradientStop& s : g.stops) {
        w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("stop"));
        w.attr("offset", formatNumber(s.offset));
        w.attr("stop-color", hexColour(s.colour));
        if (s.opacity < 1)
            w.attr("stop-opacity", formatNumber(s.opacity));
        w.xml().writeEndElement();
    }
    if (g.kept)
        w.writeKeptNodes(*g.kept);
    w.xml().writeEndElement();
}

} // namespace

std::string matrixText(const QTransform& t) {
    return "matrix(" + formatNumber(t.m11()) + " " + formatNumber(t.m12()) + " " +
           formatNumber(t.m21()) + " " + formatNumber(t.m22()) + " " + formatNumber(t.dx()) + " " +
           formatNumber(t.dy()) + ")";
}

// A pattern for one use, in the file's coordinates: the tile and the content resolved for the
// art's bounds, the pattern's space placed by the art's.
std::string writePattern(ArtWriter& w, const Pattern& p, const ai::RealMatrix& placement,
                         const QPainterPath& outline, const QTransform& inElement) {
    const QTransform place = toQt(placement);
    const PatternTile t = patternTile(p, boundsInUserSpace(outline, place));
    if (!t.valid || !p.content)
        return {};
    const ai::RealPoint origin = w.flip({0, 0});
    const QTransform toFile(1, 0, 0, -1, origin.h, origin.v);
    const std::string id = w.newId("rvpattern");
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("defs"));
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("pattern"));
    w.attr("id", id);
    w.attr("patternUnits", "userSpaceOnUse");
    w.attr("x", formatNumber(t.tile.x()));
    w.attr("y", formatNumber(t.tile.y()));
    w.attr("width", formatNumber(t.tile.width()));
    w.attr("height", formatNumber(t.tile.height()));
    w.attr("patternTransform", matrixText(toQt(p.matrix) * place * toFile * inElement));
    // The content is written in its own coordinates (y downwards). A view box is written as
    // it was, so that the content reads back in the same coordinates and draws the same
    // pixels; otherwise a transform takes the content to the tile's coordinates.
    const double h = p.content->pageHeight();
    QTransform contentToTile = QTransform(1, 0, 0, -1, 0, h) * t.contentToTile;
    if (p.hasViewBox) {
        w.attr("viewBox", formatNumber(p.viewBox[0]) + " " + formatNumber(p.viewBox[1]) + " " +
                              formatNumber(p.viewBox[2]) + " " + formatNumber(p.viewBox[3]));
        if (!p.preserveAspectRatio.empty())
            w.attr("preserveAspectRatio", p.preserveAspectRatio);
        contentToTile = QTransform();
    }
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
    w.attr("transform", matrixText(contentToTile));
    w.writeContentOf(*p.content);
    w.xml().writeEndElement();
    w.xml().writeEndElement();
    w.xml().writeEndElement();
    return id;
}

std::string writePaintServer(ArtWriter& w, ResourceHandle server, const ai::RealMatrix& placement,
                             const QPainterPath& outline, const QTransform& inElement) {
    const auto resource = w.doc().resource(server);
    if (const auto* p = dynamic_cast<const Pattern*>(resource.get()))
        return writePattern(w, *p, placement, outline, inElement);
    const auto* g = dynamic_cast<const Gradient*>(resource.get());
    if (g == nullptr)
        return {};
    // The gradient's space in the written file: its units on the art's own bounds, the art's
    // space on the page, the page flipped to the file's downward y.
    const QTransform place = toQt(placement);
    QTransform units;
    if (g->units == Gradient::Units::BoundingBox) {
        bool invertible = false;
        const QTransform toUser = place.inverted(&invertible);
        const QRectF box = invertible ? toUser.map(outline).boundingRect() : QRectF();
        if (!(box.width() > 0) || !(box.height() > 0))
            return {};
        units = QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
    }
    const ai::RealPoint origin = w.flip({0, 0});
    const QTransform toFile(1, 0, 0, -1, origin.h, origin.v);
    bool first = false;
    const std::string base = w.resourceId(server, &first);
    const std::string id = w.newId("rvuse");
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("defs"));
    if (first)
        writeBase(w, *g, base);
    w.xml().writeStartElement(QLatin1String(kSvgNs), elementName(*g));
    w.attr("id", id);
    w.xml().writeAttribute(QLatin1String(kXLinkNs), QStringLiteral("href"),
                           QString::fromStdString("#" + base));
    w.attr("gradientUnits", "userSpaceOnUse");
    w.attr("gradientTransform", matrixText(toQt(g->matrix) * units * place * toFile * inElement));
    writeGeometry(w, *g);
    w.xml().writeEndElement();
    w.xml().writeEndElement();
    return id;
}

} // namespace rvhost::svg
