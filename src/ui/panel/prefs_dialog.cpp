/*
 * Builds the preferences dialog, fills it from the settings and ends it through OK or Cancel.
 * loadPreferencesDialog keeps a single instance, publishes its controls in the registry and
 * refills it at each load. While it is open, the signals wired in connectActions run handlers that
 * mostly write provisional settings, which PREok commits and PREannuler replaces by running
 * PREinitDialogue again. Text being typed reaches a setting only through its field's action, so
 * PREok and PREdefaut first commit the pending edit. OK, Cancel, Esc and the close box all end in
 * closeWindow followed by stopModal.
 */
#include "ui/panel/prefs_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

#include "host/plugin_globals.h"
#include "settings/copy_rules.h"
#include "settings/settings.h"
#include "ui/panel/dialog_frames.h"
#include "ui/panel/font_list.h"
#include "ui/panel/number_display.h"
#include "ui/panel/panel_modes.h"
#include "ui/panel/prefs_keys.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_actions.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/symbols.h"
#include "ui/toolkit/text.h"
#include "ui/toolkit/windows.h"
#include "ui_prefs_dialog.h"

// The choice buttons show the panel's images, which are Qt resources of the plug-in; the static
// library's linker would drop them, so they are registered here too. Q_INIT_RESOURCE must be
// used outside any namespace.
static void InitPrefsResources() {
    Q_INIT_RESOURCE(zororadava_panel);
}

