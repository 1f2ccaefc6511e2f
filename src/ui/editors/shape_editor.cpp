// The shape editor: the corner figure of the customised label shape and its four corner flags.
#include <QDialog>

#include "host/plugin_globals.h"
#include "settings/preferences.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_dialogs.h"
#include "ui/editors/predefined_figures.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_actions.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/symbols.h"
#include "ui_FORdialogue.h"

namespace zor {
namespace {

// Tells the redraw functions shared by the editors which one to refresh.
constexpr EditorKind kShape = EditorKind::Shape;

} // namespace

// The order matters: setupUi creates the controls, w_ then collects pointers to them, and the
// delegate is built from the filled w_ before connectActions hands it to the fields. The window
// has no parent, so this object owns it and deletes it in the destructor.
ShapeEditorDialog::ShapeEditorDialog() : ui_(std::make_unique<Ui::FORdialogue>()) {
    window_ = new QDialog;
    ui_->setupUi(window_);
    tk::showSymbol(ui_->FORcoinHG, QStringLiteral("CoinHG"));
    tk::showSymbol(ui_->FORcoinHD, QStringLiteral("CoinHD"));
    tk::showSymbol(ui_->FORcoinBG, QStringLiteral("CoinBG"));
    tk::showSymbol(ui_->FORcoinBD, QStringLiteral("CoinBD"));
    tk::showSymbol(ui_->FORoutilFleche, QStringLiteral("OutilFleche"));
    tk::showSymbol(ui_->FORoutilPlume, QStringLiteral("OutilPlume"));
    tk::showSymbol(ui_->FORselectPointControle, QStringLiteral("PointControle"));
    // From here on, w_ is how the shared editor functions reach this dialog's controls. It only
    // borrows the pointers, which belong to the window.
    w_.kind = kShape;
    w_.window = window_;
    w_.canvas = ui_->FORdessinEnGrand;
    w_.preview = ui_->FORdessinEchelleUn;
    w_.grid = ui_->FORlisteGrille;
    w_.toolArrow = ui_->FORoutilFleche;
    w_.toolPen = ui_->FORoutilPlume;
    w_.modePoint = ui_->FORselectPointControle;
    w_.modeIn = ui_->FORselectTangenteIn;
    w_.modeOut = ui_->FORselectTangenteOut;
    w_.number = ui_->FORnumeroDuPoint;
    w_.x = ui_->FORpositionX;
    w_.y = ui_->FORpositionY;
    w_.round = ui_->FORarrondiOuNon;
    w_.symmetry = ui_->FORsymetrieOuNon;
    w_.count = ui_->FORnombreDePoints;
    delegate_ = std::make_unique<DelegateEditeurFormeEtiq>(w_);
    registerControls();
    connectActions();
}

ShapeEditorDialog::~ShapeEditorDialog() {
    // The fields are detached from the delegate while they still exist. Deleting the window
    // destroys them with it, and the pointers in w_ and ui_ must not be used after that.
    for (QWidget* field : {static_cast<QWidget*>(w_.x), static_cast<QWidget*>(w_.y),
                           static_cast<QWidget*>(w_.number)})
        tk::setFieldDelegate(field, nullptr);
    delete window_;
}

// The strings are the keys under which the registry knows these controls, and they differ from the
// member names in the form. Renaming a member in the form leaves its key alone; changing a string
// changes what a lookup has to ask for.
void ShapeEditorDialog::registerControls() {
    tk::registerControl("GdialogueFOR", window_);
    tk::registerControl("GforOKbouton", ui_->FORokBT);
    tk::registerControl("GforPositionX", ui_->FORpositionX);
    tk::registerControl("GforPositionY", ui_->FORpositionY);
    tk::registerControl("GforNumeroDuPoint", ui_->FORnumeroDuPoint);
    tk::registerControl("GforNombreDePoints", ui_->FORnombreDePoints);
    tk::registerControl("GforSelectPointControle", ui_->FORselectPointControle);
    tk::registerControl("GforSelectTangenteIn", ui_->FORselectTangenteIn);
    tk::registerControl("GforSelectTangenteOut", ui_->FORselectTangenteOut);
    tk::registerControl("GforArrondiOuNon", ui_->FORarrondiOuNon);
    tk::registerControl("GforDessinEchelleUn", ui_->FORdessinEchelleUn);
    tk::registerControl("GforDessinEnGrand", ui_->FORdessinEnGrand);
}

void ShapeEditorDialog::connectActions() {
    Ui::FORdialogue& u = *ui_;
    // Takes only member functions without arguments, so the checked state sent by clicked is
    // dropped. Using this as the receiver lets Qt cut the connection when the dialog object is
    // destroyed.
    auto on = [this](QAbstractButton* button, void (ShapeEditorDialog::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    on(u.FORokBT, &ShapeEditorDialog::FORok);
    on(u.FORannulerBT, &ShapeEditorDialog::FORannuler);
    on(u.FORdefautBT, &ShapeEditorDialog::FORdefaut);
    on(u.FORoutilFleche, &ShapeEditorDialog::FORoutilFlecheCBP);
    on(u.FORoutilPlume, &ShapeEditorDialog::FORoutilPlumeCBP);
    on(u.FORselectPointControle, &ShapeEditorDialog::FORselectPointControleCBP);
    on(u.FORselectTangenteIn, &ShapeEditorDialog::FORselectTangenteInCBP);
    on(u.FORselectTangenteOut, &ShapeEditorDialog::FORselectTangenteOutCBP);
    on(u.FORarrondiOuNon, &ShapeEditorDialog::FORarrondiOuNonCBP);
    on(u.FORsymetrieOuNon, &ShapeEditorDialog::FORsymetrieOuNonCBP);
    on(u.FORcoinHG, &ShapeEditorDialog::FORcoinHGCBP);
    on(u.FORcoinHD, &ShapeEditorDialog::FORcoinHDCBP);
    on(u.FORcoinBG, &ShapeEditorDialog::FORcoinBGCBP);
    on(u.FORcoinBD, &ShapeEditorDialog::FORcoinBDCBP);
    on(u.FORpredefinieUn, &ShapeEditorDialog::FORpredefinieUnCBP);
    on(u.FORpredefinieDeux, &ShapeEditorDialog::FORpredefinieDeuxCBP);
    on(u.FORpredefinieTrois, &ShapeEditorDialog::FORpredefinieTroisCBP);
    on(u.FORpredefinieQuatre, &ShapeEditorDialog::FORpredefinieQuatreCBP);
    on(u.FORpredefinieCinq, &ShapeEditorDialog::FORpredefinieCinqCBP);
    on(u.FORpredefinieSix, &ShapeEditorDialog::FORpredefinieSixCBP);
    // The activated signal comes from a choice made by the user, not from code setting the current
    // item, so refreshing these menus does not call the actions again.
    connect(u.FORlisteGrille, &QComboBox::activated, this, &ShapeEditorDialog::FORlisteGrilleCBP);
    connect(u.FORnumeroDuPoint, &QComboBox::activated, this,
            &ShapeEditorDialog::FORnumeroDuPointCBP);
    // Return in the point number chooses the point; in X and Y it moves it and presses OK.
    tk::onFieldAction(
        u.FORnumeroDuPoint, [this] { FORnumeroDuPointCBP(); }, tk::ReturnKey::StaysInField);
    tk::onFieldAction(u.FORpositionX, [this] { FORpositionXCBP(); });
    tk::onFieldAction(u.FORpositionY, [this] { FORpositionYCBP(); });
    for (QWidget* field :
         {static_cast<QWidget*>(u.FORpositionX), static_cast<QWidget*>(u.FORpositionY),
          static_cast<QWidget*>(u.FORnumeroDuPoint)})
        tk::setFieldDelegate(field, delegate_.get());
    // Closing the window or Escape is Cancel.
    connect(window_, &QDialog::rejected, this, &ShapeEditorDialog::FORannuler);
}

// Copies the flags to the buttons and never the other way, so it has to be called after any change
// to the flags that does not go through flipCorner.
void ShapeEditorDialog::showCorners() {
    const ShapeEditorState& e = editeurForme;
    tk::setState(ui_->FORcoinHG, e.CoinHGProv ? 1 : 0);
    tk::setState(ui_->FORcoinHD, e.CoinHDProv ? 1 : 0);
    tk::setState(ui_->FORcoinBG, e.CoinBGProv ? 1 : 0);
    tk::setState(ui_->FORcoinBD, e.CoinBDProv ? 1 : 0);
}

void ShapeEditorDialog::FORinitDialogue() {
    Ui::FORdialogue& u = *ui_;
    window_->setWindowTitle("Shape editor (QOR-Rovavu)");
    u.FORannulerBT->setText("Cancel");
    u.FORannulerBT->setToolTip("No modification (Esc).");
    u.FORdefautBT->setText("Default");
    u.FORdefautBT->setToolTip("Back to the last default shape.");
    u.FORokBT->setToolTip("Validation of the new default shape (Return).");
    // The working copy is loaded before any control is filled, because showCorners reads its flags
    // from editeurForme. The redraw comes last, once the controls have been set up as well.
    loadShapeWorkingCopy();
    showCorners();
    initEditorControls(w_);
    redrawEditor(kShape);
}

void ShapeEditorDialog::FORdefaut() {
    // Takes in a value still being typed before the figure is replaced; left pending, it could be
    // applied to the new figure afterwards.
    tk::commitPendingEdit(window_);
    loadShapeFigure();
    // The point count and the selection are refreshed after the load, since the loaded figure may
    // have fewer points than the one it replaces.
    MiseAjourNbrPointsFOR();
    selectFirstPoint(w_);
    ShapeEditorState& e = editeurForme;
    // All four corners are switched on whatever they were before, and the buttons are then brought
    // into line.
    e.CoinHGProv = e.CoinHDProv = e.CoinBGProv = e.CoinBDProv = true;
    showCorners();
    e.PasGrilleArrondiProv = 20;
    e.GrilleAfficheeArrondi = true;
    // Built after the two grid settings above have been changed, so that the menu can show them.
    buildGridMenu(w_);
    redrawEditor(kShape);
}

// Closes the window first and then sets the dialog up again, so the working copy is reloaded out
// of sight. Escape and the window's close box arrive here too, through the rejected signal.
void ShapeEditorDialog::FORannuler() {
    closeEditorWindow(window_, frame_);
    FORinitDialogue();
}

void ShapeEditorDialog::FORok() {
    // Without this, a coordinate typed just before OK would be missing from the figure committed
    // on the next line.
    tk::commitPendingEdit(window_);
    commitShapeWorkingCopy();
    // Writing to the preferences needs the host's preference suite. When that is absent the step
    // is skipped, but the commit above stands and the window still closes.
    if (ai::gSuites != nullptr && ai::gSuites->preference != nullptr)
        storeCornerFigure(ai::gSuites->preference);
    closeEditorWindow(window_, frame_);
}

// This action and those after it, down to the grid menu, hold no logic of their own: they pass w_
// and a constant or an item to functions that work through its pointers.
void ShapeEditorDialog::FORoutilFlecheCBP() {
    chooseTool(w_, kToolArrow);
}

void ShapeEditorDialog::FORoutilPlumeCBP() {
    chooseTool(w_, kToolPen);
}

void ShapeEditorDialog::FORselectPointControleCBP() {
    chooseMode(w_, ElementKind::Point);
}

void ShapeEditorDialog::FORselectTangenteInCBP() {
    chooseMode(w_, ElementKind::InHandle);
}

void ShapeEditorDialog::FORselectTangenteOutCBP() {
    chooseMode(w_, ElementKind::OutHandle);
}

// Reached both from a choice in the menu and from Return in the field, so it takes no item index.
void ShapeEditorDialog::FORnumeroDuPointCBP() {
    pointNumberAction(w_);
}

// The second argument selects the coordinate: true for X, false for Y.
void ShapeEditorDialog::FORpositionXCBP() {
    positionAction(w_, true);
}

void ShapeEditorDialog::FORpositionYCBP() {
    positionAction(w_, false);
}

void ShapeEditorDialog::FORarrondiOuNonCBP() {
    roundAngleAction(w_);
}

void ShapeEditorDialog::FORsymetrieOuNonCBP() {
    symmetryAction(w_);
}

// The item is the index sent by the combo box, so its meaning depends on the order in which the
// grid menu was built.
void ShapeEditorDialog::FORlisteGrilleCBP(int item) {
    chooseGridItem(w_, item);
}

namespace {

// A corner button flips its corner; only the actual-size preview shows corners.
void flipCorner(bool& corner, QWidget* button) {
    // The flag is flipped through the reference, directly in the editor state, before the button
    // and the preview are refreshed from it.
    corner = !corner;
    tk::setState(button, corner ? 1 : 0);
    redrawPreview(kShape);
}

} // namespace

// Each of these four actions must pair a flag with its own button, as showCorners does; a mismatch
// would light one corner's button while another corner changes.
void ShapeEditorDialog::FORcoinHGCBP() {
    flipCorner(editeurForme.CoinHGProv, ui_->FORcoinHG);
}

void ShapeEditorDialog::FORcoinHDCBP() {
    flipCorner(editeurForme.CoinHDProv, ui_->FORcoinHD);
}

void ShapeEditorDialog::FORcoinBGCBP() {
    flipCorner(editeurForme.CoinBGProv, ui_->FORcoinBG);
}

void ShapeEditorDialog::FORcoinBDCBP() {
    flipCorner(editeurForme.CoinBDProv, ui_->FORcoinBD);
}

// Replaces the figure and switches symmetric movement on, leaving the corner flags alone. The
// first point is selected because the old selection may no longer exist: going from a nine-point
// figure to figure 1, which has two points, would leave point 8 selected. The redraw comes last so
// that it shows the new figure and selection together.
void ShapeEditorDialog::predefined(int number) {
    loadPredefinedShapeFigure(number);
    editeurForme.SymetriEditeurProvArrondi = true;
    showSymmetry(w_);
    selectFirstPoint(w_);
    redrawEditor(kShape);
}

// The six buttons pass numbers from 1 to 6, the range that loadPredefinedShapeFigure accepts.
void ShapeEditorDialog::FORpredefinieUnCBP() {
    predefined(1);
}

void ShapeEditorDialog::FORpredefinieDeuxCBP() {
    predefined(2);
}

void ShapeEditorDialog::FORpredefinieTroisCBP() {
    predefined(3);
}

void ShapeEditorDialog::FORpredefinieQuatreCBP() {
    predefined(4);
}

void ShapeEditorDialog::FORpredefinieCinqCBP() {
    predefined(5);
}

void ShapeEditorDialog::FORpredefinieSixCBP() {
    predefined(6);
}

} // namespace zor
