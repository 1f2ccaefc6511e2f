/*
 * Builds the colours window, publishes and connects its controls, and keeps them in step with the
 * working copies held in settings. A slider move or a typed value is rounded where needed and goes
 * to setChannel, which stores it, mirrors it to the other colours under the lock and redraws.
 * Choosing another target, colour type or lock state changes the working copies first and then
 * refills the controls through showValues and applyLayout. settings.ContourFondTexte tells which
 * colour is in edit, and filling_ keeps the dialog's own writes to its fields from coming back as
 * user input. loadColoursDialog has to run before anything uses instance(), and the logic object
 * is a child of its window, so deleting the window ends both.
 */
#include "ui/colours/colours_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <cmath>

#include "settings/copy_rules.h"
#include "ui/colours/colour_views.h"
#include "ui/colours/keyboard.h"
#include "ui/colours/sliders.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/field_actions.h"
#include "ui/toolkit/field_commands.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"
#include "ui_colours_dialog.h"

// The dialog's pictures live in the plug-in's resources, which nobody refers to by symbol, so
// they are registered explicitly; Q_INIT_RESOURCE must be used outside any namespace.
static void initColoursResources() {
    Q_INIT_RESOURCE(zororadava_colours);
}

namespace zor::colours {
namespace {

// The one loaded dialog, set by the constructor and cleared by the destructor. It does not own the
// object: the window does.
ColoursDialog* gDialog = nullptr;

// The dialog's window: Esc and the close box cancel, Return presses the default button (OK).
class ColoursWindow : public QDialog {
  public:
    explicit ColoursWindow(QWidget* owner) : QDialog(owner) {}

