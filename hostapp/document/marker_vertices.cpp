/*
 * Lists the points of a path where markers go, with the direction of the path on either side, and
 * turns such a pair of directions into an angle. Each outline gives its first anchor and then the
 * end of each curve, except anchors named as inner. Curve i runs from anchor i to anchor i + 1,
 * and the last curve of a closed outline runs back to anchor 0.
 */
#include "document/marker_vertices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace rvhost {

namespace {

using ai::RealPoint;

RealPoint minus(const RealPoint& a, const RealPoint& b) {
    return {a.h - b.h, a.v - b.v};
}

bool zero(const RealPoint& v) {
    return v.h == 0 && v.v == 0;
}

// The first of the candidate directions that is not zero.
bool firstDirection(std::initializer_list<RealPoint> candidates, RealPoint* out) {
    for (const RealPoint& v : candidates)
        if (!zero(v)) {
            *out = v;
            return true;
        }
    return false;
}

// Looks up directions along one outline. It holds a view of the segments, so the caller's array
// must outlive it.
class OutlineWalk {
  public:
    // Three anchors make two curves when open and three when closed; a single anchor makes none,
    // even closed.
    OutlineWalk(std::span<const ai::PathSegment> s, bool closed)
        : s_(s), n_(int32_t(s.size())), closed_(closed), curves_(n_ < 2   ? 0
                                                                 : closed ? n_
                                                                          : n_ - 1) {}

    int32_t curves() const { return curves_; }

    // The direction the path arrives with at the end of curve i, looking back over curves of
    // zero length.
    bool in(int32_t i, RealPoint* out) const {
        // Visits a curve at most once, so an outline whose points all coincide ends with no
        // direction.
        for (int32_t k = 0; k < curves_; ++k) {
            // Adding curves_ keeps the remainder from going negative: with four curves, one step
            // back from curve 0 gives 3.
            const int32_t j = closed_ ? (i - k + curves_) % curves_ : i - k;
            if (j < 0)
                return false;
            const ai::PathSegment& a = s_[size_t(j)];
            const ai::PathSegment& b = s_[size_t((j + 1) % n_)];
            // A curve ends along the line from its last handle. Where that handle lies on the
            // anchor, the other handle decides, and then the chord.
            if (firstDirection({minus(b.p, b.in), minus(b.p, a.out), minus(b.p, a.p)}, out))
                return true;
        }
        return false;
    }

    // The direction the path leaves with at the start of curve i, looking ahead.
    bool out(int32_t i, RealPoint* out) const {
        for (int32_t k = 0; k < curves_; ++k) {
            const int32_t j = closed_ ? (i + k) % curves_ : i + k;
            if (j >= curves_)
                return false;
            const ai::PathSegment& a = s_[size_t(j)];
            const ai::PathSegment& b = s_[size_t((j + 1) % n_)];
            if (firstDirection({minus(a.out, a.p), minus(b.in, a.p), minus(b.p, a.p)}, out))
                return true;
        }
        return false;
    }

  private:
    const std::span<const ai::PathSegment> s_;
    const int32_t n_;
    const bool closed_;
    const int32_t curves_;
};

void addOutline(std::span<const ai::PathSegment> s, bool closed, const PathMarkers::Outline* extra,
                std::vector<MarkerVertex>& out) {
    if (s.empty())
        return;
    const OutlineWalk walk(s, closed);
    const int32_t curves = walk.curves();
    // The binary search relies on `inner` being in ascending order.
    auto inner = [extra](int32_t anchor) {
        return extra != nullptr &&
               std::binary_search(extra->inner.begin(), extra->inner.end(), anchor);
    };
    MarkerVertex first;
    first.point = s[0].p;
    if (curves > 0)
        first.hasOut = walk.out(0, &first.out);
    out.push_back(first);
    for (int32_t i = 0; i < curves; ++i) {
        const int32_t anchor = (i + 1) % int32_t(s.size());
        const bool closing = closed && i == curves - 1;
        // The closing anchor is kept even if it is named as inner.
        if (!closing && inner(anchor))
            continue;
        MarkerVertex v;
        v.point = s[size_t(anchor)].p;
        v.hasIn = walk.in(i, &v.in);
        if (closing || i + 1 < curves)
            v.hasOut = walk.out(closing ? 0 : i + 1, &v.out);
        out.push_back(v);
        if (closing && extra != nullptr && extra->repeatedClose)
            out.push_back(v);
    }
}

} // namespace

std::vector<MarkerVertex> markerVertices(const PathBody& path) {
    std::vector<MarkerVertex> out;
    size_t index = 0;
    path.forEachOutline([&](const auto& s, bool closed) {
        const auto& outlines = path.markerSet().outlines;
        const std::vector<ai::PathSegment> anchors = s.toVector();
        // Outlines are matched by position, and the path may have fewer entries than outlines;
        // those beyond have no inner anchors.
        addOutline(std::span<const ai::PathSegment>(anchors.data(), anchors.size()), closed,
                   index < outlines.size() ? &outlines[index] : nullptr, out);
        ++index;
    });
    return out;
}

double markerAngle(bool hasIn, const ai::RealPoint& in, bool hasOut, const ai::RealPoint& out) {
    const double a = hasIn ? std::atan2(in.v, in.h) : 0;
    const double b = hasOut ? std::atan2(out.v, out.h) : 0;
    if (!hasIn || !hasOut)
        return hasIn ? a : b;
    // Half way from the incoming to the outgoing direction, the short way round.
    const double half = (b - a) / 2;
    // For directions of 170 and -170 degrees the plain average is 0, which points backwards;
    // taking off half a turn gives -180.
    return std::abs(half) > std::numbers::pi / 2 ? a + half - std::numbers::pi : a + half;
}

} // namespace rvhost
