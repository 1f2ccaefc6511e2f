// The page drawn in bands on several threads and the PNG written in bands: both must give what a
// single painter and a plain PNG reader see.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <new>
#include <random>
#include <thread>

#include "document/document.h"
#include "io/band_render.h"
#include "io/parallel.h"
#include "io/png_writer.h"
#include "io/renderer.h"
#include "svg_test_files.h"

using namespace rvhost;

namespace {

// Curves, dashed strokes and a text scattered over the page, many of them across band edges.
void scatterArt(Document& d) {
    // The fixed seed gives the same page on every run. Points may fall up to 20 points outside the
    // page, so clipping at its borders is covered too.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(-20, d.pageWidth() + 20), y(-20, d.pageHeight() + 20),
        step(-40, 40), unit(0, 1);
    ArtHandle group;
    d.layerArtGroup(d.layerAt(0), &group);
    for (int i = 0; i < 60; ++i) {
        ArtHandle p;
        d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &p);
        ai::PathStyle st;
        // The remainders of i mix the cases independently: path 12, for example, is unfilled,
        // dashed and closed, while path 1 is filled, solid and open.
        st.fillPaint = i % 3 != 0;
        st.fill = {ai::ColourKind::RGB, {float(unit(rng)), float(unit(rng)), float(unit(rng)), 0}};
        st.strokePaint = true;
        st.stroke = {ai::ColourKind::Gray, {float(unit(rng)), 0, 0, 0}};
        st.width = 0.5 + 3 * unit(rng);
        if (i % 4 == 0)
            st.dash = {4, 2};
        d.setPathStyle(p, st);
        d.setPathClosed(p, i % 2 == 0);
        std::vector<ai::PathSegment> segs;
        ai::RealPoint at{x(rng), y(rng)};
        for (int k = 0; k < 5; ++k) {
            const ai::RealPoint in{at.h + step(rng), at.v + step(rng)};
            const ai::RealPoint out{at.h + step(rng), at.v + step(rng)};
            segs.push_back({at, in, out, false});
            // Each anchor lies up to 80 points from the last in both directions, so a path can
            // stretch over a good part of the page.
            at = {at.h + step(rng) * 2, at.v + step(rng) * 2};
        }
        d.setSegments(p, segs);
    }
    ArtHandle t;
    // Placed at half the page's height and broken into two lines, so the text spreads over a range
    // of rows.
    d.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal,
                   {40, d.pageHeight() / 2}, &t);
    d.setTextContents(t, "Banded text\nacross an edge");
    CharStyle cs;
    cs.size = 30;
    d.setCharStyle(t, cs);
}

// The largest difference in any channel, alpha included, over all pixels of the first image. The
// second image must be at least as large; callers compare images of equal size.
int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

QImage noise(int w, int h, bool alpha) {
    // Seeded from the size, so a failing size gives the same pixels again when run alone.
    std::mt19937 rng(w * 7919 + h);
    // Not premultiplied: the colour of a nearly transparent pixel would otherwise lose precision,
    // and an exact comparison after reading back would be impossible.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Smooth runs with noise, so that every filter wins somewhere.
            const int v = (x * 3 + y * 5 + int(rng() % 16)) & 255;
            image.setPixel(
                x, y, qRgba(v, int(rng() % 256), (x * y) & 255, alpha ? int(rng() % 256) : 255));
        }
    return image;
}

// The page drawn by one painter and in bands on several threads.
void expectBandsDrawAsOne(const Document& d, std::initializer_list<double> scales, int tolerance) {
    for (double scale : scales) {
        const QSize size(int(std::ceil(d.pageWidth() * scale)),
                         int(std::ceil(d.pageHeight() * scale)));
        QImage single(size, QImage::Format_ARGB32_Premultiplied);
        single.fill(Qt::white);
        {
            QPainter p(&single);
            p.setTransform(pageTransform(d, scale));
            renderDocument(p, d, pageArea(d));
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::white);
        renderPageInBands(banded, d, scale, {}, 7);
        ASSERT_NE(single, QImage(size, QImage::Format_ARGB32_Premultiplied)); // something drawn
        EXPECT_LE(largestDifference(single, banded), tolerance) << "scale " << scale;
    }
}

} // namespace

