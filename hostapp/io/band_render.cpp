#include "band_render.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "parallel.h"
#include "work_ticker.h"

namespace rvhost {

namespace {

// Bands lower than this cost more in art drawn twice than they win.
constexpr int kMinBandRows = 48;

struct Page {
    const QImage& image;
    uchar* bits; // the image's pixels, taken once: bands must not detach the image themselves
    double scale;
    double height; // of the page, in points
    const RenderOptions& options;
    const std::vector<DrawnArt>& art;
};

// Rows [top, bottom) of the page's image, drawn through an image sharing their pixels.
void drawBand(const Page& page, int top, int bottom) {
    const QImage& image = page.image;
    QImage band(page.bits + qsizetype(top) * image.bytesPerLine(), image.width(), bottom - top,
                image.bytesPerLine(), image.format());
    band.setDevicePixelRatio(image.devicePixelRatio());
    // The band's rows in artwork coordinates (y upwards).
    const QRectF area(QPointF(0, page.height - bottom / page.scale),
                      QPointF(image.width() / page.scale, page.height - top / page.scale));
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing, page.options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, page.options.antialias);
    painter.setTransform(
        QTransform(page.scale, 0, 0, -page.scale, 0, page.height * page.scale - top));
    // Raw fonts are bound to the thread that made them: each band keeps its own.
    ThreadFonts fonts;
    ArtPlayer player(painter);
    for (const DrawnArt& art : page.art) {
        // A cancelled export stops; the bands draw from their own copy of the art, so the
        // window may turn its event loop meanwhile.
        if (page.options.cancellable && !workGoesOn())
            break;
        if (art.step != DrawnArt::Step::Draw || art.reach.isNull() || art.reach.intersects(area))
            player.play(art, fonts.font(art));
    }
}

} // namespace

void renderPageInBands(QImage& image, const Document& document, double scale,
                       const RenderOptions& options, int threads) {
    uchar* bits = image.bits(); // null when a shared image could not be copied
    if (bits == nullptr)
        return;
    std::vector<DrawnArt> art;
    forEachDrawnArt(document, QRectF(), options, [&art](const DrawnArt& a) { art.push_back(a); });
    const int rows = image.height();
    const int bands = std::clamp(std::min(parallelThreads(threads), rows / kMinBandRows), 1, rows);
    const Page page{image, bits, scale, document.pageHeight(), options, art};
    runInParallel(bands, bands,
                  [&](int b) { drawBand(page, rows * b / bands, rows * (b + 1) / bands); });
}

} // namespace rvhost
