#include "io/draw_markers.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "document/document.h"
#include "document/marker_vertices.h"
#include "io/art_copy.h"
#include "svg_viewport.h"

namespace rvhost {

namespace {

// Markers whose content has markers: so deep at most (the reader already stops cycles).
constexpr int kMaxMarkerDepth = 4;
thread_local int markerDepth = 0;
// Markers drawn for one path, those inside markers included: markers nested in markers
// multiply, and a file must not make the drawing run on for ever.
constexpr long kMaxMarkersDrawn = 100000;
thread_local int drawDepth = 0;
thread_local long drawBudget = 0;

QTransform qtMatrix(const ai::RealMatrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// The content's document coordinates (y upwards) to the marker's viewport (its units, y
// downwards, the reference point at the origin).
QTransform contentToViewport(const Marker& m) {
    const double h = m.content ? m.content->pageHeight() : 0;
    const QPointF ref = referenceInViewport(m);
    return QTransform(1, 0, 0, -1, 0, h) * viewBoxOf(m) *
           QTransform::fromTranslate(-ref.x(), -ref.y());
}

// The viewport's rectangle in the viewport's own coordinates (reference point at the origin).
QRectF viewportRect(const Marker& m) {
    const QPointF ref = referenceInViewport(m);
    return QRectF(-ref.x(), -ref.y(), m.width, m.height);
}

double farthestCorner(const QRectF& r) {
    double far = 0;
    for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        far = std::max(far, std::hypot(p.x(), p.y()));
    return far;
}

// The content's bounds grown by what its art paints beyond them (strokes, markers).
bool contentBounds(const Document& doc, QRectF* out) {
    const std::vector<ArtHandle> all = allObjects(doc, false);
    const QRectF bounds = boundsOf(doc, all);
    if (bounds.isNull())
        return false;
    const double reach = paintReach(doc, all);
    *out = bounds.adjusted(-reach, -reach, reach, reach);
    return true;
}

std::shared_ptr<const DrawnMarker> prepareOne(const Document& doc, ResourceHandle handle) {
    auto marker = std::dynamic_pointer_cast<const Marker>(doc.resource(handle));
    if (!marker || !marker->content || !(marker->width > 0) || !(marker->height > 0))
        return nullptr;
    auto drawn = std::make_shared<DrawnMarker>();
    drawn->marker = marker;
    forEachDrawnArt(*marker->content, QRectF(), {},
                    [&drawn](const DrawnArt& a) { drawn->art.push_back(a); });
    return drawn;
}

QPointF linear(const QTransform& t, double x, double y) {
    return QPointF(t.m11() * x + t.m21() * y, t.m12() * x + t.m22() * y);
}

void drawOne(QPainter& painter, const DrawnMarker& drawn, const QTransform& toPage,
             ThreadFonts& fonts) {
    const Marker& m = *drawn.marker;
    const QTransform device = painter.transform();
    painter.save();
    if (m.clipped) {
        painter.setTransform(toPage * device);
        painter.setClipRect(viewportRect(m),
                            painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    painter.setTransform(contentToViewport(m) * toPage * device);
    {
        ArtPlayer player(painter);
        for (const DrawnArt& art : drawn.art)
            player.play(art, fonts.font(art));
    }
    painter.restore();
}

// The space a path's markers are drawn in: the path's user space.
struct PathSpace {
    QTransform toPage, toUser;
    double strokeWidth = 0; // in that space
};

// The marker's viewport (reference point at the origin) to the page at a vertex of the path,
// turned and scaled as the marker asks; none when it is scaled to nothing.
std::optional<QTransform> placedAt(const Marker& m, const MarkerVertex& v, bool first,
                                   const PathSpace& space) {
    double angle = m.angle * std::numbers::pi / 180;
    if (m.orient != Marker::Orient::Angle) {
        const QPointF in = linear(space.toUser, v.in.h, v.in.v);
        const QPointF out = linear(space.toUser, v.out.h, v.out.v);
        angle = markerAngle(v.hasIn, {in.x(), in.y()}, v.hasOut, {out.x(), out.y()});
        if (first && m.orient == Marker::Orient::AutoStartReverse)
            angle += std::numbers::pi;
    }
    const double scale = m.units == Marker::Units::StrokeWidth ? space.strokeWidth : 1;
    if (!(scale > 0))
        return std::nullopt;
    const QPointF at = space.toUser.map(QPointF(v.point.h, v.point.v));
    return QTransform::fromScale(scale, scale) * QTransform().rotateRadians(angle) *
           QTransform::fromTranslate(at.x(), at.y()) * space.toPage;
}

// Draws the markers at every vertex while the budget lasts.
void drawMarkersAt(QPainter& painter, const PathBody& path, const MarkerArt& markers) {
    PathSpace space;
    space.toPage = qtMatrix(path.markerSet().placement);
    bool invertible = false;
    space.toUser = space.toPage.inverted(&invertible);
    const double determinant = std::abs(space.toPage.determinant());
    if (!invertible || !(determinant > 0))
        return;
    space.strokeWidth = path.style.width / std::sqrt(determinant);
    // Texts of the markers share their fonts across the vertices of the path.
    ThreadFonts fonts;
    const std::vector<MarkerVertex> vertices = markerVertices(path);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const bool first = i == 0, last = i + 1 == vertices.size();
        for (const DrawnMarker* drawn :
             {first ? markers.start.get() : nullptr, !first && !last ? markers.mid.get() : nullptr,
              last ? markers.end.get() : nullptr}) {
            if (drawn == nullptr)
                continue;
            const std::optional<QTransform> toPage =
                placedAt(*drawn->marker, vertices[i], first, space);
            if (!toPage)
                continue;
            if (--drawBudget < 0)
                return;
            drawOne(painter, *drawn, *toPage, fonts);
        }
    }
}

} // namespace

QTransform viewBoxOf(const Marker& m) {
    if (!m.hasViewBox)
        return QTransform();
    const svg::ViewBox vb{m.viewBox[0], m.viewBox[1], m.viewBox[2], m.viewBox[3]};
    return svg::viewBoxTransform(vb, m.width, m.height, m.preserveAspectRatio);
}

QPointF referenceInViewport(const Marker& m) {
    return viewBoxOf(m).map(QPointF(m.refX, m.refY));
}

double markerReach(const Marker& m) {
    if (m.clipped)
        return farthestCorner(viewportRect(m));
    QRectF content;
    if (!m.content || !contentBounds(*m.content, &content))
        return 0;
    const double far = farthestCorner(contentToViewport(m).mapRect(content));
    return std::isfinite(far) ? far : 0;
}

std::shared_ptr<const MarkerArt> prepareMarkers(const Document& doc, const PathBody& path) {
    if (!path.markerSet().any() || markerDepth >= kMaxMarkerDepth)
        return nullptr;
    ++markerDepth;
    auto art = std::make_shared<MarkerArt>();
    const PathMarkers& m = path.markerSet();
    art->start = m.start ? prepareOne(doc, m.start) : nullptr;
    art->mid = m.mid == m.start ? art->start : m.mid ? prepareOne(doc, m.mid) : nullptr;
    art->end = m.end == m.start ? art->start
               : m.end == m.mid ? art->mid
               : m.end          ? prepareOne(doc, m.end)
                                : nullptr;
    --markerDepth;
    if (!art->start && !art->mid && !art->end)
        return nullptr;
    return art;
}

void drawMarkers(QPainter& painter, const PathBody& path, const MarkerArt& markers) {
    if (drawDepth == 0)
        drawBudget = kMaxMarkersDrawn;
    ++drawDepth;
    drawMarkersAt(painter, path, markers);
    --drawDepth;
}
} // namespace rvhost
