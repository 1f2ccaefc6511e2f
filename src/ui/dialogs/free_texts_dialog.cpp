/*
 * Ten line edits are the working copy of the texts held by texteLibre(1) to texteLibre(10), and
 * nothing typed counts until OK. MODinitDialogue copies texts to fields and to the panel's combo
 * box, and MODok copies fields to combo box, texts and preferences in that order. Escape and the
 * close box are turned into a click on Cancel, so both ways of leaving share MODannuler. The
 * fields are found by object name, so setupUi has to run before anything that calls field().
 */
#include "ui/dialogs/free_texts_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

#include "host/plugin_globals.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "ui/dialogs/placement.h"
#include "ui/panel/dialog_frames.h"
#include "ui/toolkit/registry.h"
#include "ui_free_texts_dialog.h"

namespace zor {
namespace {

constexpr int kTextCount = 10;
// Object names of the fields in text order: entry 0 belongs to field 1 and texteLibre(1). Changing
// the order would store texts under other numbers.
constexpr const char* kFieldNames[kTextCount] = {
    "MODtexteLibreUn",   "MODtexteLibreDeux", "MODtexteLibreTrois", "MODtexteLibreQuatre",
    "MODtexteLibreCinq", "MODtexteLibreSix",  "MODtexteLibreSept",  "MODtexteLibreHuit",
    "MODtexteLibreNeuf", "MODtexteLibreDix",
};

// Looked up at each use and null while no such control is registered, so callers test the result.
QComboBox* panelList() {
    return tk::findControl<QComboBox>("GzoneTexteLibre");
}

} // namespace

FreeTextsDialog::FreeTextsDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FreeTextsDialogUi>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("MODdialogue"));
    setWindowFlag(Qt::Window);
    // QDialog would otherwise let one of these buttons take Return when it has the focus. OK
    // becomes the default button in windowDidBecomeMain, through its registered name.
    for (QPushButton* b : {ui->MODokBT, ui->MODannulerBT, ui->MODdefautBT})
        b->setAutoDefault(false);
    // A button's own shortcut clicks it later, after a short animation; Default answers at once.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this), &QShortcut::activated,
            ui->MODdefautBT, &QPushButton::click);
    for (int i = 1; i <= kTextCount; ++i)
        field(i)->installEventFilter(this);
    connect(ui->MODokBT, &QPushButton::clicked, this, &FreeTextsDialog::MODok);
    connect(ui->MODannulerBT, &QPushButton::clicked, this, &FreeTextsDialog::MODannuler);
    connect(ui->MODdefautBT, &QPushButton::clicked, this, &FreeTextsDialog::MODdefaut);
}

FreeTextsDialog::~FreeTextsDialog() = default;

// Numbers start at 1, so field(1) looks up kFieldNames[0], "MODtexteLibreUn". The loops here stay
// within 1 to kTextCount and use the result without testing it.
QLineEdit* FreeTextsDialog::field(int i) const {
    if (i < 1 || i > kTextCount)
        return nullptr;
    return findChild<QLineEdit*>(QString::fromLatin1(kFieldNames[i - 1]));
}

// attachPlacementDelegates finds the window under "GdialogueMOD", so this runs before it.
// unloadSmallDialogs removes the same three names; a name added here has to be added there too.
void FreeTextsDialog::registerControls() {
    tk::registerControl("GdialogueMOD", this);
    tk::registerControl("GmodOKbouton", ui->MODokBT);
    // The panel takes its first free text from the first field.
    tk::registerControl("GMODtexteLibreUn", ui->MODtexteLibreUn);
}

void FreeTextsDialog::fillPanelList() {
    QComboBox* list = panelList();
    if (list == nullptr)
        return;
    // Each entry is replaced in place, so entries from index 10 on keep their positions. With 4
    // entries, indexes 0 to 3 are replaced and 4 to 9 are inserted at the end.
    for (int i = 0; i < kTextCount; ++i) {
        if (i < list->count())
            list->removeItem(i);
        list->insertItem(i, field(i + 1)->text());
    }
}

void FreeTextsDialog::MODinitDialogue() {
    setWindowTitle(QStringLiteral("Prefered free text (QOR-Rovavu)."));
    ui->MODannulerBT->setText(QStringLiteral("Cancel"));
    ui->MODannulerBT->setToolTip(QStringLiteral("No modification (Esc)."));
    ui->MODdefautBT->setText(QStringLiteral("Default"));
    ui->MODdefautBT->setToolTip(QStringLiteral("Back to the default settings (Ctrl+D)."));
    for (int i = 1; i <= kTextCount; ++i)
        field(i)->setToolTip(QStringLiteral("New text for the local menu %1.").arg(i));
    for (int i = 1; i <= kTextCount; ++i)
        field(i)->setText(QString::fromUtf8(*texteLibre(i)));
    // The list is filled from the fields, so they must hold their texts by now. The edit text
    // comes last because replacing entries can change it.
    fillPanelList();
    if (QComboBox* list = panelList())
        list->setEditText(field(1)->text());
    ui->MODokBT->setEnabled(true);
    ui->MODokBT->setToolTip(QStringLiteral("Validation of the new default settings (Return)."));
}

void FreeTextsDialog::MODok() {
    // The list first: replacing the entry shown would change the combo box's text.
    fillPanelList();
    if (QComboBox* list = panelList())
        list->setEditText(field(1)->text());
    // storeFreeTexts receives no texts as arguments, so they are put in texteLibre before it is
    // called.
    for (int i = 1; i <= kTextCount; ++i)
        *texteLibre(i) = field(i)->text().toStdString();
    // A failing write leaves that key as it was in the store; the texts stay in memory.
    if (ai::gSuites != nullptr && ai::gSuites->preference != nullptr)
        storeFreeTexts(ai::gSuites->preference);
    closeDialogWindow(this, PositionDialogueMod);
}

// The frame is saved and the window ordered out first; the fields then go back to the texts in
// texteLibre, ready for the next opening.
void FreeTextsDialog::MODannuler() {
    closeDialogWindow(this, PositionDialogueMod);
    MODinitDialogue();
}

void FreeTextsDialog::MODdefaut() {
    for (int i = 1; i <= kTextCount; ++i)
        field(i)->setText(QStringLiteral("Customized text %1").arg(i));
}

bool FreeTextsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before the key press, to ask whether the focused widget wants the
    // key for itself. If the line edit accepted it, the Ctrl+D shortcut would not fire.
    if (event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+D is Default here, not the field's delete-forward.
    if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
        // Returning true keeps the event from the field, and leaving it ignored tells Qt that
        // nobody claimed the key.
        event->ignore();
        return true;
    }
    return false;
}

void FreeTextsDialog::reject() {
    ui->MODannulerBT->click();
}

// A window already hidden skips the Cancel click, so its frame isn't saved a second time.
void FreeTextsDialog::closeEvent(QCloseEvent* event) {
    if (isVisible())
        ui->MODannulerBT->click();
    event->accept();
}

} // namespace zor
