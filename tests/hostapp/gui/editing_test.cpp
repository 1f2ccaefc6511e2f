// The host's editing in its real window with the Rovavu plug-in: the clipboard round trip of a
// label that the plug-in then takes over, the Export dialog's choices reaching the file, the
// names of undo steps in the Edit menu, the label tool's key and Escape, and a cancelled open.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "construction/panel_fields.h"
#include "gui/canvas.h"
#include "gui/main_window.h"
#include "gui/progress.h"
#include "gui/selection.h"
#include "gui/toolbox.h"
#include "io/art_copy.h"
#include "io/svg_reader.h"
#include "script/dump.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"
#include "suites/host.h"
#include "suites/tools.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using rvhost::ArtHandle;
using rvhost::Document;

constexpr const char* kLabelTool = "Rovavu Tool";

class EditingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        zor::resetSettings();
        rvhost::HostOptions options;
        options.prefsFile = dir.filePath(QStringLiteral("prefs.txt"));
        host = std::make_unique<rvhost::Host>(options);
        host->services().clock().makeManual(800000000);
        host->addPlugin("Zororadava", PluginMain);
        host->start();
        window = std::make_unique<rvhost::MainWindow>(*host);
        host->setWindow(window.get());
        window->resize(1100, 850);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        window->canvas()->actualSize();
        host->view().setOrigin({-40, 820});
        QApplication::processEvents();
    }

    void TearDown() override {
        rvhost::setProgressDelay(500);
        window.reset();
        if (host)
            host->shutdown();
        host.reset();
        zor::destroyStandInFields();
        zor::resetSettings();
    }

    Document& doc() { return host->document(); }
    QWidget* viewport() { return window->canvas()->viewport(); }
    QPoint at(double x, double y) { return window->canvas()->toView({x, y}).toPoint(); }
    QString text(const char* command) { return window->command(command)->text(); }

    // A gesture of the current tool from one artwork point to another, with the pauses the
    // label tool tells a drag from a click by.
    void drag(ai::RealPoint from, ai::RealPoint to) {
        QTest::mouseMove(viewport(), at(from.h, from.v));
        QTest::mousePress(viewport(), Qt::LeftButton, {}, at(from.h, from.v));
        host->advanceClock(0.2);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(
                viewport(), at(from.h + (to.h - from.h) * i / 4, from.v + (to.v - from.v) * i / 4));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(to.h, to.v));
        host->advanceClock(0.3);
        QApplication::processEvents();
    }

    void drawLabel(ai::RealPoint tip, ai::RealPoint text) {
        ASSERT_EQ(host->selectTool(kLabelTool), ai::kNoErr);
        drag(tip, text);
    }

    // Every layer's outermost art, bottom-most first.
    std::vector<ArtHandle> objects() { return rvhost::allObjects(doc(), false); }

    // The first path of a label's group "Poles" or "Arrows".
    ArtHandle partOf(ArtHandle label, const std::string& group) {
        ArtHandle child;
        for (doc().firstChild(label, &child); child; doc().nextSibling(child, &child)) {
            std::string name;
            doc().artName(child, &name);
            if (name == group) {
                ArtHandle path;
                doc().firstChild(child, &path);
                return path;
            }
        }
        return {};
    }
    ArtHandle poleOf(ArtHandle label) { return partOf(label, "Poles"); }

    // Where the label's first arrow points, as its arrowhead's tag tells.
    ai::RealPoint tipOf(ArtHandle label) {
        const ArtHandle head = partOf(label, "Arrows");
        const auto s = segments(head);
        if (s.size() < 3)
            return {};
        if (doc().tag(head, "FlEl", nullptr) == ai::kNoErr)
            return s[0].p;
        if (doc().tag(head, "FlPo", nullptr) == ai::kNoErr)
            return {(s[0].p.h + s[2].p.h) / 2, (s[0].p.v + s[2].p.v) / 2};
        return s[1].p;
    }

    std::vector<ai::PathSegment> segments(ArtHandle path) {
        std::vector<ai::PathSegment> s;
        doc().segments(path, &s);
        return s;
    }

    // Runs `act` on the modal dialog that `open` brings up.
    void onModal(const std::function<void(QWidget*)>& act, const std::function<void()>& open) {
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || seen)
                return;
            seen = true;
            act(modal);
        });
        poll.start(10);
        open();
        EXPECT_TRUE(seen);
    }

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    std::unique_ptr<rvhost::MainWindow> window;
};

