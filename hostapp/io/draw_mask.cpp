// Opacity masks on the pixels of a layer: the mask's content drawn into a picture of the layer's
// size, its luminance (or alpha) turned into how much of each pixel of the layer stays.
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "io/renderer.h"

namespace rvhost {

namespace {

// How much of a pixel a mask pixel (premultiplied) leaves, 0..255: its alpha, or the luminance
// of its colour over transparent black, with the weights of sRGB.
int maskValue(QRgb m, bool alpha) {
    if (alpha)
        return qAlpha(m);
    return (qRed(m) * 2125 + qGreen(m) * 7154 + qBlue(m) * 721 + 5000) / 10000;
}

QRgb scaled(QRgb p, int by) {
    auto channel = [by](int c) { return (c * by + 127) / 255; };
    return qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), channel(qAlpha(p)));
}

} // namespace

void applyMask(QImage& layer, const MaskDrawing& mask, const QTransform& toImage,
               QPainter::RenderHints hints) {
    QImage shown(layer.size(), QImage::Format_ARGB32_Premultiplied);
    if (shown.isNull())
        return;
    shown.setDevicePixelRatio(layer.devicePixelRatio());
    shown.fill(Qt::transparent);
    {
        QPainter painter(&shown);
        painter.setRenderHints(hints);
        painter.setTransform(toImage);
        painter.setClipPath(unsharedCopy(mask.region));
        painter.setTransform(mask.placement * toImage);
        // Made here: masks are drawn on the workers of a banded export too.
        ThreadFonts fonts;
        ArtPlayer player(painter);
        for (const DrawnArt& art : mask.content)
            player.play(art, fonts.font(art));
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const auto* by = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            row[x] = scaled(row[x], maskValue(by[x], mask.alpha));
        }
    }
}

} // namespace rvhost
