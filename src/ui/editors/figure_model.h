// Operations on the editors' working figures: moving points and handles (with the editor's
// symmetric movement and the shape editor's pinned ends), inserting a point on a segment by
// subdividing its curve, deleting a point, and switching a point between round and angle.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "ui/editors/editor_state.h"

namespace zor {

// True when both handles of point i lie exactly on it.
bool isAnglePoint(const FigureRef& f, int i);

// Moves point i to (x, y); its handles keep their offsets from it.
void movePoint(const FigureRef& f, int i, float x, float y);

// The curve of segment k: from point k to point k + 1 for k up to n - 2; k = n - 1 is the
// closing segment from point n - 1 back to point 0.
ai::Bezier segmentCurve(const FigureRef& f, int k);

// Curve evaluation and subdivision, through the host's Bézier suite when the plug-in holds one.
ai::RealPoint bezierPoint(const ai::Bezier& b, double t);
void divideBezier(const ai::Bezier& b, double t, ai::Bezier* before, ai::Bezier* after);

// Inserts point p on segment k at parameter t (k = n - 1: the closing segment, the new point is
// appended). False, with nothing changed, when the figure already has 20 points or k is not a
// segment.
bool insertPoint(const FigureRef& f, int k, double t, PointF p);

// Deletes point i; false, with nothing changed, when fewer than 3 points are left or i is not
// a point.
bool deletePoint(const FigureRef& f, int i);

// Partners of symmetric movement: in the arrow editor (n - i) mod n, mirrored about the x axis;
// in the shape editor n - 1 - i, mirrored about the diagonal x = y.
int arrowPartner(int n, int i);
bool isArrowAxisPoint(int n, int i);
int shapePartner(int n, int i);

// The position of an element of the editor (point, handle or the pole's beginning point).
PointF elementPosition(const EditorRef& e, int16_t selection);

// Which coordinates a change sets.
enum Coordinates : unsigned { kCoordX = 1, kCoordY = 2, kCoordBoth = 3 };

// Moves the selected element to p by dragging: symmetric movement applies, the pole's
// beginning point is kept on the axis at x >= 0 and the shape editor's ends are pinned.
void dragSelection(const EditorRef& e, PointF p);

// Sets one coordinate of the selected element from a typed value, symmetric movement included.
// Values that are not finite numbers change nothing.
void typeSelectionCoordinate(const EditorRef& e, Coordinates which, float value);

// Puts the shape editor's ends back on the label's edges: point 0 on the top edge, point n - 1
// on the left edge, each with the handle that belongs to no segment lying on it.
void pinShapeEnds(const FigureRef& f);

// Recomputes the angle flag from the point of the selected element.
void recomputeAngleFlag(const EditorRef& e);

// Switches point k between round and angle (the angle flag toggles first).
void toggleRoundAngle(const EditorRef& e, int k);

} // namespace zor
