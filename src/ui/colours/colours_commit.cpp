// Default, Cancel and OK of the colours dialog, and running it.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "construction/colours.h"
#include "construction/styles.h"
#include "host/plugin_globals.h"
#include "settings/copy_rules.h"
#include "ui/colours/colour_views.h"
#include "ui/colours/colours_dialog.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_actions.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"
#include "ui_colours_dialog.h"

namespace zor::colours {
namespace {

// Without the panel's own rule, the triangle buttons at least show the committed flag again.
void showCommittedTriangleButton() {
    if (!settings.FlechesPoints)
        return;
    QWidget* hollow = tk::findControl("GFlCreuse");
    QWidget* solid = tk::findControl("GFlPleine");
    if (hollow != nullptr)
        hollow->setHidden(!settings.FlagFlechePleinCreuxCreuse);
    if (solid != nullptr)
        solid->setHidden(settings.FlagFlechePleinCreuxCreuse);
}

// An unregistered name is skipped, so callers need not know which windows are loaded. update()
// only schedules the repaint, so it happens after the calling method has finished its other work.
void redraw(const char* name) {
    if (QWidget* w = tk::findControl(name))
        w->update();
}

// The preferences dialog's text-size drawing, found in its window.
void redrawPreferencesTextSize() {
    if (QWidget* prefs = tk::findControl("GdialoguePRE")) {
        if (auto* view = prefs->findChild<QWidget*>(QStringLiteral("PREdessinT")))
            view->update();
    }
}

} // namespace

// Puts the defaults into the working copies only: nothing is committed until OK, and Cancel still
// drops them. The pending edit is ended first, so that a half-typed value cannot arrive later and
// overwrite a default.
void ColoursDialog::COUdefaut() {
    tk::commitPendingEdit(window_);
    Ui::ColoursDialogUi& u = *ui_;
    Settings& s = settings;
    applyColoursDialogDefaults();
    s.TypeCouleurActif = kColourGray;
    u.COUtypeCouleur->setCurrentIndex(kColourGray);
    // The flag makes angleEntered return early, so filling the two fields is not taken as typing.
    filling_ = true;
    u.COUanglePointeUn->setText(QString::fromStdString(angleFieldText(s.AnglePointe1Prov)));
    u.COUanglePointeDeux->setText(QString::fromStdString(angleFieldText(s.AnglePointe2Prov)));
    filling_ = false;
    const QString triangleTip =
        QString::fromUtf8(triangleAngleTooltip(s.FlagFlechePleinCreuxCreuseProv));
    u.COUanglePointeDeux->setToolTip(triangleTip);
    u.COUdessinAnglePointeDeux->setToolTip(triangleTip);
    // The lock is on, so the stroke is the colour in edit.
    showLock();
    s.ContourFondTexte = kTargetStroke;
    u.COUcelluleTraits->setChecked(true);
    u.COUAvecSansFond->hide();
    enableChannels(true);
    showValues(kTargetStroke);
    COUactiverZonesGris();
    colourChanged();
}

void ColoursDialog::closeWindow() {
    // The origin is remembered for the next opening; the size keeps its first value.
    const tk::Frame f = tk::frame(window_);
    frame_->x = f.x;
    frame_->y = f.y;
    tk::orderOut(window_);
    tk::activateApplication();
}

// The window is closed before COUinitDialogue resets the controls, so the user does not see them
// jump back. stopModal comes last, so the working copies are already reset when openColoursDialog
// goes on after its modal run.
void ColoursDialog::COUannuler() {
    closeWindow();
    COUinitDialogue();
    if (links_.arrowheadButtons)
        links_.arrowheadButtons();
    else
        showCommittedTriangleButton();
    tk::stopModal();
}

// Ending the pending edit comes first because a value still being typed reaches the working copies
// only through its field action; committing earlier would lose it. Both suite pointers are passed
// as null when gSuites is null.
void ColoursDialog::COUok() {
    tk::commitPendingEdit(window_);
    ai::PreferenceSuite* prefs = ai::gSuites != nullptr ? ai::gSuites->preference : nullptr;
    ai::RealMathSuite* math = ai::gSuites != nullptr ? ai::gSuites->realMath : nullptr;
    // A failed write leaves the new colours in use for this session; nothing is reported.
    (void)commitColoursDialog(prefs, math);
    // This and the redraws follow the commit, since they are meant to show the committed settings
    // and not the previous ones.
    TrouveAICouleur(kTargetText);
    MiseAJourStylesZororadava();
    redraw("GdessinCouleur");
    redraw("GdessinT");
    redraw("GdessinCouleurPrefs");
    redrawPreferencesTextSize();
    if (links_.arrowheadButtons)
        links_.arrowheadButtons();
    else
        showCommittedTriangleButton();
    closeWindow();
    COUinitDialogue();
    tk::stopModal();
}

void openColoursDialog(ColoursOrigin origin) {
    QWidget* window = tk::findControl("GdialogueCOU");
    if (window == nullptr)
        return;
    // Blocks until OK or Cancel stops the modal run. The dialog pointer is fetched only
    // afterwards, so it is null if the dialog was unloaded meanwhile.
    tk::runModal(window);
    ColoursDialog* dialog = ColoursDialog::instance();
    switch (origin) {
    case ColoursOrigin::kPanelColourBox:
    case ColoursOrigin::kPanelTextSize:
        if (dialog != nullptr)
            dialog->COUinitDialogue();
        redraw(origin == ColoursOrigin::kPanelColourBox ? "GdessinCouleur" : "GdessinT");
        break;
    case ColoursOrigin::kPrefsColourBox:
        redraw("GdessinCouleurPrefs");
        break;
    case ColoursOrigin::kPrefsTextSize:
        redrawPreferencesTextSize();
        break;
    case ColoursOrigin::kFlyout:
        break;
    }
}

void openColoursDialogFrom(int origin) {
    // The range test relies on the values of ColoursOrigin being consecutive, from 0 to 4: 3 runs
    // as kPrefsColourBox, while -1 or 5 falls back to kFlyout. A new origin must extend the upper
    // bound.
    const bool known = origin >= static_cast<int>(ColoursOrigin::kFlyout) &&
                       origin <= static_cast<int>(ColoursOrigin::kPrefsTextSize);
    openColoursDialog(known ? static_cast<ColoursOrigin>(origin) : ColoursOrigin::kFlyout);
}

} // namespace zor::colours
