// The six fixed figures of each editor that the predefined-figure buttons load.
#pragma once

#include "ui/editors/editor_state.h"

namespace zor {

constexpr int kPredefinedFigureCount = 6;

// Replaces the arrow editor's working figure and the pole's beginning point with fixed figure
// number (1 to 6); the closed, hollow and symmetry flags stay. Other numbers change nothing.
void loadPredefinedArrowFigure(int number);
// Replaces the shape editor's working figure with fixed figure number (1 to 6).
void loadPredefinedShapeFigure(int number);

} // namespace zor
