#include "ui/dialogs/placement.h"

#include <QEvent>
#include <QPushButton>
#include <QWidget>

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
        remembered_->height > 0)
        tk::setFrame(window, *remembered_);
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
