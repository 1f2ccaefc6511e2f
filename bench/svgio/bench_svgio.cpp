// Opening a large SVG drawing (about 10 MB) and exporting it to PNG at 144 dpi.
//
// The drawing is generated: groups of filled and stroked curves, rectangles, circles and a few
// texts spread over a US Letter page, as a detailed illustration would have. Run with
// --svg-out=FILE to keep the generated file (for comparing with other programs), --filters-out=DIR
// to keep the drawings with filters.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>

#include "io/export.h"
#include "io/svg_reader.h"

namespace {

// The fixed seed gives the same drawing in every run of one build, so timings can be compared. The
// page is 612 x 792 pt seen through an 816 x 1056 view box, which is 96 units to the inch (612 *
// 96 / 72 = 816).
std::string drawing(size_t targetBytes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 816), y(0, 1056), d(-8, 8), c(0, 1);
    auto n = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return std::string(b);
    };
    // "#rrggbb" takes seven characters and the terminating null fills the eighth, so each
    // component must stay within two hex digits; 255 is the largest the scaling can give.
    auto colour = [&] {
        char b[8];
        std::snprintf(b, sizeof b, "#%02x%02x%02x", int(c(rng) * 255), int(c(rng) * 255),
                      int(c(rng) * 255));
        return std::string(b);
    };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"612pt\" height=\"792pt\" "
                    "viewBox=\"0 0 816 1056\">\n";
    int group = 0;
    // The length is tested only between groups, so the text passes the target by up to one group
    // plus the closing tag, and no element is cut short.
    while (s.size() < targetBytes) {
        s += "<g id=\"part" + std::to_string(group++) + "\" stroke-width=\"0.8\">\n";
        for (int i = 0; i < 40; ++i) {
            const double px = x(rng), py = y(rng);
            // The start is absolute and the six curves are relative, each coordinate within 8
            // units, so a shape stays near its start wherever that falls on the page.
            s += "<path d=\"M" + n(px) + " " + n(py);
            for (int k = 0; k < 6; ++k)
                s += " c" + n(d(rng)) + " " + n(d(rng)) + " " + n(d(rng)) + " " + n(d(rng)) + " " +
                     n(d(rng)) + " " + n(d(rng));
            s += " z\" fill=\"" + colour() + "\" stroke=\"" + colour() + "\"/>\n";
        }
        for (int i = 0; i < 5; ++i)
            s += "<rect x=\"" + n(x(rng)) + "\" y=\"" + n(y(rng)) +
                 "\" width=\"30\" height=\"12\" "
                 "rx=\"3\" style=\"fill:" +
                 colour() + ";stroke:none\"/>\n";
        for (int i = 0; i < 5; ++i)
            s += "<circle cx=\"" + n(x(rng)) + "\" cy=\"" + n(y(rng)) +
                 "\" r=\"6\" fill=\"none\" "
                 "stroke=\"" +
                 colour() + "\" stroke-dasharray=\"2 1\"/>\n";
        // The counter has already moved on, so the text in group "part0" reads "Part 1".
        s += "<text x=\"" + n(x(rng)) + "\" y=\"" + n(y(rng)) +
             "\" font-family=\"DejaVu Sans\" font-size=\"9\">Part " + std::to_string(group) +
             "</text>\n</g>\n";
    }
    return s + "</svg>\n";
}

// Built on the first call and shared by the benchmarks, so a first call inside a timed loop would
// add the generation to the measurement.
const QByteArray& data() {
    static const QByteArray bytes = QByteArray::fromStdString(drawing(10'000'000));
    return bytes;
}

rvhost::SvgReadOptions quiet() {
    rvhost::SvgReadOptions o;
    o.printNotes = false;
    return o;
}

void BM_OpenSvg(benchmark::State& state) {
    // The document is built and destroyed inside the loop, so both count towards the time along
    // with the parsing.
    for (auto _ : state) {
        rvhost::Document doc;
        const rvhost::IoResult r = rvhost::readSvg(data(), doc, quiet());
        if (!r.ok())
            state.SkipWithError(r.message.toStdString().c_str());
    }
    // Turns the time into a rate of SVG bytes read per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * data().size());
}
BENCHMARK(BM_OpenSvg)->Unit(benchmark::kMillisecond);

void BM_ExportPng(benchmark::State& state) {
    rvhost::Document doc;
    // Read once, before the loop, so that only the export is timed.
    rvhost::readSvg(data(), doc, quiet());
    QTemporaryDir dir;
    for (auto _ : state) {
        const rvhost::IoResult r = rvhost::exportPng(doc, dir.filePath("out.png"));
        if (!r.ok())
            state.SkipWithError(r.message.toStdString().c_str());
    }
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);

