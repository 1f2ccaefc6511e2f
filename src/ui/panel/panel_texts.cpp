// The panel's text controls, the font pop-up, restore defaults and the web button.
#include <algorithm>
#include <cstdint>

#include <QComboBox>
#include <QLineEdit>

#include "host/plugin_globals.h"
#include "settings/copy_rules.h"
#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/panel/font_list.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_modes.h"
#include "ui/panel/panel_theme.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/services.h"
#include "ui/toolkit/text.h"
#include "ui/toolkit/windows.h"
#include "ui_panel_view.h"

namespace zor {
namespace {

// The eleventh entry of the free-text list opens the free texts dialog.
constexpr int kFreeTextsDialogEntry = 10;

// The first customisable free text: the free texts dialog's first field when it exists, else
// the stored text.
std::string firstFreeText() {
    if (const QWidget* field = tk::findControl("GMODtexteLibreUn"))
        return tk::toMacRomanLossy(tk::fieldText(field));
    return tk::toMacRomanLossy(QString::fromUtf8(settings.PtrTexteLibre1));
}

} // namespace

void ZororadavaDialogue::showTextType() {
    const bool automatic = settings.FlagAuto;
    ui->PANlisteTypeTexte->setCurrentIndex(automatic ? 0 : 1);
    ui->PANlisteTypeTexte->setToolTip(textTypeTooltip(automatic));
    layOutTextControls(true);
    showPlusSign();
}

void ZororadavaDialogue::PANlisteTypeTexteCBP() {
    const int item = ui->PANlisteTypeTexte->currentIndex();
    if (item == 1 && settings.FlagAuto) {
        settings.FlagAuto = false;
        settings.PtrTexteLibre = firstFreeText();
    } else if (item == 0 && !settings.FlagAuto) {
        settings.FlagAuto = true;
    } else {
        return;
    }
    showTextType();
}

void ZororadavaDialogue::PANzoneTexteAvantCBP() {
    settings.PtrTexteAvant = tk::toMacRomanLossy(ui->PANzoneTexteAvant->text());
}
void ZororadavaDialogue::PANzoneTexteAutoCBP() {
    settings.PtrTexteAuto = tk::toMacRomanLossy(ui->PANzoneTexteAuto->text());
}
void ZororadavaDialogue::PANzoneTexteApresCBP() {
    settings.PtrTexteApres = tk::toMacRomanLossy(ui->PANzoneTexteApres->text());
}

// A typed text, or a text picked from the list, becomes the free text. The dialog's entry is
// no text: picking it brings the free texts dialog to the front and puts the free text back
// into the field.
void ZororadavaDialogue::PANzoneTexteLibreCBP() {
    QComboBox* list = ui->PANzoneTexteLibre;
    if (list->count() > kFreeTextsDialogEntry &&
        list->currentText() == list->itemText(kFreeTextsDialogEntry)) {
        freeTextChosen(kFreeTextsDialogEntry);
        return;
    }
    settings.PtrTexteLibre = tk::toMacRomanLossy(list->currentText());
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::freeTextChosen(int index) {
    if (index != kFreeTextsDialogEntry) {
        PANzoneTexteLibreCBP();
        return;
    }
    tk::makeKeyAndOrderFront(tk::findControl("GdialogueMOD"));
    ui->PANzoneTexteLibre->setEditText(tk::fromMacRoman(settings.PtrTexteLibre));
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANrechercheNomsPolices() {
    fillFontList(ui->PANlistePolices);
}

void ZororadavaDialogue::selectFont() {
    const int64_t item = int64_t{settings.NumeroPolice} + settings.KPOLICE;
    QComboBox* list = ui->PANlistePolices;
    list->setCurrentIndex(item >= 0 && item < list->count() ? static_cast<int>(item) : -1);
}

void ZororadavaDialogue::PANnomsPolicesCBP() {
    const int64_t number = int64_t{ui->PANlistePolices->currentIndex()} - settings.KPOLICE;
    settings.NumeroPolice = static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANqorCBP() {
    Settings& s = settings;
    restoreDefaults(ai::gSuites != nullptr ? ai::gSuites->realMath : nullptr);
    showPoints(ui->PANzoneEpaisseur, s.Epaisseur);
    tk::setFieldText(ui->PANzoneZoom, QString::fromStdString(zoomText(s.Zoom, s.VirguleOuPoint)));
    ui->PANmotZoomNSView->update();
    ActivePointesOuPoints();
    showPoints(ui->PANzoneDecalageX, s.DecalageHorizTexteEtiquette);
    showPoints(ui->PANzoneDecalageY, s.DecalageVertiTexteEtiquette);
    tk::setFieldText(ui->PANzoneAttache,
                     QString::fromStdString(millimetresText(s.LongueurAttacheDefaut)));
    showPoints(ui->PANzoneMargeHoriz, s.MargeHoriz);
    showPoints(ui->PANzoneMargeVerti, s.MargeVerti);
    tk::setFieldText(ui->PANzoneAngleHampe,
                     QString::fromStdString(shortText(45, " \u00b0", s.VirguleOuPoint)));
    selectFont();
    showPoints(ui->PANzoneCorps, s.Corps);
    ActiveZororadava();
    // The fixed texts as the preferences dialog shows them (the defaults until it exists).
    const QWidget* before = tk::findControl("GPREtexteAvant");
    const QWidget* after = tk::findControl("GPREtexteApres");
    ui->PANzoneTexteAvant->setText(before != nullptr ? tk::fieldText(before)
                                                     : tk::fromMacRoman(s.PtrTexteAvantDefaut));
    ui->PANzoneTexteApres->setText(after != nullptr ? tk::fieldText(after)
                                                    : tk::fromMacRoman(s.PtrTexteApresDefaut));
    s.PtrTexteAvant = tk::toMacRomanLossy(ui->PANzoneTexteAvant->text());
    s.PtrTexteApres = tk::toMacRomanLossy(ui->PANzoneTexteApres->text());
    showTextType();
    ui->PANmotZoomNSView->update();
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANurlCBP() {
    if (!webAddress_.empty())
        tk::openURL(webAddress_);
}

} // namespace zor
