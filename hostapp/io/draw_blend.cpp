/*
 * Lays one picture over what a painter has drawn so far, by one of two routes. If the paint engine
 * can blend, the mode is not separable and the painter draws on an image, the picture is resampled
 * to device pixels, mixed with a copy of the pixels below and drawn as an ordinary picture.
 * Otherwise the painter does the work, with a composition mode where its engine can blend and
 * without one where it cannot. Either way the opacity is multiplied into the painter's own, and
 * the painter's state is restored afterwards.
 */
#include "draw_blend.h"

#include "io/draw_filter.h"

#include <QPaintEngine>
#include <algorithm>

namespace rvhost {

namespace {

// The pixels of the device below under `area` (device pixels), premultiplied.
QImage backdrop(const QPainter& below, const QRect& area) {
    // The cast holds because layImage comes here only for a device whose type is Image.
    const auto* device = static_cast<const QImage*>(below.device());
    return device->copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The image mixed with the pixels below by a non-separable mode, as a picture that source-over
// lays down to the blended result: where both are opaque it is the blend, where the backdrop
// is clear the image itself.
void mixWithBackdrop(QImage& source, const QImage& under, BlendMode mode) {
    for (int y = 0; y < source.height(); ++y) {
        auto* s = reinterpret_cast<QRgb*>(source.scanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const double as = qAlpha(s[x]) / 255.0, ab = qAlpha(b[x]) / 255.0;
            // With a clear backdrop the picture stays as it is, and skipping zero alphas also
            // keeps the divisions below defined.
            if (as <= 0 || ab <= 0)
                continue;
            const double cs[3] = {qRed(s[x]) / 255.0, qGreen(s[x]) / 255.0, qBlue(s[x]) / 255.0};
            const double cb[3] = {qRed(b[x]) / 255.0, qGreen(b[x]) / 255.0, qBlue(b[x]) / 255.0};
            double above[3], beneath[3], mixed[3];
            for (int i = 0; i < 3; ++i) {
                above[i] = std::min(1.0, cs[i] / as);
                beneath[i] = std::min(1.0, cb[i] / ab);
            }
            blendColour(mode, beneath, above, mixed);
            int out[3];
            // Source-over later adds backdrop * (1 - as), so only the other two terms of the blend
            // go in here. With a source alpha of 128, an opaque backdrop and a mixed value of 0.5
            // the channel becomes 64. The upper bound keeps the pixel validly premultiplied, no
            // channel above its alpha.
            for (int i = 0; i < 3; ++i)
                out[i] = std::clamp(int((cs[i] * (1 - ab) + as * ab * mixed[i]) * 255 + 0.5), 0,
                                    qAlpha(s[x]));
            s[x] = qRgba(out[0], out[1], out[2], qAlpha(s[x]));
        }
    }
}

// Non-separable modes on an image: the picture resampled onto the device's pixels, mixed with
// what they hold, then laid over them.
void layMixed(QPainter& below, const QImage& image, const QTransform& toDevice, double opacity,
              BlendMode mode, bool smooth) {
    const auto* device = static_cast<const QImage*>(below.device());
    const double ratio = device->devicePixelRatio();
    const QTransform toPixels = toDevice * QTransform::fromScale(ratio, ratio);
    // Rounded outwards so that partly covered edge pixels are kept, then cut to the device, which
    // bounds the memory however far the picture is enlarged.
    const QRect area =
        toPixels.mapRect(QRectF(image.rect())).toAlignedRect().intersected(device->rect());
    if (area.isEmpty())
        return;
    QImage source(area.size(), QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    {
        QPainter p(&source);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.setTransform(toPixels * QTransform::fromTranslate(-area.x(), -area.y()));
        p.drawImage(QPointF(0, 0), image);
    }
    mixWithBackdrop(source, backdrop(below, area), mode);
    // The source holds one pixel per device pixel, so it must carry the device's ratio to be drawn
    // unscaled. At ratio 2 an area starting at pixel 30 and 40 wide is drawn at 15 and covers 20
    // units, the same 40 pixels.
    source.setDevicePixelRatio(ratio);
    below.save();
    below.resetTransform();
    below.setOpacity(below.opacity() * opacity);
    below.drawImage(QPointF(area.topLeft()) / ratio, source);
    below.restore();
}

} // namespace

QPainter::CompositionMode compositionMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::Screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::Overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::Darken:
        return QPainter::CompositionMode_Darken;
    case BlendMode::Lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::ColorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case BlendMode::ColorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case BlendMode::HardLight:
        return QPainter::CompositionMode_HardLight;
    case BlendMode::SoftLight:
        return QPainter::CompositionMode_SoftLight;
    case BlendMode::Difference:
        return QPainter::CompositionMode_Difference;
    case BlendMode::Exclusion:
        return QPainter::CompositionMode_Exclusion;
    case BlendMode::Normal:
    case BlendMode::Hue:
    case BlendMode::Saturation:
    case BlendMode::Color:
    case BlendMode::Luminosity:
        break;
    }
    // Hue, saturation, color and luminosity end here too when layImage cannot take the mixing
    // route.
    return QPainter::CompositionMode_SourceOver;
}

void layImage(QPainter& below, const QImage& image, const QTransform& toDevice, double opacity,
              BlendMode mode, bool smooth) {
    const QPaintEngine* engine = below.paintEngine();
    const bool blends = engine != nullptr && engine->hasFeature(QPaintEngine::BlendModes);
    // The device type has to be checked before layMixed, which casts the device to QImage and
    // reads its pixels.
    if (blends && !separable(mode) && below.device() != nullptr &&
        below.device()->devType() == QInternal::Image) {
        layMixed(below, image, toDevice, opacity, mode, smooth);
        return;
    }
    below.save();
    below.setTransform(toDevice);
    below.setOpacity(below.opacity() * opacity);
    if (blends && mode != BlendMode::Normal)
        below.setCompositionMode(compositionMode(mode));
    if (smooth)
        below.setRenderHint(QPainter::SmoothPixmapTransform);
    below.drawImage(QPointF(0, 0), image);
    below.restore();
}

} // namespace rvhost
