// The drawing cycle: a click puts an arrow's tip on the artwork, further short clicks add tips
// to the same label, a drag pulls every pole from its tip to the cursor and redraws the label at
// each step, and the mouse-up finishes it. A long click uses the panel's pole length and angle.
#include <cmath>

#include "construction/assembly.h"
#include "construction/label_text.h"
#include "construction/numbering.h"
#include "construction/panel_fields.h"
#include "construction/structure.h"
#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "tool/drawing_state.h"
#include "tool/geometry.h"
#include "tool/panel_link.h"
#include "tool/tool.h"
#include "ui/toolkit/services.h"

namespace zor {
namespace {

constexpr double kDragGuardSeconds = 0.1;
constexpr double kLongClickSeconds = 1.0;
constexpr int16_t kSoundFirstArrow = 9000;
constexpr int16_t kSoundNextArrow = 9001;
constexpr int16_t kSoundLongClick = 9002;

// The panel's tie line at mouse-down, in points; without the field the tie line stays.
void readTieLine() {
    double millimetres = 0;
    if (readPanelNumber(kFieldTie, &millimetres))
        settings.LongueurAttache = millimetres * 72.0 / 25.4;
    label.LongueurAttacheEnCours = settings.LongueurAttache;
}

ai::Err togglePanel(ai::Suites& s) {
    if (PanneauRef.isNull())
        return ai::kNoErr;
    bool shown = false;
    if (const ai::Err e = s.panel->IsShown(PanneauRef, &shown))
        return e;
    return s.panel->Show(PanneauRef, !shown);
}

void nextShape() {
    if (settings.NumeroEtiq >= kShapeNone && settings.NumeroEtiq < kShapeCustom)
        ++settings.NumeroEtiq;
    else if (settings.NumeroEtiq == kShapeCustom)
        settings.NumeroEtiq = kShapeNone;
    label.PointesMultiplesTerminees = true;
    callActivationBoutonsZororadava();
}

// The art every label starts with: its groups, its text and, with a shape, the shape's path.
ai::Err startLabel(const ai::ToolMessage* message) {
    label.keepsOwnText = false;
    label.AncienClic = label.Clic[0];
    label.FlagSurSegment = label.SurSegment;
    if (label.FlagSurSegment)
        label.MilieuSegment =
            PointF((label.Provis.h + label.Provis2.h) / 2, (label.Provis.v + label.Provis2.v) / 2);
    if (const ai::Err e = CreationGroupes(message))
        return e;
    if (const ai::Err e = createTextFrame())
        return e;
    if (settings.NumeroEtiq != kShapeNone)
        return CreationTraceEtiquette();
    return ai::kNoErr;
}

// The art of the label whose arrows are being collected. An undo or a deleted layer can take it
// away between two clicks; the next click then starts a new label instead of adding an arrow
// to art that is gone.
bool collectedArtExists(ai::Suites& s) {
    const int n = std::min<int>(label.NombrePointesMultiples, kMaxArrows);
    if (n <= 0)
        return true;
    if (!s.art->ValidArt(label.AHGroupe, true) || !s.art->ValidArt(label.AHGroupePointes, true) ||
        !s.art->ValidArt(label.AHGroupeTraits, true) || !s.art->ValidArt(label.AHTexte, true))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!s.art->ValidArt(label.AHHampe[i], true))
            return false;
    }
    return true;
}

// A click on the pole of an existing label takes that label over. The hover found the pole; the
// click's own hit test may find a part lying over it (an arrowhead's anchor), so the pole the
// hover found is the one taken over.
ai::Err takeOverLabel(ai::Suites& s, ai::HitData hit, const ai::ToolMessage* message) {
    label.CalculerFuturTexte = false;
    const bool hitPole =
        hit.art && s.tag->GetTag(hit.art, kTagPole, ai::TagSuite::kStringType, nullptr) == 0;
    if (!hitPole && s.art->ValidArt(label.SurChemin, true))
        hit.art = label.SurChemin;
    const ai::Err e = RecuperationTraces(hit, message);
    label.ModifierTraces = e == ai::kNoErr;
    label.keepsOwnText = label.ModifierTraces;
    return e;
}

