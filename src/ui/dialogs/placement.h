// Where the dialog windows open: each window has a delegate that, when the window becomes the
// main window, puts it at its remembered frame and makes its OK button answer Return. The
// preferences dialog also remembers its moves while it is the main window. The remembered
// frames start from the first frames computed when the panel is loaded and are saved by each
// dialog's OK and Cancel.
#pragma once

#include <string>

#include <QPointer>

#include "ui/toolkit/windows.h"

class QPushButton;

namespace zor {

// A dialog's placement: its remembered frame and the registry name of its OK button.
class DelegatePositionEtiq : public tk::WindowDelegate {
  public:
    DelegatePositionEtiq(tk::Frame* remembered, std::string okButton)
        : remembered_(remembered), okButton_(std::move(okButton)) {}

    void windowDidBecomeMain(QWidget* window) override;

  private:
    tk::Frame* remembered_;
    std::string okButton_;
    // Set once the window has been put at its frame since it was last shown: only a window
    // that has just been opened goes back to its remembered frame.
    bool placedSinceShown_ = false;
    friend class PlacementWatcher;
};

class DelegatePositionEtiqCouleurs : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqCouleurs();
};
class DelegatePositionEtiqPrefs : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqPrefs();
    void windowDidBecomeMain(QWidget* window) override;
    void windowDidResignMain(QWidget* window) override;
    void windowDidMove(QWidget* window) override;
};
class DelegatePositionEtiqEdi : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqEdi();
};
class DelegatePositionEtiqFor : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqFor();
};
class DelegatePositionEtiqAbout : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqAbout();
};
class DelegatePositionEtiqMod : public DelegatePositionEtiq {
  public:
    DelegatePositionEtiqMod();
};

// Attaches each dialog's delegate to its window as found in the control registry
// (GdialogueCOU, GdialoguePRE, GdialogueEDI, GdialogueFOR, GdialogueABO, GdialogueMOD). A
// window not loaded yet is skipped; calling again attaches the ones loaded since.
void attachPlacementDelegates();
// Detaches every delegate (before the windows go).
void detachPlacementDelegates();

// Saves a window's frame as its remembered frame, orders it out and brings the host to the
// front: the common end of every dialog's OK and Cancel.
void closeDialogWindow(QWidget* window, tk::Frame& remembered);

} // namespace zor
