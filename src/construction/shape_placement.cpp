// Where the label shape goes: beside the end of an oblique pole's tie line, above or below the
// cursor for horizontal poles, beside the cursor for vertical poles.
#include <algorithm>
#include <cmath>

#include "construction/host_access.h"
#include "construction/poles.h"
#include "construction/shapes.h"
#include "settings/settings.h"

namespace zor {
namespace {

// H / kRoot3 is the horizontal run of a side that rises H at 60 degrees: about 17.3 for H = 30.
const double kRoot3 = std::sqrt(3.0);

// The box's centre and, for the trapezoid, its reference point.
struct Placement {
    double cx = 0, cy = 0;
    // Filled for every shape, but read by drawShape only for the trapezoid, which ignores cx and
    // cy.
    ai::RealPoint trapezoid;
};

bool hasShape() {
    return settings.NumeroEtiq >= kShapeRectangle && settings.NumeroEtiq <= kShapeCustom;
}

ai::Err drawShape(const Placement& at) {
    const double L = label.LongueurEtiquette;
    const double H = label.HauteurEtiquette;
    const auto f = [](double v) { return static_cast<float>(v); };
    switch (settings.NumeroEtiq) {
    case kShapeRectangle:
        // Only a radius of exactly 0 gives square corners.
        if (settings.Radius == 0)
            return TraceRectangle(f(L), f(H), f(at.cx), f(at.cy));
        return TraceRectangleArrondi(f(L), f(H), f(settings.Radius), f(at.cx), f(at.cy));
    case kShapeEllipse:
        // The ellipse and the custom shape take half-extents, the rectangles and the trapezoid
        // full sizes.
        return TraceEllipse(f(L / 2), f(H / 2), f(at.cx), f(at.cy));
    case kShapeTrapezoid:
        return TraceTrapeze(f(L), f(H), at.trapezoid);
    case kShapeCustom:
        return TraceEditable(f(L / 2), f(H / 2), f(at.cx), f(at.cy));
    default:
        return ai::kNoErr;
    }
}

} // namespace

ai::Err TraceEtiquetteClassique() {
    ai::Suites* s = hostSuites();
    ai::RealPoint p, q;
    // The null test must come first, as referencePole dereferences s. Having nothing to place
    // counts as success, not as an error.
    if (s == nullptr || !hasShape() || !referencePole(*s, &p, &q))
        return ai::kNoErr;
    const double L = label.LongueurEtiquette, H = label.HauteurEtiquette;
    const double a = label.AngleHampe[0];
    // Strict bounds: exactly 90 or 270 degrees counts as pointing right.
    const bool pointsLeft = a > 90 && a < 270;
    // A tie line of zero or less puts the box back over the pole's end.
    const bool right = settings.LongueurAttache > 0 ? !pointsLeft : pointsLeft;
    const double side = right ? 1 : -1;
    Placement at;
    // Half a width sideways puts the box's near edge on p: with p.h = 200 and L = 100, the centre
    // is 250 on the right or 150 on the left.
    at.cx = p.h + side * L / 2;
    at.cy = p.v;
    // On the left the reference sits H / kRoot3 inside the box's left edge, p.h - L: 117.3 for p.h
    // = 200, L = 100, H = 30.
    at.trapezoid = right ? p : floatPoint(p.h + H / kRoot3 - L, p.v);
    return drawShape(at);
}

ai::Err TraceEtiquetteHorizontale() {
    ai::Suites* s = hostSuites();
    ai::RealPoint p, q;
    if (s == nullptr || !hasShape() || !referencePole(*s, &p, &q))
        return ai::kNoErr;
    const double L = label.LongueurEtiquette, H = label.HauteurEtiquette;
    // Document y grows upwards, so the box goes above p when p is higher than q; equal heights put
    // it below.
    const double up = p.v > q.v ? 1 : -1;
    Placement at;
    at.cx = p.h;
    at.cy = p.v + up * H / 2;
    at.trapezoid = floatPoint(p.h - L / 2 + H / 4, p.v + up * H / 2);
    return drawShape(at);
}

ai::Err TraceEtiquetteVerticale() {
    // No reference pole is needed here, since the cursor alone fixes the position.
    if (hostSuites() == nullptr || !hasShape())
        return ai::kNoErr;
    const double L = label.LongueurEtiquette, H = label.HauteurEtiquette;
    const PointF cursor = label.PositionCurseur;
    const double side = label.FlagOrientation ? 1 : -1;
    Placement at;
    at.cx = cursor.h + side * L / 2;
    at.cy = cursor.v;
    at.trapezoid = label.FlagOrientation ? ai::RealPoint(cursor)
                                         : floatPoint(cursor.h + H / kRoot3 - L, cursor.v);
    return drawShape(at);
}

} // namespace zor
