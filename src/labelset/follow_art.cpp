/*
 * Keeps label tips attached to objects the user has transformed. followTransformedArt takes the
 * host's notice, applies its matrix to the tips of each eligible label and tests the result
 * against the moved objects' outlines. Tips that match go to moveLabelTip, which rewrites the
 * start of the pole and transforms the arrowhead.
 */
#include "labelset/follow_art.h"

#include <cmath>

#include "labelset/check.h"
#include "settings/settings.h"

namespace zor {
namespace {

// The label moved with the objects, or one of the objects is part of it.
bool movedWith(ai::Suites& s, const LabelArt& label, const ai::ArtTransformNotice& notice) {
    // Containment is tested both ways: the label may sit in a moved group, or a moved object may
    // be a piece of the label.
    for (int32_t i = 0; i < notice.count; ++i) {
        if (isInside(s, label.group, notice.art[i]) || isInside(s, notice.art[i], label.group))
            return true;
    }
    return false;
}

// The angle is in radians, from +x towards +y: (1,0) about the origin by a quarter turn gives
// (0,1).
ai::RealPoint rotatedAbout(const ai::RealPoint& p, const ai::RealPoint& centre, double angle) {
    const double c = std::cos(angle), sn = std::sin(angle);
    const double x = p.h - centre.h, y = p.v - centre.v;
    return {centre.h + x * c - y * sn, centre.v + x * sn + y * c};
}

ai::RealPoint applied(const ai::RealMatrix& m, const ai::RealPoint& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

} // namespace

ai::Err moveLabelTip(ai::Suites& s, const LabelArt& label, std::size_t arrow,
                     const ai::RealPoint& tip) {
    if (arrow >= label.poleList.size() || arrow >= label.tips.size())
        return ai::kBadParameterErr;
    const ai::RealPoint old = label.tips[arrow];
    std::vector<ai::PathSegment> pole = pathSegments(s, label.poleList[arrow]);
    if (pole.size() < 2)
        return ai::kNoErr;
    // The pole turns about its second anchor, which stays: its new direction from the tip.
    const ai::RealPoint pivot = pole[1].p;
    const double before = std::atan2(pivot.v - old.v, pivot.h - old.h);
    const double after = std::atan2(pivot.v - tip.v, pivot.h - tip.h);
    const double turn = after - before;
    // The pole may start some way from the tip, so its start is turned about the old tip and then
    // shifted. With tip (0,0), start (2,0), pivot (10,0) and new tip (10,-10), the turn is 90
    // degrees and the start becomes (10,-8), still 2 points from the tip.
    const ai::RealPoint start = rotatedAbout(pole[0].p, old, turn);
    const ai::RealPoint newStart{start.h + tip.h - old.h, start.v + tip.v - old.v};
    // Both control points sit on the anchor, which makes this end straight; only this anchor is
    // written back.
    pole[0] = {newStart, newStart, newStart, pole[0].corner};
    if (const ai::Err e = s.path->SetPathSegments(label.poleList[arrow], 0, 1, pole.data()))
        return e;
    // A pole without an arrowhead is finished here.
    if (arrow >= label.arrowList.size())
        return ai::kNoErr;
    ai::RealMatrix m;
    // The order matters: the old tip goes to the origin, the turn happens there, and the result
    // moves to the new tip.
    s.realMath->MatrixSetTranslate(&m, -old.h, -old.v);
    s.realMath->MatrixConcatRotate(&m, turn);
    s.realMath->MatrixConcatTranslate(&m, tip.h, tip.v);
    return s.transformArt->TransformArt(label.arrowList[arrow], m, 1, ai::kTransformObjects);
}

ai::Err followTransformedArt(ai::Suites& s, const ai::ArtTransformNotice& notice, int* moved) {
    *moved = 0;
    if (notice.art == nullptr || notice.count <= 0)
        return ai::kNoErr;
    std::vector<LabelArt> labels;
    if (const ai::Err e = findLabels(s, &labels))
        return e;
    const std::vector<ai::ArtHandle> objects(notice.art, notice.art + notice.count);
    // At least 1 point, even when the setting is 0 or negative.
    const double tolerance = std::max<int32_t>(settings.DistanceMagnetisme, 1);
    for (const LabelArt& label : labels) {
        if (!label.editable || movedWith(s, label, notice))
            continue;
        for (std::size_t i = 0; i < label.tips.size(); ++i) {
            // Where the tip would be had it moved with the objects. After a move of 50 to the
            // right, a tip at (100,200) is tested at (150,200) against the outlines in their new
            // place.
            const ai::RealPoint tip = applied(notice.matrix, label.tips[i]);
            if (distanceToOutlines(s, objects, tip) > tolerance)
                continue;
            // An error stops the run; tips moved before it stay moved and are counted in *moved.
            if (const ai::Err e = moveLabelTip(s, label, i, tip))
                return e;
            ++*moved;
        }
    }
    return ai::kNoErr;
}

} // namespace zor
