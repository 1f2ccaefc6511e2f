// Cubic Bézier helpers of the document: points, subdivision, true bounds, nearest point.
#pragma once

#include "host/types.h"

namespace rvhost {

ai::RealPoint pointOnBezier(const ai::Bezier& b, double t);
// de Casteljau subdivision at t.
void divideBezier(const ai::Bezier& b, double t, ai::Bezier* before, ai::Bezier* after);
// Tight bounds from the curve's extrema (not the control polygon).
ai::RealRect bezierBounds(const ai::Bezier& b);
// The point of the curve nearest to p, its parameter and the distance.
struct NearestPoint {
    ai::RealPoint point;
    double t = 0;
    double distance = 0;
};
NearestPoint nearestOnBezier(const ai::Bezier& b, const ai::RealPoint& p);

// Rectangle helpers for artwork rectangles (top > bottom).
ai::RealRect unite(const ai::RealRect& a, const ai::RealRect& b);
bool intersects(const ai::RealRect& a, const ai::RealRect& b);
ai::RealRect pointRect(const ai::RealPoint& p);

} // namespace rvhost
