/*
 * Keeps the window painted during file work while only a Cancel button takes input. A FileProgress
 * lives as long as the work: its constructor blocks input, holds the tools' messages and starts
 * the clock, and its destructor undoes this. In between, tick() turns the event loop for work done
 * on this thread, onWorker() waits in a loop of its own for another thread, and document
 * notifications repaint the status bar without turning any loop. All three can bring up the strip
 * once gDelay has passed.
 */
#include "gui/progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include "suites/host.h"

namespace rvhost {

namespace {

int gDelay = 500;

// What the worker hands back; shared, as a cancelled worker outlives the wait.
struct Outcome {
    QMutex lock;
    IoResult result;
};

} // namespace

// Keeps mouse and key input from everything but the Cancel button while the work runs.
class FileProgress::InputBlocker : public QObject {
  public:
    explicit InputBlocker(QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

  protected:
    // As a filter on the application it also sees events for dialogs and floating panels, which a
    // filter on the main window would miss. Paint and timer events take the default branch, so
    // repainting goes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        // No menu command or shortcut runs meanwhile (their events go to actions).
        if (event->type() == QEvent::Shortcut) {
            event->accept();
            return true;
        }
        // Input reaches the window's QWindow before its widgets: it is sorted out there.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (widget == allowed_ || allowed_->isAncestorOf(widget))
            return event->type() == QEvent::Close;
        // An ignored Close leaves its widget open, so the window stays while the work still uses
        // it.
        event->ignore();
        return true;
    }

  private:
    QWidget* allowed_;
};

// The progress bar and Cancel button, in the window's status bar while the work runs.
class FileProgress::Strip : public QWidget {
  public:
    Strip(const QString& what, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("RovavuProgress"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(what, this));
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0); // the readers and writers tell no fraction: a busy bar
        bar->setMaximumWidth(200);
        row->addWidget(bar);
        cancel = new QPushButton(QObject::tr("Cancel"), this);
        cancel->setObjectName(QStringLiteral("RovavuProgressCancel"));
        row->addWidget(cancel);
    }
    QPushButton* cancel = nullptr;
};

void setProgressDelay(int milliseconds) {
    gDelay = milliseconds;
}

FileProgress::FileProgress(QMainWindow& window, Host& host, const QString& what)
    : window_(window), host_(host), strip_(new Strip(what, &window)) {
    strip_->hide();
    blocker_ = std::make_unique<InputBlocker>(strip_);
    // During tick() waiting_ is null and a click only sets the cancelled state; during onWorker()
    // it also ends the wait at once, however long the worker still needs.
    QObject::connect(strip_->cancel, &QPushButton::clicked, strip_, [this] {
        cancel();
        if (waiting_ != nullptr)
            waiting_->quit();
    });
    host_.holdToolMessages(true);
    host_.document().addObserver(this);
    clock_.start();
}

FileProgress::~FileProgress() {
    host_.document().removeObserver(this);
    blocker_.reset();
    // Null when the window, the strip's parent, has already deleted it.
    if (strip_) {
        window_.statusBar()->removeWidget(strip_);
        delete strip_;
    }
    host_.holdToolMessages(false);
}

void FileProgress::showWhenDue() {
    // isHidden() asks about the strip's own hide() and not about its parent, so the strip is added
    // to the status bar just once even if the window is not visible.
    if (!strip_ || !strip_->isHidden() || clock_.elapsed() < gDelay)
        return;
    window_.statusBar()->addPermanentWidget(strip_);
    strip_->show();
}

void FileProgress::documentReset() {
    if (strip_)
        strip_->cancel->setEnabled(false);
    artChanged({});
}

void FileProgress::artChanged(const ai::RealRect&) {
    constexpr qint64 kRepaintMilliseconds = 100;
    // Loading can send many notifications, so repaints stay at least 100 ms apart: with changes at
    // 40, 130, 180 and 240 ms, those at 130 and 240 repaint.
    if (!strip_ || clock_.elapsed() - lastRepaint_ < kRepaintMilliseconds)
        return;
    lastRepaint_ = clock_.elapsed();
    showWhenDue();
    // Only the status bar is drawn: the bar and its disabled Cancel, nothing of the document.
    QStatusBar* bar = window_.statusBar();
    // No event loop turns here to deliver the layout request, so a strip just added would have no
    // proper place yet; repaint() likewise draws at once where update() would wait for the loop.
    if (bar->layout() != nullptr)
        bar->layout()->activate();
    bar->repaint();
}

void FileProgress::tick() {
    showWhenDue();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::optional<IoResult> FileProgress::onWorker(std::function<IoResult()> work,
                                               std::function<void()> onCancel) {
    // A cancel made before this call starts no thread, and onCancel is not called.
    if (cancelled())
        return std::nullopt;
    auto outcome = std::make_shared<Outcome>();
    // The thread captures outcome and work but not this, so after a cancel it can finish even when
    // the FileProgress is gone. The lock is taken only to store the result, not while work runs.
    QThread* worker = QThread::create([outcome, work = std::move(work)] {
        IoResult r = work();
        QMutexLocker hold(&outcome->lock);
        outcome->result = std::move(r);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer due;
    QObject::connect(&due, &QTimer::timeout, &loop, [this] { showWhenDue(); });
    // Waits for what is left of the delay: 120 ms into the work with a delay of 500 gives 380, and
    // past the delay it is 1.
    due.start(std::max(1, gDelay - int(clock_.elapsed())));
    const QPointer<QThread> running(worker);
    worker->start();
    waiting_ = &loop;
    if (running && !running->isFinished()) {
        const Turning turning(*this);
        loop.exec();
    }
    waiting_ = nullptr;
    // Checked before the result is read: a cancel wins even if the worker has finished meanwhile.
    if (cancelled()) {
        if (onCancel)
            onCancel();
        return std::nullopt;
    }
    QMutexLocker hold(&outcome->lock);
    return outcome->result;
}

} // namespace rvhost
