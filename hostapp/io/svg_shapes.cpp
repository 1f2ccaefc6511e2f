/*
 * Turns the basic shapes into subpaths of cubic anchors, each a point with an incoming handle, an
 * outgoing handle and a corner flag. A handle lying on its own point makes that end of the side
 * straight. The rectangle and ellipse builders return nothing for a size that is not positive,
 * while the point list reader keeps what it read before an error and reports the error beside it.
 */
#include "svg_shapes.h"

#include <algorithm>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

// Handle length of a quarter ellipse drawn as one cubic.
constexpr double kKappa = 0.5522847498307936;

ai::PathSegment corner(double x, double y) {
    return {{x, y}, {x, y}, {x, y}, true};
}

} // namespace

// A negative radius means that it was not given. The negated tests also turn away NaN sizes.
std::optional<Subpath> rectangle(double x, double y, double w, double h, double rx, double ry) {
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    if (rx < 0 && ry < 0)
        rx = ry = 0;
    else if (rx < 0)
        rx = ry;
    else if (ry < 0)
        ry = rx;
    // Limited after the copying above, each by its own side: for 10 by 40 with rx 8 and no ry, rx
    // becomes 5 and ry stays 8.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    Subpath s;
    s.closed = true;
    if (rx == 0 || ry == 0) {
        s.segments = {corner(x, y), corner(x + w, y), corner(x + w, y + h), corner(x, y + h)};
        return s;
    }
    const double kx = rx * kKappa, ky = ry * kKappa;
    const double r = x + w, b = y + h;
    // Clockwise from the top edge's start; each corner arc joins two anchors with handles.
    const std::vector<ai::PathSegment> round = {
        {{x + rx, y}, {x + rx - kx, y}, {x + rx, y}, true},
        {{r - rx, y}, {r - rx, y}, {r - rx + kx, y}, true},
        {{r, y + ry}, {r, y + ry - ky}, {r, y + ry}, true},
        {{r, b - ry}, {r, b - ry}, {r, b - ry + ky}, true},
        {{r - rx, b}, {r - rx + kx, b}, {r - rx, b}, true},
        {{x + rx, b}, {x + rx, b}, {x + rx - kx, b}, true},
        {{x, b - ry}, {x, b - ry + ky}, {x, b - ry}, true},
        {{x, y + ry}, {x, y + ry}, {x, y + ry - ky}, true},
    };
    // Where the straight sides have no length, two anchors fall together: keep one.
    std::vector<ai::PathSegment> merged;
    for (const auto& seg : round) {
        // With x 0, width 10 and rx 5 the top side's two anchors both lie at 5. The kept one has
        // the first's incoming and the second's outgoing handle, and turns smooth because two arcs
        // now meet there.
        if (!merged.empty() && merged.back().p == seg.p) {
            merged.back().out = seg.out;
            merged.back().corner = false;
            continue;
        }
        merged.push_back(seg);
    }
    if (merged.size() > 1 && merged.back().p == merged.front().p) {
        merged.front().in = merged.back().in;
        merged.front().corner = false;
        merged.pop_back();
    }
    s.segments = merged;
    return s;
}

std::optional<Subpath> ellipse(double cx, double cy, double rx, double ry) {
    if (!(rx > 0) || !(ry > 0))
        return std::nullopt;
    // Handles reach about 0.55 of the radius: 55.2 for a radius of 100.
    const double kx = rx * kKappa, ky = ry * kKappa;
    Subpath s;
    s.closed = true;
    s.segments = {
        {{cx + rx, cy}, {cx + rx, cy - ky}, {cx + rx, cy + ky}, false},
        {{cx, cy + ry}, {cx + kx, cy + ry}, {cx - kx, cy + ry}, false},
        {{cx - rx, cy}, {cx - rx, cy + ky}, {cx - rx, cy - ky}, false},
        {{cx, cy - ry}, {cx - kx, cy - ry}, {cx + kx, cy - ry}, false},
    };
    return s;
}

Subpath line(double x1, double y1, double x2, double y2) {
    Subpath s;
    s.segments = {corner(x1, y1), corner(x2, y2)};
    return s;
}

PointList polyline(std::string_view points, bool closed) {
    PointList out;
    std::vector<ai::PathSegment> anchors;
    size_t pos = 0;
    skipSpaces(points, pos);
    while (pos < points.size()) {
        double x = 0, y = 0;
        NumberStatus st = scanNumber(points, pos, x);
        // y is scanned only after a good x, so a pair is added whole or not at all: "0,0 10,0
        // 5,abc" keeps two points and clears `complete`.
        if (st == NumberStatus::Ok) {
            skipSeparators(points, pos);
            st = scanNumber(points, pos, y);
        }
        if (st != NumberStatus::Ok) {
            out.complete = false;
            out.notFinite = st == NumberStatus::NotFinite;
            break;
        }
        anchors.push_back(corner(x, y));
        skipSeparators(points, pos);
    }
    // Fewer than two points make no subpath, even when the list was read without error.
    if (anchors.size() >= 2)
        out.subpath = Subpath{AnchorList(anchors), closed};
    return out;
}

} // namespace rvhost::svg