  protected:
    // QDialog sends both Esc and the close box here. The base method is not called, because
    // COUannuler itself takes the window off the screen, resets the working copies and stops the
    // modal run.
    void reject() override {
        if (ColoursDialog* dialog = ColoursDialog::instance())
            dialog->COUannuler();
    }
};

constexpr const char* kLockedTip = "The stroke, the fill and the text will have the same color.";
constexpr const char* kUnlockedTip = "he stroke, the fill and the text can have different colors.";

struct ChannelTexts {
    const char* labelTitle;
    const char* labelTip;
    const char* sliderTip;
    const char* fieldTip;
};

// Rows are looked up by channel number in COUinitDialogue, so their order must stay that of
// Channel.
constexpr ChannelTexts kChannelTexts[kChannelCount] = {
    {"G", "Gray", "Slider for the gray.", "Gray level (from 0 % to 100 %)."},
    {"R", "Red", "Slider for the red.", "Red level (from 0 to 255)."},
    {"G", "Green", "Slider for the green.", "Green level (from 0 to 255)."},
    {"B", "Blue", "Slider for the bleu.", "Blue level (from 0 to 255)."},
    {"C", "Cyan", "Slider for the cyan.", "Percentage for cyan (from 0% to 100%)."},
    {"M", "Magenta", "Slider for the magenta.", "Percentage for magenta (from 0% to 100%)."},
    {"Y", "Yellow", "Slider for the yellow.", "Percentage for yellow (from 0% to 100%)."},
    {"K", "Noir", "Slider for the black.", "Percentage for black (from 0% to 100%)."},
};

// Decodes as UTF-8 because some texts hold characters outside ASCII, such as the degree sign in
// the angle tooltip.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

ColoursDialog* ColoursDialog::instance() {
    return gDialog;
}

// The parameter links is moved from in the initialiser list, so the body reads links_ only. The
// control arrays must be filled before registerControls and connectControls, which use the
// sliders, fields and labels of every channel without a null test. The values are not filled here:
// loadColoursDialog calls COUinitDialogue afterwards.
ColoursDialog::ColoursDialog(ColoursDialogLinks links)
    : ui_(std::make_unique<Ui::ColoursDialogUi>()), links_(std::move(links)),
      keyboard_(std::make_unique<DelegateCouleursEtiq>(*this)) {
    if (links_.frame != nullptr)
        frame_ = links_.frame;
    auto* window = new ColoursWindow(links_.owner);
    window_ = window;
    ui_->setupUi(window);
    window_->installEventFilter(this);
    // The logic lives as long as its window, which its owner destroys.
    setParent(window_);
    Ui::ColoursDialogUi& u = *ui_;
    sliders_[kGris] = u.COUglissiereGrisEtiq;
    sliders_[kRouge] = u.COUglissiereRougeEtiq;
    sliders_[kVert] = u.COUglissiereVertEtiq;
    sliders_[kBleu] = u.COUglissiereBleuEtiq;
    sliders_[kCyan] = u.COUglissiereCyanEtiq;
    sliders_[kMagenta] = u.COUglissiereMagentaEtiq;
    sliders_[kJaune] = u.COUglissiereJauneEtiq;
    sliders_[kNoir] = u.COUglissiereNoirEtiq;
    // Gray has no inner bar, so bars_[kGris] stays null and each loop over the bars tests for it.
    bars_[kRouge] = u.COUinterieurGlissiereRouge;
    bars_[kVert] = u.COUinterieurGlissiereVert;
    bars_[kBleu] = u.COUinterieurGlissiereBleu;
    bars_[kCyan] = u.COUinterieurGlissiereCyan;
    bars_[kMagenta] = u.COUinterieurGlissiereMagenta;
    bars_[kJaune] = u.COUinterieurGlissiereJaune;
    bars_[kNoir] = u.COUinterieurGlissiereNoir;
    fields_[kGris] = u.COUzoneGris;
    fields_[kRouge] = u.COUzoneRouge;
    fields_[kVert] = u.COUzoneVert;
    fields_[kBleu] = u.COUzoneBleu;
    fields_[kCyan] = u.COUzoneCyan;
    fields_[kMagenta] = u.COUzoneMagenta;
    fields_[kJaune] = u.COUzoneJaune;
    fields_[kNoir] = u.COUzoneNoir;
    labels_[kGris] = u.COUlabelG;
    labels_[kRouge] = u.COUlabelR;
    labels_[kVert] = u.COUlabelV;
    labels_[kBleu] = u.COUlabelB;
    labels_[kCyan] = u.COUlabelC;
    labels_[kMagenta] = u.COUlabelM;
    labels_[kJaune] = u.COUlabelJ;
    labels_[kNoir] = u.COUlabelN;
    u.COUcadenas->setToggles(true);
    u.COUcadenas->setPressedState(-1);
    // State 0 is the closed padlock and state 1 the open one; showLock picks the state from the
    // working lock flag.
    u.COUcadenas->setStateIcon(0, QIcon(QPixmap(":/images/CadenasFerme.png")));
    u.COUcadenas->setStateIcon(1, QIcon(QPixmap(":/images/CadenasOuvert.png")));
    gDialog = this;
    registerControls();
    connectControls();
}

// Runs while the window destroys its children; the fields and their keyboard filters are gone.
ColoursDialog::~ColoursDialog() {
    tk::detachChildSignals(this);
    if (gDialog == this)
        gDialog = nullptr;
}

// Only 1 gives the first arrowhead's field; any other number gives the second's.
QLineEdit* ColoursDialog::angleField(int arrowhead) const {
    return arrowhead == 1 ? ui_->COUanglePointeUn : ui_->COUanglePointeDeux;
}

// Makes the controls reachable by name for code that has no pointer to the dialog, such as
// openColoursDialog, which finds the window as GdialogueCOU. unloadColoursDialog takes the entries
// out again.
void ColoursDialog::registerControls() {
    tk::registerControl("GdialogueCOU", window_);
    tk::registerControl("GcouOKbouton", ui_->COUokBT);
    // The controls the drawn views and the keyboard reach: G + the outlet's name without "COU".
    QList<QWidget*> published;
    for (int c = 0; c < kChannelCount; ++c) {
        published << sliders_[c] << fields_[c];
        if (bars_[c] != nullptr)
            published << bars_[c];
    }
    published << ui_->COUCaseCouleurEtiq << ui_->COUAvecSansFond << ui_->COUanglePointeUn
              << ui_->COUanglePointeDeux << ui_->COUdessinAnglePointeUn
              << ui_->COUdessinAnglePointeDeux;
    // mid(3) drops the three letters "COU": COUzoneGris is published as GzoneGris. Renaming a
    // control in the interface file therefore changes its registry name too.
    for (QWidget* w : published)
        tk::registerControl("G" + w->objectName().mid(3).toStdString(), w);
}

// Connects user actions only: idClicked and activated are not emitted when code calls setChecked
// or setCurrentIndex, so the dialog can set these controls itself without running the actions
// again.
void ColoursDialog::connectControls() {
    Ui::ColoursDialogUi& u = *ui_;
    auto* cells = new QButtonGroup(u.COUcontoursFondsOuTexte);
    // The button ids are the ColourTarget values, so the id that idClicked delivers can be used
    // directly as the target.
    cells->addButton(u.COUcelluleTraits, kTargetStroke);
    cells->addButton(u.COUcelluleFond, kTargetFill);
    cells->addButton(u.COUcelluleTexte, kTargetText);
    connect(cells, &QButtonGroup::idClicked, this, &ColoursDialog::COUcontoursFondsOuTexteCBP);
    connect(u.COUtypeCouleur, &QComboBox::activated, this, &ColoursDialog::COUtypeCouleurCBP);
    connect(u.COUcadenas, &QAbstractButton::clicked, this, &ColoursDialog::COUcadenasCBP);
    // Both action tables are indexed by channel and must follow the order of Channel; two swapped
    // entries would make one control change another channel.
    void (ColoursDialog::*sliderActions[kChannelCount])() = {
        &ColoursDialog::COUglissiereGrisCBP,  &ColoursDialog::COUglissiereRougeCBP,
        &ColoursDialog::COUglissiereVertCBP,  &ColoursDialog::COUglissiereBleuCBP,
        &ColoursDialog::COUglissiereCyanCBP,  &ColoursDialog::COUglissiereMagentaCBP,
        &ColoursDialog::COUglissiereJauneCBP, &ColoursDialog::COUglissiereNoirCBP};
    void (ColoursDialog::*fieldActions[kChannelCount])() = {
        &ColoursDialog::COUzoneGris,  &ColoursDialog::COUzoneRouge, &ColoursDialog::COUzoneVert,
        &ColoursDialog::COUzoneBleu,  &ColoursDialog::COUzoneCyan,  &ColoursDialog::COUzoneMagenta,
        &ColoursDialog::COUzoneJaune, &ColoursDialog::COUzoneNoir};
    for (int c = 0; c < kChannelCount; ++c) {
        connect(sliders_[c], &Glissiere::moved, this, sliderActions[c]);
        // Copied into a local so that the lambda captures the pointer by value; the table itself
        // is gone once this method returns.
        const auto action = fieldActions[c];
        tk::onFieldAction(fields_[c], [this, action] { (this->*action)(); });
        tk::setFieldDelegate(fields_[c], keyboard_.get());
        // A QLabel has no clicked signal, so presses on the labels are caught in eventFilter.
        labels_[c]->installEventFilter(this);
    }
    tk::onFieldAction(u.COUanglePointeUn, [this] { COUanglePointeUnCBP(); });
    tk::onFieldAction(u.COUanglePointeDeux, [this] { COUanglePointeDeuxCBP(); });
    tk::setFieldDelegate(u.COUanglePointeUn, keyboard_.get());
    tk::setFieldDelegate(u.COUanglePointeDeux, keyboard_.get());
    connect(u.COUdefautBT, &QPushButton::clicked, this, &ColoursDialog::COUdefaut);
    connect(u.COUannulerBT, &QPushButton::clicked, this, &ColoursDialog::COUannuler);
    connect(u.COUokBT, &QPushButton::clicked, this, &ColoursDialog::COUok);
    // Command-D (Ctrl+D) puts the defaults in.
    auto* defaults = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), window_);
    connect(defaults, &QShortcut::activated, this, &ColoursDialog::COUdefaut);
}