// Copying a label puts our SVG and a picture on the clipboard; pasting makes a second label
// that keeps every tag, and the label tool, chosen by its key, takes the pasted one over: a drag
// on its pole reshapes it instead of starting a new label. Escape goes back to selecting.
TEST_F(EditingTest, PastedLabelIsTakenOverByThePlugin) {
    drawLabel({100, 100}, {200, 160});
    ASSERT_EQ(objects().size(), 1u);
    const ArtHandle original = objects()[0];
    const auto originalPole = segments(poleOf(original));

    window->canvas()->setFocus();
    QTest::keyClick(viewport(), Qt::Key_Escape);
    EXPECT_EQ(host->tools().current()->name, rvhost::kSelectToolName);
    QTest::keyClick(viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(viewport(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->data(QStringLiteral("image/svg+xml")).contains("Poles"));
    EXPECT_TRUE(clip->hasImage());

    QTest::keyClick(viewport(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(objects().size(), 2u);
    const std::vector<ArtHandle> pasted = window->selection().items();
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_NE(pasted[0], original);
    const ArtHandle pole = poleOf(pasted[0]);
    ASSERT_TRUE(pole);
    std::string tag;
    EXPECT_EQ(doc().tag(pole, "lab", &tag), ai::kNoErr) << "the pole keeps its tag";

    const QString letter = window->toolbox()->shortcutOf(kLabelTool);
    ASSERT_EQ(letter.size(), 1);
    EXPECT_TRUE(window->toolbox()->buttonOf(kLabelTool)->toolTip().endsWith("(" + letter + ")"));
    QTest::keyClick(viewport(), letter[0].toLatin1());
    ASSERT_EQ(host->tools().current()->name, kLabelTool);

    // Grab the pasted pole near its label end and drag: the label end follows the cursor.
    const auto before = segments(pole);
    ASSERT_GE(before.size(), 2u);
    const ai::RealPoint grab{before[0].p.h + 0.8 * (before[1].p.h - before[0].p.h),
                             before[0].p.v + 0.8 * (before[1].p.v - before[0].p.v)};
    const ai::RealPoint drop{grab.h - 60, grab.v - 70};
    const ai::RealPoint tip = tipOf(pasted[0]);
    drag(grab, drop);
    EXPECT_EQ(objects().size(), 2u) << "no new label: the pasted one was taken over";
    const auto after = segments(pole);
    ASSERT_GE(after.size(), 2u);
    EXPECT_NEAR(after[1].p.h, drop.h, 0.5);
    EXPECT_NEAR(after[1].p.v, drop.v, 0.5);
    EXPECT_NEAR(tipOf(pasted[0]).h, tip.h, 0.01) << "the tip stays";
    EXPECT_NEAR(tipOf(pasted[0]).v, tip.v, 0.01);
    const auto untouched = segments(poleOf(original));
    ASSERT_EQ(untouched.size(), originalPole.size());
    EXPECT_EQ(untouched[1].p.h, originalPole[1].p.h);
}

// The Export dialog's resolution and area reach the PNG, and the dialog offers the last
// choices again.
TEST_F(EditingTest, ExportDialogResolutionAndAreaSizeThePng) {
    ArtHandle box;
    ASSERT_EQ(doc().newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &box), ai::kNoErr);
    std::vector<ai::PathSegment> corners;
    for (auto [x, y] : {std::pair{100.0, 100.0}, {200.0, 100.0}, {200.0, 150.0}, {100.0, 150.0}})
        corners.push_back({{x, y}, {x, y}, {x, y}, true});
    doc().setSegments(box, corners);
    doc().setPathClosed(box, true);
    ai::PathStyle style;
    doc().pathStyle(box, &style);
    style.strokePaint = true;
    style.width = 2;
    doc().setPathStyle(box, style);

    struct Case {
        int dpi;
        int area; // Page, Drawing
        QSize size;
    };
    const Case cases[] = {
        {300, 0, QSize(2550, 3300)}, // US Letter, 612 x 792 points
        {72, 1, QSize(102, 52)},     // the box with half its stroke on each side
        {144, 1, QSize(204, 104)},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("out-%1-%2.png").arg(c.dpi).arg(c.area));
        onModal(
            [&](QWidget* dialog) {
                dialog->findChild<QComboBox*>("RovavuExportFormat")->setCurrentIndex(2);
                dialog->findChild<QLineEdit*>("RovavuExportFile")->setText(file);
                dialog->findChild<QSpinBox*>("RovavuExportDpi")->setValue(c.dpi);
                dialog->findChild<QComboBox*>("RovavuExportArea")->setCurrentIndex(c.area);
                static_cast<QDialog*>(dialog)->accept();
            },
            [&] { window->command("Export")->trigger(); });
        const QImage png(file);
        EXPECT_EQ(png.size(), c.size) << c.dpi << " dpi, area " << c.area;
    }
    onModal(
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog->findChild<QComboBox*>("RovavuExportFormat")->currentIndex(), 2);
            EXPECT_EQ(dialog->findChild<QSpinBox*>("RovavuExportDpi")->value(), 144);
            EXPECT_EQ(dialog->findChild<QComboBox*>("RovavuExportArea")->currentIndex(), 1);
            EXPECT_TRUE(
                dialog->findChild<QLineEdit*>("RovavuExportFile")->text().startsWith(dir.path()));
            static_cast<QDialog*>(dialog)->reject();
        },
        [&] { window->command("Export")->trigger(); });
}

