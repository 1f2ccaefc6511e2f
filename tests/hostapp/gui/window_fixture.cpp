/*
 * Builds a fresh host and main window for each test, and turns helper calls into Qt mouse events
 * on the canvas viewport. Points are viewport pixels for gestures and artwork coordinates for
 * documents, with two converters between them. Message boxes are answered from a timer, because a
 * modal box holds up the test body.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "gui/canvas.h"
#include "line_tool_plugin.h"
#include "script/dump.h"

namespace rvtest {

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton button) : button_(button) {
    // The timer fires inside the box's own event loop. It is a member, so the polling and this
    // capture end with the object.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        texts_ << box->text();
        if (QAbstractButton* b = box->button(button_))
            b->click();
        else
            box->reject();
    });
    timer_.start(10);
}

void WindowTest::SetUp() {
    resetLineToolPlugin();
    ASSERT_TRUE(dir_.isValid());
    rvhost::HostOptions options;
    options.prefsFile = dir_.filePath("prefs.txt");
    host_ = std::make_unique<rvhost::Host>(options);
    host_->addPlugin("LineTest", &lineToolPluginMain);
    host_->start();
    window_ = std::make_unique<rvhost::MainWindow>(*host_);
    host_->setWindow(window_.get());
    window_->resize(1000, 800);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    (void)QTest::qWaitForWindowActive(window_.get());
    // 100 %, with whole-point artwork coordinates at whole pixels.
    window_->canvas()->actualSize();
    // Set after the zoom, because zooming about the centre of the view would shift the origin.
    host_->view().setOrigin({-40, 820});
    QApplication::processEvents();
}

void WindowTest::TearDown() {
    // The window was built on a reference to the host, so it goes first. The host may be null if
    // SetUp stopped early.
    window_.reset();
    if (host_)
        host_->shutdown();
    host_.reset();
}

rvhost::Document& WindowTest::doc() {
    return host_->document();
}

QWidget* WindowTest::viewport() const {
    return window_->canvas()->viewport();
}

QPoint WindowTest::viewPoint(const ai::RealPoint& p) const {
    // Rounds to the nearest pixel, so converting back can miss the artwork point by a fraction of
    // a pixel.
    return window_->canvas()->toView(p).toPoint();
}

ai::RealPoint WindowTest::artworkPoint(const QPoint& v) const {
    return window_->canvas()->toArtwork(QPointF(v));
}

void WindowTest::selectTool(const char* name) {
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_EQ(host_->selectTool(name), ai::kNoErr) << name;
}

void WindowTest::drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods) {
    QTest::mousePress(viewport(), Qt::LeftButton, mods, from);
    // Four equal steps, the last on the end point: (0, 0) to (40, 80) passes (10, 20), (20, 40)
    // and (30, 60).
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(viewport(), from + (to - from) * i / 4);
    QTest::mouseRelease(viewport(), Qt::LeftButton, mods, to);
    QApplication::processEvents();
}

void WindowTest::click(const QPoint& at, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(viewport(), Qt::LeftButton, mods, at);
    QApplication::processEvents();
}

QJsonObject WindowTest::dumpDoc() {
    return rvhost::dumpDocument(doc());
}

} // namespace rvtest
