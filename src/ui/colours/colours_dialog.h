// The colours dialog: the stroke, fill and text colours in gray, RGB or CMYK, the colour lock,
// the background switch and the angles of the vector and triangle arrowheads. It works on the
// working (Prov) copies of the settings; OK commits and stores them, Cancel drops them, Default
// puts the dialog's own factory colours into them.
//
// loadColoursDialog() makes the window "COUdialogue" from its interface file, publishes its
// controls in the control registry (GdialogueCOU, GcouOKbouton and G + each outlet's name
// without "COU") and initialises it. The flyout menu and the panel's swatches then run
// GdialogueCOU modally.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "ui/colours/channels.h"
#include "ui/toolkit/windows.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class ColoursDialogUi;
}

namespace zor::colours {

class DelegateCouleursEtiq;
class Glissiere;
class GlissiereInterieur;

// Who opened the dialog; after a modal run from the panel's drawings the dialog is initialised
// again and the opening view redrawn.
enum class ColoursOrigin : int32_t {
    kFlyout = 0,
    kPanelColourBox = 1,
    kPanelTextSize = 2,
    kPrefsColourBox = 3,
    kPrefsTextSize = 4,
};

// What the dialog needs of the controller that loads it.
struct ColoursDialogLinks {
    // Shows the panel's arrowhead buttons for the committed settings (ActivePointesOuPoints),
    // run by OK and Cancel: the triangle picture may have switched them.
    std::function<void()> arrowheadButtons;
    // The remembered frame of the window (PositionDialogueCouleurs): OK and Cancel save the
    // window's origin in it; its size stays as the first-frame rule set it.
    tk::Frame* frame = nullptr;
    // The controller that owns the window: the dialog goes with it.
    QWidget* owner = nullptr;
};

// Makes the dialog (once; later calls keep it) and initialises it. Returns the window.
QWidget* loadColoursDialog(ColoursDialogLinks links = {});
// Destroys the dialog (its window and its logic) and removes its registry entries.
void unloadColoursDialog();

// Runs the dialog modally (it must be loaded); returns when OK or Cancel closed it.
void openColoursDialog(ColoursOrigin origin);
// The same for an origin given by its number (ColoursOrigin's values); other numbers run it as
// the flyout menu does.
void openColoursDialogFrom(int origin);

class ColoursDialog : public QObject {
    Q_OBJECT
  public:
    explicit ColoursDialog(ColoursDialogLinks links);
    ~ColoursDialog() override;

    // The loaded dialog, or null.
    static ColoursDialog* instance();
    QWidget* window() const { return window_; }
    // The remembered frame OK and Cancel write.
    const tk::Frame& rememberedFrame() const { return *frame_; }

    void COUinitDialogue();
    void COUcontoursFondsOuTexteCBP(int column);
    void COUtypeCouleurCBP(int index);
    void COUcadenasCBP();
    void COUglissiereGrisCBP();
    void COUglissiereRougeCBP();
    void COUglissiereVertCBP();
    void COUglissiereBleuCBP();
    void COUglissiereCyanCBP();
    void COUglissiereMagentaCBP();
    void COUglissiereJauneCBP();
    void COUglissiereNoirCBP();
    void COUzoneGris();
    void COUzoneRouge();
    void COUzoneVert();
    void COUzoneBleu();
    void COUzoneCyan();
    void COUzoneMagenta();
    void COUzoneJaune();
    void COUzoneNoir();
    void COUanglePointeUnCBP();
    void COUanglePointeDeuxCBP();
    void COUSelectionneZoneVoisine(QWidget* label);
    void COUactiverZonesGris();
    void COUactiverZonesRVB();
    void COUactiverZonesCMJN();
    void COUajusteCouleurRovavu();
    void COUdefaut();
    void COUannuler();
    void COUok();

    // Sets a channel of the colour in edit (of all three colours with the lock on), moves its
    // slider and field to it and redraws what shows the colour; the keyboard steps use it.
    void setChannel(Channel channel, double value);
    // Enables or disables every slider and value field, and redraws the sliders and the box.
    void enableChannels(bool enabled);

    Glissiere* slider(Channel channel) const { return sliders_[channel]; }
    QLineEdit* field(Channel channel) const { return fields_[channel]; }
    QLineEdit* angleField(int arrowhead) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectControls();
    void registerControls();
    void setTexts();
    void sliderMoved(Channel channel);
    void fieldEntered(Channel channel);
    void angleEntered(int arrowhead);
    void showValues(ColourTarget target);
    void showLock();
    void applyLayout(int32_t type);
    // The layout of a type: its channels shown, the window's height, the lower controls moved
    // and the first field focused.
    void showChannelsOf(int32_t type);
    // Once the window is shown (its borders known) or placed again: the height of the type
    // shown, keeping the top edge, and the lower controls moved with the bottom edge.
    void fitWindow();
    void placeLowerControls();
    void setWindowHeight(int height);
    void redrawChannels();
    void colourChanged();
    void closeWindow();

    std::unique_ptr<Ui::ColoursDialogUi> ui_;
    QWidget* window_ = nullptr;
    ColoursDialogLinks links_;
    tk::Frame ownFrame_;
    tk::Frame* frame_ = &ownFrame_;
    std::unique_ptr<DelegateCouleursEtiq> keyboard_;
    Glissiere* sliders_[kChannelCount] = {};
    GlissiereInterieur* bars_[kChannelCount] = {};
    QLineEdit* fields_[kChannelCount] = {};
    QLabel* labels_[kChannelCount] = {};
    // While the dialog fills its own controls, the fields' actions are not taken as the user's.
    bool filling_ = false;
};

} // namespace zor::colours
