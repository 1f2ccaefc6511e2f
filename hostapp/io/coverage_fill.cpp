/*
 * Flattens a path into polygons in image pixels, adds their edges to the cells of the box it
 * reaches, then lays the colour by the summed coverage. Each test that leaves the path to the
 * painter comes before any pixel is written, so fillSolid can still fill it whole after a false.
 * Strokes share the flattening and the painter test.
 */
#include "coverage_fill.h"

#include "coverage_cells.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rvhost {

using namespace coverage;

void coverage::flattenPath(const QPainterPath& path, const QTransform& t, double tolerance,
                           Polygons& out) {
    out.clear();
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.begin();
            out.points.push_back(p);
            break;
        case QPainterPath::LineToElement:
            out.points.push_back(p);
            break;
        case QPainterPath::CurveToElement:
            // A curve takes three elements, its end two further on; it starts at the last point
            // stored, already mapped.
            if (i + 2 < count && !out.points.empty()) {
                const QPointF c2 = t.map(QPointF(path.elementAt(i + 1)));
                const QPointF end = t.map(QPointF(path.elementAt(i + 2)));
                flattenCurve(out.points.back(), p, c2, end, tolerance,
                             [&out](QPointF at) { out.points.push_back(at); });
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

bool fillsOnImage(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devType() != QInternal::Image)
        return false;
    // The cast holds only after the device test above; pixels written directly bypass the
    // painter's state, so none may be in force.
    return static_cast<const QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied &&
           painter.testRenderHint(QPainter::Antialiasing) && !painter.hasClipping() &&
           painter.opacity() >= 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

bool fillOnImage(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    if (!fillsOnImage(painter))
        return false;
    QImage& image = imageOf(painter);
    const QTransform t = painter.deviceTransform();
    const QRectF bounds = t.mapRect(path.controlPointRect());
    // Infinite or NaN bounds could not be turned into whole pixels.
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) ||
        !std::isfinite(bounds.top()) || !std::isfinite(bounds.bottom()))
        return false;
    const QRect box = boxOf(bounds, image);
    // Nothing to show counts as drawn, so the painter is not asked again.
    if (box.isEmpty() || colour.alpha() == 0)
        return true;
    // Two spare cells a row count too: 4096 by 2047 pixels fit, 4096 by 2048 do not.
    if (qint64(box.width() + 2) * box.height() > kMostCells)
        return false;
    Cells cells(box);
    thread_local Polygons polygons;
    flattenPath(path, t, kTolerance, polygons);
    // Open subpaths are closed here, as filling needs.
    polygons.forEachEdge([&cells](QPointF a, QPointF b) { cells.edge(a, b); });
    cells.lay(image, qPremultiply(colour.rgba()), path.fillRule());
    return true;
}

void fillSolid(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    if (!fillOnImage(painter, path, colour))
        painter.fillPath(path, colour);
}

} // namespace rvhost
