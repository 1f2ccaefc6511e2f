// The arrow editor and the shape editor dialogs: their windows come from the interface files
// EDIdialogue.ui and FORdialogue.ui; these classes hold their actions. loadEditorDialogs makes
// both windows once, when the controller's interface is loaded, publishes their controls in
// the registry and initialises them; the flyout menu then runs them modally.
#pragma once

#include <memory>

#include <QObject>

#include "ui/editors/editor_actions.h"
#include "ui/toolkit/windows.h"

class QDialog;

namespace Ui {
class EDIdialogue;
class FORdialogue;
} // namespace Ui

namespace zor {

class ArrowEditorDialog : public QObject {
  public:
    ArrowEditorDialog();
    ~ArrowEditorDialog() override;

    QDialog* window() const { return window_; }
    const EditorWidgets& widgets() const { return w_; }
    // Where OK and Cancel remember the window's frame (not owned; null: nowhere).
    void setRememberedFrame(tk::Frame* frame) { frame_ = frame; }

    void EDIinitDialogue();
    void EDIdefaut();
    void EDIannuler();
    void EDIok();
    void EDIoutilFlecheCBP();
    void EDIoutilPlumeCBP();
    void EDIselectPointControleCBP();
    void EDIselectTangenteInCBP();
    void EDIselectTangenteOutCBP();
    void EDIselectDebutTraitCBP();
    void EDInumeroDuPointCBP();
    void EDIpositionXCBP();
    void EDIpositionYCBP();
    void EDIarrondiOuNonCBP();
    void EDIsymetrieOuNonCBP();
    void EDIlisteGrilleCBP(int item);
    void EDIflecheOuverteCBP();
    void EDIflechePleineCBP();
    void EDIpredefinieUnCBP();
    void EDIpredefinieDeuxCBP();
    void EDIpredefinieTroisCBP();
    void EDIpredefinieQuatreCBP();
    void EDIpredefinieCinqCBP();
    void EDIpredefinieSixCBP();

  private:
    void connectActions();
    void registerControls();
    void showFlags();
    void predefined(int number);

    std::unique_ptr<Ui::EDIdialogue> ui_;
    QDialog* window_ = nullptr;
    tk::Frame* frame_ = nullptr;
    EditorWidgets w_;
    std::unique_ptr<DelegateEditeurFlecheEtiq> delegate_;
};

class ShapeEditorDialog : public QObject {
  public:
    ShapeEditorDialog();
    ~ShapeEditorDialog() override;

    QDialog* window() const { return window_; }
    const EditorWidgets& widgets() const { return w_; }
    // Where OK and Cancel remember the window's frame (not owned; null: nowhere).
    void setRememberedFrame(tk::Frame* frame) { frame_ = frame; }

    void FORinitDialogue();
    void FORdefaut();
    void FORannuler();
    void FORok();
    void FORoutilFlecheCBP();
    void FORoutilPlumeCBP();
    void FORselectPointControleCBP();
    void FORselectTangenteInCBP();
    void FORselectTangenteOutCBP();
    void FORnumeroDuPointCBP();
    void FORpositionXCBP();
    void FORpositionYCBP();
    void FORarrondiOuNonCBP();
    void FORsymetrieOuNonCBP();
    void FORlisteGrilleCBP(int item);
    void FORcoinHGCBP();
    void FORcoinHDCBP();
    void FORcoinBGCBP();
    void FORcoinBDCBP();
    void FORpredefinieUnCBP();
    void FORpredefinieDeuxCBP();
    void FORpredefinieTroisCBP();
    void FORpredefinieQuatreCBP();
    void FORpredefinieCinqCBP();
    void FORpredefinieSixCBP();

  private:
    void connectActions();
    void registerControls();
    void showCorners();
    void predefined(int number);

    std::unique_ptr<Ui::FORdialogue> ui_;
    QDialog* window_ = nullptr;
    tk::Frame* frame_ = nullptr;
    EditorWidgets w_;
    std::unique_ptr<DelegateEditeurFormeEtiq> delegate_;
};

// What the editors need of the controller that loads them.
struct EditorDialogLinks {
    // The remembered frames of the two windows (PositionDialogueEdi, PositionDialogueFor).
    tk::Frame* arrowFrame = nullptr;
    tk::Frame* shapeFrame = nullptr;
    // When it is destroyed, the editors' windows go with it.
    QObject* owner = nullptr;
};

// Makes both editor windows (named "EDIdialogue" and "FORdialogue"), registers their controls
// ("GdialogueEDI", "GediPositionX" … "GforDessinEnGrand") and initialises them with
// EDIinitDialogue and FORinitDialogue. A second call makes them again from the committed
// figures.
void loadEditorDialogs(EditorDialogLinks links = {});
// Destroys both windows and removes their controls from the registry (the interface is
// unloaded).
void unloadEditorDialogs();
// The dialogs made by loadEditorDialogs, or null.
ArrowEditorDialog* arrowEditorDialog();
ShapeEditorDialog* shapeEditorDialog();

// What OK and Cancel do to an editor's window: remember its frame (when given a place), hide
// it, bring the host to the front and end the modal session.
void closeEditorWindow(QWidget* window, tk::Frame* remembered);

// Shared initialisation of the controls both editors have: the grid menu, the point-number
// box, the fields, the tool and mode buttons with their tooltips and states.
void initEditorControls(const EditorWidgets& w);

} // namespace zor
