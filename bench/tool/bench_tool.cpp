// One drag step of a 30-arrow label: the host's tool message, the plug-in's pole geometry for
// every arrow, the arrowheads, the text and the shape, and the document recording each change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "host/messages.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"
#include "suites/host.h"

namespace {

// A host set up with the plug-in and its tool selected, ready for mouse messages. The folder is
// declared before the host so that it is destroyed after it, because the preferences file lies
// inside.
struct Session {
    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;

    Session() {
        host = std::make_unique<rvhost::Host>(
            rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
        host->services().clock().makeManual(800000000);
        host->addPlugin("Zororadava", PluginMain);
        host->start();
        host->selectTool("Rovavu Tool");
    }
};

void BM_DragStepOfAThirtyArrowLabel(benchmark::State& state) {
    Session session;
    rvhost::Host& host = *session.host;
    host.trackCursor({50, 50}, 0);
    // 29 clicks and the press after the loop make the 30 arrows checked below. That press is held
    // until the benchmark ends, so each timed step is a drag of the same arrow.
    for (int k = 0; k < 29; ++k) {
        host.mouseDown({50.0 + 12 * k, 100.0 + 3 * (k % 4)}, 0);
        host.mouseUp({50.0 + 12 * k, 100.0}, 0);
        host.advanceClock(0.3);
    }
    host.mouseDown({420, 110}, 0);
    host.advanceClock(0.2);
    if (zor::label.NombrePointesMultiples != 30)
        state.SkipWithError("the label does not have 30 arrows");
    double x = 300;
    for (auto _ : state) {
        // Runs 301, 302 ... 401, then back to 300, so the cursor differs from the previous step
        // each time and a drag cannot repeat the same position.
        x = x > 400 ? 300 : x + 1;
        benchmark::DoNotOptimize(host.mouseDrag({x, 400 + x / 10}, 0));
    }
    host.mouseUp({x, 400}, 0);
}
BENCHMARK(BM_DragStepOfAThirtyArrowLabel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Set whatever the environment says, and before the application object reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
