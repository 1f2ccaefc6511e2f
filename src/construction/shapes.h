// The label shape: the closed path "Label" drawn around the text's box (LongueurEtiquette x
// HauteurEtiquette) at the attachment point of the reference pole.
#pragma once

#include "host/result.h"
#include "host/types.h"

namespace zor {

// The customised shape holds at most four corners of a 20-point corner figure.
constexpr int kMaxShapeSegments = 80;

// Placement by pole kind; each draws the chosen shape (nothing for shape 0 or an unknown one)
// and returns the primitive's code.
ai::Err TraceEtiquetteClassique();
ai::Err TraceEtiquetteHorizontale();
ai::Err TraceEtiquetteVerticale();

// Primitives writing AHEtiquette; each does nothing when the path no longer exists.
ai::Err TraceRectangle(float width, float height, float cx, float cy);
ai::Err TraceRectangleArrondi(float width, float height, float radius, float cx, float cy);
ai::Err TraceEllipse(float rx, float ry, float cx, float cy);
ai::Err TraceTrapeze(float width, float height, ai::RealPoint reference);
ai::Err TraceEditable(float rx, float ry, float cx, float cy);

} // namespace zor