// Texts of a drawing (spans, turned glyphs, a fallback character, a text on a path) are laid out
// before the bands are drawn, which get their glyphs only.
TEST(BandRender, TypesetTextsDrawInBandsAsOnOnePainter) {
    QTemporaryDir dir;
    const QString file = writeFixture(dir, "texts.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" width="300" height="400"><defs><path id="p"
        d="M 20 300 C 100 200 200 400 280 300"/></defs><text x="20" y="40" font-size="30"
        font-family="DejaVu Sans">Across <tspan fill="red" rotate="15" dy="40">bands</tspan>
        <tspan x="20" y="200" font-weight="bold"
        text-decoration="underline">A&#x6F22;V</tspan>
        </text><text font-size="24" stroke="blue" fill="none"><textPath xlink:href="#p">On a
        path</textPath></text></svg>)");
    Document d;
    ASSERT_TRUE(openInto(file, d).ok());
    // Outlined glyphs are stroked as paths: their edges may come out a level apart.
    expectBandsDrawAsOne(d, {1.0, 1.7}, 3);
}

TEST(BandRender, BandsOnSeveralThreadsDrawWhatOnePainterDraws) {
    Document d;
    d.setPageSize(300, 400);
    scatterArt(d);
    expectBandsDrawAsOne(d, {1.0, 1.7}, 2);
}

TEST(PngWriter, ReadsBackExactlyAtEverySize) {
    struct Case {
        int w, h;
        bool alpha;
    };
    for (const Case c :
         {Case{1, 1, false}, Case{1, 1, true}, Case{37, 130, true}, Case{1000, 3, false},
          Case{129, 200, false}, Case{64, 64, true}, Case{300, 400, true}, Case{300, 400, false}}) {
        const QImage source = noise(c.w, c.h, c.alpha);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PngWriteOptions options;
        options.alpha = c.alpha;
        options.dotsPerMetre = 5669; // 144 dpi
        options.threads = 3;
        QString error;
        ASSERT_TRUE(writePng(buffer, source, options, &error)) << error.toStdString();
        QImage read;
        ASSERT_TRUE(read.loadFromData(buffer.data(), "PNG")) << c.w << "x" << c.h;
        EXPECT_EQ(read.size(), source.size());
        EXPECT_EQ(read.hasAlphaChannel(), c.alpha);
        EXPECT_EQ(read.dotsPerMeterX(), 5669);
        EXPECT_EQ(largestDifference(read.convertToFormat(QImage::Format_ARGB32), source), 0)
            << c.w << "x" << c.h << (c.alpha ? " RGBA" : " RGB");
    }
}

TEST(PngWriter, RefusingDeviceAndEmptyImageAreReported) {
    QString error;
    // A buffer that was never opened refuses writes.
    QBuffer closed;
    EXPECT_FALSE(writePng(closed, noise(8, 8, false), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the second check can't pass on the first call's message.
    error.clear();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writePng(buffer, QImage(), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Parallel, EveryPieceRunsOnceAndAFailureReachesTheCaller) {
    // The counters are atomic because pieces run on several threads. The vector gets its final
    // size here, as atomics can't be moved to grow it.
    std::vector<std::atomic<int>> runs(50);
    rvhost::runInParallel(50, 4, [&](int i) { ++runs[size_t(i)]; });
    for (const auto& r : runs)
        EXPECT_EQ(r.load(), 1);
    // Out of memory on a worker thread: reported on the calling thread, not a crash.
    EXPECT_THROW(rvhost::runInParallel(50, 4,
                                       [](int i) {
                                           // Just one piece out of 50 fails, and the call as a
                                           // whole must still throw that piece's exception.
                                           if (i == 7)
                                               throw std::bad_alloc();
                                       }),
                 std::bad_alloc);
}

namespace {

// GCC announces its sanitizers by macros, Clang by __has_feature. The feature test sits in an #if
// of its own because a compiler without __has_feature could not parse it on the #elif line.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Bytes of address space the process uses now.
rlim_t addressSpaceInUse() {
    // The first number in statm is the total size of the process's address space, counted in
    // pages.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * rlim_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

// With the address space nearly used up (as under `prlimit --as`), no thread's stack can be
// mapped: the pieces then run on the calling thread instead of waiting for threads that never
// start.
TEST(Parallel, NoThreadThatCanStartLeavesThePiecesToTheCaller) {
    if (sanitized())
        GTEST_SKIP() << "a sanitizer needs more address space than the limit leaves";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    std::vector<std::atomic<int>> runs(16);
    rlimit tight = before;
    tight.rlim_cur = addressSpaceInUse() + (4u << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    rvhost::runInParallel(16, 8, [&](int i) { ++runs[size_t(i)]; });
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &before), 0);
    // The C library keeps the stacks of threads that have ended and gives them to new ones, so
    // after earlier tests of this process threads may still start under the limit: what must
    // hold wherever the pieces ran is that each ran once and the call came back.
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1);
}
