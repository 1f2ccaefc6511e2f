/*
 * Owns the two editor windows from creation to destruction. Loading discards any earlier pair,
 * builds both dialogs, hands them their frame storage, ties them to the owner and then runs their
 * initialisation; unloading destroys them and removes their names from the registry. The pair sits
 * in one static holder, so the accessors return null before a load and after an unload.
 */
#include "ui/editors/editor_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "ui/editors/editor_controls.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

struct Dialogs {
    std::unique_ptr<ArrowEditorDialog> arrow;
    std::unique_ptr<ShapeEditorDialog> shape;
    ~Dialogs() {
        // Windows outlive nothing once the application is gone: leave them to the process.
        if (QCoreApplication::instance() == nullptr) {
            arrow.release();
            shape.release();
        }
    }
};

// Built on first use, so it doesn't depend on the initialisation order of other globals.
Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

// unloadEditorDialogs walks this list, so a control registered under a new name needs an entry
// here to be removed by it.
const char* const kEditorControlNames[] = {
    "GdialogueEDI",
    "GediOKbouton",
    "GediPositionX",
    "GediPositionY",
    "GediNumeroDuPoint",
    "GediNombreDePoints",
    "GediSelectPointControle",
    "GediSelectTangenteIn",
    "GediSelectTangenteOut",
    "GediSelectDebutTrait",
    "GediArrondiOuNon",
    "GediDessinEchelleUn",
    "GediDessinEnGrand",
    "GdialogueFOR",
    "GforOKbouton",
    "GforPositionX",
    "GforPositionY",
    "GforNumeroDuPoint",
    "GforNombreDePoints",
    "GforSelectPointControle",
    "GforSelectTangenteIn",
    "GforSelectTangenteOut",
    "GforArrondiOuNon",
    "GforDessinEchelleUn",
    "GforDessinEnGrand",
};

} // namespace

void loadEditorDialogs(EditorDialogLinks links) {
    // This comes first because names are removed by text: unloading after the new windows had
    // registered would remove their entries too.
    unloadEditorDialogs();
    Dialogs& d = dialogs();
    d.arrow = std::make_unique<ArrowEditorDialog>();
    d.shape = std::make_unique<ShapeEditorDialog>();
    d.arrow->setRememberedFrame(links.arrowFrame);
    d.shape->setRememberedFrame(links.shapeFrame);
    if (links.owner != nullptr) {
        // The arrow dialog is the connection's context, so the connection ends with it and a
        // reload doesn't pile up handlers on the same owner.
        QObject::connect(links.owner, &QObject::destroyed, d.arrow.get(),
                         [] { unloadEditorDialogs(); });
    }
    d.arrow->EDIinitDialogue();
    d.shape->FORinitDialogue();
}

void unloadEditorDialogs() {
    Dialogs& d = dialogs();
    d.arrow.reset();
    d.shape.reset();
    for (const char* name : kEditorControlNames)
        tk::unregisterControl(name);
}

ArrowEditorDialog* arrowEditorDialog() {
    return dialogs().arrow.get();
}

ShapeEditorDialog* shapeEditorDialog() {
    return dialogs().shape.get();
}

void closeEditorWindow(QWidget* window, tk::Frame* remembered) {
    // The frame is read before the window is hidden. With no place to store it, the window still
    // closes and the modal session still ends.
    if (remembered != nullptr && window != nullptr)
        *remembered = tk::frame(window);
    tk::orderOut(window);
    tk::activateApplication();
    tk::stopModal();
}

// Needs the controls to be registered already: the count, point list, angle flag and mode buttons
// are reached by name through w.kind, the others directly through w, whose pointers are used
// without a null test.
void initEditorControls(const EditorWidgets& w) {
    w.count->setToolTip("Number of control points of the arrow (from 1 to 20).");
    showPointCount(w.kind);
    buildGridMenu(w);
    // Stops Qt from adding a typed number to the list as a new item when Enter is pressed.
    w.number->setInsertPolicy(QComboBox::NoInsert);
    w.number->setToolTip("Number of the selected point.");
    rebuildPointList(w.kind);
    w.number->setEnabled(true);
    // Set after rebuildPointList, which puts back whatever text the box held before.
    tk::setFieldText(w.number, "0");
    showAngleFlag(w.kind);
    showSymmetry(w);
    w.x->setText("0");
    w.y->setText("0");
    w.x->setToolTip("Horizontal position of the selected point.");
    w.y->setToolTip("Vertical position of the selected point.");
    showTool(w);
    w.toolArrow->setToolTip("Move points.");
    w.toolPen->setToolTip("Add or delete points.");
    showModeButtons(w.kind);
    w.modePoint->setToolTip("Selection of a control point.");
    w.modeIn->setToolTip("Selection of a tangent point (in).");
    w.modeOut->setToolTip("Selection of a tangent point (out).");
}

} // namespace zor