// Which end of a multiple label carries the label, for horizontal and vertical poles.
void chooseOrientation(PointF cursor) {
    const int n = label.NombrePointesMultiples;
    if (n <= 0)
        return;
    const PointF first = label.Clic[0];
    const PointF last = label.Clic[n - 1];
    if (settings.TypeHampes == kPolesVertical) {
        label.FlagOrientation = last.h > first.h ? cursor.h > last.h : cursor.h >= last.h;
    } else if (settings.TypeHampes == kPolesHorizontal) {
        label.FlagOrientation = last.v > first.v ? last.v > cursor.v : cursor.v > last.v;
        settings.LongueurAttache = std::fabs(first.v - cursor.v);
    }
}

// Command-drag: the text alone follows the cursor.
ai::Err moveTextAlone(ai::Suites& s, PointF cursor) {
    if (!s.art->ValidArt(label.AHTexte, true))
        return ai::kNoErr;
    ai::RealPoint anchor;
    if (const ai::Err e = s.textFrame->GetPointTextAnchor(label.AHTexte, &anchor))
        return e;
    ai::RealMatrix m;
    s.realMath->MatrixSetTranslate(&m, -anchor.h, -anchor.v);
    s.realMath->MatrixConcatTranslate(&m, cursor.h, cursor.v);
    return s.transformArt->TransformArt(label.AHTexte, m, 1, ai::kTransformObjects);
}

// The pole of arrow i from its tip to the cursor; Shift snaps the first pole's direction.
void aimPole(ai::Suites& s, int i, bool shift) {
    const PointF tip = label.Clic[i];
    switch (settings.TypeHampes) {
    case kPolesOblique: {
        const float d = distance(s, tip, label.PositionCurseur);
        label.AngleHampe[i] = directionDegrees(s, tip, label.PositionCurseur);
        if (i == 0 && shift) {
            label.AngleHampe[0] = std::ceil(label.AngleHampe[0] / 45.0f) * 45.0f;
            label.PositionCurseur = pointAt(s, tip, d, label.AngleHampe[0]);
        }
        label.LongueurHampe[i] = distance(s, tip, label.PositionCurseur);
        break;
    }
    case kPolesVertical:
        label.AngleHampe[i] = 90;
        label.LongueurHampe[i] = std::fabs(tip.v - label.PositionCurseur.v);
        break;
    case kPolesHorizontal:
        label.AngleHampe[i] = 0;
        label.LongueurHampe[i] = std::fabs(tip.h - label.PositionCurseur.h);
        break;
    default:
        break;
    }
}

// The first arrow's pole in the panel: its angle (oblique poles) and its length.
void showFirstPole() {
    if (settings.TypeHampes == kPolesOblique)
        writePanelField(kFieldPoleAngle,
                        QString::fromStdString(panelNumberText(label.AngleHampe[0], " °")));
    writePanelField(kFieldPoleLength, QString::fromStdString(panelNumberText(
                                          label.LongueurHampe[0] / kPointsPerMillimetre, " mm")));
}

// A long click: the first pole takes the panel's length and angle, every other arrow aims at
// the same end point, and the label is drawn there.
ai::Err finishLongClick(ai::Suites& s) {
    label.PointesMultiplesTerminees = true;
    double millimetres = label.LongueurHampe[0] / kPointsPerMillimetre;
    readPanelNumber(kFieldPoleLength, &millimetres);
    label.LongueurHampe[0] = static_cast<float>(millimetres * kPointsPerMillimetre);
    if (settings.SonDefaut)
        Sonorise(kSoundLongClick);
    double degrees = label.AngleHampe[0];
    readPanelNumber(kFieldPoleAngle, &degrees);
    label.AngleHampe[0] = static_cast<float>(degrees);
    const PointF end = pointAt(s, label.Clic[0], label.LongueurHampe[0], label.AngleHampe[0]);
    const int n = label.NombrePointesMultiples;
    for (int i = 1; i < n; ++i) {
        label.AngleHampe[i] = directionDegrees(s, label.Clic[i], end);
        label.LongueurHampe[i] = distance(s, label.Clic[i], end);
    }
    label.PositionCurseur = end;
    return drawEveryArrow(1);
}

} // namespace

DrawingState drawingState;

