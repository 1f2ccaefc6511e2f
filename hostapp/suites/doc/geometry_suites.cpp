/*
 * Supplies point, angle and matrix arithmetic and passes curve, transformation and hit test calls
 * to the document code. Matrices map a point as h' = a*h + c*v + tx and v' = b*h + d*v + ty, and
 * the matrix methods here depend on that layout. The Set methods overwrite a matrix, while the
 * Concat methods add a step after those it already holds, through compose.
 */
#include "suites/doc/geometry_suites.h"

#include <cmath>
#include <numbers>

#include "document/bezier.h"
#include "suites/doc/guard.h"

namespace rvhost {

namespace {

// The matrix that applies first, then second.
ai::RealMatrix compose(const ai::RealMatrix& first, const ai::RealMatrix& second) {
    // Order matters: moving by 10 and then scaling by 2 gives tx = 2*10 = 20, while scaling first
    // gives tx = 10.
    const ai::RealMatrix &m = first, &n = second;
    return {n.a * m.a + n.c * m.b, n.b * m.a + n.d * m.b,          n.a * m.c + n.c * m.d,
            n.b * m.c + n.d * m.d, n.a * m.tx + n.c * m.ty + n.tx, n.b * m.tx + n.d * m.ty + n.ty};
}

// A positive angle turns the h axis towards the v axis: a quarter turn takes (1, 0) to (0, 1), up
// to rounding.
ai::RealMatrix rotation(ai::Real radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

} // namespace

// ---- Real math ----

ai::Real DocRealMathSuite::PointDistance(const ai::RealPoint& a, const ai::RealPoint& b) {
    // hypot avoids overflow in the squares of large differences.
    return std::hypot(b.h - a.h, b.v - a.v);
}

ai::Real DocRealMathSuite::PointAngle(const ai::RealPoint& a, const ai::RealPoint& b) {
    // Direction from a to b, between -pi and pi. atan2 also handles a vertical line, where a
    // quotient would divide by zero; equal points give 0.
    return std::atan2(b.v - a.v, b.h - a.h);
}

ai::Real DocRealMathSuite::DegreeToRadian(ai::Real degrees) {
    return degrees * std::numbers::pi / 180;
}

ai::Real DocRealMathSuite::RadianToDegree(ai::Real radians) {
    return radians * 180 / std::numbers::pi;
}

ai::Real DocRealMathSuite::Sin(ai::Real radians) {
    return std::sin(radians);
}

ai::Real DocRealMathSuite::Cos(ai::Real radians) {
    return std::cos(radians);
}

ai::Real DocRealMathSuite::RoundToMultiple(ai::Real value, ai::Real multiple) {
    // A zero multiple would divide by zero, and an infinite one would give 0 times infinity, which
    // is NaN; both leave value as it is.
    if (multiple == 0 || !std::isfinite(multiple))
        return value;
    // Halves go away from zero: with multiple 5, 7 gives 5, 7.5 gives 10 and -7.5 gives -10.
    return std::round(value / multiple) * multiple;
}

ai::RealPoint DocRealMathSuite::PointLengthAngle(ai::Real length, ai::Real radians) {
    return {length * std::cos(radians), length * std::sin(radians)};
}

ai::RealPoint DocRealMathSuite::AddPoints(const ai::RealPoint& a, const ai::RealPoint& b) {
    return {a.h + b.h, a.v + b.v};
}

ai::RealPoint DocRealMathSuite::SubtractPoints(const ai::RealPoint& a, const ai::RealPoint& b) {
    return {a.h - b.h, a.v - b.v};
}

void DocRealMathSuite::MatrixSetIdentity(ai::RealMatrix* m) {
    // A null matrix is ignored in this and the other Set and Concat methods. The assignment relies
    // on a default RealMatrix being the identity.
    if (m != nullptr)
        *m = ai::RealMatrix();
}

void DocRealMathSuite::MatrixSetTranslate(ai::RealMatrix* m, ai::Real tx, ai::Real ty) {
    if (m != nullptr)
        *m = {1, 0, 0, 1, tx, ty};
}

void DocRealMathSuite::MatrixSetScale(ai::RealMatrix* m, ai::Real sx, ai::Real sy) {
    if (m != nullptr)
        *m = {sx, 0, 0, sy, 0, 0};
}

void DocRealMathSuite::MatrixSetRotate(ai::RealMatrix* m, ai::Real radians) {
    if (m != nullptr)
        *m = rotation(radians);
}

void DocRealMathSuite::MatrixConcatTranslate(ai::RealMatrix* m, ai::Real tx, ai::Real ty) {
    // compose returns a new matrix, so m is fully read before it is overwritten. The move applies
    // after the steps already in m and is not scaled or turned by them.
    if (m != nullptr)
        *m = compose(*m, {1, 0, 0, 1, tx, ty});
}

void DocRealMathSuite::MatrixConcatScale(ai::RealMatrix* m, ai::Real sx, ai::Real sy) {
    if (m != nullptr)
        *m = compose(*m, {sx, 0, 0, sy, 0, 0});
}

void DocRealMathSuite::MatrixConcatRotate(ai::RealMatrix* m, ai::Real radians) {
    if (m != nullptr)
        *m = compose(*m, rotation(radians));
}

void DocRealMathSuite::MatrixConcat(const ai::RealMatrix& a, const ai::RealMatrix& b,
                                    ai::RealMatrix* result) {
    // a applies first, then b. For the same reason as above, result may be a or b itself.
    if (result != nullptr)
        *result = compose(a, b);
}

ai::RealPoint DocRealMathSuite::MatrixTransformPoint(const ai::RealMatrix& m,
                                                     const ai::RealPoint& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// ---- Bézier curves ----

ai::RealPoint DocRealBezierSuite::PointOnBezier(const ai::Bezier& b, ai::Real t) {
    // t is passed on without a range check.
    return pointOnBezier(b, t);
}

void DocRealBezierSuite::DivideBezier(const ai::Bezier& b, ai::Real t, ai::Bezier* before,
                                      ai::Bezier* after) {
    divideBezier(b, t, before, after);
}

// ---- Transformation and hit testing ----

ai::Err DocTransformArtSuite::TransformArt(ai::ArtHandle art, const ai::RealMatrix& matrix,
                                           ai::Real lineScale, int32_t flags) {
    // Matrix, line scale and flags go to the document as given, and its error code comes back.
    return guarded([&] { return doc_.transformArt(art, matrix, lineScale, flags); });
}

ai::Err DocHitTestSuite::HitTest(const ai::RealPoint& point, int32_t request, ai::Real tolerance,
                                 ai::HitData* result) {
    return guarded([&] { return doc_.hitTest(point, request, tolerance, result); });
}

} // namespace rvhost
