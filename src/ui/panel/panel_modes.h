// What the panel shows, enables and selects in each mode, worked on the control registry so that
// the tool and the flyout menu reach it without the controller: enabling with the tool, the text
// type's layout, the pole type, arrowheads or points, the chosen label shape, and the panel's
// size from the flyout items' texts.
#pragma once

#include <QString>

#include "host/result.h"

namespace zor {

// Enables or disables the panel's controls and applies every visibility rule; flyout items 1
// and 2 follow, and the panel is sized from the flyout items' texts.
void ActiverZonesZororadava(unsigned char enable);
// Height 110 when flyout item 1 reads "Show options", else 175; width 240 when item 11 reads
// "Show help", else 480. Returns the host's code.
ai::Err AjusteTaillePanneau();
// The shape buttons from NumeroEtiq and Radius: the chosen one in state 0, one rectangle button
// and the trapezoid shown.
void ActivationBoutonsZororadava();
// The arrowhead or point buttons from FlechesPoints, NumeroFleche and the hollow-triangle flag.
void showFigureButtons();
// The pole-type buttons and the angle and tie-line fields from TypeHampes.
void showPoleType();
// The automatic or free layout of the text controls, enabled or not.
void layOutTextControls(bool enable);
// The plus sign of the current interface with the automatic text, none with free text.
void showPlusSign();
// The tie-line tooltip of the current pole type, on the field and its drawn view.
void showTieTooltip();

// The text type pop-up's tooltip for the automatic or free text.
QString textTypeTooltip(bool automatic);

} // namespace zor