ai::Err ToolMouseDown(ai::ToolMessage* message) {
    ai::Suites& s = ai::suites();
    label.DateInitiale = tk::now();
    label.ModifierTraces = false;
    label.ModifierToutesHampes = false;
    drawingState.dragged = false;
    drawingState.commandClick = false;
    readTieLine();
    if (label.PointesMultiplesTerminees || !collectedArtExists(s)) {
        label.NombrePointesMultiples = 0;
        label.PointesMultiplesTerminees = false;
    }
    if (held(message, ai::kModifierOption)) {
        drawingState.commandClick = true;
        return togglePanel(s);
    }
    if (held(message, ai::kModifierShift)) {
        drawingState.commandClick = true;
        nextShape();
        return ai::kNoErr;
    }

    ai::HitData hit;
    if (const ai::Err e = s.hitTest->HitTest(message->cursor, ai::kAllHitRequest,
                                             static_cast<float>(settings.DistanceMagnetisme), &hit))
        return e;
    if (label.SurModif)
        return takeOverLabel(s, hit, message);

    // A label holds at most kMaxArrows arrows: a further click adds nothing.
    const int n = label.NombrePointesMultiples;
    if (n >= kMaxArrows)
        return ai::kNoErr;
    label.Clic[n] = hit.point;
    if (n == 0) {
        if (const ai::Err e = startLabel(message))
            return e;
    }
    const ai::Err e = createArrowPaths(n);
    if (e != ai::kNoErr)
        return e;
    label.PositionCurseur = message->cursor;
    label.NombrePointesMultiples = static_cast<int8_t>(n + 1);
    if (settings.SonDefaut)
        Sonorise(n == 0 ? kSoundFirstArrow : kSoundNextArrow);
    return e;
}

ai::Err ToolMouseDrag(ai::ToolMessage* message) {
    ai::Suites& s = ai::suites();
    if (tk::now() - label.DateInitiale < kDragGuardSeconds)
        return ai::kNoErr;
    drawingState.dragged = true;
    const PointF cursor = message->cursor;
    label.PointesMultiplesTerminees = true;
    label.PositionCurseur = cursor;
    label.PosTexteAnno = cursor;
    label.FlagOrientation = false;
    if (label.ModifierTraces)
        return dragEditedLabel(message);

    chooseOrientation(cursor);
    if (held(message, ai::kModifierCommand))
        return moveTextAlone(s, cursor);

    settings.LongueurAttache = label.LongueurAttacheEnCours;
    if (held(message, ai::kModifierControl) && settings.TypeHampes == kPolesOblique)
        settings.LongueurAttache = -settings.LongueurAttache;
    if (held(message, ai::kModifierOption)) {
        if (label.FlagSurSegment)
            label.Clic[0] = label.MilieuSegment;
    } else if (!label.SurModif) {
        label.Clic[0] = label.AncienClic;
    }

    const int n = label.NombrePointesMultiples;
    if (n == 0)
        return ai::kNoErr;
    // Every pole first: Shift moves the cursor with the first one, and every arrow aims at it.
    const bool shift = held(message, ai::kModifierShift);
    for (int8_t i = 0; i < n; ++i)
        aimPole(s, i, shift);
    const ai::Err e = drawEveryArrow(1);
    showFirstPole();
    return e;
}

ai::Err ToolMouseUp(ai::ToolMessage* message) {
    ai::Suites& s = ai::suites();
    // A long click is a press on the artwork held without a drag step; a long drag stays as
    // drawn, and an Option-click or a Shift-click stays a command however long it is held.
    const bool longClick = !label.ModifierTraces && !drawingState.dragged &&
                           !drawingState.commandClick && label.NombrePointesMultiples > 0 &&
                           settings.TypeHampes == kPolesOblique &&
                           tk::now() - label.DateInitiale > kLongClickSeconds;
    if (longClick) {
        if (const ai::Err e = finishLongClick(s))
            return e;
    }
    if (!label.CalculerFuturTexte || !label.PointesMultiplesTerminees || drawingState.commandClick)
        return ai::kNoErr;
    // The label is finished: from now on it says what it says, whatever the panel shows next.
    label.keepsOwnText = true;
    if (!settings.FlagAuto)
        return ai::kNoErr;
    const ai::Err e = AfficheProchainTexteAuto(message);
    settings.LongueurAttache = label.LongueurAttacheEnCours;
    return e;
}

ai::Err AfficheProchainTexteAuto(ai::ToolMessage* message) {
    if (!held(message, ai::kModifierCommand))
        TraceTexte(false);
    return advanceAutoValue();
}

} // namespace zor
