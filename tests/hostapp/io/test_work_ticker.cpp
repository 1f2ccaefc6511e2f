// Reading, writing and drawing a document stop when the ticker of the work in hand says that the
// user cancelled, and leave the document and the files as they were.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>

#include "doc_dump.h"
#include "io/export.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "io/work_ticker.h"

using namespace rvhost;

namespace {

// Cancels at its first tick. It is made a while before the work, so that the work's first
// question already ticks.
class CancelAtFirstTick : public WorkTicker {
  public:
    CancelAtFirstTick() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
    int ticks = 0;

  protected:
    void tick() override {
        ++ticks;
        cancel();
    }
};

QByteArray rectangles(int count) {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < count; ++i)
        svg += "<rect x='10' y='10' width='80' height='80' fill='red'/>";
    return svg + "</svg>";
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WorkTicker, CancelStopsTheWorkAndKeepsWhatWasThere) {
    Document doc;
    ASSERT_TRUE(readSvg(rectangles(3), doc).ok());
    const std::string before = dumpDocument(doc);
    QTemporaryDir dir;
    const QByteArray old = "kept as it was";
    const QString svg = dir.filePath("saved.svg"), pdf = dir.filePath("drawn.pdf");
    for (const QString& path : {svg, pdf}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const struct {
        const char* what;
        std::function<bool()> fails; // the step ends in failure, or draws nothing
    } cases[] = {
        {"read", [&] { return !readSvg(rectangles(50), doc).ok(); }},
        {"write",
         [&] {
             QBuffer buffer;
             buffer.open(QIODevice::WriteOnly);
             return !writeSvg(doc, buffer, SvgFlavour::Native).ok();
         }},
        {"save", [&] { return !saveSvg(doc, svg, SvgFlavour::Native).ok(); }},
        {"pdf", [&] { return !exportPdf(doc, pdf).ok(); }},
        {"png", [&] { return renderPng(doc, {}).image.pixel(100, 100) == qRgb(255, 255, 255); }},
    };
    for (const auto& c : cases) {
        CancelAtFirstTick ticker;
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(ticker.ticks, 1) << c.what;
        EXPECT_EQ(dumpDocument(doc), before) << c.what;
        EXPECT_EQ(contents(svg), old) << c.what;
        EXPECT_EQ(contents(pdf), old) << c.what;
    }
    // Without a ticker (headless runs) the same work goes through.
    EXPECT_TRUE(exportPdf(doc, pdf).ok());
    EXPECT_EQ(renderPng(doc, {}).image.pixel(100, 100), qRgb(255, 0, 0));
}

} // namespace
