// Small drawing helpers with AppKit's meanings: calibrated RGB colours with alpha, and images of
// the plug-in's resources drawn at a point.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include <string>

class QPainter;

namespace tk {

// A colour from components 0..1; values outside are clamped and NaN reads as 0.
QColor calibratedRGB(double red, double green, double blue, double alpha = 1);

// An image of the plug-in's resources: a name starting with ":" or "/" is a path as given, any
// other is looked up under ":/images/". A missing or unreadable image is a null image.
QImage resourceImage(const std::string& name);

// Draws an image with its top-left corner at a point of a y-down view (null images draw
// nothing).
void drawImageAt(QPainter& painter, const QImage& image, QPointF topLeft);

} // namespace tk
