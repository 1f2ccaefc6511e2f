// The basic shapes of SVG as subpaths in user units: rect (with rounded corners), circle,
// ellipse, line, polyline and polygon.
#pragma once

#include <optional>
#include <string_view>

#include "svg_path_data.h"

namespace rvhost::svg {

// A rectangle; rx, ry below 0 mean "not given" (one given radius serves for both). Radii are
// limited to half the sides. No value for a zero or negative size (nothing is drawn).
std::optional<Subpath> rectangle(double x, double y, double w, double h, double rx, double ry);
std::optional<Subpath> ellipse(double cx, double cy, double rx, double ry);
Subpath line(double x1, double y1, double x2, double y2);

// The "points" of polyline and polygon. `complete` is false when the list had an odd count or a
// syntax error (the points before it are kept); notFinite when a number was not finite.
struct PointList {
    std::optional<Subpath> subpath; // none with fewer than two points
    bool complete = true;
    bool notFinite = false;
};
PointList polyline(std::string_view points, bool closed);

} // namespace rvhost::svg
