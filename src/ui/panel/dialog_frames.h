// The remembered frames of the dialog windows (x, y of the bottom-left corner, width, height;
// screen coordinates, y upwards). Loading the panel computes their first values from the main
// screen; the dialogs keep them up to date as they move.
#pragma once

#include "ui/toolkit/windows.h"

namespace zor {

inline tk::Frame PositionDialogueCouleurs;
inline tk::Frame PositionDialoguePrefs;
inline tk::Frame PositionDialogueEdi;
inline tk::Frame PositionDialogueFor;
inline tk::Frame PositionDialogueAbo;
inline tk::Frame PositionDialogueMod;
// The preferences dialog may record its moves (cleared while it is being placed).
inline bool OkMovePrefs = false;

// The first frames: each dialog centred horizontally and at two thirds of the height left over
// on a screen of w x h (the colours dialog by TypeCouleurContours; any other value keeps its
// frame).
void computeFirstDialogFrames(double w, double h, int typeCouleurContours);

} // namespace zor
