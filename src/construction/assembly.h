// Drawing one arrow of the label under construction, then its text and shape.
#pragma once

#include <cstdint>

#include "host/result.h"
#include "settings/settings.h"

namespace zor {

// Draws arrow i (0 <= i < NombrePointesMultiples): the line weight, its pole, its arrowhead
// or point at `point` (when the arrowhead size is not 0), then the text (rebuilt first when
// textFlag is 1) and the shape. `angle` is the oblique pole's direction in degrees. Returns
// the shape's code.
ai::Err TraceFleche(int8_t i, uint8_t textFlag, PointF point, float angle);

// The first steps of TraceFleche: the line weight, the pole of arrow i and its arrowhead or
// point. The tool draws every arrow but the last with it, then the last with TraceFleche, which
// leaves the text and shape as drawing every arrow completely would.
void drawArrowBody(int8_t i, PointF point, float angle);

} // namespace zor
