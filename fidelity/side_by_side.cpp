/*
 * Draws four captioned panels in a row: the three drawings and a map of the differing pixels.
 * sideBySide settles one panel size, reduces each available drawing to it and passes the results
 * to drawPanel, while diffPanel builds the map from the flags of the comparison. A missing drawing
 * keeps its place as a dark panel, so the columns stay in the same order.
 */
#include "side_by_side.h"

#include <QPainter>

namespace rvfid {
namespace {

constexpr int kGap = 8;
constexpr int kCaption = 18;

// A faded copy of `base` with the differing pixels in red.
QImage diffPanel(const QImage& base, const Comparison& diff) {
    // The pink fill is the whole result when there are no flags for single pixels, as when the
    // sizes disagree, or no image to fade.
    QImage panel(diff.size, QImage::Format_RGB32);
    panel.fill(QColor(255, 200, 200));
    if (diff.differs.empty() || base.isNull())
        return panel;
    const QImage faded = reducedImage(base, diff.size);
    for (int y = 0; y < panel.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(panel.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(faded.constScanLine(y));
        for (int x = 0; x < panel.width(); ++x) {
            // Maps black to 160 and white to 255, so the drawing stays recognisable while the red
            // stands out.
            const int grey = 160 + qGray(in[x]) * 95 / 255;
            out[x] = diff.differs[size_t(y) * panel.width() + x] ? qRgb(230, 0, 0)
                                                                 : qRgb(grey, grey, grey);
        }
    }
    return panel;
}

// The image must already have the panel's size, since it is drawn unscaled below the caption
// strip.
void drawPanel(QPainter& painter, int x, const QString& caption, const QImage& image, QSize size) {
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, 0, size.width(), kCaption), Qt::AlignCenter, caption);
    const QRect area(x, kCaption, size.width(), size.height());
    if (image.isNull()) {
        painter.fillRect(area, QColor(90, 90, 90));
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("no image"));
        return;
    }
    painter.drawImage(area.topLeft(), image);
}

} // namespace

QImage sideBySide(const Drawings& drawings, const QImage& closest, const Comparison& diff) {
    const QImage& sizing = !closest.isNull() ? closest : drawings.ours;
    // A comparison with a missing image carries no size, so it is worked out again from the
    // closest peer or, without one, from our own drawing.
    const QSize size = diff.size.isEmpty() ? reducedSize(sizing.size()) : diff.size;
    const auto reduced = [&](const QImage& image) {
        return image.isNull() ? QImage() : reducedImage(image, size);
    };
    // Four panels with three gaps between them: for 155 x 200 panels the picture is 644 x 218.
    QImage picture(4 * size.width() + 3 * kGap, size.height() + kCaption, QImage::Format_RGB32);
    picture.fill(QColor(235, 235, 235));
    QPainter painter(&picture);
    const int step = size.width() + kGap;
    drawPanel(painter, 0, QStringLiteral("rovavu"), reduced(drawings.ours), size);
    drawPanel(painter, step, QStringLiteral("rsvg-convert"), reduced(drawings.rsvg), size);
    drawPanel(painter, 2 * step, QStringLiteral("inkscape"), reduced(drawings.inkscape), size);
    const QString share = QStringLiteral("differ %1 %").arg(100.0 * diff.share(), 0, 'f', 2);
    drawPanel(painter, 3 * step, share, diffPanel(closest, diff), size);
    return picture;
}

} // namespace rvfid
