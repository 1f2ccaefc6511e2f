// What every drawing function of the label art needs from the host: the suites the plug-in
// holds, and small helpers to write polyline points the way the art stores them.
#pragma once

#include "host/plugin_globals.h"
#include "host/types.h"

namespace zor {

// The suites of the started plug-in, or null when none are held (then every drawing function
// returns ai::kNoSuiteErr or does nothing).
inline ai::Suites* hostSuites() {
    return ai::gSuites;
}

// True when the art still lives in the document (searching every layer).
inline bool artExists(ai::Suites& s, ai::ArtHandle art) {
    return !art.isNull() && s.art->ValidArt(art, true);
}

// Coordinates are computed in double and kept as floats, as the label's points are.
inline ai::RealPoint floatPoint(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A corner anchor whose two control points lie on it.
inline ai::PathSegment cornerSegment(const ai::RealPoint& p) {
    return {p, p, p, true};
}
inline ai::PathSegment cornerSegment(double x, double y) {
    return cornerSegment(floatPoint(x, y));
}

} // namespace zor
