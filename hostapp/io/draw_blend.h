// Laying a layer's picture onto what is drawn below it with a blend mode: the separable modes
// through the painter's composition modes, the others (hue, saturation, color, luminosity)
// mixed here from the pixels below. Devices that cannot blend (PDF) get the picture laid over.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "document/compositing.h"

namespace rvhost {

// The painter's composition mode for a separable blend mode (source over for the others).
QPainter::CompositionMode compositionMode(BlendMode mode);

// Draws `image` (premultiplied pixels) on `below` with `opacity` and `mode`; `toDevice` maps the
// image's pixels to the device's coordinates (below's own transform is not used). `smooth`:
// the image is transformed with smoothing.
void layImage(QPainter& below, const QImage& image, const QTransform& toDevice, double opacity,
              BlendMode mode, bool smooth);

} // namespace rvhost