// Each command names its step, and undoing moves the name to Redo.
TEST_F(EditingTest, EditMenuNamesTheUndoSteps) {
    EXPECT_EQ(text("Undo"), "&Undo");
    drawLabel({100, 100}, {200, 160});
    EXPECT_EQ(text("Undo"), "&Undo Label");
    host->selectTool(rvhost::kSelectToolName);
    window->canvas()->setFocus();

    struct Step {
        std::function<void()> act;
        const char* undo;
    };
    const Step steps[] = {
        {[&] { QTest::keyClick(viewport(), Qt::Key_A, Qt::ControlModifier); }, "&Undo Label"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_Right, Qt::ShiftModifier); }, "&Undo Move"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_D, Qt::ControlModifier); }, "&Undo Duplicate"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_C, Qt::ControlModifier); }, "&Undo Duplicate"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_V, Qt::ControlModifier); }, "&Undo Paste"},
        {[&] { window->command("Paste in Place")->trigger(); }, "&Undo Paste in Place"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_X, Qt::ControlModifier); }, "&Undo Cut"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_A, Qt::ControlModifier); }, "&Undo Cut"},
        {[&] { QTest::keyClick(viewport(), Qt::Key_Delete); }, "&Undo Delete"},
    };
    size_t count = 1;
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(text("Undo"), s.undo) << count;
        ++count;
    }
    EXPECT_TRUE(objects().empty());
    window->command("Undo")->trigger();
    EXPECT_EQ(text("Redo"), "&Redo Delete");
    EXPECT_EQ(text("Undo"), "&Undo Cut");
    EXPECT_EQ(objects().size(), 3u) << "the label, its duplicate and the first paste";

    // Shift+arrow moves ten points, an arrow one.
    window->selection().set({objects()[0]});
    const QRectF start = window->selection().bounds();
    QTest::keyClick(viewport(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(viewport(), Qt::Key_Left);
    EXPECT_NEAR(window->selection().bounds().left(), start.left() - 1, 1e-6);
    EXPECT_NEAR(window->selection().bounds().top(), start.top() + 10, 1e-6);
}

// A long open (here a file that has no writer yet) shows Cancel; cancelling leaves the document,
// its file name and its undo steps as they were.
TEST_F(EditingTest, CancelledOpenLeavesTheDocumentUnchanged) {
    drawLabel({100, 100}, {200, 160});
    const QJsonObject before = rvhost::dumpDocument(doc());
    const QString undoBefore = text("Undo");
    const QString fifo = dir.filePath(QStringLiteral("slow.svg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    rvhost::setProgressDelay(0);

    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* cancel = window->findChild<QPushButton*>("RovavuProgressCancel");
        if (cancel == nullptr || !cancel->isVisible() || cancelled)
            return;
        cancelled = true;
        // The rest of the window takes no input meanwhile.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(window->selection().empty());
        // Through the window, as a click on the screen comes.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          cancel->mapTo(window.get(), cancel->rect().center()));
    });
    poll.start(10);
    // Should Cancel never take, the file gets a writer after a while, so that the test fails
    // instead of waiting for ever (and the message about the empty file is answered).
    QTimer unblock;
    unblock.setSingleShot(true);
    QObject::connect(&unblock, &QTimer::timeout, [&] {
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        QTimer::singleShot(500, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    });
    unblock.start(10000);
    EXPECT_FALSE(window->openFile(fifo));
    unblock.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(rvhost::dumpDocument(doc()), before);
    EXPECT_TRUE(window->currentFile().isEmpty());
    EXPECT_EQ(text("Undo"), undoBefore);
    EXPECT_EQ(window->findChild<QPushButton*>("RovavuProgressCancel"), nullptr);

    // The reader waiting on the file goes on once the file comes; what it reads is dropped.
    const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(w, 0);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                           "<rect width='10' height='10'/></svg>";
    EXPECT_EQ(::write(w, svg.constData(), size_t(svg.size())), svg.size());
    ::close(w);
    QTest::qWait(300);
    EXPECT_EQ(rvhost::dumpDocument(doc()), before);
}

// Clicks the progress bar's Cancel as a user would, once it shows after a while.
class CancelClicker {
  public:
    CancelClicker(rvhost::MainWindow& window, int afterMilliseconds) {
        QObject::connect(&poll_, &QTimer::timeout, [this, &window] {
            auto* cancel = window.findChild<QPushButton*>("RovavuProgressCancel");
            if (clicked || cancel == nullptr || !cancel->isVisible())
                return;
            clicked = true;
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(&window, cancel->rect().center()));
        });
        QTimer::singleShot(afterMilliseconds, &poll_, [this] { poll_.start(5); });
    }
    bool clicked = false;

  private:
    QTimer poll_;
};

QByteArray manyRectangles(int count, const char* fill) {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    for (int i = 0; i < count; ++i)
        svg += QStringLiteral("<rect x='%1' y='%2' width='7' height='5' fill='%3' stroke='black'/>")
                   .arg(i % 997)
                   .arg(i % 991)
                   .arg(QLatin1String(fill))
                   .toUtf8();
    return svg + "</svg>";
}

// Reading the document, writing it and drawing it show the bar as reading the bytes does: a
// Cancel in the middle leaves the document and the files on disk as they were.
TEST_F(EditingTest, CancelWhileTheDocumentIsReadWrittenOrDrawn) {
    const QString opened = dir.filePath(QStringLiteral("opened.svg"));
    const QString other = dir.filePath(QStringLiteral("other.svg"));
    for (const auto& [file, fill] : {std::pair{opened, "red"}, std::pair{other, "blue"}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(manyRectangles(30000, fill));
    }
    rvhost::setProgressDelay(0);
    // Once the document is being replaced the bar stays, but Cancel no longer takes.
    struct Watch : rvhost::DocumentObserver {
        explicit Watch(rvhost::MainWindow& w) : window(w) {}
        void documentReset() override {
            cancel = window.findChild<QPushButton*>("RovavuProgressCancel");
        }
        void artChanged(const ai::RealRect&) override {
            if (cancel == nullptr || !cancel->isVisible())
                return;
            ++shown;
            enabled += cancel->isEnabled() ? 1 : 0;
        }
        rvhost::MainWindow& window;
        QPushButton* cancel = nullptr; // from the moment the document is replaced
        int shown = 0, enabled = 0;
    } watch(*window);
    doc().addObserver(&watch);
    ASSERT_TRUE(window->openFile(opened));
    doc().removeObserver(&watch);
    EXPECT_GT(watch.shown, 0);
    EXPECT_EQ(watch.enabled, 0);
    const QJsonObject before = rvhost::dumpDocument(doc());
    const QByteArray old = "kept as it was";
    const QString saved = dir.filePath(QStringLiteral("saved.svg"));
    // A PNG: a PDF of this drawing is written in a few tens of milliseconds, before a click can
    // land; the PNG at 400 dpi is drawn long enough.
    const QString drawn = dir.filePath(QStringLiteral("drawn.png"));
    for (const QString& file : {saved, drawn}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(old);
    }
    // The export of the drawing gathers it first: the click is there when the drawing starts.
    rvhost::ExportOptions drawing;
    drawing.area = rvhost::ExportArea::Drawing;
    drawing.dpi = 400;
    const struct {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"open", [&] { return window->openFile(other); }},
        {"save", [&] { return window->saveTo(saved); }},
        {"export", [&] { return window->exportTo(drawn, drawing); }},
    };
    for (const auto& c : cases) {
        // The click lands at the first tick, while the document is read, written or drawn.
        CancelClicker clicker(*window, 10);
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_TRUE(clicker.clicked) << c.what;
        EXPECT_EQ(rvhost::dumpDocument(doc()), before) << c.what;
        EXPECT_EQ(window->currentFile(), QFileInfo(opened).absoluteFilePath()) << c.what;
        for (const QString& file : {saved, drawn}) {
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_EQ(in.readAll(), old) << c.what;
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5) << c.what;
        EXPECT_EQ(window->findChild<QPushButton*>("RovavuProgressCancel"), nullptr) << c.what;
    }
}

// Save goes through the worker and writes what a direct save writes.
TEST_F(EditingTest, SaveThroughTheWorkerWritesTheDocument) {
    drawLabel({100, 100}, {200, 160});
    const QString file = dir.filePath(QStringLiteral("saved.svg"));
    ASSERT_TRUE(window->saveTo(file));
    EXPECT_FALSE(window->modified());
    Document reread;
    ASSERT_TRUE(rvhost::openSvg(file, reread).ok());
    EXPECT_EQ(rvhost::dumpDocument(reread), rvhost::dumpDocument(doc()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".part").size(), 0);

    window->newDocument();
    ASSERT_TRUE(window->openFile(file));
    EXPECT_EQ(rvhost::dumpDocument(doc()), rvhost::dumpDocument(reread));
    EXPECT_EQ(window->currentFile(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(window->windowTitle().startsWith("saved.svg"));
}

} // namespace
