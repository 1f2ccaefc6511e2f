// Drawing the markers of paths. The markers' content is read out of the document with the path
// (on the thread that reads the document) into art ready to draw, so that drawing them at the
// vertices, on any thread, reads nothing of the document.
#pragma once

#include <QPointF>
#include <QTransform>
#include <memory>
#include <vector>

#include "document/kinds/path_body.h"
#include "document/marker.h"
#include "io/renderer.h"

class QPainter;

namespace rvhost {

// One marker with its content as it is drawn.
struct DrawnMarker {
    std::shared_ptr<const Marker> marker;
    std::vector<DrawnArt> art;
};

// The markers a path is drawn with (null: none there).
struct MarkerArt {
    std::shared_ptr<const DrawnMarker> start, mid, end;
};

// The marker's content coordinates (y downwards, as written) to its viewport's (from the
// viewport's corner, in marker units): its view box fitted into the viewport.
QTransform viewBoxOf(const Marker& marker);
// Where the reference point lies in the viewport, from its corner.
QPointF referenceInViewport(const Marker& marker);

// How far a marker's drawing may reach from its vertex, in marker units (Marker::reach).
double markerReach(const Marker& marker);

// The markers of a path read out of its document; null when it has none to draw.
std::shared_ptr<const MarkerArt> prepareMarkers(const Document& document, const PathBody& path);

// Draws the markers at the path's vertices, each in the path's space turned and scaled as the
// marker asks, cut at its viewport unless its overflow is visible.
void drawMarkers(QPainter& painter, const PathBody& path, const MarkerArt& markers);

} // namespace rvhost
