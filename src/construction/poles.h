// The poles (leader lines) and tie lines: one open polyline per arrow whose segment 0 is the
// pole's start near the tip and whose last segment is where the label is attached.
#pragma once

#include "host/plugin_globals.h"
#include "host/result.h"
#include "host/types.h"
#include "settings/settings.h"

namespace zor {

// Where a pole leaving the tip in direction theta (radians) starts: the arrowhead's line start
// (its distance from the figure's tip, scaled by the arrowhead size) away from the tip.
PointF startOfPole(PointF tip, double theta);

// The last two anchors of the label's reference pole (the last arrow's with FlagOrientation,
// else the first's): P its attachment point, Q the anchor before. False when the pole is gone
// or has fewer than two anchors.
bool referencePole(ai::Suites& s, ai::RealPoint* p, ai::RealPoint* q);

// Oblique pole of arrow i in direction AngleHampe[i], with the tie line on the first arrow.
ai::Err TraceHampeNormale(int i, const ai::ArtHandle& path);
// Horizontal pole of arrow i: across to the cursor's x, then (main pole) up or down to it.
ai::Err TraceHampeHorizontale(int i, const ai::ArtHandle& path);
// Vertical pole of arrow i: up or down to the cursor's y, then (main pole) across to it.
ai::Err TraceHampeVerticale(int i, const ai::ArtHandle& path);

} // namespace zor
