/*
 * Builds the panel's widget, ties its controls to the actions that write the next label's
 * settings, and fills the fields from those settings. The constructor creates the view and
 * connects images, tooltips, signals and key delegates, but shows no setting yet. awakeFromNib
 * then publishes the controls in the registry, loads the dialogs and runs PANinit, in that order,
 * because the functions that show modes find their controls through the registry. The name tables
 * drive the registry names and the button images, so an outlet's name in the interface file, its
 * table entry and its image file must stay in step.
 */
#include "ui/panel/panel_controller.h"

#include <QIcon>
#include <QLineEdit>

#include "construction/panel_fields.h"
#include "construction/styles.h"
#include "host/plugin_globals.h"
#include "settings/copy_rules.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "ui/colours/colours_dialog.h"
#include "ui/dialogs/small_dialogs.h"
#include "ui/editors/editor_dialogs.h"
#include "ui/panel/dialog_frames.h"
#include "ui/panel/help_pages.h"
#include "ui/panel/panel_keys.h"
#include "ui/panel/panel_modes.h"
#include "ui/panel/panel_theme.h"
#include "ui/panel/prefs_dialog.h"
#include "ui/toolkit/compact_fields.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_actions.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/text.h"
#include "ui/toolkit/windows.h"
#include "ui_panel_view.h"

// The panel's images are Qt resources of the plug-in; the static library's linker would drop
// them, so they are registered explicitly. Q_INIT_RESOURCE must be used outside any namespace.
static void InitPanelResources() {
    Q_INIT_RESOURCE(zororadava_panel);
}

