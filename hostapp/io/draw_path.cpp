// Drawing paths: fills and strokes with their widths, caps, joins, miter limits and dashes.
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

#include "document/kinds/path_body.h"
#include "document/pattern.h"
#include "io/art_drawers.h"
#include "io/coverage_fill.h"
#include "io/draw_markers.h"
#include "io/draw_paint.h"
#include "io/renderer.h"

namespace rvhost {

namespace {

Qt::PenCapStyle penCap(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return Qt::RoundCap;
    case ai::LineCap::Projecting:
        return Qt::SquareCap;
    case ai::LineCap::Butt:
        break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle penJoin(ai::LineJoin join) {
    switch (join) {
    case ai::LineJoin::Round:
        return Qt::RoundJoin;
    case ai::LineJoin::Bevel:
        return Qt::BevelJoin;
    case ai::LineJoin::Miter:
        break;
    }
    // Beyond the miter limit the join becomes a bevel, as in PDF and SVG.
    return Qt::SvgMiterJoin;
}

QPen strokePen(const ai::PathStyle& style) {
    QPen pen(screenColour(style.stroke), style.width);
    pen.setCapStyle(penCap(style.cap));
    pen.setJoinStyle(penJoin(style.join));
    pen.setMiterLimit(style.miterLimit);
    if (!style.dash.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        bool any = false;
        for (double d : style.dash) {
            pattern.append(std::max(d, 1e-6) / style.width);
            any = any || d > 0;
        }
        if (pattern.size() % 2 == 1)
            pattern.append(pattern);
        if (any) {
            pen.setDashPattern(pattern);
            pen.setDashOffset(style.dashOffset / style.width);
        }
    }
    return pen;
}

// Strokes on pixels are drawn from the outline flattened into lines in device space, within a
// quarter of a pixel: stroking lines is much cheaper than stroking curves, and the lines' offsets
// follow tight bends more closely than the painter's curve offsets. Other devices (PDF, SVG) and
// transforms that are not a plain scale keep the painter's own curves and dashes.
bool strokesOnPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform& t = painter.transform();
    return t.type() <= QTransform::TxScale && std::abs(t.m11()) > 0 &&
           std::abs(std::abs(t.m11()) - std::abs(t.m22())) <= 1e-9 * std::abs(t.m11());
}

// `pixelRatio`: device pixels per unit of the painter's coordinates after its transform (more
// than 1 on a high-density screen).
QPainterPath deviceLines(const PathBody& body, const QTransform& t, double pixelRatio) {
    // Flattened at twice the device's size, then brought back: half the painter's own tolerance.
    const double fine = 2 * std::max(1.0, pixelRatio);
    const QTransform twice = t * QTransform::fromScale(fine, fine),
                     half = QTransform::fromScale(1 / fine, 1 / fine);
    QPainterPath lines;
    body.forEachOutline([&](const AnchorList& segments, bool closed) {
        for (const QPolygonF& polygon : painterPath(segments, closed).toSubpathPolygons(twice)) {
            lines.addPolygon(half.map(polygon));
            if (closed)
                lines.closeSubpath();
        }
    });
    return lines;
}

// Dashes laid along the whole path, whatever part of it the painter's clip lets through: the
// painter's own dashing depends on that part, and pieces of one page drawn apart (the canvas's
// changed areas, the bands of an export) would not join up. A pattern so fine that the path
// would hold more than 10 000 of it is drawn as a line of half the colour's opacity, as the
// painter does.
void strokeDashed(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    double patternLength = 0;
    for (qreal d : pen.dashPattern())
        patternLength += d * pen.widthF();
    const QRectF extent = path.controlPointRect();
    if (std::max(extent.width(), extent.height()) > 10000 * patternLength) {
        QPen solid = pen;
        solid.setStyle(Qt::SolidLine);
        QColor colour = pen.color();
        colour.setAlphaF(colour.alphaF() / 2);
        solid.setColor(colour);
        painter.strokePath(path, solid);
        return;
    }
    fillSolid(painter, QPainterPathStroker(pen).createStroke(path), pen.color());
}

// The painter draws a pen of at most one device pixel as a hairline whose opacity is the pen's
// width: one pixel of ink per step along the line's longer axis, which is up to 30 % less ink
// than the stroke covers on slanted lines. Such strokes are filled as their outlines instead.
bool hairlinePen(const QPen& pen, double pixelRatio) {
    return pen.widthF() * pixelRatio <= 1;
}

// A stroke of at most one pixel across `lines` (device space): one quadrilateral along each line,
// all turning the same way so that where they overlap at the joins the winding fill counts them
// once. The wedges a join leaves out on its outer side and counts twice on its inner side are a
// small fraction of a pixel on flattened curves and even out, so the ink is the width along the
// length, at a fraction of the cost of offsetting the lines with joins. A cap adds the length of
// the same area: half the width (square), the half disc's area over the width (round).
QPainterPath hairlineOutline(const QPainterPath& lines, double width, Qt::PenCapStyle cap) {
    const double half = width / 2;
    const double capReach = cap == Qt::SquareCap  ? half
                            : cap == Qt::RoundCap ? width * M_PI / 8
                                                  : 0;
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    const int count = lines.elementCount();
    for (int start = 0, end = 1; start < count; start = end, end = start + 1) {
        while (end < count && lines.elementAt(end).type == QPainterPath::LineToElement)
            ++end;
        const bool closed =
            end - start > 2 && QPointF(lines.elementAt(start)) == QPointF(lines.elementAt(end - 1));
        for (int i = start + 1; i < end; ++i) {
            QPointF a = lines.elementAt(i - 1), b = lines.elementAt(i);
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (!(length > 0))
                continue;
            const QPointF along = (b - a) / length, across(-along.y() * half, along.x() * half);
            if (!closed && i == start + 1)
                a -= along * capReach;
            if (!closed && i == end - 1)
                b += along * capReach;
            out.moveTo(a + across);
            out.lineTo(b + across);
            out.lineTo(b - across);
            out.lineTo(a - across);
            out.closeSubpath();
        }
    }
    return out;
}

void strokeOnPixels(QPainter& painter, const PathBody& body, QPen pen) {
    const QTransform t = painter.transform();
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    const QPainterPath lines = deviceLines(body, t, ratio);
    pen.setWidthF(pen.widthF() * std::abs(t.m11()));
    painter.save();
    painter.resetTransform();
    if (pen.style() == Qt::CustomDashLine)
        strokeDashed(painter, lines, pen);
    else if (hairlinePen(pen, ratio))
        fillSolid(painter, hairlineOutline(lines, pen.widthF(), pen.capStyle()), pen.color());
    else if (fillsOnImage(painter))
        fillSolid(painter, QPainterPathStroker(pen).createStroke(lines), pen.color());
    else
        painter.strokePath(lines, pen);
    painter.restore();
}

bool preparePath(const Document& doc, DrawnArt& art) {
    const auto& path = static_cast<const PathBody&>(*art.body);
    art.fillTile = art.strokeTile = nullptr;
    auto tile = [&path](const Resource* server, const ai::RealMatrix& placement) {
        const auto* pattern = dynamic_cast<const Pattern*>(server);
        return pattern != nullptr ? std::make_shared<const PatternImage>(renderPatternTile(
                                        *pattern, toQt(placement), painterPath(path)))
                                  : nullptr;
    };
    if (path.fillServer()) {
        art.fillServer = doc.resource(path.fillServer());
        art.fillTile = tile(art.fillServer.get(), path.fillPlacement());
    }
    if (path.strokeServer()) {
        art.strokeServer = doc.resource(path.strokeServer());
        art.strokeTile = tile(art.strokeServer.get(), path.strokePlacement());
    }
    art.markers = prepareMarkers(doc, path);
    return true;
}

// Miters may reach miterLimit half-widths beyond the outline.
double pathReach(const ArtBody& body) {
    const ai::PathStyle& style = static_cast<const PathBody&>(body).style;
    return style.strokePaint ? style.width * std::max(1.0, style.miterLimit) : 0;
}

void drawPathArt(QPainter& painter, const DrawnArt& art, const QRawFont&) {
    const auto& path = static_cast<const PathBody&>(*art.body);
    const auto paint = [&](PathParts parts) {
        drawPath(painter, path, art.fillServer.get(), art.strokeServer.get(), art.fillTile.get(),
                 art.strokeTile.get(), parts);
    };
    if (art.paintOrder.normal()) {
        paint(PathParts::FillAndStroke);
        if (art.markers)
            drawMarkers(painter, path, *art.markers);
        return;
    }
    for (PaintLayer layer : art.paintOrder.layers) {
        switch (layer) {
        case PaintLayer::Fill:
            paint(PathParts::Fill);
            break;
        case PaintLayer::Stroke:
            paint(PathParts::Stroke);
            break;
        case PaintLayer::Markers:
            if (art.markers)
                drawMarkers(painter, path, *art.markers);
            break;
        }
    }
}

// Whether every anchor and handle of the outline is one point: a subpath of no length.
bool zeroLength(const AnchorList& segments, bool closed) {
    if (segments.empty() || (segments.size() < 2 && !closed))
        return false; // a lone anchor that is not closed draws nothing
    const ai::RealPoint p = segments.front().p;
    for (const ai::PathSegment& s : segments)
        if (s.p != p || s.in != p || s.out != p)
            return false;
    return true;
}

} // namespace

QPainterPath painterPath(const AnchorList& segments, bool closed) {
    QPainterPath path;
    if (segments.empty())
        return path;
    path.reserve(int(segments.size()) + 1);
    const ai::RealPoint start = segments.front().p;
    path.moveTo(start.h, start.v);
    forEachCurve(segments, closed, [&path](int32_t, const ai::Bezier& b) {
        if (b.p1 == b.p0 && b.p2 == b.p3)
            path.lineTo(b.p3.h, b.p3.v);
        else
            path.cubicTo(b.p1.h, b.p1.v, b.p2.h, b.p2.v, b.p3.h, b.p3.v);
    });
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath painterPath(const PathBody& body) {
    QPainterPath path;
    // Outlines of no length have neither inside nor sides (their caps are drawn apart), and the
    // painter's PDF writer would move them to the page's corner.
    body.forEachOutline([&path](const AnchorList& segments, bool closed) {
        if (segments.size() >= 2 && !zeroLength(segments, closed))
            path.addPath(painterPath(segments, closed));
    });
    path.setFillRule(body.fillRule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return path;
}

namespace {

// The caps of the outlines of no length, which a stroker leaves out: a dot for round caps, a
// square on the page's axes for projecting ones (the direction of a point is none).
QPainterPath zeroLengthCaps(const PathBody& body) {
    QPainterPath dots;
    const ai::PathStyle& style = body.style;
    if (style.cap == ai::LineCap::Butt)
        return dots;
    const double half = style.width / 2;
    body.forEachOutline([&](const AnchorList& segments, bool closed) {
        if (!zeroLength(segments, closed))
            return;
        const ai::RealPoint p = segments.front().p;
        const QRectF box(p.h - half, p.v - half, 2 * half, 2 * half);
        if (style.cap == ai::LineCap::Round)
            dots.addEllipse(box);
        else
            dots.addRect(box);
    });
    return dots;
}

void fillDots(QPainter& painter, const PathBody& body, const QBrush& brush) {
    if (brush.style() == Qt::NoBrush)
        return;
    const QPainterPath dots = zeroLengthCaps(body);
    if (!dots.isEmpty())
        painter.fillPath(dots, brush);
}

// On vector devices (PDF, SVG) a path filled and stroked in plain colours is drawn once with
// both, which such a device writes as one path with one fill-and-stroke operator.
void drawPlainOnVectors(QPainter& painter, const QPainterPath& path, const QBrush& fill,
                        const QPen& pen) {
    painter.setBrush(fill);
    painter.setPen(pen);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
}

// Fills with a gradient's or a pattern's brush. A pattern's tile is a picture drawn finer than
// the page's pixels: sampled smoothly, its edges stay as smooth as the art's own.
void fillWithServer(QPainter& painter, const QPainterPath& outline, const QBrush& brush) {
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillPath(outline, brush);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// The fill and the stroke of a path that has an outline with a length; the brush its stroke was
// painted with (none when it has none), which the caps of its outlines of no length take.
QBrush drawOutlines(QPainter& painter, const PathBody& body, const QPainterPath& path,
                    const Resource* fillServer, const Resource* strokeServer,
                    const PatternImage* fillTile, const PatternImage* strokeTile, PathParts parts) {
    const ai::PathStyle& style = body.style;
    const bool fills = style.fillPaint && body.fillOpacity() > 0 && parts != PathParts::Stroke;
    const bool strokes = style.strokePaint && style.width > 0 && body.strokeOpacity() > 0 &&
                         parts != PathParts::Fill;
    QPen pen(Qt::NoPen);
    if (strokes) {
        pen = strokePen(style);
        QColor colour = pen.color();
        colour.setAlphaF(float(body.strokeOpacity()));
        pen.setColor(colour);
    }
    const QBrush plainStroke = strokes ? QBrush(pen.color()) : QBrush(Qt::NoBrush);
    QColor fill = screenColour(style.fill);
    fill.setAlphaF(float(body.fillOpacity()));
    const QPaintEngine* engine = painter.paintEngine();
    const bool onVectors = engine != nullptr && engine->type() != QPaintEngine::Raster;
    // Only outlines of no length: their caps alone (the painter's PDF writer would draw an
    // empty path's cap at the page's corner).
    if (path.isEmpty())
        return strokeServer == nullptr ? plainStroke : QBrush(Qt::NoBrush);
    if (onVectors && fillServer == nullptr && strokeServer == nullptr) {
        drawPlainOnVectors(painter, path, fills ? QBrush(fill) : QBrush(Qt::NoBrush), pen);
        return plainStroke;
    }
    if (fills) {
        if (fillServer != nullptr)
            fillWithServer(painter, path,
                           serverBrush(*fillServer, body.fillPlacement(), path, body.fillOpacity(),
                                       fill, fillTile));
        else
            fillSolid(painter, path, fill);
    }
    if (!strokes)
        return plainStroke;
    if (strokeServer != nullptr) {
        // A stroke painted by a server is filled as its outline.
        const QBrush brush = serverBrush(*strokeServer, body.strokePlacement(), path,
                                         body.strokeOpacity(), pen.color(), strokeTile);
        if (brush.style() != Qt::NoBrush)
            fillWithServer(painter, QPainterPathStroker(pen).createStroke(path), brush);
        return brush;
    }
    if (!strokeOnImage(painter, path, pen)) {
        if (strokesOnPixels(painter))
            strokeOnPixels(painter, body, pen);
        else
            painter.strokePath(path, pen);
    }
    return plainStroke;
}

} // namespace

void drawPath(QPainter& painter, const PathBody& body, const Resource* fillServer,
              const Resource* strokeServer, const PatternImage* fillTile,
              const PatternImage* strokeTile, PathParts parts) {
    if (body.segments.size() < 2 && !body.closed && body.subpaths().empty())
        return;
    const QPainterPath path = painterPath(body);
    fillDots(
        painter, body,
        drawOutlines(painter, body, path, fillServer, strokeServer, fillTile, strokeTile, parts));
}

ArtDrawer pathDrawer() {
    return {&preparePath, &pathReach, &drawPathArt,
            [](const ArtBody& body) { return painterPath(static_cast<const PathBody&>(body)); }};
}

} // namespace rvhost
