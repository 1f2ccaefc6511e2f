// The controller of the interface file "ZororadavaDialogue": it owns the panel's view (itself)
// and, as the dialogs come, their windows. Loading publishes the controls in the control
// registry and initialises the panel from the default settings; the actions write the settings
// of the next label and show them back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "ui/panel/number_display.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class PanneauVue;
}

namespace zor {

class DelegateTouchesEtiq;

// Operations of other parts that loading runs in its order, given by whoever loads the panel.
struct PanelLoadHooks {
    void (*CalculerCurseurs)() = nullptr; // the tool's cursors
};
extern PanelLoadHooks panelLoadHooks;

// The preference key of the web address opened by the web button (a string in "QOREtiq");
// without it the address is kDefaultWebAddress, and an empty address hides the button.
inline constexpr const char* kWebAddressKey = "AdresseWeb";
inline constexpr const char* kDefaultWebAddress = "https://rovavu.org/help/";

class ZororadavaDialogue : public QWidget {
    Q_OBJECT

  public:
    explicit ZororadavaDialogue(QWidget* parent = nullptr);
    ~ZororadavaDialogue() override;

    // Runs once, right after the interface file is loaded.
    void awakeFromNib();
    void PANinit();
    void ActiveZororadava();
    void ActivePointesOuPoints();
    void ActiveTypeHampes();
    void TexteAide();
    void PANrechercheNomsPolices();

    const std::string& webAddress() const { return webAddress_; }

  public slots:
    void BidonAcquisitionEtiqCBP();
    void BidonActiveOutilEtiqCBP();

    void PANzoomCBP();
    void PANepaisCBP();
    void PANcorpsCBP();
    void PANdecalageXCBP();
    void PANdecalageYCBP();
    void PANzoneMargeHorizCBP();
    void PANzoneMargeVertiCBP();
    void PANattacheCBP();
    void PANlongueurHampeCBP();
    void PANangleHampeCBP();
    void PANzoneIncrementCBP();
    void PANstepperPlusZoomCBP();
    void PANstepperMoinsZoomCBP();

    void PANEtiqSansCBP();
    void PANEtiqRectCBP();
    void PANEtiqCercleCBP();
    void PANEtiqTriangleCBP();
    void PANEtiqEditableCBP();
    void FlElegantCBP();
    void FlVecteurCBP();
    void FlPleineCBP();
    void FlCreuseCBP();
    void FlEditableCBP();
    void PANHampesClassiquesCBP();
    void PANHampesHorizontalesCBP();
    void PANHampesVerticalesCBP();

    void PANlisteTypeTexteCBP();
    void PANzoneTexteAvantCBP();
    void PANzoneTexteAutoCBP();
    void PANzoneTexteApresCBP();
    void PANzoneTexteLibreCBP();
    void PANnomsPolicesCBP();
    void PANqorCBP();
    void PANurlCBP();

    void PANaideAvant();
    void PANaideApres();

  protected:
    // Keeps the modifiers of the click on a zoom stepper: its action runs after the click.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The modifier flags of the click that runs a stepper's action.
    uint32_t stepperModifierFlags();
    void loadImages();
    void connectActions();
    void connectKeys();
    void connectField(QComboBox* field, void (ZororadavaDialogue::*action)());
    void registerControls();
    void fillFreeTextList();
    void readWebAddress();
    void setTooltips();

    // Reads a point field by the decimal entry rule into setting and shows it back; an
    // overflowing value leaves the setting and shows it again.
    void readPointField(QWidget* field, Sign sign, double& setting);
    void showPoints(QWidget* field, double value);
    // The arrowhead size in its field; empty when it overflows.
    std::optional<double> typedZoom() const;
    // Chooses a shape or a figure and shows it.
    void chooseShape(int32_t shape);
    void chooseFigure(int32_t figure);
    void choosePoleType(int32_t kind, float angle);
    // The text type pop-up and the layout of the text controls from FlagAuto.
    void showTextType();
    void selectFont();
    void freeTextChosen(int index);

    std::unique_ptr<Ui::PanneauVue> ui;
    std::unique_ptr<DelegateTouchesEtiq> keys_;
    std::string webAddress_;
    uint32_t stepperFlags_ = 0;
    bool stepperFlagsKept_ = false;
};

} // namespace zor
