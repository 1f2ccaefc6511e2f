// Drawing a document with QPainter: the one drawing of art that the exports and the window's
// canvas share. Every art kind with its style: fills and strokes (width, caps, joins, miter limit,
// dashes) and point texts (font, size, fill, tracking, baseline shift, justification).
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include "document/document.h"

class QPainter;

namespace rvhost {

struct RenderOptions {
    bool showHiddenLayers = false; // draw the art of hidden layers too
    bool antialias = true;
};

// Draws the document's visible art, bottom-most first. The painter's transform must map artwork
// coordinates (points, y upwards) to the device (pageTransform gives the usual one).
// artworkArea, in artwork coordinates (x, y the left and bottom edges, width and height
// positive), limits the drawing to the art that reaches into it; a null rectangle draws all.
void renderDocument(QPainter& painter, const Document& document, const QRectF& artworkArea,
                    const RenderOptions& options = {});

// Maps artwork coordinates to a device showing the page at `scale` device pixels per point, the
// page's top left corner at the device's origin.
QTransform pageTransform(const Document& document, double scale);

// The whole page in artwork coordinates, as renderDocument takes it.
QRectF pageArea(const Document& document);

// The colour shown for a colour record (process colours: 1 - min(1, c (1 - k) + k) for each of
// red, green, blue; gray: the amount of black).
QColor screenColour(const ai::Colour& colour);

// The outline of a path's anchors in artwork coordinates.
QPainterPath painterPath(const std::vector<ai::PathSegment>& segments, bool closed);

// Single art, as renderDocument draws it.
void drawPath(QPainter& painter, const std::vector<ai::PathSegment>& segments, bool closed,
              const ai::PathStyle& style);
void drawPointText(QPainter& painter, const std::string& utf8, const ai::RealPoint& anchor,
                   ai::TextOrientation orientation, const CharStyle& chars, const ParaStyle& para);

} // namespace rvhost
