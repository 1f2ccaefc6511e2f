// The five shape primitives. Points are computed in double around the origin, kept as floats,
// and moved to the box's centre with one host transformation (the trapezoid is written in
// place).
#include "construction/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "construction/host_access.h"
#include "settings/settings.h"

namespace zor {
namespace {

// The ratio is rounded to float before it is widened, so the double products below use its
// single-precision value.
constexpr double kHandle = static_cast<float>(0.5522848); // quarter circle handle ratio

// An anchor with its arriving and leaving control points; the last member, false, clears the
// corner flag. A control point equal to the anchor makes that side of it start or end without a
// curve handle.
ai::PathSegment curveSegment(ai::RealPoint p, ai::RealPoint in, ai::RealPoint out) {
    return {p, in, out, false};
}

// Replaces the whole outline of AHEtiquette. The segment count is set first so that the path has
// room for the points written next; closing and styling follow. The first failure returns at once
// and leaves the earlier steps applied. The count is narrowed to 16 bits, which the limit of 80
// segments respects.
ai::Err writeShape(ai::Suites& s, std::span<const ai::PathSegment> segments) {
    const ai::ArtHandle path = label.AHEtiquette;
    const auto count = static_cast<int16_t>(segments.size());
    if (const ai::Err e = s.path->SetPathSegmentCount(path, count))
        return e;
    if (const ai::Err e = s.path->SetPathSegments(path, 0, count, segments.data()))
        return e;
    if (const ai::Err e = s.path->SetPathClosed(path, true))
        return e;
    return s.pathStyle->SetPathStyle(path, settings.StyleEtiquette);
}

// Translates the finished path from the origin to (cx, cy). It must run once per writeShape,
// because a second call would shift the path again.
ai::Err moveShape(ai::Suites& s, double cx, double cy) {
    ai::RealMatrix m;
    s.realMath->MatrixSetTranslate(&m, cx, cy);
    return s.transformArt->TransformArt(label.AHEtiquette, m, 1, ai::kTransformObjects);
}

// Null stands both for missing suites and for a path that no longer exists. The primitives turn
// either case into kNoErr, so callers cannot tell a skipped drawing from a successful one.
ai::Suites* shapeSuites() {
    ai::Suites* s = hostSuites();
    return s != nullptr && artExists(*s, label.AHEtiquette) ? s : nullptr;
}

ai::RealPoint mirrored(ai::RealPoint p, bool x, bool y) {
    return {x ? -p.h : p.h, y ? -p.v : p.v};
}

// The quarter that follows `from` along the path: mirrored, in reverse order, with each
// point's control points swapped.
void nextQuarter(std::span<const ai::PathSegment> from, std::span<ai::PathSegment> to, bool x,
                 bool y) {
    // Mirroring alone would reverse the direction of travel, so the points are also read
    // backwards: a quarter A, B, C becomes C', B', A'. Going backwards, the control point that
    // left an anchor now arrives at it, hence the exchange of in and out.
    const std::size_t n = from.size();
    for (std::size_t k = 0; k < n; ++k) {
        const ai::PathSegment& f = from[n - 1 - k];
        to[k] = {mirrored(f.p, x, y), mirrored(f.out, x, y), mirrored(f.in, x, y), f.corner};
    }
}

} // namespace

// The half sizes lose their sign, so a negative width or height draws the same box. The corners
// run clockwise from the top left with v pointing up: 40 x 20 gives (-20, 10), (20, 10), (20,
// -10), (-20, -10).
ai::Err TraceRectangle(float width, float height, float cx, float cy) {
    ai::Suites* s = shapeSuites();
    if (s == nullptr)
        return ai::kNoErr;
    const double a = std::fabs(width / 2.0);
    const double b = std::fabs(height / 2.0);
    const std::array<ai::PathSegment, 4> segments{cornerSegment(-a, b), cornerSegment(a, b),
                                                  cornerSegment(a, -b), cornerSegment(-a, -b)};
    if (const ai::Err e = writeShape(*s, segments))
        return e;
    return moveShape(*s, cx, cy);
}

ai::Err TraceRectangleArrondi(float width, float height, float radius, float cx, float cy) {
    ai::Suites* s = shapeSuites();
    if (s == nullptr)
        return ai::kNoErr;
    const double rho = std::fabs(static_cast<double>(radius));
    // The half sizes never drop below the radius, so opposite corners can meet but not cross. A
    // width of 10 with a radius of 8 gives A = 8, a box 16 wide in which p1 and p2 coincide.
    const double A = std::max(std::fabs(width / 2.0), rho);
    const double B = std::max(std::fabs(height / 2.0), rho);
    const double k = radius * kHandle; // signed: concave corners bulge the other way
    const auto P = floatPoint;
    // Two anchors per corner, clockwise from the left side. With A = 20, B = 10 and rho = 4, the
    // top left corner runs from p0 (-20, 6) to p1 (-16, 10).
    const ai::RealPoint p0 = P(-A, B - rho), p1 = P(rho - A, B), p2 = P(A - rho, B),
                        p3 = P(A, B - rho), p4 = P(A, rho - B), p5 = P(A - rho, -B),
                        p6 = P(rho - A, -B), p7 = P(-A, rho - B);
    // Control points of the four corner curves: leaving the first anchor, arriving at the next.
    ai::RealPoint c01, c10, c23, c32, c45, c54, c67, c76;
    // Convex corners: each control point slides along its side towards the box corner. For a
    // radius of 4, k is about 2.21, so c01 is (-20, 8.21) in the same box.
    if (radius > 0) {
        c01 = P(-A, B - rho + k), c10 = P(rho - A - k, B);
        c23 = P(A - rho + k, B), c32 = P(A, B - rho + k);
        c45 = P(A, rho - B - k), c54 = P(A - rho + k, -B);
        c67 = P(rho - A - k, -B), c76 = P(-A, rho - B - k);
    } else {
        // Concave corners: the control points leave the sides at right angles. With a radius of
        // -4, k is about -2.21, so c01 is (-17.79, 6), inside the box. A radius of 0 also comes
        // here and puts the two anchors of each corner, and their control points, on the corner
        // itself.
        c01 = P(-A - k, B - rho), c10 = P(rho - A, B + k);
        c23 = P(A - rho, B + k), c32 = P(A + k, B - rho);
        c45 = P(A + k, rho - B), c54 = P(A - rho, -B - k);
        c67 = P(rho - A, -B - k), c76 = P(-A - k, rho - B);
    }
    const std::array<ai::PathSegment, 8> segments{
        curveSegment(p0, p0, c01), curveSegment(p1, c10, p1), curveSegment(p2, p2, c23),
        curveSegment(p3, c32, p3), curveSegment(p4, p4, c45), curveSegment(p5, c54, p5),
        curveSegment(p6, p6, c67), curveSegment(p7, c76, p7),
    };
    if (const ai::Err e = writeShape(*s, segments))
        return e;
    return moveShape(*s, cx, cy);
}

ai::Err TraceEllipse(float rx, float ry, float cx, float cy) {
    ai::Suites* s = shapeSuites();
    if (s == nullptr)
        return ai::kNoErr;
    // rx and ry are half axes and keep their sign. The four anchors run clockwise from the
    // leftmost one, with control points parallel to the axes.
    const double x = rx, y = ry, kx = kHandle * rx, ky = kHandle * ry;
    const auto P = floatPoint;
    const std::array<ai::PathSegment, 4> segments{
        curveSegment(P(-x, 0), P(-x, -ky), P(-x, ky)),
        curveSegment(P(0, y), P(-kx, y), P(kx, y)),
        curveSegment(P(x, 0), P(x, ky), P(x, -ky)),
        curveSegment(P(0, -y), P(kx, -y), P(-kx, -y)),
    };
    // The ellipse is drawn as far as the host lets it: a failing call does not stop it.
    const ai::Err written = writeShape(*s, segments);
    // The move is attempted even after a failed write, and an error from the write takes
    // precedence over one from the move.
    const ai::Err moved = moveShape(*s, cx, cy);
    return written != ai::kNoErr ? written : moved;
}

// The points are absolute, so no move follows. The reference lies on the slanted left side at half
// height, and width is the length of the lower base. For 100 x 20 at (0, 0), side is about 23.09:
// the top runs from 5.77 to 82.68 and the bottom from -5.77 to 94.23.
ai::Err TraceTrapeze(float width, float height, ai::RealPoint reference) {
    ai::Suites* s = shapeSuites();
    if (s == nullptr)
        return ai::kNoErr;
    const double w = width, h = height;
    const double side = h * static_cast<float>(1.1547005); // a side rising at 60°
    const double px = reference.h, py = reference.v;
    const std::array<ai::PathSegment, 4> segments{
        cornerSegment(px + side / 4, py + h / 2),
        cornerSegment(px + w - 3 * side / 4, py + h / 2),
        cornerSegment(px + w - side / 4, py - h / 2),
        cornerSegment(px - side / 4, py - h / 2),
    };
    return writeShape(*s, segments);
}

ai::Err TraceEditable(float rx, float ry, float cx, float cy) {
    ai::Suites* s = shapeSuites();
    if (s == nullptr)
        return ai::kNoErr;
    const double a = std::fabs(static_cast<double>(rx));
    const double b = std::fabs(static_cast<double>(ry));
    // A corner figure without points (a damaged store) leaves every corner square.
    const int n = std::clamp(settings.NbPtsArrondiDefaut, 0, kMaxFigurePoints);
    const std::size_t count = static_cast<std::size_t>(n);

    // The four quarters, counter-clockwise from the top-left one.
    std::array<ai::PathSegment, kMaxShapeSegments> quarters;
    // Four consecutive slices of count entries share one array, so count must not exceed a quarter
    // of kMaxShapeSegments.
    const std::span<ai::PathSegment> all(quarters);
    const auto topLeft = all.subspan(0, count), bottomLeft = all.subspan(count, count),
               bottomRight = all.subspan(2 * count, count),
               topRight = all.subspan(3 * count, count);
    // The stored figure is measured from the top left corner, x to the right and y downwards, so x
    // is added to -a and y subtracted from b. With a = 20 and b = 10, a stored (3, 0) lands on
    // (-17, 10).
    for (std::size_t k = 0; k < count; ++k) {
        const ai::RealPoint p =
            floatPoint(settings.PtsArrondiXDefaut[k] - a, b - settings.PtsArrondiYDefaut[k]);
        // The figure's Out values give the arriving control point here, and its In values the
        // leaving one.
        const ai::RealPoint in =
            floatPoint(settings.PtsArrondiOutHDefaut[k] - a, b - settings.PtsArrondiOutVDefaut[k]);
        const ai::RealPoint out =
            floatPoint(settings.PtsArrondiInHDefaut[k] - a, b - settings.PtsArrondiInVDefaut[k]);
        // A point counts as a corner only if both control points equal the anchor after rounding
        // to float.
        topLeft[k] = {p, in, out, in == p && out == p};
    }
    // Each quarter is made from the one before, so this order matters. The point (-17, 10) becomes
    // (-17, -10), then (17, -10), then (17, 10).
    nextQuarter(topLeft, bottomLeft, false, true);
    nextQuarter(bottomLeft, bottomRight, true, false);
    nextQuarter(bottomRight, topRight, false, true);

    const std::span<const ai::PathSegment> corners[4] = {topLeft, bottomLeft, bottomRight,
                                                         topRight};
    // This array, corners and square are indexed together and must keep the same order of corners.
    const bool rounded[4] = {settings.CoinHG, settings.CoinBG, settings.CoinBD, settings.CoinHD};
    const ai::RealPoint square[4] = {floatPoint(-a, b), floatPoint(-a, -b), floatPoint(a, -b),
                                     floatPoint(a, b)};
    std::array<ai::PathSegment, kMaxShapeSegments> segments;
    std::size_t NbPtsRectangleArrondi = 0;
    // Joins the corners in path order; a rounded one adds count segments and a square one adds a
    // single segment. With count = 3 and two rounded corners the total is 3 + 3 + 1 + 1 = 8.
    for (int c = 0; c < 4; ++c) {
        if (rounded[c] && count > 0) {
            std::copy(corners[c].begin(), corners[c].end(),
                      segments.begin() + static_cast<std::ptrdiff_t>(NbPtsRectangleArrondi));
            NbPtsRectangleArrondi += count;
        } else {
            segments[NbPtsRectangleArrondi++] = cornerSegment(square[c]);
        }
    }
    if (const ai::Err e =
            writeShape(*s, std::span<const ai::PathSegment>(segments).first(NbPtsRectangleArrondi)))
        return e;
    return moveShape(*s, cx, cy);
}

} // namespace zor
