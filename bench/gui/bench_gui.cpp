// The window's speed on the offscreen platform: a cursor move over a document of 100 000 paths
// (the tool message, the annotation pass and the overlay repaint), and the time from starting
// the host to the first painted window.
#include <chrono>
#include <random>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include "gui/canvas.h"
#include "gui/main_window.h"
#include "hostapp/gui/line_tool_plugin.h" // the test plug-in: a tool that tracks the cursor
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

rvhost::HostOptions options(const QTemporaryDir& dir) {
    rvhost::HostOptions o;
    o.prefsFile = dir.filePath(QStringLiteral("prefs.txt"));
    return o;
}

void BM_CursorMoveOver100kPaths(benchmark::State& state) {
    QTemporaryDir dir;
    rvtest::resetLineToolPlugin();
    rvhost::Host host(options(dir));
    host.addPlugin("LineTest", &rvtest::lineToolPluginMain);
    host.start();
    fillWithPaths(host.document(), 100000);
    rvhost::MainWindow window(host);
    host.setWindow(&window);
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was not shown");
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
