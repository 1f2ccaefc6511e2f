// Filling a path in one colour straight into an image's pixels: the area of each pixel inside the
// path is added up along its row (signed areas of the path's edges, one cell per pixel), then the
// colour is laid over the pixel with that coverage. For the small filled and stroked shapes of
// big drawings this costs a fraction of the painter's own fill, which sets up its rasterizer,
// span lists and blending for every path; the pixels are the painter's within a level or two.
#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;
class QPen;

namespace rvhost {

// Whether fillOnImage can draw on this painter: antialiased, on an image of premultiplied
// pixels, without a clip, an opacity or another composition than drawing over.
bool fillsOnImage(const QPainter& painter);

// Fills `path` (the painter's coordinates, its fill rule) with `colour` as painter.fillPath
// would, when fillsOnImage holds; false (nothing drawn) otherwise, and for a path whose area on
// the image is too large for one pass (the painter then fills it).
bool fillOnImage(QPainter& painter, const QPainterPath& path, const QColor& colour);

// Strokes `path` (the painter's coordinates) with a solid pen as painter.strokePath would, when
// fillsOnImage holds and the painter's transform is a plain scale: the path flattened in pixels,
// its outline with the pen's joins (miters turning into bevels past the limit, bevels, rounds)
// and caps. False (nothing drawn) for what it leaves to the painter: dashes, brushes, other
// joins, cosmetic pens, subpaths of a single point, outlines too large for one pass.
bool strokeOnImage(QPainter& painter, const QPainterPath& path, const QPen& pen);

// Fills with fillOnImage where it can, else with the painter's own fill.
void fillSolid(QPainter& painter, const QPainterPath& path, const QColor& colour);

} // namespace rvhost
