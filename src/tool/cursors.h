// The tool's cursors, drawn at run time: 16 x 16 pictures of black strokes on a white outline,
// each with its hot spot. Two serve the editors' canvases and one the arrow-angle views.
#pragma once

#include "ui/toolkit/cursors.h"

namespace zor {

enum class CursorId {
    CurseurPoint,
    CurseurSegment,
    CurseurModifier,
    CurseurBezier,
    CurseurIntersection,
    CurseurPointille,
    CurseurSuivant,
    CurseurSansEtiq,
    CurseurRect,
    CurseurRectRond,
    CurseurRectRondInv,
    CurseurEllipse,
    CurseurTrapeze,
    CurseurEdit,
    CurseurHampesObliques,
    CurseurHampesVerti,
    CurseurHampesHoriz,
    CurseurPlumePlus,
    CurseurPlumeMoins,
    CurseurIndexHoriz,
};
inline constexpr int kCursorCount = 20;

// Makes every cursor; later calls keep the cursors already made.
void CalculerCurseurs();

// A cursor of the table (made first if need be); its name is the cursor's own name.
const tk::Cursor& curseur(CursorId id);

// Shows a cursor over the canvas.
void showCursor(CursorId id);

} // namespace zor
