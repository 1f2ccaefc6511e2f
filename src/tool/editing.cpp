// Dragging a label taken over by a click on one of its poles: from near the pole's label end
// the whole label moves and every tip stays; from near its tip that tip alone moves.
#include <cmath>

#include "construction/assembly.h"
#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "tool/drawing_state.h"
#include "tool/geometry.h"
#include "tool/tool.h"

namespace zor {
namespace {

constexpr int16_t kPoleFarEnd = 1;
constexpr int16_t kPoleLabelEnd = 2;

bool polePoint(ai::Suites& s, int pole, int16_t index, PointF* point) {
    if (pole < 0 || pole >= kMaxArrows)
        return false;
    int16_t count = 0;
    ai::PathSegment segment;
    if (s.path->GetPathSegmentCount(label.AHHampe[pole], &count) != ai::kNoErr || index >= count ||
        s.path->GetPathSegments(label.AHHampe[pole], index, 1, &segment) != ai::kNoErr)
        return false;
    *point = segment.p;
    return true;
}

// Where the label sits: point 2 of the wanted pole, or of the pole that carries the label when
// the wanted one has no such point (only the main pole of a multiple label turns towards it).
PointF labelEnd(ai::Suites& s, int pole) {
    PointF p = label.PositionCurseur;
    if (polePoint(s, pole, kPoleLabelEnd, &p))
        return p;
    for (int i = 0; i < label.NombrePointesMultiples; ++i) {
        if (polePoint(s, i, kPoleLabelEnd, &p))
            return p;
    }
    return p;
}

ai::Err moveWholeLabel(ai::Suites& s, PointF cursor) {
    for (int8_t i = 0; i < label.NombrePointesMultiples; ++i) {
        label.LongueurHampe[i] = distance(s, label.Clic[i], cursor);
        label.AngleHampe[i] = directionDegrees(s, label.Clic[i], cursor);
    }
    return drawEveryArrow(0);
}

ai::Err moveObliqueTip(ai::Suites& s, int8_t k, PointF cursor) {
    PointF end = cursor;
    polePoint(s, k, kPoleFarEnd, &end);
    label.AngleHampe[k] = directionDegrees(s, cursor, end);
    label.LongueurHampe[k] = distance(s, cursor, end);
    // Every pole but the first ends where the first one does; a label read back has not been
    // drawn yet, so that end is the one its pole already has.
    if (k != 0)
        label.FinHampe = end;
    return TraceFleche(k, 0, label.Clic[k], label.AngleHampe[k]);
}

ai::Err moveHorizontalTip(ai::Suites& s, int8_t k, PointF cursor) {
    PointF end = cursor;
    polePoint(s, k, kPoleFarEnd, &end);
    label.AngleHampe[k] = 0;
    label.LongueurHampe[k] = std::fabs(end.h - cursor.h);
    label.PositionCurseur = labelEnd(s, k);
    return TraceFleche(k, 0, label.Clic[k], 0);
}

ai::Err moveVerticalTip(ai::Suites& s, int8_t k) {
    const int n = label.NombrePointesMultiples;
    label.AngleHampe[k] = 90;
    const PointF end = labelEnd(s, n - 1);
    label.PositionCurseur = end;
    if (k != n - 1)
        return TraceFleche(k, 0, label.Clic[k], 90);
    const PointF first = label.Clic[0];
    const PointF second = label.Clic[n > 1 ? 1 : 0];
    const PointF last = label.Clic[n - 1];
    settings.LongueurAttache = std::fabs(first.h - end.h);
    label.LongueurHampe[k] = std::fabs(label.Clic[k].v - end.v);
    label.FlagOrientation =
        (first.h > second.h && end.h > last.h) || (first.h <= second.h && last.h > end.h);
    return TraceFleche(k, 1, label.Clic[k], 90);
}

} // namespace

ai::Err dragEditedLabel(ai::ToolMessage* message) {
    ai::Suites& s = ai::suites();
    const PointF cursor = message->cursor;
    const int n = label.NombrePointesMultiples;
    if (n <= 0)
        return ai::kNoErr;
    if (label.ModifierToutesHampes)
        return moveWholeLabel(s, cursor);
    const int8_t k = label.NumHampeAMod;
    if (k < 0 || k >= n)
        return ai::kNoErr;
    label.Clic[k] = cursor;
    switch (settings.TypeHampes) {
    case kPolesOblique:
        return moveObliqueTip(s, k, cursor);
    case kPolesHorizontal:
        return moveHorizontalTip(s, k, cursor);
    case kPolesVertical:
        return moveVerticalTip(s, k);
    default:
        return ai::kNoErr;
    }
}

} // namespace zor
