// The window on the real host core with the line test plug-in: canvas mapping under zoom and
// pan, tool gestures against the equivalent script, undo and redo, the selection tool, the
// layers panel, tool messages, the information bar, the cursor and the theme.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "failing_allocations.h"
#include "gui/canvas.h"
#include "gui/info_bar.h"
#include "gui/layers_panel.h"
#include "gui/selection.h"
#include "gui/toolbox.h"
#include "host/messages.h"
#include "line_tool_plugin.h"
#include "script/dump.h"
#include "script/script_parser.h"
#include "script/script_session.h"
#include "window_fixture.h"

namespace rvtest {
namespace {

using rvhost::Canvas;

void expectNear(const ai::RealPoint& a, const ai::RealPoint& b, double tol = 1e-6) {
    EXPECT_NEAR(a.h, b.h, tol);
    EXPECT_NEAR(a.v, b.v, tol);
}

qsizetype artCount(const QJsonObject& dump) {
    return dump["layers"].toArray()[0].toObject()["art"].toArray().size();
}

void ctrlWheel(QWidget* w, const QPoint& at, int delta) {
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Zooming keeps the artwork point under the cursor; a grab-pan (middle or space drag) keeps the
// point it grabbed under the cursor; a scroll bar moves the view by its value over the zoom.
TEST_F(WindowTest, ZoomAndPanKeepTheCursorsArtworkPoint) {
    Canvas* canvas = window().canvas();
    const uint64_t changes = doc().changeCount();
    const QPoint cursor(310, 220);
    for (int delta : {120, 240, -360, -120, 600}) {
        const ai::RealPoint before = artworkPoint(cursor);
        const double zoom = canvas->zoom();
        ctrlWheel(viewport(), cursor, delta);
        EXPECT_NE(canvas->zoom(), zoom) << delta;
        expectNear(canvas->toArtwork(QPointF(cursor)), before);
    }
    for (const char* command : {"Zoom In", "Zoom Out", "Actual Size"}) {
        const QPointF centre = QRectF(viewport()->rect()).center();
        const ai::RealPoint before = canvas->toArtwork(centre);
        window().command(command)->trigger();
        expectNear(canvas->toArtwork(centre), before);
    }
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1);

    const QPoint from(200, 200), to(260, 150);
    const ai::RealPoint grabbed = artworkPoint(from);
    QTest::mousePress(viewport(), Qt::MiddleButton, {}, from);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::MiddleButton, {}, to);
    expectNear(artworkPoint(to), grabbed);

    const ai::RealPoint grabbed2 = artworkPoint(to);
    QTest::keyPress(viewport(), Qt::Key_Space);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, to);
    QTest::mouseMove(viewport(), from);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from);
    QTest::keyRelease(viewport(), Qt::Key_Space);
    expectNear(artworkPoint(from), grabbed2);
    EXPECT_EQ(doc().changeCount(), changes) << "panning is no drawing";

    canvas->zoomAt(2, QPointF(100, 100));
    const ai::RealPoint left = artworkPoint(from);
    canvas->horizontalScrollBar()->setValue(canvas->horizontalScrollBar()->value() + 40);
    canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->value() + 30);
    expectNear(artworkPoint(from), {left.h + 20, left.v - 15});
}

// A slow view shows its cached image scaled or moved at once, then the exact image drawn on
// worker threads: the one a whole new drawing makes, with the art changed in between.
TEST_F(WindowTest, QuickViewsAreFollowedByTheExactImage) {
    Canvas* canvas = window().canvas();
    selectTool(kLineToolName);
    drag({100, 100}, {300, 250});
    canvas->setQuickViewAfter(-1);
    canvas->refreshAll();
    viewport()->repaint();
    auto waitForExact = [&] {
        for (int i = 0; i < 500 && canvas->artworkCacheIsQuick(); ++i)
            QTest::qWait(10);
        viewport()->repaint();
        return !canvas->artworkCacheIsQuick();
    };
    auto exact = [&] {
        canvas->refreshAll();
        viewport()->repaint();
        return canvas->artworkCache().copy();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"zoom", [&] { canvas->zoomAt(canvas->zoom() * 1.5, QPointF(200, 180)); }},
        {"pan", [&] { canvas->panBy(QPointF(40, -24)); }},
        {"zoom, then a line drawn",
         [&] {
             canvas->zoomAt(canvas->zoom() / 1.5, QPointF(250, 200));
             drag({120, 300}, {380, 140});
         }},
    };
    for (const Step& step : steps) {
        step.act();
        viewport()->repaint();
        EXPECT_TRUE(canvas->artworkCacheIsQuick()) << step.what;
        ASSERT_TRUE(waitForExact()) << step.what;
        const QImage background = canvas->artworkCache().copy();
        EXPECT_EQ(background, exact()) << step.what;
    }
}

