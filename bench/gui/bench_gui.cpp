// The window's speed on the offscreen platform: a cursor move over a document of 100 000 paths
// (the tool message, the annotation pass and the overlay repaint), zoom and pan steps over
// 100 000 and 1 000 000 filled and stroked curves, the time from starting the host to the first
// painted window, and opening a file of 100 000 paths in the window against opening it without
// one.
#include <chrono>
#include <random>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include "gui/canvas.h"
#include "gui/main_window.h"
#include "hostapp/gui/line_tool_plugin.h" // the test plug-in: a tool that tracks the cursor
#include "io/svg_reader.h"
#include "suites/host.h"

namespace {

void fillWithPaths(rvhost::Document& doc, int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, doc.pageWidth()), y(0, doc.pageHeight()),
        d(-20, 20);
    for (int i = 0; i < count; ++i) {
        ai::ArtHandle art;
        doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &art);
        const ai::RealPoint a{x(random), y(random)};
        const ai::RealPoint b{a.h + d(random), a.v + d(random)};
        doc.setSegments(art, {{a, a, a, true}, {b, b, b, true}});
    }
}

// Closed curves of three cubic segments, filled and stroked, 16 points across at most.
void fillWithCurves(rvhost::Document& doc, int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, doc.pageWidth()), y(0, doc.pageHeight()), d(-8, 8);
    ai::PathStyle style;
    style.fillPaint = true;
    style.fill = {ai::ColourKind::RGB, {0.2f, 0.5f, 0.7f, 0}};
    style.stroke = {ai::ColourKind::RGB, {0.1f, 0.1f, 0.3f, 0}};
    style.width = 0.8;
    for (int i = 0; i < count; ++i) {
        ai::ArtHandle art;
        doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &art);
        const ai::RealPoint a{x(random), y(random)};
        std::vector<ai::PathSegment> segments;
        for (int k = 0; k < 3; ++k) {
            const ai::RealPoint p{a.h + d(random), a.v + d(random)};
            segments.push_back(
                {p, {p.h + d(random), p.v + d(random)}, {p.h + d(random), p.v + d(random)}, false});
        }
        doc.setSegments(art, segments);
        doc.setPathClosed(art, true);
        doc.setPathStyle(art, style);
    }
}

rvhost::HostOptions options(const QTemporaryDir& dir) {
    rvhost::HostOptions o;
    o.prefsFile = dir.filePath(QStringLiteral("prefs.txt"));
    return o;
}

// The host's main window at 1200 x 900 on the screen (the benchmark fails when it cannot be).
void showWindow(benchmark::State& state, rvhost::Host& host, rvhost::MainWindow& window) {
    host.setWindow(&window);
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was not shown");
}