namespace zor {

// Whoever loads the panel sets the hooks before awakeFromNib runs; a hook left null is skipped.
PanelLoadHooks panelLoadHooks;

namespace {

constexpr const char* kImages = ":/Zororadava/panel/";

QIcon image(const QString& name) {
    return QIcon(QString::fromLatin1(kImages) + name + QStringLiteral(".svg"));
}

// Draws the SVG at the size asked for, so the picture stays sharp; the result is a fixed pixmap
// that does not follow a later resize of its label.
QPixmap picture(const QString& name, QSize size) {
    return image(name).pixmap(size);
}

// Registry names that are not "G" + the outlet's name without its "PAN".
struct RegistryName {
    const char* registry;
    const char* outlet;
};
// The general rule would give "GHampesVerticales" for PANHampesVerticales, with a capital H, and
// would cut three useful letters from the two outlets that do not start with "PAN".
constexpr RegistryName kRenamed[] = {
    {"GzoneDecalageXSeg", "PANzoneDecalageX"},
    {"GzoneDecalageYSeg", "PANzoneDecalageY"},
    {"GhampesVerticales", "PANHampesVerticales"},
    {"GboutonReveilEtiqNSView", "BoutonReveilEtiqNSView"},
    {"GbidonActiveOutilEtiq", "BidonActiveOutilEtiq"},
};

// Outlets published as "G" + their name (arrowheads and points keep their own names).
constexpr const char* kOwnNames[] = {"FlElegant",  "FlVecteur",  "FlPleine",
                                     "FlCreuse",   "FlEditable", "PtRondPlein",
                                     "PtRondVide", "PtTrait",    "PtCroix"};

// Outlets published as "G" + their name without "PAN".
constexpr const char* kPanelOutlets[] = {
    "PANqorBT",
    "PANurlBT",
    "PANzoneZoom",
    "PANmotZoomNSView",
    "PANstepperPlusZoom",
    "PANstepperMoinsZoom",
    "PANzoneEpaisseur",
    "PANdessinCouleur",
    "PANEtiqSans",
    "PANEtiqRect",
    "PANEtiqRectPlus",
    "PANEtiqRectMoins",
    "PANEtiqCercle",
    "PANEtiqTriangle",
    "PANEtiqTrapeze",
    "PANEtiqEditable",
    "PANhampesClassiques",
    "PANhampesHorizontales",
    "PANzoneAngleHampe",
    "PANzoneLongueurHampe",
    "PANzoneAttache",
    "PANAttacheNSView",
    "PANzoneCorps",
    "PANdessinT",
    "PANlistePolices",
    "PANzoneMargeHoriz",
    "PANzoneMargeVerti",
    "PANlisteTypeTexte",
    "PANzoneTexteAvant",
    "PANzoneTexteAuto",
    "PANzoneTexteApres",
    "PANzoneIncrement",
    "PANsignePlus",
    "PANsignePlusSombre",
    "PANzoneTexteLibre",
    "PANnumeroPage",
    "PANmotMargeHoriz",
    "PANmotMargeVerti",
    "PANmotLongueurHampe",
    "PANmotMargeHorizSombre",
    "PANmotMargeVertiSombre",
    "PANmotLongueurHampeSombre",
    "PANaide",
    "PANaidePageAvant",
    "PANaidePageApres",
    "PANmotAngleHampe",
    "PANlongueurHampeNSView",
    "PANclicMotDecalG",
    "PANclicMotDecalD",
    "PANmotMargeX",
    "PANmotMargeY",
};

// These names serve twice, to find the button in the view and to build its image file names, so
// renaming an outlet means renaming its two images as well.
constexpr const char* kChoiceButtons[] = {
    "FlElegant",
    "FlVecteur",
    "FlPleine",
    "FlCreuse",
    "FlEditable",
    "PtRondPlein",
    "PtRondVide",
    "PtTrait",
    "PtCroix",
    "PANEtiqSans",
    "PANEtiqRect",
    "PANEtiqRectPlus",
    "PANEtiqRectMoins",
    "PANEtiqCercle",
    "PANEtiqTriangle",
    "PANEtiqTrapeze",
    "PANEtiqEditable",
    "PANhampesClassiques",
    "PANhampesHorizontales",
    "PANHampesVerticales",
};

} // namespace

// Resources must be registered before loadImages asks for them, and setupUi must have created the
// controls before the later steps use the ui pointers or look up children by name.
ZororadavaDialogue::ZororadavaDialogue(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PanneauVue>()),
      keys_(std::make_unique<DelegateTouchesEtiq>(this)) {
    InitPanelResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("PANdialogue"));
    // The panel is narrow: its list arrows leave their room to the values.
    tk::useCompactFields(this);
    loadImages();
    setTooltips();
    connectActions();
    connectKeys();
}

// This body runs while the members still exist. The child widgets are deleted later, by QWidget's
// destructor, when keys_ and ui are already gone, so signals and delegates have to be cut here.
// Comparing with keys_ leaves a delegate set by someone else in place.
ZororadavaDialogue::~ZororadavaDialogue() {
    tk::detachChildSignals(this);
    // The fields go with the view; detach the delegate before it goes.
    for (QWidget* field : findChildren<QWidget*>())
        if (tk::fieldDelegate(field) == keys_.get())
            tk::setFieldDelegate(field, nullptr);
}

// The number fields and the text fields of the Tab order answer the arrow keys and Tab.
void ZororadavaDialogue::connectKeys() {
    // One delegate serves them all and learns from the control it is handed which field is
    // concerned. The last two have no entry in PanelField, so they take no arrow steps and are
    // here for Tab.
    QWidget* const fields[] = {
        ui->PANzoneZoom,          ui->PANzoneEpaisseur,  ui->PANzoneCorps,
        ui->PANzoneDecalageX,     ui->PANzoneDecalageY,  ui->PANzoneMargeHoriz,
        ui->PANzoneMargeVerti,    ui->PANzoneAngleHampe, ui->PANzoneAttache,
        ui->PANzoneLongueurHampe, ui->PANzoneIncrement,  ui->PANzoneTexteAuto,
        ui->PANzoneTexteLibre,
    };
    for (QWidget* field : fields)
        tk::setFieldDelegate(field, keys_.get());
}