// What a user waits for: the file opened into the window's document, then exported.
void BM_OpenFileAndExportPng(benchmark::State& state) {
    QTemporaryDir dir;
    const QString in = dir.filePath("big.svg");
    {
        // The inner scope closes the file, which flushes it to disk before openSvg reads it back
        // by name.
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(data());
    }
    for (auto _ : state) {
        rvhost::Document doc;
        rvhost::IoResult r = rvhost::openSvg(in, doc, quiet());
        // The export runs only after a successful opening, so the message reported below belongs
        // to the step that failed first.
        if (r.ok())
            r = rvhost::exportPng(doc, dir.filePath("out.png"));
        if (!r.ok())
            state.SkipWithError(r.message.toStdString().c_str());
    }
}
BENCHMARK(BM_OpenFileAndExportPng)->Unit(benchmark::kMillisecond);

// A technical drawing's dimension lines: 5000 polylines of two pieces with arrowheads at both
// ends and a dot in the middle (argument 1), or the same lines bare (argument 0), exported to
// PNG at 144 dpi: the ratio of the two is what drawing the markers costs.
std::string dimensionLines(bool markers) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, 816), y(0, 1056), d(-60, 60);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"612pt\" height=\"792pt\" "
                    "viewBox=\"0 0 816 1056\"><defs><marker id=\"a\" viewBox=\"0 0 10 10\" "
                    "refX=\"10\" refY=\"5\" markerWidth=\"6\" markerHeight=\"6\" "
                    "orient=\"auto-start-reverse\"><path d=\"M 0 0 L 10 5 L 0 10 z\"/></marker>"
                    "<marker id=\"d\" markerWidth=\"4\" markerHeight=\"4\" refX=\"2\" "
                    "refY=\"2\"><circle cx=\"2\" cy=\"2\" r=\"1.5\" fill=\"red\"/></marker>"
                    "</defs>\n";
    for (int i = 0; i < 5000; ++i) {
        const double x1 = x(rng), y1 = y(rng), x2 = x1 + d(rng), y2 = y1 + d(rng);
        s += "<polyline points=\"" + std::to_string(x1) + "," + std::to_string(y1) + " " +
             std::to_string((x1 + x2) / 2) + "," + std::to_string((y1 + y2) / 2 + 5) + " " +
             std::to_string(x2) + "," + std::to_string(y2) +
             "\" fill=\"none\" stroke=\"#345\" stroke-width=\"0.8\"" +
             (markers ? " marker-start=\"url(#a)\" marker-mid=\"url(#d)\" marker-end=\"url(#a)\""
                      : "") +
             "/>\n";
    }
    return s + "</svg>\n";
}

void BM_ExportPngMarkers(benchmark::State& state) {
    rvhost::Document doc;
    rvhost::readSvg(QByteArray::fromStdString(dimensionLines(state.range(0) != 0)), doc, quiet());
    QTemporaryDir dir;
    for (auto _ : state) {
        const rvhost::IoResult r = rvhost::exportPng(doc, dir.filePath("out.png"));
        if (!r.ok())
            state.SkipWithError(r.message.toStdString().c_str());
    }
}
BENCHMARK(BM_ExportPngMarkers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Clipping as exported technical drawings have it: 3000 parts, each in a place of its own and
// clipped by one shared clip path (argument 1) or bare (argument 0); and one clip path of 2000
// pieces over the whole page (argument 2). Opened from memory and exported to PNG at 144 dpi.
std::string clippedParts(int kind) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"750pt\" height=\"750pt\" "
                    "viewBox=\"0 0 1000 1000\"><clipPath id=\"c\">";
    if (kind == 2) {
        for (int i = 0; i < 2000; ++i)
            s += "<circle cx=\"" + std::to_string((i % 50) * 20 + 8) + "\" cy=\"" +
                 std::to_string((i / 50) * 20 + 8) + "\" r=\"7\"/>";
        return s + "</clipPath><rect width=\"1000\" height=\"1000\" fill=\"red\" "
                   "clip-path=\"url(#c)\"/></svg>\n";
    }
    s += "<circle cx=\"5\" cy=\"5\" r=\"4\"/></clipPath>\n";
    for (int i = 0; i < 3000; ++i)
        s += "<g transform=\"translate(" + std::to_string((i % 100) * 10) + " " +
             std::to_string((i / 100) * 10) + ")\"><rect width=\"10\" height=\"10\" fill=\"red\"" +
             (kind == 1 ? " clip-path=\"url(#c)\"" : "") + "/></g>\n";
    return s + "</svg>\n";
}

// Each iteration opens `svg` from memory and exports it to PNG at 144 dpi.
void openAndExport(benchmark::State& state, const std::string& svg) {
    const QByteArray data = QByteArray::fromStdString(svg);
    QTemporaryDir dir;
    for (auto _ : state) {
        rvhost::Document doc;
        rvhost::readSvg(data, doc, quiet());
        const rvhost::IoResult r = rvhost::exportPng(doc, dir.filePath("out.png"));
        if (!r.ok())
            state.SkipWithError(r.message.toStdString().c_str());
    }
}

