// Brushes for paints that are resources (gradients), as drawing paths uses them.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QTransform>

#include "document/resources.h"

namespace rvhost {

QTransform toQt(const ai::RealMatrix& m);

// The brush of a server placed on the page by `placement` (its user space to page coordinates)
// for art whose outline on the page is `outline`, with `opacity` applied to every stop. No
// style (Qt::NoBrush) when the server draws nothing (no stops, an empty bounding box for
// bounding-box units); `fallback` when the server is of a kind not drawn here.
QBrush serverBrush(const Resource& server, const ai::RealMatrix& placement,
                   const QPainterPath& outline, double opacity, const QColor& fallback);

} // namespace rvhost