void ZororadavaDialogue::loadImages() {
    for (const char* name : kChoiceButtons) {
        // The search matches both type and name: an outlet that is missing or is not a
        // ChoiceButton gives null and is passed over.
        auto* button = findChild<tk::ChoiceButton*>(QString::fromLatin1(name));
        if (button == nullptr)
            continue;
        QString file = QString::fromLatin1(name);
        // "PANEtiqRect" becomes "EtiqRect" and loads EtiqRect_0.svg and EtiqRect_1.svg, while
        // "FlVecteur" has no prefix and is used whole.
        if (file.startsWith(QStringLiteral("PAN")))
            file.remove(0, 3);
        // The images show the choice themselves: the chosen one is drawn in state 0.
        button->setPressedState(-1);
        button->setIconSize(QSize(22, 22));
        button->setStateIcon(0, image(file + QStringLiteral("_0")));
        button->setStateIcon(1, image(file + QStringLiteral("_1")));
        // Buttons start as not chosen; PANinit later puts the chosen ones in state 0 from the
        // settings.
        button->setState(1);
    }
    ui->PANqorBT->setIcon(image(QStringLiteral("qor")));
    ui->PANqorBT->setIconSize(QSize(24, 22));
    ui->PANurlBT->setIcon(image(QStringLiteral("url")));
    ui->PANurlBT->setIconSize(QSize(22, 20));
    const struct {
        QLabel* label;
        const char* file;
    } pictures[] = {
        {ui->PANmotMargeHoriz, "motMargeHoriz"},
        {ui->PANmotMargeHorizSombre, "motMargeHorizSombre"},
        {ui->PANmotMargeVerti, "motMargeVerti"},
        {ui->PANmotMargeVertiSombre, "motMargeVertiSombre"},
        {ui->PANmotLongueurHampe, "motLongueurHampe"},
        {ui->PANmotLongueurHampeSombre, "motLongueurHampeSombre"},
        {ui->PANsignePlus, "signePlus"},
        {ui->PANsignePlusSombre, "signePlusSombre"},
    };
    // The size comes from the interface file's geometry, which is why this has to follow setupUi.
    for (const auto& p : pictures)
        p.label->setPixmap(picture(QString::fromLatin1(p.file), p.label->size()));
}

void ZororadavaDialogue::setTooltips() {
    // A field and the word or drawing beside it carry the same text, so change both entries
    // together. The tie-line texts are starting values: showTieTooltip sets them again when a pole
    // type is chosen.
    const struct {
        QWidget* control;
        const char* text;
    } tips[] = {
        {ui->PANzoneAttache, "Length of the tie line (+ or -)."},
        {ui->PANAttacheNSView, "Length of the tie line (+ or -)."},
        {ui->PANzoneMargeHoriz, "Horizontal margin."},
        {ui->PANmotMargeX, "Horizontal margin."},
        {ui->PANzoneMargeVerti, "vertical margin."},
        {ui->PANmotMargeY, "vertical margin."},
        {ui->PANzoneTexteAvant, "Fixed text before the variable label's text."},
        {ui->PANzoneTexteAuto, "Next value (number or letters)."},
        {ui->PANzoneTexteApres, "Fixed text after the variable label's text."},
        {ui->PANzoneIncrement, "Increment (will be added to the current label's text)."},
        {ui->PANzoneZoom, "Arrowheads size."},
        {ui->PANzoneEpaisseur, "Lines weights."},
        {ui->PANzoneCorps, "Size of the text."},
        {ui->PANdessinT, "Size of the text."},
        {ui->PANzoneDecalageX, "Horizontal text gap (Click+Ctrl->0)"},
        {ui->PANclicMotDecalG, "Horizontal text gap (Click+Ctrl->0)"},
        {ui->PANzoneDecalageY, "Vertical text gap (Click+Ctrl->0)"},
        {ui->PANclicMotDecalD, "Vertical text gap (Click+Ctrl->0)"},
        {ui->PANzoneLongueurHampe, "Label's pole length."},
        {ui->PANlongueurHampeNSView, "Label's pole length."},
        {ui->PANzoneAngleHampe, "Label's pole angle (from 0\u00b0 to 360\u00b0)."},
        {ui->PANmotAngleHampe, "Label's pole angle (from 0\u00b0 to 360\u00b0)."},
        {ui->PANhampesClassiques, "Oblique poles."},
        {ui->PANhampesHorizontales, "Horizontal poles."},
        {ui->PANHampesVerticales, "Vertical poles."},
        {ui->PANqorBT, "Back to the default settings of the preferences."},
        {ui->PANurlBT, "Rovavu on the web."},
    };
    // The degree sign lies outside ASCII, so the literals are read as UTF-8.
    for (const auto& tip : tips)
        tip.control->setToolTip(QString::fromUtf8(tip.text));
}

