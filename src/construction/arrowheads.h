// Arrowheads and points: the current figure written into an arrow's path, scaled by the
// arrowhead size, turned to the pole's direction and moved to the tip.
#pragma once

#include "host/types.h"
#include "settings/settings.h"

namespace zor {

// Draws the arrowhead or point of arrow i at the tip, its body along direction (degrees).
void TraceFlecheOuPoint(int i, PointF tip, float direction);

// Writes the current figure into the path and transforms it by the matrix (objects only).
void TracePointe(const ai::RealMatrix& matrix, const ai::ArtHandle& path);

} // namespace zor
