/*
 * Checks a set of labels and returns entries for repeated values, gaps, stray tips and colliding
 * poles or texts. Geometry is first reduced to straight segments: curves of the art are sampled,
 * and poles become the lines between their anchors. checkLabels tests the values from the label
 * list alone, then measures tips against one outline list, compares labels pair by pair and
 * finally sorts by kind. The two distance functions share the same flattening to measure a single
 * point. Nothing is kept between calls, so each call reads the document afresh.
 */
#include "labelset/check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zor {
namespace {

// Raising this brings the pieces closer to the true curve, but every distance test then walks more
// segments.
constexpr int kSamplesPerCurve = 24;
// Stands for "no outline at all": it exceeds any ordinary tolerance, so a tip in a document
// without outlines counts as off the art.
constexpr double kFar = std::numeric_limits<double>::max();

struct Segment {
    ai::RealPoint a, b;
};

// Projects p onto the line through s and clamps the position t to 0..1, so beyond an end the
// distance is to that end. For s from (0,0) to (10,0) and p = (13,4), t = 1.3 becomes 1 and the
// result is hypot(3,4) = 5. A zero-length segment takes t = 0, which avoids a division by zero and
// measures to its single point.
double distanceToSegment(const ai::RealPoint& p, const Segment& s) {
    const double dx = s.b.h - s.a.h, dy = s.b.v - s.a.v;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.h - s.a.h) * dx + (p.v - s.a.v) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.h - (s.a.h + t * dx), p.v - (s.a.v + t * dy));
}

// Twice the signed area of the triangle o, a, b: with y upwards it is positive when b lies left of
// the direction from o to a, and 0 when the three are in line.
double cross(const ai::RealPoint& o, const ai::RealPoint& a, const ai::RealPoint& b) {
    return (a.h - o.h) * (b.v - o.v) - (a.v - o.v) * (b.h - o.h);
}