namespace zor {
namespace {

// A QPointer turns null when the dialog is destroyed, also when its Qt parent deletes it, so the
// next load builds a new one and unloading cannot delete it twice.
QPointer<PreferencesDialog> theDialog;

// Registry names of the dialog's controls, with the outlets they publish.
struct Published {
    const char* registry;
    // The Qt object name, looked up at run time by registerControls; renaming a control in the
    // form therefore needs the same change here, and the compiler will not notice a mismatch.
    const char* outlet;
};
constexpr Published kPublished[] = {
    {"GdialoguePRE", "PREdialogue"},
    {"GpreOKbouton", "PREokBT"},
    {"GpreZoneEpaisseur", "PREzoneEpaisseur"},
    {"GdessinCouleurPrefs", "PREdessinCouleur"},
    {"GpreZoneZoom", "PREzoneZoom"},
    {"GmotZoomPrefsNSView", "PREmotZoomNSView"},
    {"GpreFlElegant", "PREFlElegant"},
    {"GpreFlVecteur", "PREFlVecteur"},
    {"GpreFlPleine", "PREFlPleine"},
    {"GpreFlEditable", "PREFlEditable"},
    {"GprePtRondPlein", "PREPtRondPlein"},
    {"GprePtRondVide", "PREPtRondVide"},
    {"GprePtTrait", "PREPtTrait"},
    {"GprePtCroix", "PREPtCroix"},
    {"GzoneCorpsPrefsEtiq", "PREzoneCorps"},
    {"GpreZoneAttache", "PREzoneAttache"},
    {"GpreZoneDecalageX", "PREzoneDecalageX"},
    {"GpreZoneDecalageY", "PREzoneDecalageY"},
    {"GpreZoneMargeHoriz", "PREzoneMargeHoriz"},
    {"GpreZoneMargeVerti", "PREzoneMargeVerti"},
    {"GmargeHorizNSView", "PREmargeHorizNSView"},
    {"GmargeVertiNSView", "PREmargeVertiNSView"},
    {"GpreZoneArrondi", "PREzoneArrondi"},
    {"GpreZoneMagnetisme", "PREzoneMagnetisme"},
    {"GpreNomCalque", "PREnomCalque"},
};

// The choice buttons and the panel images they show.
struct ButtonImage {
    const char* outlet;
    // The stem of two file names, one per button state: "FlElegant" leads to
    // ":/Zororadava/panel/FlElegant_0.svg" for the selected look and "FlElegant_1.svg" for the
    // plain one.
    const char* image;
};
constexpr ButtonImage kButtonImages[] = {
    {"PREFlElegant", "FlElegant"},       {"PREFlVecteur", "FlVecteur"},
    {"PREFlPleine", "FlPleine"},         {"PREFlEditable", "FlEditable"},
    {"PREPtRondPlein", "PtRondPlein"},   {"PREPtRondVide", "PtRondVide"},
    {"PREPtTrait", "PtTrait"},           {"PREPtCroix", "PtCroix"},
    {"PREetiqSans", "EtiqSans"},         {"PREetiqRect", "EtiqRect"},
    {"PREetiqRectPlus", "EtiqRectPlus"}, {"PREetiqRectMoins", "EtiqRectMoins"},
    {"PREetiqCercle", "EtiqCercle"},     {"PREetiqTrapeze", "EtiqTrapeze"},
    {"PREetiqEditable", "EtiqEditable"},
};

QIcon panelImage(const QString& name) {
    return QIcon(QStringLiteral(":/Zororadava/panel/") + name + QStringLiteral(".svg"));
}

void showText(QWidget* field, const std::string& text) {
    tk::setFieldText(field, QString::fromStdString(text));
}

} // namespace

// Does the work needed once per window: widgets, images, delegates, filters and connections. Most
// texts and the current values are left to PREinitDialogue, which runs again at each load and
// after Cancel.
PreferencesDialog::PreferencesDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::PreferencesDialogUi>()),
      keys_(std::make_unique<DelegatePrefsTouchesEtiq>(this)) {
    // Has to precede loadImages, whose icon paths resolve only once the resource is registered.
    InitPrefsResources();
    ui->setupUi(this);
    // registerControls compares this name with the outlet "PREdialogue" to recognise the window
    // itself, so the two strings must stay equal.
    setObjectName(QStringLiteral("PREdialogue"));
    setWindowFlag(Qt::Window);
    // The dialog keeps its size; the font-problem section changes it by program.
    setSizeGripEnabled(false);
    loadImages();
    tk::showSymbol(ui->PREmotMagnetisme, QStringLiteral("Magnetisme"));
    tk::showSymbol(ui->PREclefBT, QStringLiteral("Clef"));
    // The button starts in state 1, closed, which agrees with the two controls hidden below.
    // PREClefCBP moves things relative to the current layout, so this first state and the form's
    // initial height have to match.
    ui->PREclefBT->setToggles(true);
    ui->PREclefBT->setPressedState(-1);
    ui->PREclefBT->setState(1);
    ui->PREpoliceVariable->hide();
    ui->PREpoliceTexte->hide();
    ui->PREprochainLancement->hide();
    // Sent to the bottom of the stacking order so that it does not cover the sibling controls it
    // overlaps.
    ui->PREcadre->lower();
    // Push buttons in a QDialog are auto-default, so the one with the focus would answer Return;
    // with this off, having the focus on Cancel does not turn Return into a cancel.
    for (QPushButton* b : {ui->PREokBT, ui->PREannulerBT, ui->PREdefautBT, ui->PREmotEpaisseur})
        b->setAutoDefault(false);
    // A button's own shortcut clicks it later, after a short animation; Default answers at once.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this), &QShortcut::activated,
            ui->PREdefautBT, &QPushButton::click);
    // One delegate object serves all these fields. The dialog owns it through keys_, and the
    // destructor has to take it off them again.
    for (QWidget* field :
         {static_cast<QWidget*>(ui->PREzoneEpaisseur), static_cast<QWidget*>(ui->PREzoneZoom),
          static_cast<QWidget*>(ui->PREzoneAttache), static_cast<QWidget*>(ui->PREzoneArrondi),
          static_cast<QWidget*>(ui->PREzoneMargeHoriz),
          static_cast<QWidget*>(ui->PREzoneMargeVerti),
          static_cast<QWidget*>(ui->PREzoneMagnetisme), static_cast<QWidget*>(ui->PREzoneCorps),
          static_cast<QWidget*>(ui->PREzoneDecalageX), static_cast<QWidget*>(ui->PREzoneDecalageY),
          static_cast<QWidget*>(ui->PREnomCalque)})
        tk::setFieldDelegate(field, keys_.get());
    // Both the editable combo boxes and the line edits are watched, including the line edits
    // inside the combos, because the Ctrl+D override may be delivered to either; eventFilter deals
    // with it.
    for (QComboBox* combo : findChildren<QComboBox*>())
        if (combo->isEditable())
            combo->installEventFilter(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    connectActions();
}

