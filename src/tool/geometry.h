// Small geometry of the drawing cycle, through the host's math: directions in degrees from 0 to
// 360 and points at a distance and an angle.
#pragma once

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "settings/settings.h"

namespace zor {

// The direction from a to b in degrees, 0 to 360 (a negative angle has a full turn added).
inline float directionDegrees(ai::Suites& s, const ai::RealPoint& a, const ai::RealPoint& b) {
    double radians = s.realMath->PointAngle(a, b);
    if (radians < 0)
        radians += 6.2831855;
    return static_cast<float>(s.realMath->RadianToDegree(radians));
}

inline float distance(ai::Suites& s, const ai::RealPoint& a, const ai::RealPoint& b) {
    return static_cast<float>(s.realMath->PointDistance(a, b));
}

// The point at a length and an angle in degrees from `from`.
inline PointF pointAt(ai::Suites& s, const ai::RealPoint& from, double length, double degrees) {
    const ai::RealPoint v =
        s.realMath->PointLengthAngle(length, s.realMath->DegreeToRadian(degrees));
    return PointF(s.realMath->AddPoints(from, v));
}

inline bool held(const ai::ToolMessage* message, int32_t bit) {
    return message != nullptr && (message->modifiers & bit) != 0;
}

} // namespace zor