// Proper crossings only: segments that merely touch at an end (two poles sharing a tip) do
// not count.
bool segmentsCross(const Segment& p, const Segment& q) {
    // Each segment must have its ends strictly on opposite sides of the other's line. For
    // (0,0)-(4,4) and (0,4)-(4,0) the values are -16, 16, 16 and -16, so they cross. A zero in any
    // of them, from touching or collinear points, gives false.
    const double d1 = cross(q.a, q.b, p.a), d2 = cross(q.a, q.b, p.b);
    const double d3 = cross(p.a, p.b, q.a), d4 = cross(p.a, p.b, q.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Strict on every side, so a point on the edge is outside; relies on top > bottom.
bool inside(const ai::RealPoint& p, const ai::RealRect& r) {
    return p.h > r.left && p.h < r.right && p.v > r.bottom && p.v < r.top;
}

bool segmentCrossesRect(const Segment& s, const ai::RealRect& r) {
    // A segment wholly inside the rectangle crosses no edge, so the ends are tested first.
    if (inside(s.a, r) || inside(s.b, r))
        return true;
    // The corners run in order round the rectangle, so that neighbours in the array form its
    // edges; the modulo below joins the last corner to the first.
    const ai::RealPoint c[4] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        if (segmentsCross(s, {c[i], c[(i + 1) % 4]}))
            return true;
    }
    return false;
}

// Rectangles that only share an edge do not overlap.
bool rectsOverlap(const ai::RealRect& a, const ai::RealRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Uses the anchor points only and ignores control points. A pole with fewer than two anchors
// yields no segments and so can cross nothing.
std::vector<Segment> poleSegments(ai::Suites& s, const LabelArt& label) {
    std::vector<Segment> out;
    for (const ai::ArtHandle pole : label.poleList) {
        const std::vector<ai::PathSegment> anchors = pathSegments(s, pole);
        for (std::size_t i = 1; i < anchors.size(); ++i)
            out.push_back({anchors[i - 1].p, anchors[i].p});
    }
    return out;
}

// The outline of a path as short straight pieces.
void flatten(ai::Suites& s, ai::ArtHandle path, std::vector<Segment>* out) {
    int16_t count = 0;
    bool closed = false;
    if (s.path->GetPathSegmentCount(path, &count) != ai::kNoErr || count < 1)
        return;
    s.path->GetPathClosed(path, &closed);
    // A closed path has one more curve, from the last anchor back to the first: 4 anchors give 4
    // curves when closed and 3 when open.
    const int16_t curves = closed ? count : static_cast<int16_t>(count - 1);
    // An open path of one anchor has no curve; it is kept as a zero-length segment so that
    // distances to the point still work.
    if (curves < 1) {
        ai::PathSegment only;
        if (s.path->GetPathSegments(path, 0, 1, &only) == ai::kNoErr)
            out->push_back({only.p, only.p});
        return;
    }
    for (int16_t k = 0; k < curves; ++k) {
        ai::Bezier b;
        if (s.path->GetPathBezier(path, k, &b) != ai::kNoErr)
            continue;
        ai::RealPoint last = s.realBezier->PointOnBezier(b, 0);
        for (int i = 1; i <= kSamplesPerCurve; ++i) {
            const ai::RealPoint next =
                s.realBezier->PointOnBezier(b, static_cast<double>(i) / kSamplesPerCurve);
            out->push_back({last, next});
            last = next;
        }
    }
}

// Walks the group depth first. A hidden child is skipped with everything inside it. Label groups
// are left out because a tip would otherwise be measured against the label's own pole and seem to
// lie on art.
void collectOutlines(ai::Suites& s, ai::ArtHandle group, std::vector<Segment>* out) {
    ai::ArtHandle child;
    s.art->GetArtFirstChild(group, &child);
    for (; !child.isNull(); s.art->GetArtSibling(child, &child)) {
        ai::ArtType type = ai::ArtType::Unknown;
        s.art->GetArtType(child, &type);
        uint32_t hidden = 0;
        s.art->GetArtUserAttr(child, ai::kArtHidden, &hidden);
        if (hidden != 0)
            continue;
        if (type == ai::ArtType::Path)
            flatten(s, child, out);
        else if (type == ai::ArtType::Group && !isLabelGroup(s, child))
            collectOutlines(s, child, out);
    }
}

std::vector<Segment> artOutlines(ai::Suites& s) {
    std::vector<Segment> out;
    int32_t count = 0;
    s.layer->CountLayers(&count);
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        ai::ArtHandle group;
        bool visible = false;
        // A layer that cannot be read, is not visible or has no first art is passed over, and the
        // rest are still collected.
        if (s.layer->GetNthLayer(n, &layer) != ai::kNoErr ||
            s.layer->GetLayerVisible(layer, &visible) != ai::kNoErr || !visible ||
            s.layer->GetFirstArtOfLayer(layer, &group) != ai::kNoErr)
            continue;
        collectOutlines(s, group, &out);
    }
    return out;
}

double nearest(const ai::RealPoint& p, const std::vector<Segment>& outlines) {
    double best = kFar;
    for (const Segment& seg : outlines)
        best = std::min(best, distanceToSegment(p, seg));
    return best;
}

const std::string& nameOf(const LabelArt& label) {
    return label.contents;
}

// Counts first and reports second, so every label sharing a value gets its own entry: three equal
// labels give three. The key includes the kind, so equal ranks of different kinds do not clash.
void addDuplicates(const std::vector<LabelArt>& labels, std::vector<CheckEntry>* out) {
    std::map<std::pair<ValueKind, int64_t>, int> uses;
    for (const LabelArt& l : labels) {
        if (l.value.kind != ValueKind::None)
            ++uses[{l.value.kind, l.value.rank}];
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelValue& v = labels[i].value;
        if (v.kind != ValueKind::None && uses[{v.kind, v.rank}] > 1)
            out->push_back(
                {CheckKind::Duplicate, i, "Duplicate value " + v.value + ": " + nameOf(labels[i])});
    }
}

void addGaps(const std::vector<LabelArt>& labels, int32_t increment, std::vector<CheckEntry>* out) {
    // Widened to 64 bits before abs, since the lowest int32_t has no positive counterpart in 32
    // bits.
    const int64_t step = increment == 0 ? 1 : std::abs(static_cast<int64_t>(increment));
    std::map<std::pair<ValueKind, int64_t>, std::size_t> firstOf; // sorted by kind, then rank
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelValue& v = labels[i].value;
        if (v.kind != ValueKind::None)
            firstOf.emplace(std::pair{v.kind, v.rank}, i);
    }
    for (auto it = firstOf.begin(); it != firstOf.end(); ++it) {
        const auto next = std::next(it);
        if (next == firstOf.end() || next->first.first != it->first.first)
            continue;
        const ValueKind kind = it->first.first;
        // The first and last missing ranks between two neighbours. With step 1, ranks 3 and 7 give
        // 4 to 6, ranks 3 and 5 give just 4, and ranks 3 and 4 give from = 4 > to = 3, which is no
        // gap.
        const int64_t from = it->first.second + step, to = next->first.second - step;
        if (from > to)
            continue;
        std::string missing = valueOfRank(from, kind);
        if (to > from)
            missing += " to " + valueOfRank(to, kind);
        out->push_back(
            {CheckKind::Gap, it->second,
             "Gap after " + labels[it->second].value.value + ": " + missing + " missing"});
    }
}

} // namespace