// The members, keys_ among them, are destroyed after this body but before the QWidget base deletes
// the child widgets. The fields thus outlive their delegate for a moment, and a child's signal
// could still call into a partly destroyed dialog, so both links are cut here.
PreferencesDialog::~PreferencesDialog() {
    tk::detachChildSignals(this);
    // The fields go with the window; detach the delegate before it goes.
    for (QWidget* field : findChildren<QWidget*>())
        if (tk::fieldDelegate(field) == keys_.get())
            tk::setFieldDelegate(field, nullptr);
}

void PreferencesDialog::loadImages() {
    for (const ButtonImage& b : kButtonImages) {
        auto* button = findChild<tk::ChoiceButton*>(QString::fromLatin1(b.outlet));
        // A name without a matching button in the form is passed over, and the rest still get
        // their images.
        if (button == nullptr)
            continue;
        const QString file = QString::fromLatin1(b.image);
        button->setPressedState(-1);
        button->setIconSize(QSize(22, 22));
        button->setStateIcon(0, panelImage(file + QStringLiteral("_0")));
        button->setStateIcon(1, panelImage(file + QStringLiteral("_1")));
        // Every button starts unselected; ActivePointesOuPointsPrefs and ActiveZororadavaPrefs
        // later give state 0 to the chosen ones.
        button->setState(1);
    }
}

// Picking a row of the list and finishing a typed entry are separate events in an editable combo
// box; both lead to the same handler, which reads the field's text and needs no argument.
void PreferencesDialog::connectField(QComboBox* field, void (PreferencesDialog::*action)()) {
    connect(field, &QComboBox::activated, this, action);
    tk::onFieldAction(field, [this, action] { (this->*action)(); });
}

