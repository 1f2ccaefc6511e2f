#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>

#include "gui/canvas.h"
#include "gui/host_tools.h"
#include "gui/info_bar.h"
#include "gui/layers_panel.h"
#include "gui/panel_docks.h"
#include "gui/run_window.h"
#include "gui/selection.h"
#include "gui/toolbox.h"
#include "host/messages.h"
#include "script/undo_history.h"
#include "suites/host.h"

// The window's own images are compiled into this static library: they are registered
// explicitly, as nothing else would pull them in.
static void initWindowResources() {
    Q_INIT_RESOURCE(app);
}

namespace rvhost {

MainWindow::MainWindow(Host& host, QWidget* parent)
    : QMainWindow(parent), host_(host), selection_(std::make_unique<Selection>(host.document())),
      hostTools_(std::make_unique<HostTools>(host, *selection_)),
      undo_(std::make_unique<UndoHistory>(host.document())) {
    initWindowResources();
    setObjectName(QStringLiteral("RovavuMainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/rovavu/app/rovavu.svg")));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    canvas_ = new Canvas(host_, *selection_, *hostTools_, this);
    setCentralWidget(canvas_);
    toolbox_ = new Toolbox(host_, this);
    addToolBar(Qt::LeftToolBarArea, toolbox_);
    infoBar_ = new InfoBar(host_, this);
    setStatusBar(infoBar_);
    layersPanel_ = new LayersPanel(host_.document(), this);
    addDockWidget(Qt::RightDockWidgetArea, layersPanel_);
    panelDocks_ = std::make_unique<PanelDocks>(host_, *this);

    connect(canvas_, &Canvas::gestureBegan, this, [this] { gestureStarted(); });
    connect(canvas_, &Canvas::gestureEnded, this, [this] {
        gesture_ = false;
        undo_->setGesture(false);
        finishCommand(gestureStepName(host_, gestureStart_));
    });
    // The canvas's own commands are the selection tool's arrow-key moves.
    connect(canvas_, &Canvas::commandDone, this, [this] { finishCommand(tr("Move")); });
    connect(canvas_, &Canvas::zoomChanged, infoBar_, &InfoBar::showZoom);
    connect(canvas_, &Canvas::drawingFailed, this,
            [this](const QString& why) { statusBar()->showMessage(why, 10000); });
    connect(layersPanel_, &LayersPanel::commandDone, this, [this] { finishCommand(tr("Layers")); });
    connect(panelDocks_.get(), &PanelDocks::commandDone, this, [this] { commandFinished(); });

    observerIds_ = {selection_->changed.add([this] {
        host_.notifiers().broadcast(ai::kAIArtSelectionChangedNotifier);
        updateCommandStates();
    })};
    host_.document().addObserver(this);
    // The plug-ins read and set the selection of this window.
    host_.selection().read = [this] { return selection_->items(); };
    host_.selection().write = [this](const std::vector<ArtHandle>& items) {
        selection_->set(items);
    };
    savedCount_ = host_.document().changeCount();

    buildCommands();
    buildMenus();
    qApp->installEventFilter(this);

    const QRect avail =
        screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    resize(std::min(1200, avail.width() - 40), std::min(860, avail.height() - 40));
    infoBar_->showZoom(canvas_->zoom());
    showModified();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    host_.document().removeObserver(this);
    host_.selection().read = nullptr;
    host_.selection().write = nullptr;
    selection_->changed.remove(observerIds_[0]);
    // The plug-ins' views belong to the host: they leave the docks before the docks go.
    panelDocks_->releaseAll();
    // The canvas follows the selection and the host's tools, which go with this object.
    delete canvas_;
    canvas_ = nullptr;
    if (host_.window().window() == this)
        host_.setWindow(nullptr);
}