// Gives a number field a single action for both ways of changing it. The action takes no argument
// and has to read the field itself, and it may run more than once for the same value, so it must
// bear being repeated.
void ZororadavaDialogue::connectField(QComboBox* field, void (ZororadavaDialogue::*action)()) {
    // A number typed is read as typed, never completed from the list.
    field->setCompleter(nullptr);
    // Picking an item of the list, and ending the editing of the text (Return or leaving).
    connect(field, &QComboBox::activated, this, action);
    tk::onFieldAction(field, [this, action] { (this->*action)(); });
}

void ZororadavaDialogue::connectActions() {
    using Z = ZororadavaDialogue;
    connect(ui->BidonAcquisitionEtiq, &QPushButton::clicked, this, &Z::BidonAcquisitionEtiqCBP);
    connect(ui->BidonActiveOutilEtiq, &QPushButton::clicked, this, &Z::BidonActiveOutilEtiqCBP);
    connectField(ui->PANzoneZoom, &Z::PANzoomCBP);
    connectField(ui->PANzoneEpaisseur, &Z::PANepaisCBP);
    tk::onFieldAction(ui->PANzoneCorps, [this] { PANcorpsCBP(); });
    connectField(ui->PANzoneDecalageX, &Z::PANdecalageXCBP);
    connectField(ui->PANzoneDecalageY, &Z::PANdecalageYCBP);
    connectField(ui->PANzoneMargeHoriz, &Z::PANzoneMargeHorizCBP);
    connectField(ui->PANzoneMargeVerti, &Z::PANzoneMargeVertiCBP);
    connectField(ui->PANzoneAttache, &Z::PANattacheCBP);
    connectField(ui->PANzoneLongueurHampe, &Z::PANlongueurHampeCBP);
    connectField(ui->PANzoneAngleHampe, &Z::PANangleHampeCBP);
    connectField(ui->PANzoneIncrement, &Z::PANzoneIncrementCBP);
    // The clicked signal does not carry the modifier keys, so the filter has to see the mouse
    // events of both steppers first.
    ui->PANstepperPlusZoom->installEventFilter(this);
    ui->PANstepperMoinsZoom->installEventFilter(this);
    connect(ui->PANstepperPlusZoom, &QToolButton::clicked, this, &Z::PANstepperPlusZoomCBP);
    connect(ui->PANstepperMoinsZoom, &QToolButton::clicked, this, &Z::PANstepperMoinsZoomCBP);

    // Buttons that stand for the same choice share an action: the three rectangle buttons, the
    // triangle and trapezoid, and the points with the arrowheads. PtRondPlein runs FlElegantCBP,
    // for example, because the disc and the elegant arrowhead have the same figure number.
    const struct {
        QAbstractButton* button;
        void (Z::*action)();
    } buttons[] = {
        {ui->PANEtiqSans, &Z::PANEtiqSansCBP},
        {ui->PANEtiqRect, &Z::PANEtiqRectCBP},
        {ui->PANEtiqRectPlus, &Z::PANEtiqRectCBP},
        {ui->PANEtiqRectMoins, &Z::PANEtiqRectCBP},
        {ui->PANEtiqCercle, &Z::PANEtiqCercleCBP},
        {ui->PANEtiqTriangle, &Z::PANEtiqTriangleCBP},
        {ui->PANEtiqTrapeze, &Z::PANEtiqTriangleCBP},
        {ui->PANEtiqEditable, &Z::PANEtiqEditableCBP},
        {ui->FlElegant, &Z::FlElegantCBP},
        {ui->FlVecteur, &Z::FlVecteurCBP},
        {ui->FlPleine, &Z::FlPleineCBP},
        {ui->FlCreuse, &Z::FlCreuseCBP},
        {ui->FlEditable, &Z::FlEditableCBP},
        {ui->PtRondPlein, &Z::FlElegantCBP},
        {ui->PtRondVide, &Z::FlVecteurCBP},
        {ui->PtTrait, &Z::FlPleineCBP},
        {ui->PtCroix, &Z::FlEditableCBP},
        {ui->PANhampesClassiques, &Z::PANHampesClassiquesCBP},
        {ui->PANhampesHorizontales, &Z::PANHampesHorizontalesCBP},
        {ui->PANHampesVerticales, &Z::PANHampesVerticalesCBP},
        {ui->PANqorBT, &Z::PANqorCBP},
        {ui->PANurlBT, &Z::PANurlCBP},
        {ui->PANaidePageAvant, &Z::PANaideAvant},
        {ui->PANaidePageApres, &Z::PANaideApres},
    };
    for (const auto& b : buttons)
        connect(b.button, &QAbstractButton::clicked, this, b.action);

    // QComboBox::activated is sent for a user's choice and not for setCurrentIndex, so PANinit can
    // set the index without running this action.
    connect(ui->PANlisteTypeTexte, &QComboBox::activated, this, &Z::PANlisteTypeTexteCBP);
    tk::onFieldAction(ui->PANzoneTexteAvant, [this] { PANzoneTexteAvantCBP(); });
    tk::onFieldAction(ui->PANzoneTexteAuto, [this] { PANzoneTexteAutoCBP(); });
    tk::onFieldAction(ui->PANzoneTexteApres, [this] { PANzoneTexteApresCBP(); });
    // Picking from the list passes the index, which tells a free text from the eleventh entry that
    // opens the dialog; ending the edit of the text goes through the other action.
    connect(ui->PANzoneTexteLibre, &QComboBox::activated, this, &Z::freeTextChosen);
    tk::onFieldAction(ui->PANzoneTexteLibre, [this] { PANzoneTexteLibreCBP(); });
    connect(ui->PANlistePolices, &QComboBox::activated, this, &Z::PANnomsPolicesCBP);
}