void PreferencesDialog::connectActions() {
    using P = PreferencesDialog;
    connectField(ui->PREzoneEpaisseur, &P::PREepaisCBP);
    connectField(ui->PREzoneZoom, &P::PREzoomCBP);
    connectField(ui->PREzoneCorps, &P::PREcorpsCBP);
    connectField(ui->PREzoneAttache, &P::PREattacheCBP);
    connectField(ui->PREzoneDecalageX, &P::PREdecalageXCBP);
    connectField(ui->PREzoneDecalageY, &P::PREdecalageYCBP);
    connectField(ui->PREzoneMargeHoriz, &P::PREzoneMargeHorizCBP);
    connectField(ui->PREzoneMargeVerti, &P::PREzoneMargeVertiCBP);
    connectField(ui->PREzoneArrondi, &P::PREzoneArrondiCBP);
    connectField(ui->PREzoneMagnetisme, &P::PREzoneMagnetismeCBP);
    connectField(ui->PREpoliceVariable, &P::PREPoliceVariableCBP);
    tk::onFieldAction(ui->PREnomCalque, [this] { PREnomCalqueCBP(); });
    // The font is chosen by row and not by typed text, so only the list's activated signal is
    // connected. Qt emits it for the user's choice and not for setCurrentIndex, so filling the
    // dialog does not run the handler.
    connect(ui->PRElistePolices, &QComboBox::activated, this, &P::PREnomsPolicesCBP);

    // The three rectangle buttons share one action because the radius decides which of them is
    // visible. Each point button shares the action of the arrow at the same position: PREPtCroix
    // and PREFlEditable both store kFigureCustomOrHollowSquare.
    const struct {
        QAbstractButton* button;
        void (P::*action)();
    } buttons[] = {
        {ui->PREetiqSans, &P::PREetiqSansCBP},
        {ui->PREetiqRect, &P::PREetiqRectCBP},
        {ui->PREetiqRectPlus, &P::PREetiqRectCBP},
        {ui->PREetiqRectMoins, &P::PREetiqRectCBP},
        {ui->PREetiqCercle, &P::PREetiqCercleCBP},
        {ui->PREetiqTrapeze, &P::PREetiqTriangleCBP},
        {ui->PREetiqEditable, &P::PREetiqEditableCBP},
        {ui->PREFlElegant, &P::PREFlElegantCBP},
        {ui->PREFlVecteur, &P::PREFlVecteurCBP},
        {ui->PREFlPleine, &P::PREFlPleineCBP},
        {ui->PREFlEditable, &P::PREFlEditableCBP},
        {ui->PREPtRondPlein, &P::PREFlElegantCBP},
        {ui->PREPtRondVide, &P::PREFlVecteurCBP},
        {ui->PREPtTrait, &P::PREFlPleineCBP},
        {ui->PREPtCroix, &P::PREFlEditableCBP},
        {ui->PRELibreAuto, &P::PRELibreAutoCBP},
        {ui->PREcalqueSepare, &P::PREcalqueSepareCBP},
        {ui->PREoutilGroupe, &P::PREoutilGroupeCBP},
        {ui->PREson, &P::PREsonCBP},
        {ui->PREclefBT, &P::PREClefCBP},
        {ui->PREokBT, &P::PREok},
        {ui->PREannulerBT, &P::PREannuler},
        {ui->PREdefautBT, &P::PREdefaut},
    };
    for (const auto& b : buttons)
        connect(b.button, &QAbstractButton::clicked, this, b.action);
    // The caption of the line weight works as a button that selects the field's text, so that
    // typing replaces it.
    connect(ui->PREmotEpaisseur, &QAbstractButton::clicked, this,
            [this] { tk::selectText(ui->PREzoneEpaisseur); });
}

void PreferencesDialog::registerControls() {
    for (const Published& p : kPublished) {
        // findChild searches descendants only and would not return the dialog itself, hence the
        // separate test of its own name.
        QWidget* control = objectName() == QLatin1String(p.outlet)
                               ? this
                               : findChild<QWidget*>(QString::fromLatin1(p.outlet));
        tk::registerControl(p.registry, control);
    }
}

// Shows the provisional numbers in the same formats as the field actions, so a field looks alike
// whether it was filled here or by its own handler. Used on loading, after Cancel and after
// Default.
void PreferencesDialog::showNumbers() {
    const Settings& s = settings;
    const char sep = s.VirguleOuPoint;
    showText(ui->PREzoneEpaisseur, pointsText(s.EpaisseurProv, sep));
    showText(ui->PREzoneZoom, zoomText(s.ZoomProv, sep));
    showText(ui->PREzoneCorps, pointsText(s.CorpsProv, sep));
    // The tie length is the one field in millimetres, so its text is put together here and not by
    // pointsText.
    std::string mm = tk::trimmedNumber(s.LongueurAttacheProv) + " mm";
    showText(ui->PREzoneAttache, sep == ',' ? tk::withDecimalComma(mm) : mm);
    showText(ui->PREzoneMargeHoriz, pointsText(s.MargeHorizProv, sep));
    showText(ui->PREzoneMargeVerti, pointsText(s.MargeVertiProv, sep));
    showText(ui->PREzoneMagnetisme, tk::format("%d", s.DistanceMagnetismeProv) + " pt");
    showText(ui->PREzoneArrondi, pointsText(s.RadiusProv, sep));
    ui->PREarrondiNSView->update();
    showText(ui->PREzoneDecalageX, pointsText(s.DecalageHorizTexteEtiquetteProv, sep));
    showText(ui->PREzoneDecalageY, pointsText(s.DecalageVertiTexteEtiquetteProv, sep));
}