// Running out of memory while the canvas draws the art: the status bar says so, the view shows
// the page, the document is as it was, and the next drawing with memory to spare shows the art.
TEST_F(WindowTest, OutOfMemoryWhileDrawingIsReportedAndTheWindowGoesOn) {
    Canvas* canvas = window().canvas();
    // Enough art that the list of what the view draws is a big allocation of its own.
    for (int i = 0; i < 600; ++i) {
        ai::ArtHandle line;
        ASSERT_EQ(doc().newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &line),
                  ai::kNoErr);
        const double x = 50 + i % 300, y = 100 + i / 2;
        ASSERT_EQ(
            doc().setSegments(line, {{{x, y}, {x, y}, {x, y}, true},
                                     {{x + 40, y + 30}, {x + 40, y + 30}, {x + 40, y + 30}, true}}),
            ai::kNoErr);
    }
    const QJsonObject before = dumpDoc();
    canvas->setQuickViewAfter(1e9);
    canvas->refreshAll();
    viewport()->repaint();
    const QImage drawn = canvas->artworkCache().copy();
    {
        FailingAllocations failing(64 * 1024);
        canvas->refreshAll();
        viewport()->repaint();
    }
    EXPECT_TRUE(window().statusBar()->currentMessage().startsWith("Not enough memory"))
        << window().statusBar()->currentMessage().toStdString();
    EXPECT_NE(canvas->artworkCache(), drawn);
    EXPECT_EQ(dumpDoc(), before);
    canvas->refreshAll();
    viewport()->repaint();
    EXPECT_EQ(canvas->artworkCache(), drawn);
}

// The same gesture, once through the canvas and once as script commands on another host, makes
// the same document.
TEST_F(WindowTest, ToolDragMakesTheArtOfTheEquivalentScript) {
    selectTool(kLineToolName);
    const QPoint from(150, 300), to(420, 180);
    drag(from, to);
    const QJsonObject drawn = dumpDoc();

    const ai::RealPoint a = artworkPoint(from), b = artworkPoint(to);
    const ai::RealPoint mid = artworkPoint(from + (to - from) * 3 / 4);
    rvhost::HostOptions options;
    options.prefsFile = dir_.filePath("script-prefs.txt");
    rvhost::Host scripted(options);
    scripted.addPlugin("LineTest", &lineToolPluginMain);
    rvhost::ScriptSession session(scripted, QDir(dir_.path()));
    auto num = [](double v) { return QString::number(v, 'g', 17); };
    const QStringList lines = {
        QStringLiteral("tool \"%1\"").arg(kLineToolName),
        QStringLiteral("down %1 %2").arg(num(a.h), num(a.v)),
        QStringLiteral("drag %1 %2").arg(num(mid.h), num(mid.v)),
        QStringLiteral("up %1 %2").arg(num(b.h), num(b.v)),
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString reason;
        const auto cmd = rvhost::parseScriptLine(lines[i], i + 1, &reason);
        ASSERT_TRUE(cmd) << reason.toStdString();
        ASSERT_EQ(session.execute(*cmd), QString()) << lines[i].toStdString();
    }
    EXPECT_EQ(QJsonDocument(rvhost::dumpDocument(scripted.document())).toJson(),
              QJsonDocument(drawn).toJson());
    scripted.shutdown();
}