double distanceToOutlines(ai::Suites& s, const std::vector<ai::ArtHandle>& art,
                          const ai::RealPoint& p) {
    std::vector<Segment> outlines;
    for (const ai::ArtHandle a : art) {
        ai::ArtType type = ai::ArtType::Unknown;
        s.art->GetArtType(a, &type);
        if (type == ai::ArtType::Path)
            flatten(s, a, &outlines);
        else if (type == ai::ArtType::Group && !isLabelGroup(s, a))
            collectOutlines(s, a, &outlines);
    }
    return nearest(p, outlines);
}

double distanceToArt(ai::Suites& s, const ai::RealPoint& p) {
    // Gathers the outlines of the whole document on each call; for many points, collect once and
    // call nearest, as checkLabels does.
    return nearest(p, artOutlines(s));
}

std::vector<CheckEntry> checkLabels(ai::Suites& s, const std::vector<LabelArt>& labels,
                                    double tolerance, int32_t increment) {
    std::vector<CheckEntry> out;
    addDuplicates(labels, &out);
    addGaps(labels, increment, &out);

    // Collected once and reused for every tip, since flattening the document is the costly part.
    const std::vector<Segment> outlines = artOutlines(s);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (const ai::RealPoint& tip : labels[i].tips) {
            if (nearest(tip, outlines) > tolerance) {
                out.push_back({CheckKind::TipOffArt, i, "Tip on no art: " + nameOf(labels[i])});
                // One stray tip is enough: a label with several gets a single entry.
                break;
            }
        }
    }

    // Both lists run parallel to labels, so index i means the same label in all three.
    std::vector<std::vector<Segment>> poles;
    std::vector<ai::RealRect> boxes;
    for (const LabelArt& l : labels) {
        poles.push_back(poleSegments(s, l));
        boxes.push_back(labelBox(s, l));
    }
    auto crossesPoles = [&](std::size_t i, std::size_t j) {
        for (const Segment& a : poles[i])
            for (const Segment& b : poles[j])
                if (segmentsCross(a, b))
                    return true;
        return false;
    };
    auto crossesText = [&](std::size_t i, std::size_t j) {
        return std::any_of(poles[i].begin(), poles[i].end(),
                           [&](const Segment& a) { return segmentCrossesRect(a, boxes[j]); });
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (i == j)
                continue;
            // Crossing of poles is symmetric, so each pair is tested once. The text test below is
            // not, as the pole of i may cross the text of j without the reverse, so it runs for
            // both orders.
            if (i < j && crossesPoles(i, j))
                out.push_back(
                    {CheckKind::PoleCrossesPole, i,
                     "Pole of " + nameOf(labels[i]) + " crosses the pole of " + nameOf(labels[j])});
            if (crossesText(i, j))
                out.push_back(
                    {CheckKind::PoleCrossesText, i,
                     "Pole of " + nameOf(labels[i]) + " crosses the text of " + nameOf(labels[j])});
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (rectsOverlap(boxes[i], boxes[j]))
                out.push_back(
                    {CheckKind::Overlap, i,
                     "Texts overlap: " + nameOf(labels[i]) + " and " + nameOf(labels[j])});
        }
    }
    // The pair loop mixes two kinds, so entries are grouped here by the order of CheckKind. The
    // sort must be stable to keep entries of one kind in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const CheckEntry& a, const CheckEntry& b) {
        return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    });
    return out;
}

} // namespace zor