void PreferencesDialog::showLayerChoice() {
    const bool separate = settings.CalqueSepareProv;
    tk::setState(ui->PREcalqueSepare, separate ? 1 : 0);
    ui->PREcalqueSepare->setToolTip(separate
                                        ? QStringLiteral("Rovavu will be on a new layer.")
                                        : QStringLiteral("Rovavu will be on the active layer."));
    // The name matters only with a separate layer; disabling the field leaves its text and the
    // stored name in place for when the choice is switched back.
    ui->PREnomCalque->setEnabled(separate);
}

void PreferencesDialog::PREinitDialogue() {
    Settings& s = settings;
    // Must come first: the controls below are filled from the provisional settings that this call
    // prepares, and the two names are cut to their buffer sizes before they are shown.
    preparePreferencesDialog();
    s.NomDuCalqueProv = cutToBuffer(s.NomDuCalqueProv, kLayerNameBuffer);
    s.NomPoliceProv = cutToBuffer(s.NomPoliceProv, kFontNameBuffer);

    for (QWidget* w :
         {static_cast<QWidget*>(ui->PREzoneEpaisseur), static_cast<QWidget*>(ui->PREmotEpaisseur)})
        w->setToolTip(QStringLiteral("Lines weights by default."));
    ui->PREdessinCouleur->setToolTip(QStringLiteral("Colors and options dialog."));
    ui->PREmotZoomNSView->update();
    ActivePointesOuPointsPrefs();

    ui->PREcalqueSepare->setText(QStringLiteral("Separate layer."));
    ui->PREnomCalque->setText(tk::fromMacRoman(s.NomDuCalqueProv));
    ui->PREnomCalque->setToolTip(QStringLiteral("Name of the layer."));
    showLayerChoice();

    ui->PREoutilGroupe->setText(QStringLiteral("Associated with the eyedropper tool."));
    ui->PREoutilGroupe->setToolTip(
        QStringLiteral("Independent tool or associated with the eyedropper tool."));
    tk::setState(ui->PREoutilGroupe, s.OutilsGroupeProv ? 1 : 0);
    ui->PREprochainLancement->hide();
    ui->PREprochainLancement->setText(
        QStringLiteral("The next time Illustrator will be launched."));

    ui->PRELibreAuto->setToolTip(QStringLiteral("Free text or automatic text by default."));
    ui->PRELibreAuto->setText(QStringLiteral("Free text."));
    tk::setState(ui->PRELibreAuto, s.FlagAutoProv ? 0 : 1);

    // The list has to be filled before the row is chosen, since the check below depends on its
    // count. A font number of 250 in a list of 200 selects no row, and the setting itself is left
    // unchanged.
    PRErechercheNomsPolices();
    const int font = s.NumeroPoliceProv;
    ui->PRElistePolices->setCurrentIndex(font >= 0 && font < ui->PRElistePolices->count() ? font
                                                                                          : -1);

    for (QWidget* w :
         {static_cast<QWidget*>(ui->PREzoneCorps), static_cast<QWidget*>(ui->PREdessinT)})
        w->setToolTip(QStringLiteral("Text's size by default."));
    ui->PREdessinT->update();

    ui->PREson->setToolTip(QStringLiteral("Enable/Disable the sound of QOR-Rovavu."));
    tk::setState(ui->PREson, s.SonProv ? 1 : 0);

    const struct {
        QWidget* control;
        const char* text;
    } tips[] = {
        {ui->PREattacheNSView, "Length of the tie line by default."},
        {ui->PREzoneAttache, "Length of the tie line by default."},
        {ui->PREzoneMargeHoriz, "Horizontal margin by default."},
        {ui->PREmargeHorizNSView, "Horizontal margin by default."},
        {ui->PREzoneMargeVerti, "Vertical margin by default."},
        {ui->PREmargeVertiNSView, "Vertical margin by default."},
        {ui->PREzoneMagnetisme, "Magnetism distance."},
        {ui->PREmotMagnetisme, "Magnetism distance."},
        {ui->PREarrondiNSView, "Radius for the round rectangular labels by default (+ or -)."},
        {ui->PREzoneArrondi, "Radius for the round rectangular labels by default (+ or -)."},
        {ui->PREzoneDecalageX, "Horizontal text gap by default."},
        {ui->PREmotDecalageX, "Horizontal text gap by default."},
        {ui->PREzoneDecalageY, "Vertical text gap by default."},
        {ui->PREmotDecalageY, "Vertical text gap by default."},
        {ui->PREtexteAvant, "Fixed text before the variable label's text by default."},
        {ui->PREtexteApres, "Fixed text after the variable label's text."},
        {ui->PREclefBT, "Open in case you have a problem with fonts."},
        {ui->PREpoliceVariable, "Change 1 by 1."},
        {ui->PREannulerBT, "No modification (Esc)."},
        {ui->PREdefautBT, "Back to the default settings (Ctrl+D)."},
        {ui->PREokBT, "Validation of the new default settings (Return)."},
    };
    for (const auto& tip : tips)
        tip.control->setToolTip(QString::fromUtf8(tip.text));
    showNumbers();
    ActiveZororadavaPrefs();

    // connectActions gives these two fields no action: what is typed stays in them until PREok
    // reads it, and after Cancel this refill discards it.
    ui->PREtexteAvant->setText(tk::fromMacRoman(s.PtrTexteAvantDefaut));
    ui->PREtexteApres->setText(tk::fromMacRoman(s.PtrTexteApresDefaut));

    ui->PREpoliceTexte->setText(
        QStringLiteral("If the font indicated in the panel does not match the font really used, "
                       "change 1 by 1 until satisfaction."));
    tk::setFieldText(ui->PREpoliceVariable, QString::number(s.KPOLICE));

    setWindowTitle(QStringLiteral("Preferences (QOR-Rovavu)."));
    ui->PREannulerBT->setText(QStringLiteral("Cancel"));
    ui->PREdefautBT->setText(QStringLiteral("Default"));
    ui->PREokBT->setEnabled(true);
}