// Each press-to-release and each panel command is one step; undo gives back the dump before the
// step exactly and redo the dump after it.
TEST_F(WindowTest, UndoAndRedoStepThroughGesturesAndCommands) {
    selectTool(kLineToolName);
    std::vector<QJsonObject> states{dumpDoc()};
    drag({100, 100}, {300, 250});
    states.push_back(dumpDoc());
    drag({120, 400}, {140, 200});
    states.push_back(dumpDoc());
    window().layersPanel()->newLayer();
    states.push_back(dumpDoc());
    ASSERT_EQ(artCount(states[1]), 1);

    for (size_t i = states.size() - 1; i > 0; --i) {
        window().command("Undo")->trigger();
        EXPECT_EQ(dumpDoc(), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(window().command("Undo")->isEnabled());
    for (size_t i = 1; i < states.size(); ++i) {
        window().command("Redo")->trigger();
        EXPECT_EQ(dumpDoc(), states[i]) << "redo to state " << i;
    }
    // A new step after an undo forgets the redo.
    window().command("Undo")->trigger();
    drag({50, 50}, {60, 60});
    EXPECT_FALSE(window().command("Redo")->isEnabled());
}

// The selection tool picks the clicked object, drags move it, the arrow keys nudge it, Delete
// removes it, and undo brings it back.
TEST_F(WindowTest, SelectionToolMovesNudgesAndDeletes) {
    selectTool(kLineToolName);
    drag(viewPoint({100, 600}), viewPoint({300, 600}));
    rvhost::ArtHandle group, line;
    doc().layerArtGroup(doc().layerAt(0), &group);
    doc().firstChild(group, &line);
    ASSERT_FALSE(line.isNull());

    QTest::keyClick(window().canvas(), Qt::Key_V);
    ASSERT_EQ(host().tools().current()->name, rvhost::kSelectToolName);
    click(viewPoint({200, 600}));
    EXPECT_TRUE(window().selection().contains(line));

    drag(viewPoint({200, 600}), viewPoint({230, 560}));
    std::vector<ai::PathSegment> segs;
    doc().segments(line, &segs);
    expectNear(segs[0].p, {130, 560});
    expectNear(segs[1].p, {330, 560});

    window().canvas()->setFocus();
    QTest::keyClick(window().canvas(), Qt::Key_Right);
    QTest::keyClick(window().canvas(), Qt::Key_Up, Qt::ShiftModifier);
    doc().segments(line, &segs);
    expectNear(segs[0].p, {131, 570});

    // A click on empty page clears; a rubber band around the line selects it again.
    click(viewPoint({500, 100}));
    EXPECT_TRUE(window().selection().empty());
    drag(viewPoint({120, 590}), viewPoint({340, 550}));
    EXPECT_TRUE(window().selection().contains(line));

    window().command("Delete")->trigger();
    EXPECT_FALSE(doc().validArt(line));
    window().command("Undo")->trigger();
    EXPECT_TRUE(doc().validArt(line));
    doc().segments(line, &segs);
    expectNear(segs[0].p, {131, 570});
}

// The selection box runs from the art's bottom to its top, handles included, and an undo that
// takes the art away leaves none of it on screen.
TEST_F(WindowTest, SelectionBoxSpansTheArtAndGoesWithIt) {
    selectTool(kLineToolName);
    drag(viewPoint({100, 600}), viewPoint({300, 500}));
    QTest::keyClick(window().canvas(), Qt::Key_V);
    click(viewPoint({200, 550}));
    ASSERT_FALSE(window().selection().empty());

    // The rows of the viewport holding the selection's blue.
    const auto blueRows = [this] {
        const QImage shot = viewport()->grab().toImage();
        int top = -1, bottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 80 && c.green() > 80 && c.green() < 160) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return std::pair{top, bottom};
    };
    const auto [top, bottom] = blueRows();
    EXPECT_NEAR(top, viewPoint({200, 600}).y(), 5);
    EXPECT_NEAR(bottom, viewPoint({200, 500}).y(), 5);

    window().command("Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(blueRows().first, -1) << "no piece of the box is left";
}

// Locking the current layer in the layers panel makes the test tool's click fail with its
// locked-layer alert, shown as a message box, and draw nothing.
TEST_F(WindowTest, LockedLayerFromThePanelRefusesTheTool) {
    rvhost::LayersPanel* panel = window().layersPanel();
    QTreeWidgetItem* row = panel->tree()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    row->setCheckState(rvhost::LayersPanel::LockColumn, Qt::Checked);
    bool editable = true;
    doc().layerEditable(doc().layerAt(0), &editable);
    ASSERT_FALSE(editable);

    selectTool(kLineToolName);
    ModalAnswerer answerer;
    drag({200, 200}, {260, 260});
    EXPECT_EQ(host().recording().alerts, std::vector<std::string>{kLockedAlert});
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0], QString::fromLatin1(kLockedAlert).replace('\r', '\n'));
    EXPECT_EQ(artCount(dumpDoc()), 0);
}

