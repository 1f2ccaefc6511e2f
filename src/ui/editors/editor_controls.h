// What the editors show of their state, through the control registry ("Gedi…" in the arrow
// editor, "Gfor…" in the shape editor), so that the canvases, the dialogs and the keyboard
// delegates refresh the same controls the same way.
#pragma once

#include <string>

#include "ui/editors/editor_state.h"

class QWidget;

namespace zor {

inline constexpr const char* kTipRoundPoint = "Transform the selected point into a round point.";
inline constexpr const char* kTipAnglePoint = "Transform the selected point into an angle point.";
inline constexpr const char* kTipSymmetric = "Symmetrical movement of points.";
inline constexpr const char* kTipIndependent = "Independent movement of points.";

// A registered control of an editor by the part of its name after the prefix: "PositionX" is
// "GediPositionX" or "GforPositionX".
QWidget* editorControl(EditorKind kind, const char* name);

// A figure value as the position fields show it: two decimals at most, trailing zeros dropped,
// with the user's decimal separator.
std::string editorNumberText(double value);
// The number a user typed in a position field ("," or "." as separator).
float typedEditorNumber(const std::string& text);

// The X and Y fields show the selected element; with nothing selected they are left alone.
void showSelectedPosition(EditorKind kind);
// The mode buttons show the kind of the selected element (the chosen one state 0).
void showModeButtons(EditorKind kind);
// The point-number box shows point i and is enabled, or is disabled (the pole's beginning
// point).
void showPointNumber(EditorKind kind, int i);
void disablePointNumber(EditorKind kind);
// The round/angle checkbox shows the angle flag with its tooltip.
void showAngleFlag(EditorKind kind);
// Everything that shows the selection: fields, point number, mode buttons.
void showSelection(EditorKind kind);
// The point-number list "0" to n - 1 and the count text.
void rebuildPointList(EditorKind kind);
void MiseAjourNbrPointsEDI();
void MiseAjourNbrPointsFOR();
void showPointCount(EditorKind kind);

// Requests a repaint of the canvas, of the actual-size preview, or of both.
void redrawCanvas(EditorKind kind);
void redrawPreview(EditorKind kind);
void redrawEditor(EditorKind kind);

} // namespace zor
