// Brushes for paints that are resources (gradients), as drawing paths uses them.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include "document/matrix.h"
#include "document/resources.h"

namespace rvhost {

class Pattern;

// The bounds of art's outline in the user space a server is placed by; empty when the placement
// cannot be inverted.
QRectF boundsInUserSpace(const QPainterPath& outline, const QTransform& placement);

// A pattern's tile resolved for art with bounds `box` (in the user space): the tile in the
// pattern's space, and its content's coordinates (the content document's artwork coordinates)
// to the tile's own (origin at the tile's corner, y down). Not valid when the tile is empty.
struct PatternTile {
    bool valid = false;
    QRectF tile;
    QTransform contentToTile;
};
PatternTile patternTile(const Pattern& pattern, const QRectF& box);

// The tile drawn as an image at `pixelsPerUnit` (of the pattern's space), and the brush
// transform from its pixels to the page. A null image when there is nothing to draw.
struct PatternImage {
    QImage image;
    QTransform toPage;
};
PatternImage renderPatternTile(const Pattern& pattern, const QTransform& placement,
                               const QPainterPath& outline);

// The brush of a server placed on the page by `placement` (its user space to page coordinates)
// for art whose outline on the page is `outline`, with `opacity` applied to every stop. No
// style (Qt::NoBrush) when the server draws nothing (no stops, an empty bounding box for
// bounding-box units); `fallback` when the server is of a kind not drawn here.
// `tile`: the pattern's tile drawn beforehand (renderPatternTile) when the server is a pattern.
QBrush serverBrush(const Resource& server, const ai::RealMatrix& placement,
                   const QPainterPath& outline, double opacity, const QColor& fallback,
                   const PatternImage* tile = nullptr);

} // namespace rvhost