// The layers panel: new (on the current layer, made current), rename, hide, reorder, delete
// (never the last), and rows for layers made elsewhere.
TEST_F(WindowTest, LayersPanelCommands) {
    rvhost::LayersPanel* panel = window().layersPanel();
    panel->newLayer();
    ASSERT_EQ(doc().layerCount(), 2);
    EXPECT_EQ(doc().currentLayer(), doc().layerAt(0));
    QTreeWidget* tree = panel->tree();
    tree->topLevelItem(0)->setText(rvhost::LayersPanel::TitleColumn, "Labels");
    tree->topLevelItem(1)->setCheckState(rvhost::LayersPanel::VisibleColumn, Qt::Unchecked);
    std::string title;
    doc().layerTitle(doc().layerAt(0), &title);
    EXPECT_EQ(title, "Labels");
    bool visible = true;
    doc().layerVisible(doc().layerAt(1), &visible);
    EXPECT_FALSE(visible);

    panel->moveLayer(0, 1);
    doc().layerTitle(doc().layerAt(1), &title);
    EXPECT_EQ(title, "Labels");

    rvhost::LayerHandle made;
    doc().insertLayer({}, ai::PaintOrder::Above, &made);
    QApplication::processEvents();
    EXPECT_EQ(tree->topLevelItemCount(), 3);

    panel->deleteCurrentLayer();
    panel->deleteCurrentLayer();
    EXPECT_EQ(doc().layerCount(), 1);
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
    panel->deleteCurrentLayer();
    EXPECT_EQ(doc().layerCount(), 1);
}

// Tool messages: select and deselect on tool changes, edit options on a double click of the
// icon, track cursor on moves with the button up and on modifier changes; the tool's info values
// in the information bar, its cursor over the canvas.
TEST_F(WindowTest, ToolMessagesInfoBarAndCursor) {
    auto& msgs = lineToolMessages();
    QToolButton* button = window().toolbox()->buttonOf(kLineToolName);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().startsWith("Line test tool ("));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(host().tools().current()->name, kLineToolName);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);

    msgs.clear();
    QTest::mouseMove(viewport(), viewPoint({72, 500}));
    QApplication::processEvents();
    QTest::keyPress(window().canvas(), Qt::Key_Shift);
    QTest::keyRelease(window().canvas(), Qt::Key_Shift);
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::keyClick(window().canvas(), Qt::Key_I);
    // A double click is two clicks too: each reselects the tool, however many the platform sends.
    const std::vector<std::string> expected = {
        ai::kSelectorAITrackToolCursor, ai::kSelectorAITrackToolCursor,
        ai::kSelectorAITrackToolCursor, ai::kSelectorAIEditToolOptions,
        ai::kSelectorAIDeselectTool};
    std::vector<std::string> got;
    for (const std::string& m : msgs) {
        if (m != ai::kSelectorAIReselectTool)
            got.push_back(m);
    }
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), ai::kSelectorAIReselectTool), msgs.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host().tools().modifiers(), 0);
    EXPECT_EQ(host().tools().current()->name, rvhost::kEyedropperToolName);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window().infoBar()->positionText().trimmed(), QString()) << "the eyedropper has none";

    QTest::keyClick(window().canvas(), Qt::Key_L);
    QTest::mouseMove(viewport(), viewPoint({72, 500}) + QPoint(1, 0));
    QTest::mouseMove(viewport(), viewPoint({72, 500}));
    EXPECT_EQ(window().infoBar()->positionText(), "X: 72.00 pt Y: 500.00 pt");
    EXPECT_EQ(window().infoBar()->lineText(), "line test");
    host().flushAnnotations();
    EXPECT_FALSE(host().recording().annotations.empty());
}

// A cursor move repaints the overlay from the cached artwork; a change of the document draws
// the cached artwork again only where it changed.
TEST_F(WindowTest, CursorMovesKeepTheArtworkCache) {
    selectTool(kLineToolName);
    drag({100, 100}, {200, 150});
    viewport()->repaint();
    const QImage& cache = window().canvas()->artworkCache();
    const qint64 drawn = cache.cacheKey();
    for (int x = 300; x < 340; x += 4) {
        QTest::mouseMove(viewport(), QPoint(x, 300));
        host().flushAnnotations();
        viewport()->repaint();
    }
    EXPECT_EQ(cache.cacheKey(), drawn) << "cursor moves drew the artwork again";
    EXPECT_FALSE(host().recording().annotations.empty());

    const QImage before = cache.copy();
    drag({400, 400}, {420, 430});
    viewport()->repaint();
    EXPECT_NE(cache.cacheKey(), drawn);
    const QImage after = cache;
    // Far from the new line the cached pixels are the ones drawn before.
    const QRect far(QPoint(90, 90), QPoint(210, 160));
    EXPECT_EQ(before.copy(far), after.copy(far));
    EXPECT_NE(before.copy(QRect(395, 395, 30, 40)), after.copy(QRect(395, 395, 30, 40)));
}

