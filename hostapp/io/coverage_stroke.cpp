// Solid strokes on images: the outline of the flattened path offset by half the width on either
// side, with its joins and caps, filled through the coverage cells.
#include <QPainter>
#include <QPen>
#include <cmath>

#include "coverage_cells.h"
#include "coverage_fill.h"

namespace rvhost {

using namespace coverage;

namespace {

// Strokes follow their curves within a quarter of a pixel: the position of a thin line moves by
// that much at most, its ink by far less.
constexpr double kStrokeTolerance = 0.25;
// Points closer than this (pixels) are one.
constexpr double kSamePoint = 1e-6;

struct Shape {
    double half = 0.5; // half the width, pixels
    Qt::PenJoinStyle join = Qt::SvgMiterJoin;
    double miterLimit = 4;
    Qt::PenCapStyle cap = Qt::FlatCap;
};

QPointF left(QPointF d) {
    return {-d.y(), d.x()};
}

double length(QPointF d) {
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// Points of the arc around c from c + from, turning by `angle` radians (of radius |from|), the
// ends left out: as many as keep the arc within the tolerance.
void arc(Polygons& out, QPointF c, QPointF from, double angle, double radius) {
    const double step = 2 * std::acos(std::max(0.0, 1 - kStrokeTolerance / radius));
    const int n = std::clamp(int(std::ceil(std::abs(angle) / std::max(step, 1e-3))), 1, 256);
    for (int k = 1; k < n; ++k) {
        const double a = angle * k / n, cs = std::cos(a), sn = std::sin(a);
        out.points.push_back(c +
                             QPointF(from.x() * cs - from.y() * sn, from.x() * sn + from.y() * cs));
    }
}

// The left side's points at v, where the line coming along a (unit) turns along b (unit).
// `roomA` and `roomB`: how much of the two lines' lengths the join may take back, on the inner
// side, where their offsets meet before v. Returns how much it took.
double join(Polygons& out, QPointF v, QPointF a, QPointF b, double roomA, double roomB,
            const Shape& s) {
    const QPointF na = left(a) * s.half, nb = left(b) * s.half;
    const double cross = a.x() * b.y() - a.y() * b.x(), k = 1 + QPointF::dotProduct(a, b);
    // Where the two offset lines meet (k is 1 + the cosine of the turn).
    const QPointF meet = k > 1e-12 ? v + (na + nb) / k : v;
    if (cross > 0) {
        // The inner side: the offsets end where they cross, if neither line is taken back more
        // than what the joins at its other end left of it (else its side would turn round);
        // else they go round the vertex, counting the corner twice, as the painter's stroker
        // does.
        const double back = QPointF::dotProduct(v + na - meet, a);
        if (k > 1e-12 && back <= roomA && back <= roomB) {
            out.points.push_back(meet);
            return back;
        }
        out.points.push_back(v + na);
        out.points.push_back(v);
        out.points.push_back(v + nb);
        return 0;
    }
    // The outer side. The miter reaches sqrt(2 / k) half-widths from the vertex.
    if (s.join == Qt::SvgMiterJoin && k * s.miterLimit * s.miterLimit >= 2) {
        out.points.push_back(meet);
        return 0;
    }
    out.points.push_back(v + na);
    if (s.join == Qt::RoundJoin) {
        // Round the outside, turning away from the inner side: a line turning right back goes
        // round its end.
        const double turn = std::atan2(cross, k - 1);
        arc(out, v, na, turn > 0 ? -turn : turn, s.half);
    }
    out.points.push_back(v + nb);
    return 0;
}

// The cap at the end p of a line going along d (unit): its points after p's left offset.
void cap(Polygons& out, QPointF p, QPointF d, const Shape& s) {
    const QPointF n = left(d) * s.half;
    switch (s.cap) {
    case Qt::SquareCap:
        out.points.push_back(p + n + d * s.half);
        out.points.push_back(p - n + d * s.half);
        return;
    case Qt::RoundCap:
        arc(out, p, n, -M_PI, s.half);
        return;
    default:
        return;
    }
}

// The left side of the line through q[0], q[1] … (or backwards, from the last point), its
// first point the offset of its first point, its last that of its last (open lines) or the join
// at every point (closed ones).
void side(Polygons& out, const std::vector<QPointF>& q, bool backwards, bool closed,
          const Shape& s) {
    const int n = int(q.size());
    auto at = [&](int i) { return q[size_t(backwards ? n - 1 - ((i + n) % n) : (i + n) % n)]; };
    QPointF previous = at(1) - at(0);
    double previousLength = length(previous);
    previous /= previousLength;
    if (!closed)
        out.points.push_back(at(0) + left(previous) * s.half);
    const int last = closed ? n : n - 1;
    // How much of the line coming in the join at its start took back, and (closed lines) how
    // much of the first line the join at its end took.
    double taken = 0, firstTaken = 0;
    for (int i = 1; i < last; ++i) {
        QPointF next = at(i + 1) - at(i);
        const double nextLength = length(next);
        next /= nextLength;
        taken = join(out, at(i), previous, next, previousLength - taken, nextLength, s);
        if (i == 1)
            firstTaken = taken;
        previous = next;
        previousLength = nextLength;
    }
    if (closed) {
        // The join at the first point, between the closing line and the first one.
        QPointF first = at(1) - at(0);
        const double firstLength = length(first);
        join(out, at(0), previous, first / firstLength, previousLength - taken,
             firstLength - firstTaken, s);
        return;
    }
    out.points.push_back(at(n - 1) + left(previous) * s.half);
    cap(out, at(n - 1), previous, s);
}

// The stroke's outline: for each polyline two closed loops when it is closed (its start and end
// points alike), one going round it with its caps when open. False when a polyline shrinks to
// one point, whose caps the painter draws.
bool outline(const Polygons& lines, const Shape& s, Polygons& out) {
    out.clear();
    thread_local std::vector<QPointF> q;
    for (size_t k = 0; k < lines.starts.size(); ++k) {
        q.clear();
        for (size_t i = lines.starts[k]; i < lines.end(k); ++i)
            if (q.empty() || length(lines.points[i] - q.back()) > kSamePoint)
                q.push_back(lines.points[i]);
        const bool closed = q.size() > 2 && length(q.back() - q.front()) <= kSamePoint;
        if (closed)
            q.pop_back();
        if (q.size() < 2)
            return false;
        out.begin();
        side(out, q, false, closed, s);
        if (closed)
            out.begin();
        side(out, q, true, closed, s);
    }
    return true;
}

} // namespace

bool strokeOnImage(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    if (!fillsOnImage(painter) || pen.style() != Qt::SolidLine ||
        pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() || !(pen.widthF() > 0))
        return false;
    const QTransform t = painter.deviceTransform();
    const double scale = std::abs(t.m11());
    if (t.type() > QTransform::TxScale || std::abs(std::abs(t.m22()) - scale) > 1e-9 * scale)
        return false;
    const Qt::PenJoinStyle join = pen.joinStyle();
    if (join != Qt::SvgMiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin)
        return false;
    const Shape shape{pen.widthF() * scale / 2, join, pen.miterLimit(), pen.capStyle()};
    thread_local Polygons lines, loops;
    flattenPath(path, t, kStrokeTolerance, lines);
    if (!outline(lines, shape, loops))
        return false;
    if (loops.points.empty() || pen.color().alpha() == 0)
        return true;
    QRectF bounds(loops.points.front(), QSizeF(0, 0));
    for (const QPointF& p : loops.points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        bounds.setLeft(std::min(bounds.left(), p.x()));
        bounds.setRight(std::max(bounds.right(), p.x()));
        bounds.setTop(std::min(bounds.top(), p.y()));
        bounds.setBottom(std::max(bounds.bottom(), p.y()));
    }
    QImage& image = imageOf(painter);
    const QRect box = boxOf(bounds, image);
    if (box.isEmpty())
        return true;
    if (qint64(box.width() + 2) * box.height() > kMostCells)
        return false;
    Cells cells(box);
    loops.forEachEdge([&cells](QPointF a, QPointF b) { cells.edge(a, b); });
    const QRgb colour = qPremultiply(pen.color().rgba());
    // A line thinner than a pixel covers every pixel it passes in part: where it crosses
    // itself, the added areas would darken them by all that it covers twice (a star of hairlines
    // turns grey where they meet).
    if (shape.half < 0.5 && (cells.coversMoreThanOnce() || crossesItself(lines))) {
        cells.clear();
        layUnion(image, loops, box, colour, Qt::WindingFill);
        return true;
    }
    cells.lay(image, colour, Qt::WindingFill);
    return true;
}

} // namespace rvhost
