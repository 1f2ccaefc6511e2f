#include "document/kinds/path_body.h"

#include <algorithm>
#include <cmath>

#include "document/bezier.h"
#include "document/hit_probe.h"

namespace rvhost {

namespace {

double distance(const ai::RealPoint& a, const ai::RealPoint& b) {
    return std::hypot(a.h - b.h, a.v - b.v);
}

ai::RealPoint apply(const ai::RealMatrix& m, const ai::RealPoint& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

bool finitePoint(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

// Non-zero winding of the path's curves, each flattened into short chords.
bool fillContains(const PathBody& path, const ai::RealPoint& p) {
    constexpr int kSteps = 16;
    int winding = 0;
    const int32_t curves = path.curveCount();
    for (int32_t i = 0; i < curves; ++i) {
        ai::Bezier b = path.curve(i);
        ai::RealPoint a = b.p0;
        for (int k = 1; k <= kSteps; ++k) {
            ai::RealPoint c = k == kSteps ? b.p3 : pointOnBezier(b, double(k) / kSteps);
            if (a.v <= p.v) {
                if (c.v > p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) > 0)
                    ++winding;
            } else if (c.v <= p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) < 0) {
                --winding;
            }
            a = c;
        }
    }
    return winding != 0;
}

void testAnchor(HitProbe& probe, const PathBody& path, int32_t index) {
    const ai::RealPoint& anchor = path.segments[static_cast<size_t>(index)].p;
    const double d = distance(anchor, probe.point());
    if (d > probe.tolerance())
        return;
    ai::HitData h;
    h.type = ai::kAnchorHitType;
    h.point = anchor;
    h.segment = index;
    probe.offer(HitProbe::kAnchor, d, h);
}

void testCurve(HitProbe& probe, const PathBody& path, int32_t curve) {
    const int32_t count = static_cast<int32_t>(path.segments.size());
    testAnchor(probe, path, curve);
    testAnchor(probe, path, (curve + 1) % count);
    NearestPoint near = nearestOnBezier(path.curve(curve), probe.point());
    if (near.distance > probe.tolerance())
        return;
    ai::HitData h;
    h.type = ai::kSegmentHitType;
    h.point = near.point;
    h.t = near.t;
    // The curve ending at anchor k reports k; the closing curve (back to anchor 0) reports 0.
    h.segment = (path.closed && curve == count - 1) ? 0 : curve + 1;
    probe.offer(HitProbe::kOutline, near.distance, h);
}

} // namespace

bool PathBody::finiteSegments(const ai::PathSegment* segments, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const ai::PathSegment& s = segments[i];
        if (!finitePoint(s.p) || !finitePoint(s.in) || !finitePoint(s.out))
            return false;
    }
    return true;
}

bool PathBody::validStyle(const ai::PathStyle& style) {
    if (!(style.width >= 0) || !(style.miterLimit >= 0) || !std::isfinite(style.width) ||
        !std::isfinite(style.miterLimit) || !std::isfinite(style.dashOffset))
        return false;
    for (double dash : style.dash)
        if (!(dash >= 0) || !std::isfinite(dash))
            return false;
    return true;
}

bool PathBody::acceptable() const {
    return segments.size() <= size_t(kMaxSegments) &&
           finiteSegments(segments.data(), int32_t(segments.size())) && validStyle(style);
}

int32_t PathBody::curveCount() const {
    const auto count = static_cast<int32_t>(segments.size());
    if (count < 2)
        return 0;
    return closed ? count : count - 1;
}

ai::Bezier PathBody::curve(int32_t i) const {
    const ai::PathSegment& a = segments[static_cast<size_t>(i)];
    const ai::PathSegment& b = segments[static_cast<size_t>(i + 1) % segments.size()];
    return {a.p, a.out, b.in, b.p};
}

bool PathBody::bounds(ai::RealRect* r) const {
    if (segments.empty())
        return false;
    *r = pointRect(segments[0].p);
    const int32_t curves = curveCount();
    for (int32_t i = 0; i < curves; ++i)
        *r = unite(*r, bezierBounds(curve(i)));
    return true;
}

double PathBody::paintMargin() const {
    if (!style.strokePaint)
        return 0;
    // A stroke reaches half its width out, a mitred corner up to the miter limit times that.
    double reach = style.join == ai::LineJoin::Miter ? std::max(1.0, style.miterLimit) : 1.0;
    if (style.cap == ai::LineCap::Projecting)
        reach = std::max(reach, std::sqrt(2.0));
    return style.width / 2 * reach;
}

void PathBody::indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const {
    if (segments.empty())
        return;
    if (segments.size() == 1) {
        sink(pointRect(segments[0].p), kAnchorIndexPart);
        return;
    }
    const int32_t curves = curveCount();
    for (int32_t i = 0; i < curves; ++i)
        sink(bezierBounds(curve(i)), static_cast<uint32_t>(i));
    if (closed)
        sink(bounds, kWholeIndexPart);
}

void PathBody::hit(HitProbe& probe, uint32_t part, const ai::RealRect&) const {
    if (part == kAnchorIndexPart) {
        testAnchor(probe, *this, 0);
        return;
    }
    if (part != kWholeIndexPart) {
        testCurve(probe, *this, static_cast<int32_t>(part));
        return;
    }
    if (!probe.insides() || !style.fillPaint || !fillContains(*this, probe.point()))
        return;
    ai::HitData h;
    h.point = probe.point();
    h.type = ai::kFillHitType;
    probe.offer(HitProbe::kInside, 0, h);
}

bool PathBody::staysFinite(const ai::RealMatrix& m) const {
    for (const ai::PathSegment& s : segments)
        if (!finitePoint(apply(m, s.p)) || !finitePoint(apply(m, s.in)) ||
            !finitePoint(apply(m, s.out)))
            return false;
    return true;
}

void PathBody::transform(const TransformRequest& r) {
    if (r.objects)
        for (ai::PathSegment& s : segments) {
            s.p = apply(r.matrix, s.p);
            s.in = apply(r.matrix, s.in);
            s.out = apply(r.matrix, s.out);
        }
    if (r.lines)
        style.width *= r.lineScale;
}

} // namespace rvhost
