/*
 * Turns colour components into a QColor, loads images by resource name and draws them, passing
 * over null images.
 */
#include "ui/toolkit/drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

float unit(double v) {
    // clamp would let NaN through, since its comparisons with NaN are false, so NaN has to be
    // caught first.
    if (std::isnan(v))
        return 0;
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

} // namespace

QColor calibratedRGB(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

QImage resourceImage(const std::string& name) {
    if (name.empty())
        return {};
    QString path = QString::fromStdString(name);
    if (!path.startsWith(":") && !path.startsWith("/"))
        path = ":/images/" + path;
    return QImage(path);
}

void drawImageAt(QPainter& painter, const QImage& image, QPointF topLeft) {
    if (!image.isNull())
        painter.drawImage(topLeft, image);
}

} // namespace tk
