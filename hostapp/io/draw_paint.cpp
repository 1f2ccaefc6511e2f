#include "io/draw_paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "document/gradient.h"
#include "io/renderer.h"

namespace rvhost {

QTransform toQt(const ai::RealMatrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

namespace {

QGradientStops stopsOf(const Gradient& g, double opacity) {
    QGradientStops stops;
    double last = 0;
    for (const GradientStop& s : g.stops) {
        QColor colour = screenColour(s.colour);
        colour.setAlphaF(float(std::clamp(s.opacity * opacity, 0.0, 1.0)));
        // Qt keeps one colour per offset: a stop at the offset of the one before it starts a
        // sharp change just after it.
        double at = std::clamp(std::max(s.offset, last), 0.0, 1.0);
        if (!stops.isEmpty() && at <= stops.back().first)
            at = std::min(1.0, stops.back().first + 1e-9);
        stops.append({at, colour});
        last = at;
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
        bool invertible = false;
        const QTransform toUser = place.inverted(&invertible);
        const QRectF box = invertible ? toUser.map(outline).boundingRect() : QRectF();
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
    QBrush brush(gradient);
    brush.setTransform(toQt(g.matrix) * units * place);
    return brush;
}

} // namespace

QBrush serverBrush(const Resource& server, const ai::RealMatrix& placement,
                   const QPainterPath& outline, double opacity, const QColor& fallback) {
    if (const auto* g = dynamic_cast<const Gradient*>(&server))
        return gradientBrush(*g, toQt(placement), outline, opacity);
    return QBrush(fallback);
}

} // namespace rvhost