// Publishes the panel and its controls under the names by which the tool, the flyout menu and the
// mode functions find them. Showing or enabling controls through the registry depends on this
// having run.
void ZororadavaDialogue::registerControls() {
    tk::registerControl("GdialoguePAN", this);
    for (const char* outlet : kPanelOutlets) {
        const std::string name(outlet);
        // Drops the three letters of "PAN": "PANzoneZoom" is published as "GzoneZoom". An outlet
        // without that prefix belongs in one of the other two tables.
        tk::registerControl("G" + name.substr(3), findChild<QWidget*>(QString::fromLatin1(outlet)));
    }
    for (const char* outlet : kOwnNames)
        tk::registerControl(std::string("G") + outlet,
                            findChild<QWidget*>(QString::fromLatin1(outlet)));
    for (const RegistryName& entry : kRenamed)
        tk::registerControl(entry.registry, findChild<QWidget*>(QString::fromLatin1(entry.outlet)));
    // The tool may have published stand-ins of the fields before the panel existed; the
    // panel's own fields have taken their names.
    destroyStandInFields();
}

void ZororadavaDialogue::BidonAcquisitionEtiqCBP() {
    if (ai::gSuites != nullptr && Outil)
        ai::gSuites->tool->SetSelectedTool(Outil);
    // Runs even when there is no host or tool, since the rest of the loading relies on the
    // registry.
    registerControls();
}