// Watches the window and the channel labels. The window's events return false, so the window still
// handles them after the fit; a press on a label returns true and stops there, having selected the
// text of the field beside it.
bool ColoursDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        fitWindow();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLabel* label : labels_) {
            if (watched == label) {
                COUSelectionneZoneVoisine(label);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ColoursDialog::setTexts() {
    Ui::ColoursDialogUi& u = *ui_;
    window_->setWindowTitle(text("Colors (QOR-Rovavu)."));
    u.COUannulerBT->setText(text("Cancel"));
    u.COUannulerBT->setToolTip(text("No modification (Esc)."));
    u.COUdefautBT->setText(text("Default"));
    u.COUdefautBT->setToolTip(text("Back to the default settings (Ctrl+D)."));
    u.COUokBT->setToolTip(text("Validation of the new default settings (Return)."));
}

// Brings the whole dialog back to its opening state; it runs at loading, after OK and Cancel, and
// after a modal run started from the panel. prepareColoursDialog must come before showValues, the
// type and the angle fields, because all of these read the working copies.
void ColoursDialog::COUinitDialogue() {
    Ui::ColoursDialogUi& u = *ui_;
    Settings& s = settings;
    setTexts();
    // The stroke is the colour in edit, with every slider and field usable.
    s.ContourFondTexte = kTargetStroke;
    u.COUcelluleTraits->setChecked(true);
    // Needed because the last use may have ended on a fill without background, which leaves the
    // channels disabled.
    enableChannels(true);
    u.COUAvecSansFond->hide();
    u.COUAvecSansFond->setToolTip(text("With/without background."));
    prepareColoursDialog();
    showValues(kTargetStroke);
    s.TypeCouleurActif = s.TypeCouleurContoursProv;
    u.COUtypeCouleur->setCurrentIndex(s.TypeCouleurContoursProv);
    applyLayout(s.TypeCouleurContoursProv);
    for (int c = 0; c < kChannelCount; ++c) {
        labels_[c]->setText(text(kChannelTexts[c].labelTitle));
        labels_[c]->setToolTip(text(kChannelTexts[c].labelTip));
    }
    // Without the flag, setting the text could run angleEntered and write the shown text back as
    // if it had been typed.
    filling_ = true;
    u.COUanglePointeUn->setText(QString::fromStdString(angleFieldText(s.AnglePointe1Prov)));
    u.COUanglePointeDeux->setText(QString::fromStdString(angleFieldText(s.AnglePointe2Prov)));
    filling_ = false;
    u.COUanglePointeUn->setToolTip(text("Arrowheads angle (from 0° to 90°)."));
    const QString triangleTip = text(triangleAngleTooltip(s.FlagFlechePleinCreuxCreuseProv));
    u.COUanglePointeDeux->setToolTip(triangleTip);
    u.COUdessinAnglePointeDeux->setToolTip(triangleTip);
    for (int c = 0; c < kChannelCount; ++c) {
        sliders_[c]->setToolTip(text(kChannelTexts[c].sliderTip));
        fields_[c]->setToolTip(text(kChannelTexts[c].fieldTip));
    }
    u.COUcontoursFondsOuTexte->setToolTip(
        text("To modify the color of the stroke, the fill or the text."));
    showLock();
    colourChanged();
}

// While the lock is on, the target buttons are disabled, so the user cannot leave the stroke.
// Callers that turn the lock on must therefore select the stroke themselves.
void ColoursDialog::showLock() {
    Ui::ColoursDialogUi& u = *ui_;
    const bool locked = settings.CadenasCouleursProv;
    u.COUcadenas->setState(locked ? 0 : 1);
    u.COUcadenas->setToolTip(text(locked ? kLockedTip : kUnlockedTip));
    u.COUcontoursFondsOuTexte->setEnabled(!locked);
}

// Fills all eight channels of the target, also those of types not on show, so a later change of
// layout finds them filled. The flag is cleared at the end and not restored, so this must not be
// called from within another filling section that continues afterwards.
void ColoursDialog::showValues(ColourTarget target) {
    filling_ = true;
    for (int c = 0; c < kChannelCount; ++c) {
        const double v = provisionalChannel(target, static_cast<Channel>(c));
        sliders_[c]->setChannelValue(v);
        fields_[c]->setText(QString::fromStdString(fieldText(v)));
    }
    filling_ = false;
}

void ColoursDialog::enableChannels(bool enabled) {
    for (int c = 0; c < kChannelCount; ++c) {
        sliders_[c]->setEnabled(enabled);
        fields_[c]->setEnabled(enabled);
    }
    redrawChannels();
    ui_->COUCaseCouleurEtiq->update();
}

// Makes another colour the one in edit. Numbers outside the stroke to text range are ignored,
// which also covers a button without a valid id.
void ColoursDialog::COUcontoursFondsOuTexteCBP(int column) {
    if (column < kTargetStroke || column > kTargetText)
        return;
    Ui::ColoursDialogUi& u = *ui_;
    const auto target = static_cast<ColourTarget>(column);
    settings.ContourFondTexte = target;
    // A click has already checked the button; this serves calls that come from code.
    if (QButtonGroup* cells = u.COUcelluleTraits->group())
        cells->button(column)->setChecked(true);
    if (target == kTargetFill) {
        u.COUAvecSansFond->show();
        u.COUAvecSansFond->update();
        // A fill without background has no colour to set, so its sliders and fields are disabled
        // until the background is switched on.
        enableChannels(settings.AvecFondProv);
    } else {
        u.COUAvecSansFond->hide();
        enableChannels(true);
    }
    // Each target keeps its own colour type: with the stroke in gray and the text in CMYK, going
    // from one to the other changes the type menu and the layout as well.
    const int32_t type = provisionalType(target);
    settings.TypeCouleurActif = type;
    u.COUtypeCouleur->setCurrentIndex(type);
    showValues(target);
    applyLayout(type);
    colourChanged();
}

// Changes the type of the colour in edit. The activated signal also comes when the current entry
// is chosen again, so picking the same type drops the unsaved values of its channels: a working
// gray of 40 over a committed 75 goes back to 75.
void ColoursDialog::COUtypeCouleurCBP(int index) {
    if (index < kColourGray || index > kColourCMYK)
        return;
    Settings& s = settings;
    s.TypeCouleurActif = index;
    const auto target = static_cast<ColourTarget>(s.ContourFondTexte);
    provisionalType(target) = index;
    // The working values of that type give way to the committed ones.
    const Channel first = firstChannel(index);
    // The channels of a type must be consecutive in Channel, since they are reached as first + i.
    // Channels of the other types keep their working values.
    for (int32_t i = 0; i < channelCount(index); ++i) {
        const auto c = static_cast<Channel>(first + i);
        provisionalChannel(target, c) = committedChannel(target, c);
    }
    // Under the lock the other two colours take the new type and the values just restored, not
    // their own committed ones; otherwise the three would differ while locked.
    if (s.CadenasCouleursProv) {
        for (ColourTarget other : {kTargetStroke, kTargetFill, kTargetText}) {
            if (other == target)
                continue;
            provisionalType(other) = index;
            for (int32_t i = 0; i < channelCount(index); ++i) {
                const auto c = static_cast<Channel>(first + i);
                provisionalChannel(other, c) = provisionalChannel(target, c);
            }
        }
    }
    ui_->COUtypeCouleur->setCurrentIndex(index);
    showValues(target);
    applyLayout(index);
    colourChanged();
}

// Toggles the lock. Unlocking only updates the padlock and the target buttons and leaves the three
// colours as they are; locking also makes the fill and the text copies of the stroke.
void ColoursDialog::COUcadenasCBP() {
    Settings& s = settings;
    Ui::ColoursDialogUi& u = *ui_;
    s.CadenasCouleursProv = !s.CadenasCouleursProv;
    showLock();
    if (!s.CadenasCouleursProv)
        return;
    // The stroke becomes the colour in edit, and the fill and the text take its colour.
    s.ContourFondTexte = kTargetStroke;
    u.COUcelluleTraits->setChecked(true);
    u.COUAvecSansFond->hide();
    enableChannels(true);
    const int32_t type = s.TypeCouleurContoursProv;
    const Channel first = firstChannel(type);
    // Only the type and the channels of the stroke's type are copied. With a stroke in RGB, the
    // gray and CMYK working values of the fill and the text stay as they were.
    for (ColourTarget other : {kTargetFill, kTargetText}) {
        provisionalType(other) = type;
        for (int32_t i = 0; i < channelCount(type); ++i) {
            const auto c = static_cast<Channel>(first + i);
            provisionalChannel(other, c) = provisionalChannel(kTargetStroke, c);
        }
    }
    s.TypeCouleurActif = type;
    showValues(kTargetStroke);
    applyLayout(type);
    u.COUtypeCouleur->setCurrentIndex(type);
    colourChanged();
}

// The single way in for a new channel value, from sliders, fields and keyboard. A NaN or infinite
// value is dropped before anything changes. The value is otherwise stored as given, so callers
// must round it first.
void ColoursDialog::setChannel(Channel channel, double value) {
    if (!std::isfinite(value))
        return;
    const auto target = static_cast<ColourTarget>(settings.ContourFondTexte);
    provisionalChannel(target, channel) = value;
    // The stroke needs no line of its own here: it is the colour in edit while the lock is on, so
    // the write above has already set it.
    if (settings.CadenasCouleursProv) {
        provisionalChannel(kTargetFill, channel) = value;
        provisionalChannel(kTargetText, channel) = value;
    }
    filling_ = true;
    // Both controls are set, including the one the value came from, so that a slider or field
    // settles on the stored value.
    sliders_[channel]->setChannelValue(value);
    fields_[channel]->setText(QString::fromStdString(fieldText(value)));
    filling_ = false;
    redrawChannels();
    colourChanged();
}

// Rounds gray and the whole-number channels to the nearest unit, then lets setChannel move the
// slider to the result: a gray drag ending at 42.6 is stored as 43.
void ColoursDialog::sliderMoved(Channel channel) {
    double value = sliders_[channel]->channelValue();
    if (channel == kGris || channelIsWhole(channel))
        value = std::round(value);
    setChannel(channel, value);
}

// Reads the field's text against the channel's maximum. Unlike sliderMoved, it does not round gray
// by name: only channelIsWhole decides here.
void ColoursDialog::fieldEntered(Channel channel) {
    if (filling_)
        return;
    double value = typedValue(fields_[channel]->text().toStdString(), channelMaximum(channel));
    if (channelIsWhole(channel))
        value = std::round(value);
    setChannel(channel, value);
}

// The slider actions carry no argument, so each names its channel; connectControls ties them to
// the sliders by their position in its table.
void ColoursDialog::COUglissiereGrisCBP() {
    sliderMoved(kGris);
}
void ColoursDialog::COUglissiereRougeCBP() {
    sliderMoved(kRouge);
}
void ColoursDialog::COUglissiereVertCBP() {
    sliderMoved(kVert);
}
void ColoursDialog::COUglissiereBleuCBP() {
    sliderMoved(kBleu);
}
void ColoursDialog::COUglissiereCyanCBP() {
    sliderMoved(kCyan);
}
void ColoursDialog::COUglissiereMagentaCBP() {
    sliderMoved(kMagenta);
}
void ColoursDialog::COUglissiereJauneCBP() {
    sliderMoved(kJaune);
}
void ColoursDialog::COUglissiereNoirCBP() {
    sliderMoved(kNoir);
}

// The field actions work the same way, one for each value field, and do nothing while the dialog
// is filling its fields.
void ColoursDialog::COUzoneGris() {
    fieldEntered(kGris);
}
void ColoursDialog::COUzoneRouge() {
    fieldEntered(kRouge);
}
void ColoursDialog::COUzoneVert() {
    fieldEntered(kVert);
}
void ColoursDialog::COUzoneBleu() {
    fieldEntered(kBleu);
}
void ColoursDialog::COUzoneCyan() {
    fieldEntered(kCyan);
}
void ColoursDialog::COUzoneMagenta() {
    fieldEntered(kMagenta);
}
void ColoursDialog::COUzoneJaune() {
    fieldEntered(kJaune);
}
void ColoursDialog::COUzoneNoir() {
    fieldEntered(kNoir);
}

// Stores a typed angle in the working copy with 90 as the upper limit, then writes it back in the
// field's own format, so that the user sees the value really kept. The write is done under
// filling_ so that it cannot call this method again. Last, the matching picture is redrawn from
// the new angle.
void ColoursDialog::angleEntered(int arrowhead) {
    if (filling_)
        return;
    QLineEdit* field = angleField(arrowhead);
    const double angle = typedValue(field->text().toStdString(), 90);
    (arrowhead == 1 ? settings.AnglePointe1Prov : settings.AnglePointe2Prov) = angle;
    filling_ = true;
    field->setText(QString::fromStdString(angleFieldText(angle)));
    filling_ = false;
    (arrowhead == 1 ? static_cast<QWidget*>(ui_->COUdessinAnglePointeUn)
                    : static_cast<QWidget*>(ui_->COUdessinAnglePointeDeux))
        ->update();
}

void ColoursDialog::COUanglePointeUnCBP() {
    angleEntered(1);
}

void ColoursDialog::COUanglePointeDeuxCBP() {
    angleEntered(2);
}

// Finds the field by the label's position, as labels_ and fields_ share the channel index. A
// widget that is not one of the labels does nothing.
void ColoursDialog::COUSelectionneZoneVoisine(QWidget* label) {
    for (int c = 0; c < kChannelCount; ++c) {
        if (label == labels_[c]) {
            tk::selectText(fields_[c]);
            return;
        }
    }
}

void ColoursDialog::redrawChannels() {
    for (int c = 0; c < kChannelCount; ++c) {
        sliders_[c]->update();
        if (bars_[c] != nullptr)
            bars_[c]->update();
    }
}

// The common last step after a change to the colour in edit; it must follow the writes to
// settings, so that what it refreshes takes the new values.
void ColoursDialog::colourChanged() {
    ui_->COUCaseCouleurEtiq->update();
    COUajusteCouleurRovavu();
}

// If the dialog is already loaded, its window is returned at once: the new links are ignored and
// the controls are not initialised again.
QWidget* loadColoursDialog(ColoursDialogLinks links) {
    if (ColoursDialog* existing = ColoursDialog::instance())
        return existing->window();
    // Must precede the constructor, which loads the padlock pictures from these resources.
    initColoursResources();
    auto* dialog = new ColoursDialog(std::move(links));
    dialog->COUinitDialogue();
    return dialog->window();
}

void unloadColoursDialog() {
    ColoursDialog* dialog = ColoursDialog::instance();
    if (dialog == nullptr)
        return;
    // The entries go before the window is deleted, because w->window() needs living widgets.
    // Comparing windows also catches controls of this dialog that were registered elsewhere, and
    // leaves those of other windows alone.
    for (const std::string& name : tk::registeredControls()) {
        if (QWidget* w = tk::findControl(name); w != nullptr && w->window() == dialog->window())
            tk::unregisterControl(name);
    }
    // The logic object is a child of the window and is destroyed with it; its destructor then
    // clears gDialog, so a later loadColoursDialog builds a new dialog.
    delete dialog->window();
}

} // namespace zor::colours