void PreferencesDialog::PRErechercheNomsPolices() {
    fillFontList(ui->PRElistePolices);
}

// Common end of OK and Cancel. The frame is saved while the window is still on screen; the window
// is then hidden, not deleted, so the next load can use it again. Stopping the modal loop is left
// to the caller.
void PreferencesDialog::closeWindow() {
    PositionDialoguePrefs = tk::frame(this);
    tk::orderOut(this);
    tk::activateApplication();
}

// The order matters: the pending edit reaches its setting before the commit, the panel is
// refreshed from committed settings, and the modal loop stops last, once the window is gone.
void PreferencesDialog::PREok() {
    // The value typed in the field being edited is stored, however OK was pressed.
    tk::commitPendingEdit(this);
    Settings& s = settings;
    const std::string avant = tk::toMacRomanLossy(ui->PREtexteAvant->text());
    const std::string apres = tk::toMacRomanLossy(ui->PREtexteApres->text());
    // A failing write leaves the key as it was in the store; the settings are committed in
    // memory either way, and the host reports nothing to the user.
    if (ai::gSuites != nullptr)
        commitPreferencesDialog(ai::gSuites->preference, avant, apres);
    ui->PREprochainLancement->hide();
    ActivationBoutonsZororadava();
    if (auto* fonts = tk::findControl<QComboBox>("GlistePolices")) {
        // Added in 64 bits because the offset can be any int: 12 + 2147483647 would overflow an
        // int, while here it gives 2147483659, which is past the end of the list and selects no
        // row. The default number is read after the commit, through a reference, so a change made
        // by the commit counts.
        const int64_t item = int64_t{s.NumeroPoliceDefaut} + s.KPOLICE;
        fonts->setCurrentIndex(item >= 0 && item < fonts->count() ? static_cast<int>(item) : -1);
    }
    closeWindow();
    tk::stopModal();
}

