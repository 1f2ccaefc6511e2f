#include "ui/dialogs/placement.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "ui/panel/dialog_frames.h"
#include "ui/toolkit/registry.h"

namespace zor {

// Notices when a window is shown, so that its next activation puts it at its remembered frame.
class PlacementWatcher : public QObject {
  public:
    PlacementWatcher(QWidget* window, DelegatePositionEtiq* delegate)
        : QObject(window), delegate_(delegate) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            delegate_->placedSinceShown_ = false;
        return false;
    }

  private:
    DelegatePositionEtiq* delegate_;
};

namespace {

// The remembered frames include the title bar, whose height depends on the window manager: a
// frame that leaves too little room inside is enlarged, so that every control stays whole.
void showWholeContents(QWidget* window) {
    // A window with a layout knows the least room its controls need.
    if (window->layout() != nullptr) {
        const QSize least = window->minimumSizeHint();
        if (window->width() < least.width() || window->height() < least.height())
            window->resize(window->size().expandedTo(least));
        return;
    }
    const QRect used = window->childrenRect();
    if (used.isEmpty() || (window->width() > used.right() && window->height() > used.bottom()))
        return;
    // The controls get back the margin they have on their left and top sides.
    const int width = used.right() + 1 + std::clamp(used.left(), 0, 12);
    const int height = used.bottom() + 1 + std::clamp(used.top(), 0, 12);
    window->resize(std::max(window->width(), width), std::max(window->height(), height));
}

bool takesTyping(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) != nullptr)
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo != nullptr && combo->isEditable();
}

// The first field of the window's Tab order that takes the keyboard, else its first control.
void focusFirstControl(QWidget* window) {
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isEnabled() || !w->isVisibleTo(window) ||
            w->focusProxy() != nullptr)
            continue;
        if (takesTyping(w)) {
            first = w;
            break;
        }
        if (first == nullptr)
            first = w;
    }
    if (first != nullptr)
        first->setFocus(Qt::TabFocusReason);
}

struct Placement {
    const char* window;
    std::unique_ptr<DelegatePositionEtiq> delegate;
    QPointer<QWidget> attached;
};

std::vector<Placement>& placements() {
    static std::vector<Placement> all = [] {
        std::vector<Placement> list;
        list.push_back({"GdialogueCOU", std::make_unique<DelegatePositionEtiqCouleurs>(), {}});
        list.push_back({"GdialoguePRE", std::make_unique<DelegatePositionEtiqPrefs>(), {}});
        list.push_back({"GdialogueEDI", std::make_unique<DelegatePositionEtiqEdi>(), {}});
        list.push_back({"GdialogueFOR", std::make_unique<DelegatePositionEtiqFor>(), {}});
        list.push_back({"GdialogueABO", std::make_unique<DelegatePositionEtiqAbout>(), {}});
        list.push_back({"GdialogueMOD", std::make_unique<DelegatePositionEtiqMod>(), {}});
        return list;
    }();
    return all;
}

} // namespace

void DelegatePositionEtiq::windowDidBecomeMain(QWidget* window) {
    // A window that only comes back to the front keeps where it is; one that was just opened
    // goes where it was last closed.
    if (!placedSinceShown_ && remembered_ != nullptr && remembered_->width > 0 &&
        remembered_->height > 0) {
        tk::setFrame(window, *remembered_);
        showWholeContents(window);
    }
    // Each opening starts at the first field of the Tab order.
    if (!placedSinceShown_)
        focusFirstControl(window);
    placedSinceShown_ = true;
    // The dialogs are QDialogs: Return, once no field takes it, presses the default button.
    if (auto* ok = qobject_cast<QPushButton*>(tk::findControl(okButton_)))
        ok->setDefault(true);
}

DelegatePositionEtiqCouleurs::DelegatePositionEtiqCouleurs()
    : DelegatePositionEtiq(&PositionDialogueCouleurs, "GcouOKbouton") {}
DelegatePositionEtiqPrefs::DelegatePositionEtiqPrefs()
    : DelegatePositionEtiq(&PositionDialoguePrefs, "GpreOKbouton") {}
DelegatePositionEtiqEdi::DelegatePositionEtiqEdi()
    : DelegatePositionEtiq(&PositionDialogueEdi, "GediOKbouton") {}
DelegatePositionEtiqFor::DelegatePositionEtiqFor()
    : DelegatePositionEtiq(&PositionDialogueFor, "GforOKbouton") {}
DelegatePositionEtiqAbout::DelegatePositionEtiqAbout()
    : DelegatePositionEtiq(&PositionDialogueAbo, "GaboOKbouton") {}
DelegatePositionEtiqMod::DelegatePositionEtiqMod()
    : DelegatePositionEtiq(&PositionDialogueMod, "GmodOKbouton") {}

void DelegatePositionEtiqPrefs::windowDidBecomeMain(QWidget* window) {
    // The placement itself moves the window: its moves are followed only afterwards.
    OkMovePrefs = false;
    DelegatePositionEtiq::windowDidBecomeMain(window);
    OkMovePrefs = true;
}

void DelegatePositionEtiqPrefs::windowDidResignMain(QWidget*) {
    OkMovePrefs = false;
}

void DelegatePositionEtiqPrefs::windowDidMove(QWidget* window) {
    if (OkMovePrefs && window->isVisible())
        PositionDialoguePrefs = tk::frame(window);
}

void attachPlacementDelegates() {
    for (Placement& p : placements()) {
        QWidget* window = tk::findControl(p.window);
        if (window == nullptr || window == p.attached)
            continue;
        tk::setWindowDelegate(window, p.delegate.get());
        new PlacementWatcher(window, p.delegate.get()); // owned by the window
        p.attached = window;
    }
}

void detachPlacementDelegates() {
    for (Placement& p : placements()) {
        if (p.attached != nullptr)
            tk::setWindowDelegate(p.attached, nullptr);
        p.attached = nullptr;
    }
}

void closeDialogWindow(QWidget* window, tk::Frame& remembered) {
    if (window == nullptr)
        return;
    remembered = tk::frame(window);
    tk::orderOut(window);
    tk::activateApplication();
}

} // namespace zor
