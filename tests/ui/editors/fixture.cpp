/*
 * Sets up the state that the editor tests run on and turns canvas coordinates into mouse events.
 * ModelTest works on the plain globals without a host, while EditorHostTest starts a real host,
 * acquires its suites and then loads the dialogs, and undoes this in reverse. setFigure() and
 * figure() write and read an editor's working figure directly, past the dialogs. The mouse helpers
 * share send(), which delivers the event before it returns, so a test can check the result on its
 * next line.
 */
#include "fixture.h"

#include <cmath>

#include <QApplication>
#include <QMouseEvent>

#include "settings/figures.h"
#include "ui/editors/editor_dialogs.h"
#include "ui/toolkit/registry.h"

namespace edtest {

// Changes the points and their count and nothing else: the selection and the dialog's labels stay
// as they were. The caller keeps the number of points within the figure's arrays.
void setFigure(zor::EditorKind kind, const std::vector<Pt>& points) {
    const zor::FigureRef f = zor::editor(kind).fig;
    *f.n = static_cast<int32_t>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Pt& p = points[k];
        f.x[k] = p.x;
        f.y[k] = p.y;
        f.inH[k] = p.inH;
        f.inV[k] = p.inV;
        f.outH[k] = p.outH;
        f.outV[k] = p.outV;
    }
}

std::vector<Pt> figure(zor::EditorKind kind) {
    const zor::FigureRef f = zor::editor(kind).fig;
    std::vector<Pt> out;
    for (int k = 0; k < zor::pointCount(f); ++k)
        out.push_back({f.x[k], f.y[k], f.inH[k], f.inV[k], f.outH[k], f.outV[k]});
    return out;
}

std::vector<Pt> polygon(int n) {
    std::vector<Pt> out;
    for (int k = 0; k < n; ++k)
        out.push_back(at(static_cast<float>(k), static_cast<float>(k % 3)));
    return out;
}

::testing::AssertionResult samePoint(float x, float y, float ex, float ey, float tol) {
    // The tolerance applies to each axis separately and includes its limit. A NaN coordinate
    // fails, since comparisons with NaN are false.
    if (std::fabs(x - ex) <= tol && std::fabs(y - ey) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << x << ", " << y << ") is not (" << ex << ", " << ey << ")";
}

void ModelTest::SetUp() {
    zor::resetSettings();
    zor::editeurFleche = {};
    zor::editeurForme = {};
    zor::PasEncore = false;
    ai::gSuites = nullptr;
}

void ModelTest::TearDown() {
    zor::resetSettings();
}

void EditorHostTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    rvhost::HostOptions options;
    // The preferences live in the test's temporary directory, so nothing stored by one test
    // reaches the next.
    options.prefsFile = dir_.filePath("prefs.json");
    host_ = std::make_unique<rvhost::Host>(options);
    ai::forEachSuite(suites_, [&](auto& suite) { ai::acquire(&host_->basic(), suite); });
    ASSERT_NE(suites_.preference, nullptr);
    ai::gSuites = &suites_;
    zor::resetSettings();
    // The factory figures must be in the settings before loadEditorDialogs(), because the dialogs
    // start from them.
    zor::loadFactoryCustomArrowhead();
    zor::loadFactoryCornerFigure();
    zor::editeurFleche = {};
    zor::editeurForme = {};
    zor::loadEditorDialogs();
}

void EditorHostTest::TearDown() {
    // The dialogs go first, while the host and its suites still exist; gSuites is cleared before
    // the host that supplied them is destroyed.
    zor::unloadEditorDialogs();
    ai::gSuites = nullptr;
    host_.reset();
    zor::resetSettings();
}

std::vector<std::string> EditorHostTest::alerts() const {
    return host_->recording().alerts;
}

QWidget* EditorHostTest::control(const char* name) const {
    return tk::findControl(name);
}

namespace {

void send(QWidget* canvas, QEvent::Type type, QPointF c, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    // Canvas y runs upwards and widget y downwards: (230, 170) on the arrow canvas, 260 high,
    // becomes (230, 90).
    const QPointF local(c.x(), canvas->height() - c.y());
    QMouseEvent event(type, local, canvas->mapToGlobal(local), button, buttons, mods);
    QApplication::sendEvent(canvas, &event);
}

} // namespace

void EditorHostTest::press(QWidget* canvas, QPointF c) {
    send(canvas, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

void EditorHostTest::drag(QWidget* canvas, QPointF c, Qt::KeyboardModifiers mods) {
    send(canvas, QEvent::MouseMove, c, Qt::NoButton, Qt::LeftButton, mods);
}

void EditorHostTest::release(QWidget* canvas, QPointF c) {
    send(canvas, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void EditorHostTest::hover(QWidget* canvas, QPointF c) {
    // Qt delivers a move without a held button only to a widget that has mouse tracking on.
    send(canvas, QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

std::string EditorHostTest::cursorName(QWidget* canvas) const {
    return canvas->property("cursorName").toString().toStdString();
}

} // namespace edtest
