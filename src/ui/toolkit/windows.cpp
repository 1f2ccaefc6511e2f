#include "ui/toolkit/windows.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tk {
namespace {

QRect primaryGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

QWidget* topLevel(const QWidget* widget) {
    return widget != nullptr ? widget->window() : nullptr;
}

// One running modal session. The raw pointer identifies the window in event filters even while
// it is being destroyed, when the guarded pointer is already null.
struct ModalSession {
    QPointer<QWidget> window;
    QWidget* raw = nullptr;
    QEventLoop* loop = nullptr;
    int code = kModalResponseStop;
    bool stopped = false;
    bool stoppedByHiding = false;
};

std::vector<ModalSession*>& sessions() {
    static std::vector<ModalSession*> all;
    return all;
}

void endSession(ModalSession& session, int code, bool byHiding) {
    // An explicit stopModal right after orderOut keeps its own code.
    if (session.stopped && !(session.stoppedByHiding && !byHiding))
        return;
    session.code = code;
    session.stopped = true;
    session.stoppedByHiding = byHiding;
    if (session.loop != nullptr)
        session.loop->quit();
}

// Ends a session when its window is hidden or destroyed.
class ModalWatcher : public QObject {
  public:
    explicit ModalWatcher(ModalSession& session) : session_(session) {
        session_.raw->installEventFilter(this);
        connect(session_.raw, &QObject::destroyed, this,
                [this] { endSession(session_, kModalResponseAbort, true); });
    }
    ~ModalWatcher() override {
        if (session_.window != nullptr)
            session_.window->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == session_.raw && event->type() == QEvent::Hide && !session_.raw->isVisible())
            endSession(session_, kModalResponseAbort, true);
        return false;
    }

  private:
    ModalSession& session_;
};

// Tells a window's delegate what happens to the window. The window is the main window from the
// moment it is made key and ordered front (as AppKit tells it at once) or the window system
// activates it, until it is deactivated or hidden; each change is told once.
class DelegateFilter : public QObject {
  public:
    DelegateFilter(QWidget* window, WindowDelegate* delegate)
        : QObject(window), window_(window), delegate_(delegate) {
        window->installEventFilter(this);
    }
    void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }

    void becomeMain() {
        if (main_)
            return;
        main_ = true;
        if (delegate_ != nullptr)
            delegate_->windowDidBecomeMain(window_);
    }

    void resignMain() {
        if (!main_)
            return;
        main_ = false;
        if (delegate_ != nullptr)
            delegate_->windowDidResignMain(window_);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::WindowActivate:
            becomeMain();
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            resignMain();
            break;
        case QEvent::Move:
            if (delegate_ != nullptr)
                delegate_->windowDidMove(window_);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QWidget* window_;
    WindowDelegate* delegate_;
    bool main_ = false;
};

DelegateFilter* delegateFilterOf(const QWidget* window) {
    for (QObject* child : window->children()) {
        if (auto* filter = dynamic_cast<DelegateFilter*>(child))
            return filter;
    }
    return nullptr;
}

bool headlessPlatform() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

Frame toFrame(const QRectF& globalRect) {
    const QRect primary = primaryGeometry();
    const double primaryBottom = primary.y() + primary.height();
    return {globalRect.x() - primary.x(), primaryBottom - (globalRect.y() + globalRect.height()),
            globalRect.width(), globalRect.height()};
}

QRectF toGlobalRect(const Frame& frame) {
    const QRect primary = primaryGeometry();
    const double primaryBottom = primary.y() + primary.height();
    return {frame.x + primary.x(), primaryBottom - frame.y - frame.height, frame.width,
            frame.height};
}

Frame frame(const QWidget* window) {
    const QWidget* w = topLevel(window);
    if (w == nullptr)
        return {};
    return toFrame(QRectF(w->frameGeometry()));
}

void setFrame(QWidget* window, const Frame& frame) {
    QWidget* w = topLevel(window);
    if (w == nullptr || !std::isfinite(frame.x) || !std::isfinite(frame.y) ||
        !std::isfinite(frame.width) || !std::isfinite(frame.height))
        return;
    // The decorations around the client area, known once the window has been shown.
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    const int left = inner.left() - outer.left();
    const int top = inner.top() - outer.top();
    const int right = outer.right() - inner.right();
    const int bottom = outer.bottom() - inner.bottom();

    const QRectF target = toGlobalRect(frame);
    const int x = static_cast<int>(std::lround(target.left()));
    const int y = static_cast<int>(std::lround(target.top()));
    const int width = std::max(0, static_cast<int>(std::lround(target.width())) - left - right);
    const int height = std::max(0, static_cast<int>(std::lround(target.height())) - top - bottom);
    w->setGeometry(x + left, y + top, width, height);
}

Frame visibleFrame() {
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    return toFrame(QRectF(screen->availableGeometry()));
}

int runModal(QWidget* window) {
    if (window == nullptr)
        return kModalResponseAbort;
    const Qt::WindowModality previous = window->windowModality();
    if (previous != Qt::ApplicationModal) {
        // Qt applies a new modality only when the window is shown again.
        if (window->isVisible())
            window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }

    ModalSession session;
    session.window = window;
    session.raw = window;
    ModalWatcher watcher(session);
    sessions().push_back(&session);
    makeKeyAndOrderFront(window);

    QEventLoop loop;
    session.loop = &loop;
    if (!session.stopped)
        loop.exec(QEventLoop::DialogExec);
    session.loop = nullptr;

    auto& all = sessions();
    all.erase(std::remove(all.begin(), all.end(), &session), all.end());
    if (session.window != nullptr)
        session.window->setWindowModality(previous);
    return session.code;
}

void stopModal(int code) {
    if (sessions().empty())
        return;
    endSession(*sessions().back(), code, false);
}

QWidget* modalWindow() {
    return sessions().empty() ? nullptr : sessions().back()->window.data();
}

void orderOut(QWidget* window) {
    if (window != nullptr)
        window->hide();
}

void makeKeyAndOrderFront(QWidget* window) {
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    // The offscreen platform of scripts and tests has no stacking order (and says so).
    if (QGuiApplication::platformName() != "offscreen")
        window->raise();
    window->activateWindow();
    // Without a window system the activation may never come back (the hidden window may still
    // count as the active one): the window becomes the active window here.
    if (headlessPlatform() && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    if (DelegateFilter* filter = delegateFilterOf(window))
        filter->becomeMain();
}

void activateApplication() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) {
            if (QGuiApplication::platformName() != "offscreen")
                w->raise();
            w->activateWindow();
            return;
        }
    }
}

void setWindowDelegate(QWidget* window, WindowDelegate* delegate) {
    if (window == nullptr)
        return;
    if (DelegateFilter* filter = delegateFilterOf(window)) {
        filter->setDelegate(delegate);
        return;
    }
    if (delegate != nullptr)
        new DelegateFilter(window, delegate); // owned by the window
}

void detachChildSignals(QObject* window) {
    const QList<QObject*> children = window->findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(window);
}

} // namespace tk