// The eyedropper takes the clicked path's style as the current path style.
TEST_F(WindowTest, EyedropperTakesThePathStyle) {
    selectTool(kLineToolName);
    drag(viewPoint({100, 400}), viewPoint({300, 400}));
    rvhost::ArtHandle group, line;
    doc().layerArtGroup(doc().layerAt(0), &group);
    doc().firstChild(group, &line);
    ai::PathStyle style;
    doc().pathStyle(line, &style);
    style.width = 7;
    style.stroke = ai::Colour{ai::ColourKind::Process, {0.1f, 0.2f, 0.3f, 0.4f}};
    style.dash = {4, 2};
    doc().setPathStyle(line, style);
    selectTool(rvhost::kEyedropperToolName);
    click(viewPoint({200, 400}));
    EXPECT_EQ(doc().currentPathStyle(), style);
}

// The dark interface switch changes the palette and the theme's colours follow it.
TEST_F(WindowTest, DarkInterfaceSwitchesThePalette) {
    QAction* dark = window().command("Dark Interface");
    dark->setChecked(!host().theme().dark());
    const bool isDark = host().theme().dark();
    EXPECT_EQ(dark->isChecked(), isDark);
    ai::ThemeColour colour;
    ASSERT_EQ(host().theme().GetUIThemeColor(ai::kThemePanelInterface, ai::kThemePanelBackground,
                                             &colour),
              ai::kNoErr);
    EXPECT_FLOAT_EQ(colour.red, float(QApplication::palette().color(QPalette::Window).redF()));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, isDark);

    // In either brightness the tool icons and the layers' check boxes stand out from what is
    // behind them.
    const auto contrast = [](const QImage& image, const QColor& behind) {
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    most = std::max(
                        most, std::abs(image.pixelColor(x, y).lightness() - behind.lightness()));
        return most;
    };
    QApplication::processEvents();
    for (const bool on : {isDark, !isDark}) {
        dark->setChecked(on);
        QApplication::processEvents();
        const QPalette palette = QApplication::palette();
        QToolButton* select = window().toolbox()->buttonOf(rvhost::kSelectToolName);
        ASSERT_NE(select, nullptr);
        const QImage icon = select->icon().pixmap(24, 24).toImage();
        EXPECT_GT(contrast(icon, palette.color(QPalette::Button)), 100) << on;
        rvhost::LayerTree* tree = window().layersPanel()->tree();
        const QRect lockCell = tree->visualRect(tree->model()->index(0, 1));
        const QImage cell = tree->viewport()->grab(lockCell).toImage();
        EXPECT_GT(contrast(cell, palette.color(QPalette::Base)), 100) << on;
    }
}

// Files: a saved document opens again the same; unsaved changes are asked about on close.
TEST_F(WindowTest, SaveOpenAndUnsavedChanges) {
    selectTool(kLineToolName);
    drag({100, 100}, {200, 300});
    EXPECT_TRUE(window().modified());
    const QString file = dir_.filePath("drawn.svg");
    ASSERT_TRUE(window().saveTo(file));
    EXPECT_FALSE(window().modified());
    const QJsonObject saved = dumpDoc();
    window().newDocument();
    EXPECT_EQ(artCount(dumpDoc()), 0);
    ASSERT_TRUE(window().openFile(file));
    EXPECT_EQ(dumpDoc(), saved);

    // Exports write the file; a folder that does not exist is reported, not fatal.
    EXPECT_TRUE(window().exportTo(dir_.filePath("drawn.png")));
    EXPECT_TRUE(QFileInfo(dir_.filePath("drawn.png")).size() > 0);
    {
        ModalAnswerer ok;
        EXPECT_FALSE(window().exportTo(dir_.filePath("missing/folder/drawn.pdf")));
        EXPECT_EQ(ok.texts().size(), 1);
    }

    drag({300, 100}, {300, 300});
    {
        ModalAnswerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window().close());
        EXPECT_EQ(cancel.texts().size(), 1);
    }
    ModalAnswerer discard(QMessageBox::Discard);
    EXPECT_TRUE(window().close());
}

} // namespace
} // namespace rvtest
