// The vertices of a path where its markers go, with the directions the path has there.
#pragma once

#include <vector>

#include "document/kinds/path_body.h"
#include "host/types.h"

namespace rvhost {

struct MarkerVertex {
    ai::RealPoint point; // page coordinates
    // The direction the path arrives with and the one it leaves with, in page coordinates (not
    // of unit length); a vertex without a curve of non-zero length on one side has none there.
    bool hasIn = false, hasOut = false;
    ai::RealPoint in, out;
};

// Every vertex of every outline in drawing order: each outline's first anchor, then the end of
// each of its curves (a closed outline ends back on its first anchor), leaving out the anchors
// that the path's markers name as inner. The first vertex of the list takes the start marker,
// the last one the end marker, the others the middle marker. Directions along curves of zero
// length are looked for on the neighbouring curves of the outline. An outline starts with the
// direction it leaves with alone; a closed outline's last vertex (back on its first anchor)
// leaves along its first curve, as the outline goes on there.
std::vector<MarkerVertex> markerVertices(const PathBody& path);

// The angle of a marker turned along the path at a vertex, in radians, from the directions
// there as they are in the marker's space: the bisector of the two, or the one there is (0
// without any).
double markerAngle(bool hasIn, const ai::RealPoint& in, bool hasOut, const ai::RealPoint& out);

} // namespace rvhost