void BM_CursorMoveOver100kPaths(benchmark::State& state) {
    QTemporaryDir dir;
    rvtest::resetLineToolPlugin();
    rvhost::Host host(options(dir));
    host.addPlugin("LineTest", &rvtest::lineToolPluginMain);
    host.start();
    fillWithPaths(host.document(), 100000);
    rvhost::MainWindow window(host);
    showWindow(state, host, window);
    host.selectTool(rvtest::kLineToolName);
    QWidget* viewport = window.canvas()->viewport();
    viewport->repaint(); // the artwork cache is drawn once here
    int i = 0;
    for (auto _ : state) {
        const QPointF at(300 + (i % 40) * 3, 300 + (i % 17) * 2);
        ++i;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        host.flushAnnotations();
        viewport->repaint();
    }
    host.setWindow(nullptr);
    host.shutdown();
}
BENCHMARK(BM_CursorMoveOver100kPaths)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A window of 1200 x 900 showing a drawing of state.range(0) curves, the page fitted in it.
struct CurvesWindow {
    explicit CurvesWindow(benchmark::State& state) : host(options(dir)), window(host) {
        host.start();
        fillWithCurves(host.document(), int(state.range(0)));
        showWindow(state, host, window);
        window.canvas()->fitPage();
        window.canvas()->refreshAll();
        viewport()->repaint(); // the whole view drawn once
        waitForExact();
    }
    ~CurvesWindow() {
        host.setWindow(nullptr);
        host.shutdown();
    }
    QWidget* viewport() { return window.canvas()->viewport(); }
    void waitForExact() {
        while (window.canvas()->artworkCacheIsQuick())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QTemporaryDir dir;
    rvhost::Host host;
    rvhost::MainWindow window;
};

// One step of the mouse wheel's zoom (in and out in turn) and the repaint that shows it.
void BM_ZoomStep(benchmark::State& state) {
    CurvesWindow w(state);
    rvhost::Canvas* canvas = w.window.canvas();
    int i = 0;
    for (auto _ : state) {
        canvas->zoomAt(canvas->zoom() * (i++ % 2 == 0 ? 1.25 : 0.8), QPointF(500, 400));
        w.viewport()->repaint();
    }
}
BENCHMARK(BM_ZoomStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A zoom step until the exact image of the new view is shown.
void BM_ZoomStepUntilExact(benchmark::State& state) {
    CurvesWindow w(state);
    rvhost::Canvas* canvas = w.window.canvas();
    int i = 0;
    for (auto _ : state) {
        canvas->zoomAt(canvas->zoom() * (i++ % 2 == 0 ? 1.25 : 0.8), QPointF(500, 400));
        w.viewport()->repaint();
        w.waitForExact();
        w.viewport()->repaint();
    }
}
BENCHMARK(BM_ZoomStepUntilExact)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A pan by a scroll bar's step (20 pixels, right and left in turn) and its repaint: the cached
// image moves, the uncovered strip is drawn.
void BM_PanStep(benchmark::State& state) {
    CurvesWindow w(state);
    rvhost::Canvas* canvas = w.window.canvas();
    canvas->zoomAt(canvas->zoom() * 2, QPointF(600, 450));
    w.viewport()->repaint();
    w.waitForExact();
    int i = 0;
    for (auto _ : state) {
        canvas->panBy(QPointF(i++ % 2 == 0 ? 20 : -20, 0));
        w.viewport()->repaint();
    }
}
BENCHMARK(BM_PanStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// From constructing the host (which loads the built plug-in when there is one) to the window's
// first paint.
void BM_FirstWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        const auto start = std::chrono::steady_clock::now();
        rvhost::HostOptions o = options(dir);
        o.pluginsDir = QStringLiteral(ROVAVU_PLUGIN_DIR);
        {
            rvhost::Host host(o);
            host.start();
            rvhost::MainWindow window(host);
            host.setWindow(&window);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                state.SkipWithError("the window was not shown");
            window.canvas()->viewport()->repaint();
            const auto shown = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
            host.setWindow(nullptr);
            host.shutdown();
        }
    }
}
BENCHMARK(BM_FirstWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A file of 100 000 small closed paths, as SVG.
QString writeManyPaths(const QTemporaryDir& dir) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 1000);
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n";
    for (int i = 0; i < 100000; ++i)
        svg += QStringLiteral("<path d='M%1 %2 l10 5 l-3 8 c4 4 8 -2 6 -9 z' fill='#%3'/>\n")
                   .arg(x(random), 0, 'f', 1)
                   .arg(x(random), 0, 'f', 1)
                   .arg(i % 0xffffff, 6, 16, QLatin1Char('0'))
                   .toUtf8();
    svg += "</svg>\n";
    const QString path = dir.filePath(QStringLiteral("paths.svg"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(svg);
    return path;
}

// Opening that file in the window (with its progress, the canvas and the panels following the
// new document) against opening it without a window: what the window adds.
void BM_OpenFileInTheWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = writeManyPaths(dir);
    rvhost::Host host(options(dir));
    host.start();
    rvhost::MainWindow window(host);
    showWindow(state, host, window);
    for (auto _ : state) {
        if (!window.openFile(file))
            state.SkipWithError("the file was not opened");
    }
    host.setWindow(nullptr);
    host.shutdown();
}
BENCHMARK(BM_OpenFileInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFileWithoutAWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = writeManyPaths(dir);
    rvhost::SvgReadOptions quiet;
    quiet.printNotes = false;
    for (auto _ : state) {
        rvhost::Document doc;
        if (!rvhost::openSvg(file, doc, quiet).ok())
            state.SkipWithError("the file was not opened");
    }
}
BENCHMARK(BM_OpenFileWithoutAWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
