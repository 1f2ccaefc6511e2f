#include "gui/progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMutex>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <memory>

namespace rvhost {

namespace {

int gDelay = 500;

// What the worker hands back; shared, as a cancelled worker outlives the wait.
struct Outcome {
    QMutex lock;
    IoResult result;
};

// Keeps mouse and key input from everything but the Cancel button while the work runs.
class InputBlocker : public QObject {
  public:
    explicit InputBlocker(QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

  protected:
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
        event->ignore();
        return true;
    }

  private:
    QWidget* allowed_;
};

// The progress bar and Cancel button, in the window's status bar while the work runs.
class ProgressStrip : public QWidget {
  public:
    ProgressStrip(const QString& what, QWidget* parent) : QWidget(parent) {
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

} // namespace

void setProgressDelay(int milliseconds) {
    gDelay = milliseconds;
}

std::optional<IoResult> runWithProgress(QMainWindow& window, const QString& what,
                                        std::function<IoResult()> work,
                                        std::function<void()> onCancel) {
    auto outcome = std::make_shared<Outcome>();
    QThread* worker = QThread::create([outcome, work = std::move(work)] {
        IoResult r = work();
        QMutexLocker hold(&outcome->lock);
        outcome->result = std::move(r);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);

    auto* strip = new ProgressStrip(what, &window);
    strip->hide();
    InputBlocker blocker(strip);
    QEventLoop loop;
    bool cancelled = false;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(strip->cancel, &QPushButton::clicked, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, strip, [&] {
        window.statusBar()->addPermanentWidget(strip);
        strip->show();
    });
    show.start(gDelay);
    const QPointer<QThread> running(worker);
    worker->start();
    if (running && !running->isFinished())
        loop.exec();
    window.statusBar()->removeWidget(strip);
    delete strip;
    if (cancelled) {
        if (onCancel)
            onCancel();
        return std::nullopt;
    }
    QMutexLocker hold(&outcome->lock);
    return outcome->result;
}

} // namespace rvhost