// Selects the tool without publishing the controls again.
void ZororadavaDialogue::BidonActiveOutilEtiqCBP() {
    if (ai::gSuites != nullptr && Outil)
        ai::gSuites->tool->SetSelectedTool(Outil);
}

// Reads into a local string, so a failed read keeps the default address, while a stored empty
// string is accepted and hides the button.
void ZororadavaDialogue::readWebAddress() {
    webAddress_ = kDefaultWebAddress;
    if (ai::gSuites != nullptr && ai::gSuites->preference != nullptr) {
        std::string stored;
        if (ai::gSuites->preference->GetStringPreference(kPrefsSection, kWebAddressKey, &stored) ==
            ai::kNoErr)
            webAddress_ = stored;
    }
    ui->PANurlBT->setHidden(webAddress_.empty());
}

void ZororadavaDialogue::awakeFromNib() {
    const tk::Frame screen = tk::visibleFrame();
    // click() calls the connected action before it returns, so the controls are already registered
    // when the next lines run.
    ui->BidonAcquisitionEtiq->click();
    if (panelLoadHooks.CalculerCurseurs != nullptr)
        panelLoadHooks.CalculerCurseurs();
    computeFirstDialogFrames(screen.width, screen.height, settings.TypeCouleurContours);
    loadPreferencesDialog(this);
    // The callback lets the colours dialog have the arrowhead or point buttons shown again without
    // knowing the controller's type.
    colours::loadColoursDialog(
        {[this] { ActivePointesOuPoints(); }, &PositionDialogueCouleurs, this});
    loadEditorDialogs({&PositionDialogueEdi, &PositionDialogueFor, this});
    loadSmallDialogs(this);
    // The free texts dialog fills the panel's list of free texts; without it the list is
    // filled from the settings.
    if (tk::findControl("GdialogueMOD") == nullptr)
        fillFreeTextList();
    readWebAddress();
    // Comes before PANinit, which applies the theme's colours.
    readHostTheme();
    PANinit();
    // The panel starts disabled. This follows PANinit so that the visibility rules work on the
    // modes just set.
    ActiverZonesZororadava(0);
    applyThemePictures();
}

// The first ten entries are the customisable free texts (UTF-8); the eleventh opens their
// dialog. The combo box shows the first.
void ZororadavaDialogue::fillFreeTextList() {
    // Replaces entries in place, so whatever follows the tenth keeps its position: a list of
    // eleven still has eleven afterwards, and an empty one ends with ten.
    QComboBox* list = ui->PANzoneTexteLibre;
    for (int i = 0; i < 10; ++i) {
        // The free texts are numbered from 1 and the list from 0; a missing text leaves an empty
        // entry, which keeps the numbering aligned.
        const std::string* text = texteLibre(i + 1);
        const QString entry = QString::fromUtf8(text != nullptr ? *text : std::string());
        if (i < list->count())
            list->removeItem(i);
        list->insertItem(i, entry);
    }
    // Changes the text shown, not the current index.
    list->setEditText(list->itemText(0));
}

