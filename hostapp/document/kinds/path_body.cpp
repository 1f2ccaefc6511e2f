#include "document/kinds/path_body.h"

#include <algorithm>
#include <cmath>

#include "document/bezier.h"
#include "document/hit_probe.h"
#include "document/matrix.h"

namespace rvhost {

namespace {

double distance(const ai::RealPoint& a, const ai::RealPoint& b) {
    return std::hypot(a.h - b.h, a.v - b.v);
}

bool finitePoint(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

int32_t curveCountOf(const AnchorList& segments, bool closed) {
    const auto count = static_cast<int32_t>(segments.size());
    if (count < 2)
        return 0;
    return closed ? count : count - 1;
}

ai::Bezier curveOf(const AnchorList& segments, int32_t i) {
    auto it = segments.at(static_cast<size_t>(i));
    const ai::PathSegment a = *it;
    const ai::PathSegment b = ++it == segments.end() ? segments.front() : *it;
    return {a.p, a.out, b.in, b.p};
}

// Index parts number the curves of outline k from k * kOutlineParts.
constexpr uint32_t kOutlineParts = 32768;
// One index entry covers a run of curves (fewer at the end of an outline): a long path costs
// the index an entry per run, not per anchor, and the hit test of a run is short. Outlines of
// thousands of curves take longer runs, which keeps the index of a drawing of such outlines
// small beside its anchors.
constexpr int32_t kCurvesPerEntry = 8;
constexpr int32_t kCurvesPerLongEntry = 32;
constexpr int32_t kLongOutline = 1024;

int32_t runLength(int32_t curves) {
    return curves > kLongOutline ? kCurvesPerLongEntry : kCurvesPerEntry;
}

// The winding number of one outline around p, its curves flattened into short chords. An open
// outline is filled as if closed by a straight line, as drawing does.
int windingOf(const AnchorList& segments, bool closed, const ai::RealPoint& p) {
    constexpr int kSteps = 16;
    int winding = 0;
    auto edge = [&](const ai::RealPoint& a, const ai::RealPoint& c) {
        if (a.v <= p.v) {
            if (c.v > p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) > 0)
                ++winding;
        } else if (c.v <= p.v && (c.h - a.h) * (p.v - a.v) - (p.h - a.h) * (c.v - a.v) < 0) {
            --winding;
        }
    };
    forEachCurve(segments, closed, [&](int32_t, const ai::Bezier& b) {
        ai::RealPoint a = b.p0;
        for (int k = 1; k <= kSteps; ++k) {
            ai::RealPoint c = k == kSteps ? b.p3 : pointOnBezier(b, double(k) / kSteps);
            edge(a, c);
            a = c;
        }
    });
    if (!closed && segments.size() > 1)
        edge(segments.back().p, segments.front().p);
    return winding;
}

bool fillContains(const PathBody& path, const ai::RealPoint& p) {
    int winding = 0;
    path.forEachOutline([&](const AnchorList& segments, bool closed) {
        winding += windingOf(segments, closed, p);
    });
    return path.fillRule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
}

void testAnchor(HitProbe& probe, const ai::RealPoint& anchor, int32_t index) {
    const double d = distance(anchor, probe.point());
    if (d > probe.tolerance())
        return;
    ai::HitData h;
    h.type = ai::kAnchorHitType;
    h.point = anchor;
    h.segment = index;
    probe.offer(HitProbe::kAnchor, d, h);
}

// Curve `curve` of an outline of `count` anchors, from anchor a to anchor b.
void testCurve(HitProbe& probe, const ai::PathSegment& a, const ai::PathSegment& b, int32_t count,
               bool closed, int32_t curve) {
    testAnchor(probe, a.p, curve);
    testAnchor(probe, b.p, (curve + 1) % count);
    NearestPoint near = nearestOnBezier({a.p, a.out, b.in, b.p}, probe.point());
    if (near.distance > probe.tolerance())
        return;
    ai::HitData h;
    h.type = ai::kSegmentHitType;
    h.point = near.point;
    h.t = near.t;
    // The curve ending at anchor k reports k; the closing curve (back to anchor 0) reports 0.
    h.segment = (closed && curve == count - 1) ? 0 : curve + 1;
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
    // The negated comparisons also reject NaN, for which >= 0 is false; isfinite then rules out
    // infinity.
    if (!(style.width >= 0) || !(style.miterLimit >= 0) || !std::isfinite(style.width) ||
        !std::isfinite(style.miterLimit) || !std::isfinite(style.dashOffset))
        return false;
    for (double dash : style.dash)
        if (!(dash >= 0) || !std::isfinite(dash))
            return false;
    return true;
}

bool PathBody::acceptable() const {
    bool ok = validStyle(style) && fillOpacity() >= 0 && fillOpacity() <= 1 &&
              strokeOpacity() >= 0 && strokeOpacity() <= 1 &&
              subpaths().size() < kWholeIndexPart / kOutlineParts - 1;
    const ai::RealMatrix& m = markerSet().placement;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        ok = ok && std::isfinite(v);
    forEachOutline([&](const AnchorList& outline, bool) {
        ok = ok && outline.size() <= size_t(kMaxSegments);
        for (auto it = outline.begin(); ok && it != outline.end(); ++it) {
            const ai::PathSegment s = *it;
            ok = finitePoint(s.p) && finitePoint(s.in) && finitePoint(s.out);
        }
    });
    return ok;
}

int32_t PathBody::curveCount() const {
    return curveCountOf(segments, closed);
}

ai::Bezier PathBody::curve(int32_t i) const {
    return curveOf(segments, i);
}

bool PathBody::bounds(ai::RealRect* r) const {
    bool any = false;
    forEachOutline([&](const AnchorList& outline, bool shut) {
        if (outline.empty())
            return;
        const ai::RealPoint first = outline.front().p;
        *r = any ? unite(*r, pointRect(first)) : pointRect(first);
        any = true;
        forEachCurve(outline, shut,
                     [&](int32_t, const ai::Bezier& b) { *r = unite(*r, bezierBounds(b)); });
    });
    return any;
}

// With width 4 and miter limit 10, a mitred join gives 4 / 2 * 10 = 20. With round joins and
// projecting caps it is 2 * 1.414, about 2.83, the diagonal of the cap's corner.
double PathBody::paintMargin() const {
    if (!style.strokePaint)
        return 0;
    // A stroke reaches half its width out, a mitred corner up to the miter limit times that.
    double reach = style.join == ai::LineJoin::Miter ? std::max(1.0, style.miterLimit) : 1.0;
    if (style.cap == ai::LineCap::Projecting)
        reach = std::max(reach, std::sqrt(2.0));
    return style.width / 2 * reach;
}

// Part k * kOutlineParts + i is the run of curves from curve i of outline k (0: the first); a
// one-point first outline is its anchor's part; the inside is the whole part.
// A path of one closed outline whose curves make one run (most shapes of a drawing) takes a
// single entry for its curves and its insides: the box of the run holds the path's bounds.
bool PathBody::oneIndexEntry() const {
    return subpaths().empty() && closed && segments.size() > 1 &&
           curveCountOf(segments, closed) <= kCurvesPerEntry;
}

void PathBody::indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const {
    if (segments.size() == 1)
        sink(pointRect(segments[0].p), kAnchorIndexPart);
    const bool one = oneIndexEntry();
    uint32_t outline = 0;
    bool shut = false;
    forEachOutline([&](const AnchorList& s, bool isClosed) {
        // The box of each run of curves: the box of their anchors and handles, which holds
        // them.
        const int32_t curves = curveCountOf(s, isClosed);
        const int32_t run = runLength(curves);
        ai::RealRect box;
        forEachCurve(s, isClosed, [&](int32_t i, const ai::Bezier& b) {
            if (i % run == 0)
                box = pointRect(b.p0);
            for (const ai::RealPoint& p : {b.p1, b.p2, b.p3})
                box = unite(box, pointRect(p));
            if (i % run == run - 1 || i == curves - 1)
                sink(box, one ? kWholeIndexPart
                              : outline * kOutlineParts + static_cast<uint32_t>(i - i % run));
        });
        shut = shut || (isClosed && s.size() > 1);
        ++outline;
    });
    // A compound path is filled inside its open outlines too.
    if (!one && (shut || (!subpaths().empty() && segments.size() > 1)))
        sink(bounds, kWholeIndexPart);
}

void PathBody::hitRun(HitProbe& probe, uint32_t outline, int32_t first) const {
    if (outline > subpaths().size())
        return;
    const AnchorList& s = outline == 0 ? segments : subpaths()[outline - 1].segments;
    const bool shut = outline == 0 ? closed : subpaths()[outline - 1].closed;
    const int32_t curves = curveCountOf(s, shut);
    const int32_t end = std::min(curves, first + runLength(curves));
    const auto count = static_cast<int32_t>(s.size());
    auto it = s.at(static_cast<size_t>(first));
    for (int32_t curve = first; curve < end; ++curve) {
        const ai::PathSegment a = *it;
        const ai::PathSegment b = ++it == s.end() ? s.front() : *it;
        testCurve(probe, a, b, count, shut, curve);
    }
}

void PathBody::hit(HitProbe& probe, uint32_t part, const ai::RealRect&) const {
    if (part == kAnchorIndexPart) {
        testAnchor(probe, segments.front().p, 0);
        return;
    }
    if (part != kWholeIndexPart) {
        hitRun(probe, part / kOutlineParts, static_cast<int32_t>(part % kOutlineParts));
        return;
    }
    if (oneIndexEntry())
        hitRun(probe, 0, 0);
    if (!probe.insides() || !style.fillPaint || !fillContains(*this, probe.point()))
        return;
    ai::HitData h;
    h.point = probe.point();
    h.type = ai::kFillHitType;
    probe.offer(HitProbe::kInside, 0, h);
}

bool PathBody::staysFinite(const ai::RealMatrix& m) const {
    bool finite = true;
    forEachOutline([&](const AnchorList& outline, bool) {
        for (const ai::PathSegment s : outline)
            finite = finite && finitePoint(apply(m, s.p)) && finitePoint(apply(m, s.in)) &&
                     finitePoint(apply(m, s.out));
    });
    return finite;
}

void PathBody::remapResources(const std::function<ResourceHandle(ResourceHandle)>& map) {
    auto remap = [&map](ResourceHandle& h) { h = h ? map(h) : ResourceHandle(); };
    if (!usesResources())
        return;
    editExtras([&](PathExtras& e) {
        for (ResourceHandle* h :
             {&e.servers.fill, &e.servers.stroke, &e.markers.start, &e.markers.mid, &e.markers.end})
            remap(*h);
    });
}

// Markers scale with the path's space, and with its stroke width when counted in it.
double PathBody::resourceMargin(const ResourceLookup& lookup) const {
    const PathMarkers& markers = markerSet();
    if (!markers.any())
        return 0;
    const ai::RealMatrix& m = markers.placement;
    const double determinant = std::fabs(m.a * m.d - m.b * m.c);
    // The largest stretch of the placement, and its mean scale (which the stroke width has).
    const double stretch = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
    const double userWidth = determinant > 0 ? style.width / std::sqrt(determinant) : 0;
    double reach = 0;
    for (ResourceHandle h : {markers.start, markers.mid, markers.end}) {
        const auto* marker = h ? dynamic_cast<const Marker*>(lookup(h).get()) : nullptr;
        if (marker == nullptr)
            continue;
        const double units = marker->units == Marker::Units::StrokeWidth ? userWidth : 1;
        reach = std::max(reach, marker->reach * units * stretch);
    }
    return std::isfinite(reach) ? reach : 0;
}

void PathBody::transform(const TransformRequest& r) {
    auto move = [&r](AnchorList& outline) {
        std::vector<ai::PathSegment> moved = outline.toVector();
        for (ai::PathSegment& s : moved) {
            s.p = apply(r.matrix, s.p);
            s.in = apply(r.matrix, s.in);
            s.out = apply(r.matrix, s.out);
        }
        outline = moved;
    };
    if (r.objects) {
        move(segments);
        if (extras_)
            editExtras([&](PathExtras& e) {
                for (Subpath& s : e.subpaths)
                    move(s.segments);
                // The markers' space, and gradients and patterns placed in the art's user
                // space, go with the points.
                if (!(e.markers == PathMarkers()))
                    e.markers.placement = concat(e.markers.placement, r.matrix);
                if (e.servers.fill)
                    e.servers.fillPlacement = concat(e.servers.fillPlacement, r.matrix);
                if (e.servers.stroke)
                    e.servers.strokePlacement = concat(e.servers.strokePlacement, r.matrix);
            });
    }
    if (r.lines)
        style.width *= r.lineScale;
}

} // namespace rvhost