void BM_OpenAndExportClipped(benchmark::State& state) {
    openAndExport(state, clippedParts(int(state.range(0))));
}
BENCHMARK(BM_OpenAndExportClipped)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Filters as drawings use them: 400 cards on a 1000 x 1000 page, bare (argument 0) or each with
// a drop shadow (its alpha blurred by 3, offset, merged under it: argument 1); and one filter
// over the whole page, turbulence lit by a specular light (argument 2). Opened from memory and
// exported to PNG at 144 dpi.
std::string filteredCards(int kind) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"750pt\" height=\"750pt\" "
                    "viewBox=\"0 0 1000 1000\"><filter id=\"shadow\" x=\"-0.5\" y=\"-0.5\" "
                    "width=\"2\" height=\"2\"><feGaussianBlur in=\"SourceAlpha\" "
                    "stdDeviation=\"3\"/><feOffset dx=\"4\" dy=\"4\"/><feMerge><feMergeNode/>"
                    "<feMergeNode in=\"SourceGraphic\"/></feMerge></filter>"
                    "<filter id=\"lit\"><feTurbulence baseFrequency=\"0.02\" numOctaves=\"4\"/>"
                    "<feSpecularLighting surfaceScale=\"5\" specularExponent=\"20\">"
                    "<fePointLight x=\"500\" y=\"200\" z=\"300\"/></feSpecularLighting>"
                    "</filter>\n";
    if (kind == 2)
        return s + "<rect width=\"1000\" height=\"1000\" filter=\"url(#lit)\"/></svg>\n";
    for (int i = 0; i < 400; ++i)
        s += "<rect x=\"" + std::to_string((i % 20) * 50 + 5) + "\" y=\"" +
             std::to_string((i / 20) * 50 + 5) + "\" width=\"36\" height=\"36\" rx=\"4\" " +
             "fill=\"#3a7\"" + (kind == 1 ? " filter=\"url(#shadow)\"" : "") + "/>\n";
    return s + "</svg>\n";
}

void BM_OpenAndExportFiltered(benchmark::State& state) {
    openAndExport(state, filteredCards(int(state.range(0))));
}
BENCHMARK(BM_OpenAndExportFiltered)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Compositing as drawings use it: 400 overlapping cards over a gradient backdrop, bare (argument
// 0), each multiplying (1: a separable mode, the painter's), each blending by luminosity (2: a
// non-separable mode, mixed from the pixels beneath), or bare with wide strokes under their fill
// (3: paint-order). Opened from memory and exported to PNG at 144 dpi.
std::string blendedCards(int kind) {
    static const char* const extra[] = {
        "", " style=\"mix-blend-mode:multiply\"", " style=\"mix-blend-mode:luminosity\"",
        " stroke=\"#246\" stroke-width=\"8\" paint-order=\"stroke\""};
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"750pt\" height=\"750pt\" "
                    "viewBox=\"0 0 1000 1000\"><linearGradient id=\"g\"><stop offset=\"0\" "
                    "stop-color=\"#fd4\"/><stop offset=\"1\" stop-color=\"#28c\"/>"
                    "</linearGradient><rect width=\"1000\" height=\"1000\" fill=\"url(#g)\"/>\n";
    for (int i = 0; i < 400; ++i)
        s += "<rect x=\"" + std::to_string((i % 20) * 48 + 5) + "\" y=\"" +
             std::to_string((i / 20) * 48 + 5) + "\" width=\"60\" height=\"60\" rx=\"6\" " +
             "fill=\"#c47\"" + extra[kind] + "/>\n";
    return s + "</svg>\n";
}

void BM_OpenAndExportBlended(benchmark::State& state) {
    openAndExport(state, blendedCards(int(state.range(0))));
}
BENCHMARK(BM_OpenAndExportBlended)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The drawings of one generator as files NAME-0.svg, NAME-1.svg ... in `folder`.
void writeDrawings(const std::string& folder, const char* name, int count,
                   std::string (*drawing)(int kind)) {
    for (int kind = 0; kind < count; ++kind) {
        QFile f(QString::fromStdString(folder) +
                QStringLiteral("/%1-%2.svg").arg(QLatin1String(name)).arg(kind));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::fromStdString(drawing(kind)));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--svg-out=", 0) == 0) {
            QFile f(QString::fromStdString(arg.substr(10)));
            if (f.open(QIODevice::WriteOnly))
                f.write(data());
            std::printf("wrote %lld bytes to %s\n", static_cast<long long>(data().size()),
                        arg.substr(10).c_str());
            argv[i] = argv[--argc];
            --i;
        } else if (arg.rfind("--filters-out=", 0) == 0) {
            // The filtered drawings as files, filtered-0.svg to filtered-2.svg in that folder.
            writeDrawings(arg.substr(14), "filtered", 3, &filteredCards);
            argv[i] = argv[--argc];
            --i;
        } else if (arg.rfind("--blends-out=", 0) == 0) {
            // The blended drawings as files, blended-0.svg to blended-3.svg in that folder.
            writeDrawings(arg.substr(13), "blended", 4, &blendedCards);
            argv[i] = argv[--argc];
            --i;
        }
    }
    data(); // generated before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
