// Cursor tracking while the button is up: the redraw request, the hover test that finds what
// lies under the cursor, the cursor that says what a click will do, and the information values.
#include "construction/structure.h"
#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "tool/annotations.h"
#include "tool/cursors.h"
#include "tool/drawing_state.h"
#include "tool/geometry.h"
#include "tool/tool.h"
#include "ui/toolkit/services.h"

namespace zor {
namespace {

constexpr double kCrossingTolerance = 1.0;

void clearHoverFlags() {
    label.SurPoint = false;
    label.SurSegment = false;
    label.SurBezier = false;
    label.SurIntersection = false;
    label.SurModif = false;
}

// The cursor of a plain move: what lies under the cursor, else the next label's shape while no
// arrows are collected, else the kind of poles being collected.
void showHoverCursor() {
    if (label.SurPoint)
        return showCursor(CursorId::CurseurPoint);
    if (label.SurSegment)
        return showCursor(CursorId::CurseurSegment);
    if (label.SurBezier)
        return showCursor(CursorId::CurseurBezier);
    if (label.SurIntersection)
        return showCursor(CursorId::CurseurIntersection);
    if (label.SurModif)
        return showCursor(CursorId::CurseurModifier);
    if (!label.PointesMultiplesTerminees) {
        switch (settings.TypeHampes) {
        case kPolesOblique:
            return showCursor(CursorId::CurseurHampesObliques);
        case kPolesHorizontal:
            return showCursor(CursorId::CurseurHampesHoriz);
        case kPolesVertical:
            return showCursor(CursorId::CurseurHampesVerti);
        default:
            return;
        }
    }
    switch (settings.NumeroEtiq) {
    case kShapeNone:
        return showCursor(CursorId::CurseurSansEtiq);
    case kShapeRectangle:
        if (settings.Radius > 0)
            return showCursor(CursorId::CurseurRectRond);
        if (settings.Radius < 0)
            return showCursor(CursorId::CurseurRectRondInv);
        return showCursor(CursorId::CurseurRect);
    case kShapeEllipse:
        return showCursor(CursorId::CurseurEllipse);
    case kShapeTrapezoid:
        return showCursor(CursorId::CurseurTrapeze);
    case kShapeCustom:
        return showCursor(CursorId::CurseurEdit);
    default:
        return;
    }
}

// A segment of the art under the cursor: a crossing with other art, a straight segment (a
// pole's or other art's) or a curve.
ai::Err classifySegment(ai::Suites& s, const ai::HitData& hit, const ai::RealPoint& cursor,
                        bool pole) {
    int16_t segment = static_cast<int16_t>(hit.segment);
    if (segment == 0) {
        if (const ai::Err e = s.path->GetPathSegmentCount(hit.art, &segment))
            return e;
    }
    // With the art locked, the second test can only find other art.
    uint32_t attr = 0;
    s.art->GetArtUserAttr(hit.art, ai::kArtLocked, &attr);
    s.art->SetArtUserAttr(hit.art, ai::kArtLocked, ai::kArtLocked);
    ai::HitData other;
    const ai::Err crossing =
        s.hitTest->HitTest(cursor, ai::kAllNoFillHitRequest, kCrossingTolerance, &other);
    s.art->SetArtUserAttr(hit.art, ai::kArtLocked, attr);
    if (crossing != ai::kNoErr)
        return crossing;
    if (other.hit && other.type == ai::kSegmentHitType) {
        label.SurIntersection = true;
        return ai::kNoErr;
    }
    ai::Bezier b;
    if (segment < 1)
        return ai::kNoErr;
    if (const ai::Err e = s.path->GetPathBezier(hit.art, static_cast<int16_t>(segment - 1), &b))
        return e;
    if (!(b.p1 == b.p0 && b.p2 == b.p3)) {
        label.SurBezier = true;
        return ai::kNoErr;
    }
    if (pole) {
        label.SurModif = true;
        return ai::kNoErr;
    }
    label.SurSegment = true;
    label.Provis = b.p0;
    label.Provis2 = b.p3;
    return ai::kNoErr;
}

} // namespace

ai::Err Survol(ai::ToolMessage* message) {
    ai::Suites& s = ai::suites();
    clearHoverFlags();
    label.PosTexteAnno = message->cursor;
    ai::HitData hit;
    if (const ai::Err e = s.hitTest->HitTest(message->cursor, ai::kAllNoFillHitRequest,
                                             settings.DistanceMagnetisme, &hit))
        return e;
    if (!hit.hit || hit.art.isNull())
        return ai::kNoErr;
    label.SurChemin = hit.art;
    // Every pole carries the tag "lab"; art without it is simply not a pole.
    const bool pole = s.tag->GetTag(hit.art, kTagPole, ai::TagSuite::kStringType, nullptr) == 0;
    if (hit.type == ai::kAnchorHitType && !pole) {
        label.SurPoint = true;
        label.SurPointClique = hit.point;
        return ai::kNoErr;
    }
    if (hit.type != ai::kSegmentHitType)
        return ai::kNoErr;
    return classifySegment(s, hit, message->cursor, pole);
}

ai::Err TrackToolCursor(ai::ToolMessage* message) {
    if (label.DoitRedessiner) {
        label.DoitRedessiner = false;
        return drawEveryArrow(1);
    }
    invalidateWholeView(ai::ViewHandle{});
    const bool option = held(message, ai::kModifierOption);
    const bool shift = held(message, ai::kModifierShift);
    if (shift && !option) {
        const ai::Err e = AfficheInfos(message, option, shift);
        label.CalculerFuturTexte = false;
        showCursor(CursorId::CurseurSuivant);
        return e;
    }
    if (option && !shift) {
        const ai::Err e = AfficheInfos(message, option, shift);
        label.CalculerFuturTexte = false;
        showCursor(CursorId::CurseurPointille);
        return e;
    }
    // The hover test comes before the information, so the position shown is that of the point
    // under the cursor now, not the one found at the previous move.
    label.CalculerFuturTexte = true;
    const ai::Err e = Survol(message);
    label.DateInitiale = tk::now();
    const ai::Err info = AfficheInfos(message, option, shift);
    showHoverCursor();
    return e != ai::kNoErr ? e : info;
}

} // namespace zor