// Puts the panel back to its starting state from the settings and returns the help to its first
// page. The controls must be registered beforehand.
void ZororadavaDialogue::PANinit() {
    Settings& s = settings;
    const char sep = s.VirguleOuPoint;
    // Comes first because s is a reference: the fields filled below show the values as this call
    // leaves them.
    applyPanelInitialisation();
    // Covers the panel at its largest size, 480 by 175, and is raised above the other controls so
    // that it receives the mouse before them.
    ui->BoutonReveilEtiqNSView->setGeometry(0, 0, 480, 175);
    ui->BoutonReveilEtiqNSView->raise();
    applyThemeColours();
    // No separator is passed, as millimetre fields keep the decimal point even when the others use
    // a comma.
    tk::setFieldText(ui->PANzoneAttache,
                     QString::fromStdString(shortText(s.LongueurAttacheDefaut, " mm")));
    showPoints(ui->PANzoneMargeHoriz, s.MargeHoriz);
    showPoints(ui->PANzoneMargeVerti, s.MargeVerti);
    // Index 0 is the automatic text and 1 the free text.
    ui->PANlisteTypeTexte->setCurrentIndex(s.FlagAuto ? 0 : 1);
    ui->PANlisteTypeTexte->setToolTip(textTypeTooltip(s.FlagAuto));
    // These three texts are held in Mac Roman, unlike the free texts, which are UTF-8; mixing the
    // two conversions would garble accented letters.
    ui->PANzoneTexteAvant->setText(tk::fromMacRoman(s.PtrTexteAvant));
    ui->PANzoneTexteAuto->setText(tk::fromMacRoman(s.PtrTexteAuto));
    ui->PANzoneTexteApres->setText(tk::fromMacRoman(s.PtrTexteApres));
    tk::setFieldText(ui->PANzoneIncrement, QStringLiteral("1"));
    if (ai::gSuites != nullptr)
        buildLabelStyles(ai::gSuites->pathStyle);
    tk::setFieldText(ui->PANzoneZoom, QString::fromStdString(zoomText(s.Zoom, sep)));
    showPoints(ui->PANzoneEpaisseur, s.Epaisseur);
    showPoints(ui->PANzoneCorps, s.Corps);
    showPoints(ui->PANzoneDecalageX, s.DecalageHorizTexteEtiquette);
    showPoints(ui->PANzoneDecalageY, s.DecalageVertiTexteEtiquette);
    // The length and angle shown here are constants, "40 mm" and "30 °", not read from the
    // settings, so a different starting pole has to be changed here too. 30 is also the angle that
    // choosing oblique poles sets.
    tk::setFieldText(ui->PANzoneLongueurHampe, QString::fromStdString(shortText(40, " mm")));
    tk::setFieldText(ui->PANzoneAngleHampe, QString::fromStdString(shortText(30, " \u00b0", sep)));
    PANrechercheNomsPolices();
    selectFont();
    // These three read the settings and replace the unchosen state that loadImages gave the
    // buttons.
    ActivePointesOuPoints();
    ActiveZororadava();
    ActiveTypeHampes();
    // The drawn views have no text to set, so they are asked to repaint with the new values.
    ui->PANdessinCouleur->update();
    ui->PANdessinT->update();
    ui->PANmotZoomNSView->update();
    // The page number must be reset before TexteAide shows the page, and the buttons must agree
    // with it: on page 1 there is no previous page.
    PageAide = 1;
    NbrPages = 13;
    ui->PANaidePageAvant->setEnabled(false);
    ui->PANaidePageAvant->setToolTip(QStringLiteral("Help first page."));
    ui->PANaidePageApres->setEnabled(true);
    ui->PANaidePageApres->setToolTip(QStringLiteral("Help next page."));
    ui->PANaide->resize(220, ui->PANaide->height());
    TexteAide();
}

// Shows the shape held in NumeroEtiq, so callers write the setting first, as chooseShape does.
void ZororadavaDialogue::ActiveZororadava() {
    ActivationBoutonsZororadava();
}

// Works from NumeroFleche, which chooseFigure sets just before calling it.
void ZororadavaDialogue::ActivePointesOuPoints() {
    showFigureButtons();
}

void ZororadavaDialogue::ActiveTypeHampes() {
    showPoleType();
}

} // namespace zor
