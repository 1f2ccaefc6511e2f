#include "band_render.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "parallel.h"
#include "work_ticker.h"

namespace rvhost {

namespace {

// Bands lower than this cost more in art drawn twice than they win.
constexpr int kMinBandRows = 48;

// A page's art as drawn, in order. Most art is drawn from its body alone (its type, body and
// reach set, every other part of it as a DrawnArt starts): such art is kept as those three, a
// fifth of a whole DrawnArt; the rest (layers, clips, art with paint servers, markers, texts
// with their faces) is kept whole.
class PageArt {
  public:
    explicit PageArt(size_t count) { items_.reserve(count); }
    void add(const DrawnArt& art) {
        DrawnArt plain;
        plain.type = art.type;
        plain.reach = art.reach;
        // Compared by address only: the view shares no ownership.
        plain.body =
            std::shared_ptr<const ArtBody>(std::shared_ptr<const ArtBody>(), art.body.get());
        if (art == plain) {
            items_.push_back({art.body, art.reach, art.type, kPlain});
            return;
        }
        items_.push_back({nullptr, {}, art.type, uint32_t(whole_.size())});
        whole_.push_back(art);
    }
    // Calls play with each art in order; stops when it returns false.
    template <typename Play> void forEach(Play&& play) const {
        DrawnArt plain;
        for (const Item& item : items_) {
            if (item.whole != kPlain) {
                if (!play(whole_[item.whole]))
                    return;
                continue;
            }
            plain.type = item.type;
            plain.reach = item.reach;
            plain.body = item.body;
            if (!play(plain))
                return;
        }
    }

  private:
    static constexpr uint32_t kPlain = UINT32_MAX;
    struct Item {
        std::shared_ptr<const ArtBody> body; // of plain art
        QRectF reach;                        // of plain art
        ai::ArtType type;
        uint32_t whole; // the art's index in whole_, or kPlain
    };
    std::vector<Item> items_;
    std::deque<DrawnArt> whole_; // in pieces: no copy of them all while it grows
};

struct Bands {
    const QImage& image;
    uchar* bits; // the image's pixels, taken once: bands must not detach the image themselves
    const QTransform& toImage;
    const RenderOptions& options;
    const std::vector<DrawnArt>* art; // or page
    const PageArt* page;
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
    const auto play = [&](const DrawnArt& art) {
        if (bands.stop != nullptr && bands.stop->load(std::memory_order_relaxed))
            return false;
        // A cancelled export stops; the bands draw from their own copy of the art, so the
        // window may turn its event loop meanwhile.
        if (bands.options.cancellable && !workGoesOn())
            return false;
        if (art.step != DrawnArt::Step::Draw || art.reach.isNull() || art.reach.intersects(area))
            player.play(art, fonts.font(art));
        return true;
    };
    if (bands.page != nullptr) {
        bands.page->forEach(play);
        return;
    }
    for (const DrawnArt& art : *bands.art)
        if (!play(art))
            return;
}

// Draws the bands of `image` from the art of `bands`, on as many threads as `threads` allows.
void drawBands(Bands bands, int threads) {
    const int rows = bands.image.height();
    const int count = std::clamp(std::min(parallelThreads(threads), rows / kMinBandRows), 1, rows);
    // The calling thread asks once before the bands start, and a cancellable drawing goes on
    // without it while it keeps asking (the progress moves, a Cancel is seen at once): when the
    // workers take every band it would draw none and never ask.
    if (bands.options.cancellable && !workGoesOn())
        return;
    const auto draw = [&] {
        runInParallel(count, count,
                      [&](int b) { drawBand(bands, rows * b / count, rows * (b + 1) / count); });
    };
    if (bands.options.cancellable)
        runWhileTicking(draw);
    else
        draw();
}

} // namespace

void renderArtInBands(QImage& image, const std::vector<DrawnArt>& art, const QTransform& toImage,
                      const RenderOptions& options, int threads, const std::atomic<bool>* stop) {
    uchar* bits = image.bits(); // null when a shared image could not be copied
    if (bits == nullptr)
        return;
    drawBands({image, bits, toImage, options, &art, nullptr, stop}, threads);
}

void renderPageInBands(QImage& image, const Document& document, double scale,
                       const RenderOptions& options, int threads) {
    uchar* bits = image.bits(); // null when a shared image could not be copied
    if (bits == nullptr)
        return;
    // Room for every art at once: a list that doubled as it grew would hold it twice over while
    // it moved. Layers, clips and masks add their steps beyond.
    PageArt art(document.artCount() + 16);
    forEachDrawnArt(document, QRectF(), options, [&art](const DrawnArt& a) { art.add(a); });
    const QTransform toImage = pageTransform(document, scale);
    drawBands({image, bits, toImage, options, nullptr, &art, nullptr}, threads);
}

} // namespace rvhost
