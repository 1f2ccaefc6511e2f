// SVG path data ("d" attributes): reading every command into anchors with handles, and writing
// anchors back as path data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/kinds/path_body.h"
#include "host/types.h"

namespace rvhost::svg {

// One subpath (in the coordinates of the path data while it is read: no transformation, y as
// written); the document's paths keep the same record.
using Subpath = rvhost::Subpath;

struct PathData {
    std::vector<Subpath> subpaths;
    // For each subpath, where its vertices differ from its anchors: the anchors inside an arc
    // and a closing anchor that the data repeated before Z.
    std::vector<PathMarkers::Outline> vertices;
    // False when the data has a syntax error: subpaths hold what came before it, as SVG viewers
    // draw it.
    bool complete = true;
    // A number was NaN, infinite or out of the double range.
    bool notFinite = false;
};

// Reads M m L l H h V v C c S s Q q T t A a Z z with implicit repeats. Quadratic curves are
// raised to cubics and arcs are turned into cubics of at most a quarter turn each. A subpath that
// ends on its start point before Z is closed on that anchor (no zero-length closing segment).
// Corner flags are false where the handles of an anchor are opposite and in line.
PathData parsePathData(std::string_view d);

// True when the anchor's incoming and outgoing handles are opposite and collinear.
bool isSmoothAnchor(const ai::PathSegment& s);

// Path data of one subpath in the given coordinates; straight segments become L, curves C, and
// the curves of the vertices' arcs that still follow their arc A; a closing point repeated
// before Z is written again. Numbers are written with the shortest exact text.
std::string writePathData(const std::vector<ai::PathSegment>& segments, bool closed,
                          const PathMarkers::Outline& vertices = {});

// An arc of an outline whose points a linear map (a b c d, as in a matrix) moves: the radii and
// turn of the ellipse it lies on, moved; the sweep turns round with a mirror.
PathMarkers::Outline::Arc transformArc(const PathMarkers::Outline::Arc& arc, double a, double b,
                                       double c, double d);

} // namespace rvhost::svg
