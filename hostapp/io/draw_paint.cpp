#include "io/draw_paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "document/gradient.h"
#include "document/pattern.h"
#include "io/renderer.h"
#include "io/svg_viewport.h"

namespace rvhost {

// The outline is mapped back before its bounds are taken. Doing it the other way round would give
// too large a box under a rotation, since the bounds of a turned shape are wider than the shape.
QRectF boundsInUserSpace(const QPainterPath& outline, const QTransform& placement) {
    bool invertible = false;
    const QTransform toUser = placement.inverted(&invertible);
    return invertible ? toUser.map(outline).boundingRect() : QRectF();
}

PatternTile patternTile(const Pattern& p, const QRectF& box) {
    PatternTile t;
    const bool boxTile = p.units == Pattern::Units::BoundingBox;
    // Fractions of a box without width or height give no tile. Written as a negation, the test
    // also stops a size that is not a number.
    if (boxTile && !(box.width() > 0 && box.height() > 0))
        return t;
    // With x 0.25 and width 0.5, a box starting at 10 and 200 wide gives a tile from 60, 100 wide.
    t.tile = boxTile ? QRectF(box.x() + p.x * box.width(), box.y() + p.y * box.height(),
                              p.width * box.width(), p.height * box.height())
                     : QRectF(p.x, p.y, p.width, p.height);
    if (!(t.tile.width() > 0) || !(t.tile.height() > 0))
        return t;
    // The content document keeps y upwards from its page's foot; the tile runs downwards.
    const double h = p.content ? p.content->pageHeight() : 0;
    // On a content page 100 high, y = 100 becomes 0 and y = 0 becomes 100.
    QTransform content(1, 0, 0, -1, 0, h);
    // A view box takes precedence: when there is one, contentUnits is not looked at.
    if (p.hasViewBox) {
        const svg::ViewBox vb{p.viewBox[0], p.viewBox[1], p.viewBox[2], p.viewBox[3]};
        content *=
            svg::viewBoxTransform(vb, t.tile.width(), t.tile.height(),
                                  p.preserveAspectRatio.empty() ? nullptr : &p.preserveAspectRatio);
    } else if (p.contentUnits == Pattern::Units::BoundingBox) {
        // The content's coordinates start at the tile's corner.
        if (!(box.width() > 0 && box.height() > 0))
            return t;
        content *= QTransform::fromScale(box.width(), box.height());
    }
    t.contentToTile = content;
    t.valid = true;
    return t;
}

PatternImage renderPatternTile(const Pattern& p, const QTransform& placement,
                               const QPainterPath& outline) {
    PatternImage out;
    if (!p.content)
        return out;
    const PatternTile t = patternTile(p, boundsInUserSpace(outline, placement));
    if (!t.valid)
        return out;
    // Pixels of the tile: enough for the tile's size on the page at a few pixels a point, at
    // most kMaxTile on a side.
    constexpr double kPixelsPerPoint = 3, kMaxTile = 1024;
    const QTransform toPage = toQt(p.matrix) * placement;
    const double scale = std::sqrt(std::abs(toPage.determinant())) * kPixelsPerPoint;
    // Whole pixels a tile, so that the tiles repeat without seams.
    const int columns = int(std::clamp(std::round(t.tile.width() * scale), 1.0, kMaxTile));
    const int rows = int(std::clamp(std::round(t.tile.height() * scale), 1.0, kMaxTile));
    const double sx = columns / t.tile.width(), sy = rows / t.tile.height();
    out.image = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    if (out.image.isNull())
        return out;
    out.image.fill(Qt::transparent);
    {
        QPainter painter(&out.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(t.contentToTile * QTransform::fromScale(sx, sy));
        renderDocument(painter, *p.content, QRectF());
    }
    out.toPage = QTransform::fromScale(1 / sx, 1 / sy) *
                 QTransform::fromTranslate(t.tile.x(), t.tile.y()) * toPage;
    return out;
}

namespace {

bool opacitiesDiffer(const Gradient& g) {
    for (size_t i = 1; i < g.stops.size(); ++i)
        if (g.stops[i].opacity != g.stops[i - 1].opacity)
            return true;
    return false;
}

QGradientStops stopsOf(const Gradient& g, double opacity) {
    // Where stops share an offset the colour changes at once, from the first of them to the
    // last; those between take no room.
    std::vector<std::pair<double, const GradientStop*>> placed;
    double last = 0;
    for (const GradientStop& s : g.stops) {
        const double at = std::clamp(std::max(s.offset, last), 0.0, 1.0);
        last = at;
        const size_t n = placed.size();
        if (n >= 2 && placed[n - 1].first == at && placed[n - 2].first == at)
            placed.back().second = &s;
        else
            placed.emplace_back(at, &s);
    }
    // Qt keeps one colour per offset: the second of two starts just after the first, or at the
    // end, where there is no room after it, the first moves back.
    for (size_t i = 1; i < placed.size(); ++i) {
        if (placed[i].first != placed[i - 1].first)
            continue;
        if (placed[i].first < 1)
            placed[i].first = std::min(1.0, placed[i].first + 1e-9);
        else
            placed[i - 1].first = 1 - 1e-9;
    }
    QGradientStops stops;
    for (const auto& [at, s] : placed) {
        QColor colour = screenColour(s->colour);
        colour.setAlphaF(float(std::clamp(s->opacity * opacity, 0.0, 1.0)));
        stops.append({at, colour});
    }
    return stops;
}

QGradient::Spread spreadOf(Gradient::Spread s) {
    switch (s) {
    case Gradient::Spread::Reflect:
        return QGradient::ReflectSpread;
    case Gradient::Spread::Repeat:
        return QGradient::RepeatSpread;
    case Gradient::Spread::Pad:
        break;
    }
    return QGradient::PadSpread;
}

QBrush gradientBrush(const Gradient& g, const QTransform& place, const QPainterPath& outline,
                     double opacity) {
    if (g.stops.empty())
        return QBrush(Qt::NoBrush);
    if (g.stops.size() == 1) {
        QColor c = screenColour(g.stops[0].colour);
        c.setAlphaF(float(std::clamp(g.stops[0].opacity * opacity, 0.0, 1.0)));
        return QBrush(c);
    }
    QTransform units; // bounding-box units to user space
    if (g.units == Gradient::Units::BoundingBox) {
        const QRectF box = boundsInUserSpace(outline, place);
        if (!(box.width() > 0) || !(box.height() > 0))
            return QBrush(Qt::NoBrush);
        units = QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
    }
    QGradient gradient;
    if (g.radial) {
        QRadialGradient radial(QPointF(g.cx, g.cy), g.r, QPointF(g.fx, g.fy), g.fr);
        gradient = radial;
    } else {
        gradient = QLinearGradient(QPointF(g.x1, g.y1), QPointF(g.x2, g.y2));
    }
    gradient.setStops(stopsOf(g, opacity));
    gradient.setSpread(spreadOf(g.spread));
    // Between stops of different opacities the colours blend as they are, each weighted by its
    // own opacity only in the alpha (a colour fading out keeps its hue, as other SVG programs
    // draw it); the painter's usual blend weights the colours by their opacities.
    if (opacitiesDiffer(g))
        gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    QBrush brush(gradient);
    brush.setTransform(toQt(g.matrix) * units * place);
    return brush;
}

} // namespace

QBrush serverBrush(const Resource& server, const ai::RealMatrix& placement,
                   const QPainterPath& outline, double opacity, const QColor& fallback,
                   const PatternImage* tile) {
    if (const auto* g = dynamic_cast<const Gradient*>(&server))
        return gradientBrush(*g, toQt(placement), outline, opacity);
    if (dynamic_cast<const Pattern*>(&server) != nullptr) {
        // A pattern without a drawn tile paints nothing; the fallback colour is kept for other
        // kinds of resource.
        if (tile == nullptr || tile->image.isNull())
            return QBrush(Qt::NoBrush);
        QImage image = tile->image;
        // A texture brush carries no opacity, so it is worked into the pixels of a copy. The
        // caller's tile stays as it was and can serve again at another opacity.
        if (opacity < 1) {
            QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
            faded.fill(Qt::transparent);
            QPainter p(&faded);
            p.setOpacity(opacity);
            p.drawImage(0, 0, image);
            p.end();
            image = faded;
        }
        QBrush brush(image);
        brush.setTransform(tile->toPage);
        return brush;
    }
    return QBrush(fallback);
}

} // namespace rvhost
