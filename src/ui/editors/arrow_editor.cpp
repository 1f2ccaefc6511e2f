// The arrow editor: the custom arrowhead with its closed and hollow flags and the pole's
// beginning point.
#include <algorithm>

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
#include "ui_EDIdialogue.h"

namespace zor {
namespace {

// Names the editor kind once for the calls in this file that reach the shared editor state; both
// w_.kind and the redraws use it, so they act on the same working copy.
constexpr EditorKind kArrow = EditorKind::Arrow;

// The current figure takes the committed custom arrowhead, so that the next label uses it.
void loadCustomArrowheadAsCurrent() {
    Settings& s = settings;
    // The count is held between 0 and kMaxFigurePoints before it becomes current; a stored -3
    // becomes 0, for example.
    s.NbPtsFleche = std::clamp(s.NbPtsFlecheEditDefaut, 0, kMaxFigurePoints);
    // Every slot is copied, not just the first NbPtsFleche, so no coordinate of the previous
    // current figure stays behind the new one.
    for (std::size_t k = 0; k < kFigureCapacity; ++k) {
        s.PtsFlecheX[k] = s.PtsFlecheEditXDefaut[k];
        s.PtsFlecheY[k] = s.PtsFlecheEditYDefaut[k];
        s.PtsFlecheInH[k] = s.PtsFlecheEditInHDefaut[k];
        s.PtsFlecheInV[k] = s.PtsFlecheEditInVDefaut[k];
        s.PtsFlecheOutH[k] = s.PtsFlecheEditOutHDefaut[k];
        s.PtsFlecheOutV[k] = s.PtsFlecheEditOutVDefaut[k];
    }
    // The two flags and the pole's start belong to the outline; copying the points alone would
    // draw the new arrow with the previous figure's closing, filling and pole.
    s.FlagFlecheFermee = s.FlagFlecheEditableFermee;
    s.FlagFlecheCreuse = s.FlagFlecheEditableCreuse;
    s.DebutTraitSegment = s.DebutTraitEditableSegment;
}

} // namespace

// Builds the window and wires it, but leaves its contents to EDIinitDialogue. setupUi comes first
// because it creates the widgets whose pointers go into w_, the record that the shared editor
// functions work on. The window has no parent, so this object owns it and the destructor deletes
// it.
ArrowEditorDialog::ArrowEditorDialog() : ui_(std::make_unique<Ui::EDIdialogue>()) {
    window_ = new QDialog;
    ui_->setupUi(window_);
    tk::showSymbol(ui_->EDIoutilFleche, QStringLiteral("OutilFleche"));
    tk::showSymbol(ui_->EDIoutilPlume, QStringLiteral("OutilPlume"));
    tk::showSymbol(ui_->EDIselectPointControle, QStringLiteral("PointControle"));
    tk::showSymbol(ui_->EDIselectDebutTrait, QStringLiteral("DebutTrait"));
    w_.kind = kArrow;
    w_.window = window_;
    w_.canvas = ui_->EDIdessinEnGrand;
    w_.preview = ui_->EDIdessinEchelleUn;
    w_.grid = ui_->EDIlisteGrille;
    w_.toolArrow = ui_->EDIoutilFleche;
    w_.toolPen = ui_->EDIoutilPlume;
    w_.modePoint = ui_->EDIselectPointControle;
    w_.modeIn = ui_->EDIselectTangenteIn;
    w_.modeOut = ui_->EDIselectTangenteOut;
    w_.modePole = ui_->EDIselectDebutTrait;
    w_.number = ui_->EDInumeroDuPoint;
    w_.x = ui_->EDIpositionX;
    w_.y = ui_->EDIpositionY;
    w_.round = ui_->EDIarrondiOuNon;
    w_.symmetry = ui_->EDIsymetrieOuNon;
    w_.count = ui_->EDInombreDePoints;
    // Created before connectActions, which hands delegate_.get() to the three fields and would
    // otherwise install a null pointer.
    delegate_ = std::make_unique<DelegateEditeurFlecheEtiq>(w_);
    registerControls();
    connectActions();
}

// The fields let go of the delegate while they still exist. Deleting the window then destroys its
// child widgets, and the members, delegate_ among them, go only after this body has run.
ArrowEditorDialog::~ArrowEditorDialog() {
    for (QWidget* field : {static_cast<QWidget*>(w_.x), static_cast<QWidget*>(w_.y),
                           static_cast<QWidget*>(w_.number)})
        tk::setFieldDelegate(field, nullptr);
    delete window_;
}

// Makes the controls reachable by name for code that does not hold ui_. The keys are plain
// strings, so the compiler does not notice a changed or misspelt one.
void ArrowEditorDialog::registerControls() {
    tk::registerControl("GdialogueEDI", window_);
    tk::registerControl("GediOKbouton", ui_->EDIokBT);
    tk::registerControl("GediPositionX", ui_->EDIpositionX);
    tk::registerControl("GediPositionY", ui_->EDIpositionY);
    tk::registerControl("GediNumeroDuPoint", ui_->EDInumeroDuPoint);
    tk::registerControl("GediNombreDePoints", ui_->EDInombreDePoints);
    tk::registerControl("GediSelectPointControle", ui_->EDIselectPointControle);
    tk::registerControl("GediSelectTangenteIn", ui_->EDIselectTangenteIn);
    tk::registerControl("GediSelectTangenteOut", ui_->EDIselectTangenteOut);
    tk::registerControl("GediSelectDebutTrait", ui_->EDIselectDebutTrait);
    tk::registerControl("GediArrondiOuNon", ui_->EDIarrondiOuNon);
    tk::registerControl("GediDessinEchelleUn", ui_->EDIdessinEchelleUn);
    tk::registerControl("GediDessinEnGrand", ui_->EDIdessinEnGrand);
}

void ArrowEditorDialog::connectActions() {
    Ui::EDIdialogue& u = *ui_;
    // The clicked signal carries a checked flag, which Qt drops because the actions take no
    // argument. Having this object as receiver ends the connections when it is destroyed.
    auto on = [this](QAbstractButton* button, void (ArrowEditorDialog::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    on(u.EDIokBT, &ArrowEditorDialog::EDIok);
    on(u.EDIannulerBT, &ArrowEditorDialog::EDIannuler);
    on(u.EDIdefautBT, &ArrowEditorDialog::EDIdefaut);
    on(u.EDIoutilFleche, &ArrowEditorDialog::EDIoutilFlecheCBP);
    on(u.EDIoutilPlume, &ArrowEditorDialog::EDIoutilPlumeCBP);
    on(u.EDIselectPointControle, &ArrowEditorDialog::EDIselectPointControleCBP);
    on(u.EDIselectTangenteIn, &ArrowEditorDialog::EDIselectTangenteInCBP);
    on(u.EDIselectTangenteOut, &ArrowEditorDialog::EDIselectTangenteOutCBP);
    on(u.EDIselectDebutTrait, &ArrowEditorDialog::EDIselectDebutTraitCBP);
    on(u.EDIarrondiOuNon, &ArrowEditorDialog::EDIarrondiOuNonCBP);
    on(u.EDIsymetrieOuNon, &ArrowEditorDialog::EDIsymetrieOuNonCBP);
    on(u.EDIflecheOuverte, &ArrowEditorDialog::EDIflecheOuverteCBP);
    on(u.EDIflechePleine, &ArrowEditorDialog::EDIflechePleineCBP);
    on(u.EDIpredefinieUn, &ArrowEditorDialog::EDIpredefinieUnCBP);
    on(u.EDIpredefinieDeux, &ArrowEditorDialog::EDIpredefinieDeuxCBP);
    on(u.EDIpredefinieTrois, &ArrowEditorDialog::EDIpredefinieTroisCBP);
    on(u.EDIpredefinieQuatre, &ArrowEditorDialog::EDIpredefinieQuatreCBP);
    on(u.EDIpredefinieCinq, &ArrowEditorDialog::EDIpredefinieCinqCBP);
    on(u.EDIpredefinieSix, &ArrowEditorDialog::EDIpredefinieSixCBP);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // rebuilding the menu in code does not call the action again. The row number is passed on as
    // the item.
    connect(u.EDIlisteGrille, &QComboBox::activated, this, &ArrowEditorDialog::EDIlisteGrilleCBP);
    // The row number is dropped here: the action reads the text of the box, so a number picked
    // from the list and a typed one take the same path.
    connect(u.EDInumeroDuPoint, &QComboBox::activated, this,
            &ArrowEditorDialog::EDInumeroDuPointCBP);
    // Return in the point number chooses the point; in X and Y it moves it and presses OK.
    tk::onFieldAction(
        u.EDInumeroDuPoint, [this] { EDInumeroDuPointCBP(); }, tk::ReturnKey::StaysInField);
    tk::onFieldAction(u.EDIpositionX, [this] { EDIpositionXCBP(); });
    tk::onFieldAction(u.EDIpositionY, [this] { EDIpositionYCBP(); });
    // The three fields share one delegate, because Tab and the arrow keys move between them and it
    // must know them all.
    for (QWidget* field :
         {static_cast<QWidget*>(u.EDIpositionX), static_cast<QWidget*>(u.EDIpositionY),
          static_cast<QWidget*>(u.EDInumeroDuPoint)})
        tk::setFieldDelegate(field, delegate_.get());
    // Closing the window or Escape is Cancel.
    connect(window_, &QDialog::rejected, this, &ArrowEditorDialog::EDIannuler);
}

// State 1 means closed on the first button and hollow on the second. Both are set from the working
// copy, which stays the reference whatever state a click has left on the button.
void ArrowEditorDialog::showFlags() {
    const ArrowEditorState& e = editeurFleche;
    tk::setState(ui_->EDIflecheOuverte, e.FlagFlecheEditableFermeeProv ? 1 : 0);
    tk::setState(ui_->EDIflechePleine, e.FlagFlecheEditableCreuseProv ? 1 : 0);
}

// Fills the texts and brings the window to the committed arrow. It runs again after each Cancel,
// so everything in it must bear repeating.
void ArrowEditorDialog::EDIinitDialogue() {
    Ui::EDIdialogue& u = *ui_;
    window_->setWindowTitle("Arrow editor (QOR-Rovavu).");
    u.EDIannulerBT->setText("Cancel");
    u.EDIannulerBT->setToolTip("No modification (Esc).");
    u.EDIdefautBT->setText("Default");
    u.EDIdefautBT->setToolTip("Back to the last default arrow.");
    u.EDIokBT->setToolTip("Validation of the new default arrow (Return).");
    // The working copy is loaded before showFlags, initEditorControls and the redraw, which show
    // what it holds; in another order they would show the previous session's values.
    loadArrowWorkingCopy();
    showFlags();
    u.EDIflecheOuverte->setToolTip("Opened or closed.");
    u.EDIflechePleine->setToolTip("Solid or hollow.");
    u.EDIselectDebutTrait->setToolTip("Selection of the beginning point of the pole.");
    initEditorControls(w_);
    redrawEditor(kArrow);
}

// Puts the default figure back in the editor. A value still being typed is committed first, so
// that it cannot land later on the freshly loaded figure. Selection, flags and grid display are
// then brought into line with the new state, while the magnetism setting is not changed here.
void ArrowEditorDialog::EDIdefaut() {
    tk::commitPendingEdit(window_);
    loadArrowFigure();
    MiseAjourNbrPointsEDI();
    selectFirstPoint(w_);
    editeurFleche.PasGrilleEditProv = 20;
    editeurFleche.GrilleAffichee = true;
    // Follows the two grid assignments because the menu's current row and its show or hide title
    // are read from them.
    buildGridMenu(w_);
    showFlags();
    redrawEditor(kArrow);
}

// Reloading after the window closes discards the unsaved changes, so the next opening starts from
// the committed arrow. Text still in a field needs no commit here, since it would be discarded
// too.
void ArrowEditorDialog::EDIannuler() {
    closeEditorWindow(window_, frame_);
    EDIinitDialogue();
}

// The order matters: pending text enters the working copy, the working copy is committed, and only
// then do the preferences and the current figure take the committed values. Committing the text
// later would lose the last number typed.
void ArrowEditorDialog::EDIok() {
    tk::commitPendingEdit(window_);
    commitArrowWorkingCopy();
    // Without the host's preference suite the arrow is still committed to the settings in memory;
    // only the storing is skipped.
    if (ai::gSuites != nullptr && ai::gSuites->preference != nullptr)
        storeCustomArrowhead(ai::gSuites->preference);
    // The figure number's constant covers a hollow square as well as the custom arrow, so
    // FlechesPoints is tested too. When another figure is current, the new arrow is committed
    // without replacing it.
    if (settings.NumeroFleche == kFigureCustomOrHollowSquare && settings.FlechesPoints)
        loadCustomArrowheadAsCurrent();
    closeEditorWindow(window_, frame_);
}

void ArrowEditorDialog::EDIoutilFlecheCBP() {
    chooseTool(w_, kToolArrow);
}

void ArrowEditorDialog::EDIoutilPlumeCBP() {
    chooseTool(w_, kToolPen);
}

void ArrowEditorDialog::EDIselectPointControleCBP() {
    chooseMode(w_, ElementKind::Point);
}

void ArrowEditorDialog::EDIselectTangenteInCBP() {
    chooseMode(w_, ElementKind::InHandle);
}

void ArrowEditorDialog::EDIselectTangenteOutCBP() {
    chooseMode(w_, ElementKind::OutHandle);
}

void ArrowEditorDialog::EDIselectDebutTraitCBP() {
    chooseMode(w_, ElementKind::PoleStart);
}

void ArrowEditorDialog::EDInumeroDuPointCBP() {
    pointNumberAction(w_);
}

// The flag picks the coordinate: true for X here, false for Y in the next action. Both change
// whichever element is selected, be it a point, a handle or the pole's start.
void ArrowEditorDialog::EDIpositionXCBP() {
    positionAction(w_, true);
}

void ArrowEditorDialog::EDIpositionYCBP() {
    positionAction(w_, false);
}

void ArrowEditorDialog::EDIarrondiOuNonCBP() {
    roundAngleAction(w_);
}

void ArrowEditorDialog::EDIsymetrieOuNonCBP() {
    symmetryAction(w_);
}

void ArrowEditorDialog::EDIlisteGrilleCBP(int item) {
    chooseGridItem(w_, item);
}

// The reference makes the flip write straight into the working copy. Closing adds the segment from
// the last point back to the first, so four points give three segments when open and four when
// closed.
void ArrowEditorDialog::EDIflecheOuverteCBP() {
    bool& closed = editeurFleche.FlagFlecheEditableFermeeProv;
    closed = !closed;
    showFlags();
    redrawEditor(kArrow);
}

// Only the filling depends on this flag; the outline is stroked in both cases.
void ArrowEditorDialog::EDIflechePleineCBP() {
    bool& hollow = editeurFleche.FlagFlecheEditableCreuseProv;
    hollow = !hollow;
    showFlags();
    redrawEditor(kArrow);
}

// Shared by the six buttons. selectFirstPoint comes after the load because it rebuilds the point
// list and count from the new figure; an index kept from a longer figure could lie past the end of
// a shorter one.
void ArrowEditorDialog::predefined(int number) {
    loadPredefinedArrowFigure(number);
    selectFirstPoint(w_);
    redrawEditor(kArrow);
}

// The six actions pass numbers starting at 1, not 0, in the order of the buttons.
void ArrowEditorDialog::EDIpredefinieUnCBP() {
    predefined(1);
}

void ArrowEditorDialog::EDIpredefinieDeuxCBP() {
    predefined(2);
}

void ArrowEditorDialog::EDIpredefinieTroisCBP() {
    predefined(3);
}

void ArrowEditorDialog::EDIpredefinieQuatreCBP() {
    predefined(4);
}

void ArrowEditorDialog::EDIpredefinieCinqCBP() {
    predefined(5);
}

void ArrowEditorDialog::EDIpredefinieSixCBP() {
    predefined(6);
}

} // namespace zor