// Changes a user's input makes come before that input's next press: every change since the
// last input is one step, unless a tool gesture is under way.
// Modifier keys pressed while the focus is elsewhere (a panel field) still reach the tool when
// the pointer is over the canvas.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress && canvas_ != nullptr && watched == canvas_->viewport())
        pressedAt_ = canvas_->toArtwork(static_cast<QMouseEvent*>(event)->position());
    if (t == QEvent::KeyPress && canvas_ != nullptr &&
        (watched == canvas_ || watched == canvas_->viewport()) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !gesture_ &&
        !hostTools_->selecting()) {
        // Escape on the canvas goes back to the selection tool.
        host_.selectTool(kSelectToolName);
        return true;
    }
    if (!gesture_ &&
        (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::ShortcutOverride))
        undo_->settle();
    if ((t == QEvent::KeyPress || t == QEvent::KeyRelease) && watched != canvas_ &&
        canvas_ != nullptr && canvas_->viewport()->underMouse()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers mods = key->modifiers();
        const int k = key->key();
        const Qt::KeyboardModifier changed = k == Qt::Key_Shift     ? Qt::ShiftModifier
                                             : k == Qt::Key_Control ? Qt::ControlModifier
                                             : k == Qt::Key_Alt     ? Qt::AltModifier
                                             : k == Qt::Key_Meta    ? Qt::MetaModifier
                                                                    : Qt::NoModifier;
        if (changed != Qt::NoModifier)
            canvas_->modifiersChanged(t == QEvent::KeyPress ? mods | changed : mods & ~changed);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::gestureStarted() {
    settleUndo();
    gesture_ = true;
    undo_->setGesture(true);
    constexpr double kPressPixels = 4;
    gestureStart_ = gestureStart(host_.document(), pressedAt_, kPressPixels / canvas_->zoom());
}

void MainWindow::settleUndo() {
    if (!gesture_)
        undo_->settle();
}

void MainWindow::commandFinished() {
    settleUndo();
    updateCommandStates();
    showModified();
}

void MainWindow::undo() {
    if (gesture_)
        return;
    undo_->undo();
    selection_->prune();
    commandFinished();
}

void MainWindow::redo() {
    if (gesture_)
        return;
    undo_->redo();
    selection_->prune();
    commandFinished();
}

bool MainWindow::modified() const {
    return host_.document().changeCount() != savedCount_;
}

// Every change of the art comes here (a file read builds its art one object at a time): the
// window system hears only of a title or a modified state that changed.
void MainWindow::showModified() {
    if (titledFile_ != file_ || windowTitle().isEmpty()) {
        titledFile_ = file_;
        const QString name = file_.isEmpty() ? tr("Untitled") : QFileInfo(file_).fileName();
        setWindowTitle(QStringLiteral("%1[*] \u2014 Rovavu").arg(name));
    }
    if (isWindowModified() != modified())
        setWindowModified(modified());
}

void MainWindow::documentReplaced() {
    undo_->reset();
    selection_->clear();
    savedCount_ = host_.document().changeCount();
    canvas_->refreshAll();
    canvas_->fitPage();
    layersPanel_->rebuild();
    updateCommandStates();
    showModified();
}

void MainWindow::selectAll() {
    hostTools_->selectAll();
}

void MainWindow::toggleDark(bool dark) {
    host_.setDarkInterface(dark);
    toolbox_->rebuild();
    canvas_->refreshAll();
}

void MainWindow::showAbout() {
    QMessageBox::about(this, tr("About Rovavu"),
                       tr("<b>Rovavu %1</b><p>Draws callout labels on vector illustrations.</p>")
                           .arg(QApplication::applicationVersion()));
}

void MainWindow::quit() {
    close();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    panelDocks_->mainWindowShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // The document window is the program: a plug-in's floating panel or dialog left open keeps
    // no process running without it. The panels close with it, and stay shown for the next run.
    panelDocks_->closingWithWindow();
    QApplication::quit();
}

int runWindow(Host& host, const QString& file) {
    MainWindow window(host);
    host.setWindow(&window);
    window.show();
    window.canvas()->fitPage();
    if (!file.isEmpty())
        window.openFile(file);
    const int status = QApplication::exec();
    host.setWindow(nullptr);
    return status;
}

} // namespace rvhost
