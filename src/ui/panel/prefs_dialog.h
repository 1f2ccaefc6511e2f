// The preferences dialog "PREdialogue": it edits the default settings of the next label and a
// few single-copy settings (free or automatic text, tool grouping, snapping distance, corner
// radius, font offset). Its controls work on the provisional copies; OK commits and stores
// them, Cancel drops them, Default puts the factory values into them. It runs modally from the
// flyout menu and from the tool's options, placed where the user last left it.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

class QAbstractButton;
class QComboBox;

namespace Ui {
class PreferencesDialogUi;
}

namespace zor {

class DelegatePrefsTouchesEtiq;

// The layer-name filter: the text converted to ASCII with loss, every character that is not a
// letter, a decimal digit or one of " •_-.!" removed, then Mac OS Roman bytes that fit the
// layer name's buffer. A name made only of removed characters gives an empty name.
std::string filtreNomCalque(const QString& typed);

class PreferencesDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PreferencesDialog(QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // Copies the settings into the provisional copies and shows them.
    void PREinitDialogue();
    // Fills the font pop-up from the host's font list.
    void PRErechercheNomsPolices();
    // The arrowhead or point buttons from FlechesPointsProv and NumeroFlecheProv.
    void ActivePointesOuPointsPrefs();
    // The shape buttons from NumeroEtiqProv and RadiusProv.
    void ActiveZororadavaPrefs();
    // Publishes the dialog's controls in the control registry.
    void registerControls();

  public slots:
    void PREok();
    void PREannuler();
    void PREdefaut();

    void PREepaisCBP();
    void PREzoomCBP();
    void PREcorpsCBP();
    void PREattacheCBP();
    void PREdecalageXCBP();
    void PREdecalageYCBP();
    void PREzoneMargeHorizCBP();
    void PREzoneMargeVertiCBP();
    void PREzoneArrondiCBP();
    void PREzoneMagnetismeCBP();
    void PREetiqSansCBP();
    void PREetiqRectCBP();
    void PREetiqCercleCBP();
    void PREetiqTriangleCBP();
    void PREetiqEditableCBP();
    void PREFlElegantCBP();
    void PREFlVecteurCBP();
    void PREFlPleineCBP();
    void PREFlEditableCBP();
    void PRELibreAutoCBP();
    void PREcalqueSepareCBP();
    void PREnomCalqueCBP();
    void PREoutilGroupeCBP();
    void PREsonCBP();
    void PREnomsPolicesCBP();
    void PREPoliceVariableCBP();
    void PREClefCBP();

  protected:
    // Escape and the close box are Cancel.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Return in a number field goes on to the dialog (its default button) once the field has
    // ended its editing; an editable combo box would keep it. Ctrl+D in a field reaches the
    // Default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void loadImages();
    void connectActions();
    void connectField(QComboBox* field, void (PreferencesDialog::*action)());
    void showNumbers();
    void showLayerChoice();
    void chooseShape(int shape);
    void chooseFigure(int figure);
    // Saves the frame, orders the window out and brings the host to the front.
    void closeWindow();

    std::unique_ptr<Ui::PreferencesDialogUi> ui;
    std::unique_ptr<DelegatePrefsTouchesEtiq> keys_;
};

// Makes the preferences dialog (once; later calls keep it), publishes its controls in the
// control registry and initialises it. The window is a child window of owner (the controller)
// when one is given, so it goes with it. Returns the window.
PreferencesDialog* loadPreferencesDialog(QWidget* owner = nullptr);
// Destroys the dialog and removes its registry entries.
void unloadPreferencesDialog();

} // namespace zor