// No pending edit is committed here, since the values are being given up. The window is hidden
// before the refill, so the fields are not seen changing back.
void PreferencesDialog::PREannuler() {
    closeWindow();
    PREinitDialogue();
    tk::stopModal();
}

// The dialog stays open and the modal loop goes on; OK or Cancel still has to follow. The controls
// are refreshed one by one instead of through PREinitDialogue, which would prepare the provisional
// settings anew over the factory values.
void PreferencesDialog::PREdefaut() {
    Settings& s = settings;
    // The field's own action first, so that it cannot write the typed value over the factory one
    // when the focus leaves the field later.
    tk::commitPendingEdit(this);
    applyPreferencesFactory();
    showNumbers();
    ui->PREmotZoomNSView->update();
    ActivePointesOuPointsPrefs();
    ActiveZororadavaPrefs();
    tk::setState(ui->PREson, s.SonProv ? 1 : 0);
    ui->PREnomCalque->setText(tk::fromMacRoman(s.NomDuCalqueProv));
    showLayerChoice();
    tk::setState(ui->PREoutilGroupe, s.OutilsGroupeProv ? 1 : 0);
    ui->PREprochainLancement->setVisible(s.OutilsGroupeProv != s.OutilsGroupe);
    tk::setState(ui->PRELibreAuto, s.FlagAutoProv ? 0 : 1);
    // Only the fields are emptied here; the two texts in the settings follow when PREok reads the
    // fields.
    ui->PREtexteAvant->clear();
    ui->PREtexteApres->clear();
}

// Qt sends ShortcutOverride to the focused widget before it tries the shortcuts, and a widget that
// accepts it keeps the key for itself.
bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+D is Default here, not the field's delete-forward.
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            // Ignoring the event leaves the key to the QShortcut set up in the constructor, and
            // returning true keeps the field from seeing the event and accepting it. The modifiers
            // must be Ctrl alone, so Ctrl+Shift+D still goes to the field.
            event->ignore();
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog calls this for Esc. The base version would only hide the window; going through the
// Cancel button also saves the frame, refills the fields and stops the modal loop.
void PreferencesDialog::reject() {
    ui->PREannulerBT->click();
}

void PreferencesDialog::closeEvent(QCloseEvent* event) {
    // The close box cancels, as the Cancel button does.
    if (isVisible())
        ui->PREannulerBT->click();
    // Accepted without calling QDialog::closeEvent, which would go through reject. The visibility
    // test above keeps a window that is already hidden from being cancelled a second time.
    event->accept();
}

// The owner counts only when the window is created; later calls reuse the existing dialog and
// ignore the argument. The registration is repeated each time because unloadPreferencesDialog
// removes the names and a new window has new controls. The caller must not delete the returned
// pointer.
PreferencesDialog* loadPreferencesDialog(QWidget* owner) {
    if (theDialog == nullptr)
        theDialog = new PreferencesDialog(owner);
    theDialog->registerControls();
    theDialog->PREinitDialogue();
    return theDialog;
}

void unloadPreferencesDialog() {
    // The names go before the window does, so that the registry is not left pointing at deleted
    // controls. If no dialog exists, the delete below acts on a null pointer and does nothing.
    for (const Published& p : kPublished)
        tk::unregisterControl(p.registry);
    delete theDialog.data();
}

} // namespace zor
