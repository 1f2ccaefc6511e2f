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

struct Bands {
    const QImage& image;
    uchar* bits; // the image's pixels, taken once: bands must not detach the image themselves
    const QTransform& toImage;
    const RenderOptions& options;
    const std::vector<DrawnArt>& art;
    const std::atomic<bool>* stop;
};

// Rows [top, bottom) of the image, drawn through an image sharing their pixels.
void drawBand(const Bands& bands, int top, int bottom) {
    const QImage& image = bands.image;
    QImage band(bands.bits + qsizetype(top) * image.bytesPerLine(), image.width(), bottom - top,
                image.bytesPerLine(), image.format());
    const double ratio = image.devicePixelRatio();
    band.setDevicePixelRatio(ratio);
    const QTransform toBand = bands.toImage * QTransform::fromTranslate(0, -top / ratio);
    // The band's rows in artwork coordinates.
    const QRectF area =
        toBand.inverted().mapRect(QRectF(0, 0, image.width() / ratio, (bottom - top) / ratio));
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing, bands.options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, bands.options.antialias);
    painter.setTransform(toBand);
    // Raw fonts are bound to the thread that made them: each band keeps its own.
    ThreadFonts fonts;
    ArtPlayer player(painter);
    for (const DrawnArt& art : bands.art) {
        if (bands.stop != nullptr && bands.stop->load(std::memory_order_relaxed))
            return;
        // A cancelled export stops; the bands draw from their own copy of the art, so the
        // window may turn its event loop meanwhile.
        if (bands.options.cancellable && !workGoesOn())
            return;
        if (art.step != DrawnArt::Step::Draw || art.reach.isNull() || art.reach.intersects(area))
            player.play(art, fonts.font(art));
    }
}

} // namespace

void renderArtInBands(QImage& image, const std::vector<DrawnArt>& art, const QTransform& toImage,
                      const RenderOptions& options, int threads, const std::atomic<bool>* stop) {
    uchar* bits = image.bits(); // null when a shared image could not be copied
    if (bits == nullptr)
        return;
    const int rows = image.height();
    const int count = std::clamp(std::min(parallelThreads(threads), rows / kMinBandRows), 1, rows);
    // The calling thread asks once before the bands start, and a cancellable drawing goes on
    // without it while it keeps asking (the progress moves, a Cancel is seen at once): when the
    // workers take every band it would draw none and never ask.
    if (options.cancellable && !workGoesOn())
        return;
    const Bands bands{image, bits, toImage, options, art, stop};
    const auto draw = [&] {
        runInParallel(count, count,
                      [&](int b) { drawBand(bands, rows * b / count, rows * (b + 1) / count); });
    };
    if (options.cancellable)
        runWhileTicking(draw);
    else
        draw();
}

void renderPageInBands(QImage& image, const Document& document, double scale,
                       const RenderOptions& options, int threads) {
    std::vector<DrawnArt> art;
    // Room for every art at once: a list that doubled as it grew would hold it twice over while
    // it moved (about 250 bytes an art). Layers, clips and masks add their steps beyond.
    art.reserve(document.artCount() + 16);
    forEachDrawnArt(document, QRectF(), options, [&art](const DrawnArt& a) { art.push_back(a); });
    renderArtInBands(image, art, pageTransform(document, scale), options, threads);
}

} // namespace rvhost
