/*
 * Creates, publishes and destroys the free texts and about windows, and attaches the placement
 * delegates once both are registered.
 */
#include "ui/dialogs/small_dialogs.h"

#include <QPointer>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/free_texts_dialog.h"
#include "ui/dialogs/placement.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

// These become null by themselves if the owner deletes the windows, so loading again makes new
// ones and unloading then deletes nothing.
QPointer<FreeTextsDialog> theFreeTexts;
QPointer<AboutDialog> theAbout;

} // namespace

void loadSmallDialogs(QWidget* owner) {
    if (theFreeTexts == nullptr)
        theFreeTexts = new FreeTextsDialog(owner);
    if (theAbout == nullptr)
        theAbout = new AboutDialog(owner);
    theFreeTexts->registerControls();
    theAbout->registerControls();
    theFreeTexts->MODinitDialogue();
    theAbout->ABOinitDialogue();
    // Comes after registerControls because the windows are looked up by their registered names.
    attachPlacementDelegates();
}

void unloadSmallDialogs() {
    // Delegates and registry entries go first, so neither refers to a deleted window.
    detachPlacementDelegates();
    for (const char* name :
         {"GdialogueMOD", "GmodOKbouton", "GMODtexteLibreUn", "GdialogueABO", "GaboOKbouton"})
        tk::unregisterControl(name);
    delete theFreeTexts.data();
    delete theAbout.data();
}

FreeTextsDialog* freeTextsDialog() {
    return theFreeTexts;
}

AboutDialog* aboutDialog() {
    return theAbout;
}

void showAboutDialog() {
    tk::makeKeyAndOrderFront(theAbout);
}

} // namespace zor
