// rovavu_gui_shot OUT.png [PLUGINS_DIR FILE]: shows the main window with the sample art on the
// real screen (the screenshot test runs it under Xvfb) and saves what the screen shows of the
// window. With a plug-ins folder and a document it shows those instead, for a look at the whole
// program.
#include <cstdio>

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "gui/canvas.h"
#include "gui/main_window.h"
#include "line_tool_plugin.h"
#include "sample_art.h"
#include "suites/host.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: rovavu_gui_shot OUT.png [PLUGINS_DIR FILE]\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(rvhost::Theme::lightPalette());
    QTemporaryDir dir;
    rvhost::HostOptions options;
    options.prefsFile = dir.filePath(QStringLiteral("prefs.txt"));
    const bool sample = argc == 2;
    if (!sample)
        options.pluginsDir = QString::fromLocal8Bit(argv[2]);
    rvhost::Host host(options);
    if (sample)
        host.addPlugin("LineTest", &rvtest::lineToolPluginMain);
    host.start();
    if (sample)
        rvtest::drawSampleArt(host.document());
    rvhost::MainWindow window(host);
    host.setWindow(&window);
    window.resize(900, 700);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "rovavu_gui_shot: the window was not shown\n");
        return 1;
    }
    if (!sample)
        window.openFile(QString::fromLocal8Bit(argv[3]));
    window.canvas()->fitPage();
    QTest::qWait(300);
    const QPixmap shot =
        sample ? window.screen()->grabWindow(window.winId()) : window.screen()->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "rovavu_gui_shot: cannot save %s\n", argv[1]);
        return 1;
    }
    host.setWindow(nullptr);
    return 0;
}
