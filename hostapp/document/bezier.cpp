/*
 * Geometry on single cubic curves and on rectangles whose top is the larger v, written as free
 * functions that keep no state between calls. Bounds come from solving for the turning points of
 * each coordinate and evaluating the curve there with pointOnBezier. The nearest point takes one
 * of two routes: a curve whose handles lie on its anchors is projected onto its chord, and other
 * curves are sampled and then refined by a search. Both routes compare squared distances and take
 * the square root only for the result.
 */
#include "document/bezier.h"

#include <algorithm>
#include <cmath>

namespace rvhost {

namespace {

ai::RealPoint lerp(const ai::RealPoint& a, const ai::RealPoint& b, double t) {
    return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

double dist2(const ai::RealPoint& a, const ai::RealPoint& b) {
    double dx = a.h - b.h, dy = a.v - b.v;
    return dx * dx + dy * dy;
}

// Roots in (0, 1) of the derivative of one coordinate of the curve.
int derivativeRoots(double p0, double p1, double p2, double p3, double roots[2]) {
    // B'(t)/3 = a t^2 + b t + c
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    int n = 0;
    // Keeps only roots strictly inside the curve, since bezierBounds starts from the anchors. At
    // most two calls are made on any route, so roots[2] is large enough.
    auto keep = [&](double t) {
        if (t > 0 && t < 1)
            roots[n++] = t;
    };
    // Without a squared term the derivative is linear, and dividing by 2a would fail. Coordinates
    // 0, 1, 1, 0 give a = 0, b = -2, c = 1, so the root is 0.5, where the curve reaches 0.75.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            keep(-c / b);
        return n;
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    double sq = std::sqrt(disc);
    // A zero discriminant yields the same root twice, which does no harm to the min and max taken
    // by the caller.
    keep((-b + sq) / (2 * a));
    keep((-b - sq) / (2 * a));
    return n;
}

bool isStraight(const ai::Bezier& b) {
    return b.p1 == b.p0 && b.p2 == b.p3;
}

// A straight curve runs along its chord with u = 3t^2 - 2t^3; the parameter of chord fraction u.
double straightParameter(double u) {
    // u rises steadily with t on 0..1, so bisection finds the single answer; 40 halvings leave an
    // interval of about 1e-12. For u = 0.15625 it closes in on t = 0.25.
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        double t = (lo + hi) / 2;
        if (3 * t * t - 2 * t * t * t < u)
            lo = t;
        else
            hi = t;
    }
    return (lo + hi) / 2;
}

NearestPoint nearestOnChord(const ai::Bezier& b, const ai::RealPoint& p) {
    double dx = b.p3.h - b.p0.h, dy = b.p3.v - b.p0.v;
    double len2 = dx * dx + dy * dy;
    double u = 0;
    // When both anchors coincide there is no direction to project on; u stays 0 and the first
    // anchor is the answer.
    if (len2 > 0)
        u = std::clamp(((p.h - b.p0.h) * dx + (p.v - b.p0.v) * dy) / len2, 0.0, 1.0);
    NearestPoint r;
    r.point = {b.p0.h + dx * u, b.p0.v + dy * u};
    // Bisection returns a midpoint and would only come close to 0 or 1, so the ends bypass it and
    // stay exact.
    r.t = (u <= 0 || u >= 1) ? u : straightParameter(u);
    r.distance = std::sqrt(dist2(r.point, p));
    return r;
}

} // namespace

ai::RealPoint pointOnBezier(const ai::Bezier& b, double t) {
    double s = 1 - t;
    double c0 = s * s * s, c1 = 3 * s * s * t, c2 = 3 * s * t * t, c3 = t * t * t;
    return {c0 * b.p0.h + c1 * b.p1.h + c2 * b.p2.h + c3 * b.p3.h,
            c0 * b.p0.v + c1 * b.p1.v + c2 * b.p2.v + c3 * b.p3.v};
}

void divideBezier(const ai::Bezier& b, double t, ai::Bezier* before, ai::Bezier* after) {
    ai::RealPoint a = lerp(b.p0, b.p1, t), m = lerp(b.p1, b.p2, t), c = lerp(b.p2, b.p3, t);
    ai::RealPoint d = lerp(a, m, t), e = lerp(m, c, t);
    ai::RealPoint f = lerp(d, e, t);
    // Both halves are complete before either is written, so before or after may point at b itself.
    // They share the point f and therefore join without a gap.
    ai::Bezier first{b.p0, a, d, f};
    ai::Bezier second{f, e, c, b.p3};
    if (before != nullptr)
        *before = first;
    if (after != nullptr)
        *after = second;
}

ai::RealRect bezierBounds(const ai::Bezier& b) {
    // The anchors give the starting box; inner extremes can only widen it. Horizontal and vertical
    // turning points are independent, so each coordinate is solved separately.
    ai::RealRect r{std::min(b.p0.h, b.p3.h), std::max(b.p0.v, b.p3.v), std::max(b.p0.h, b.p3.h),
                   std::min(b.p0.v, b.p3.v)};
    double roots[2];
    int n = derivativeRoots(b.p0.h, b.p1.h, b.p2.h, b.p3.h, roots);
    for (int i = 0; i < n; ++i) {
        double x = pointOnBezier(b, roots[i]).h;
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
    }
    n = derivativeRoots(b.p0.v, b.p1.v, b.p2.v, b.p3.v, roots);
    for (int i = 0; i < n; ++i) {
        double y = pointOnBezier(b, roots[i]).v;
        r.bottom = std::min(r.bottom, y);
        r.top = std::max(r.top, y);
    }
    return r;
}

NearestPoint nearestOnBezier(const ai::Bezier& b, const ai::RealPoint& p) {
    if (isStraight(b))
        return nearestOnChord(b, p);
    // Coarse samples find the basin of the nearest point; a golden-section search refines it.
    constexpr int kSamples = 32;
    int best = 0;
    double bestD = dist2(b.p0, p);
    for (int i = 1; i <= kSamples; ++i) {
        double d = dist2(pointOnBezier(b, double(i) / kSamples), p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // One sample to either side of the best brackets the minimum: best = 5 searches 0.125 to
    // 0.1875, while best = 0 is cut off to 0 to 0.03125.
    double lo = std::max(0.0, double(best - 1) / kSamples);
    double hi = std::min(1.0, double(best + 1) / kSamples);
    // With this ratio one inner point of the old bracket is again an inner point of the smaller
    // one, so each round evaluates the curve just once.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = dist2(pointOnBezier(b, x1), p), f2 = dist2(pointOnBezier(b, x2), p);
    for (int i = 0; i < 40 && hi - lo > 1e-10; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = dist2(pointOnBezier(b, x1), p);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = dist2(pointOnBezier(b, x2), p);
        }
    }
    NearestPoint r;
    r.t = (lo + hi) / 2;
    r.point = pointOnBezier(b, r.t);
    r.distance = std::sqrt(dist2(r.point, p));
    // The ends are exact candidates too.
    for (double t : {0.0, 1.0}) {
        ai::RealPoint q = t == 0 ? b.p0 : b.p3;
        double d = std::sqrt(dist2(q, p));
        if (d < r.distance)
            r = {q, t, d};
    }
    return r;
}

// There is no notion of an empty rectangle here: a zero rectangle would pull the union to the
// origin, so callers accumulating bounds track separately whether they have one yet.
ai::RealRect unite(const ai::RealRect& a, const ai::RealRect& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Shared edges count as touching, which lets the zero-sized result of pointRect meet a rectangle.
bool intersects(const ai::RealRect& a, const ai::RealRect& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

ai::RealRect pointRect(const ai::RealPoint& p) {
    return {p.h, p.v, p.h, p.v};
}

} // namespace rvhost
