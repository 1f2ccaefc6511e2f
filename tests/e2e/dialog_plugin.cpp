// A plug-in for the end-to-end tests only: the menu item "Test Dialog…" in the Window menu runs
// a small dialog modally; OK keeps the typed text and the chosen item in the preferences
// (section "E2EDialog"), Cancel keeps nothing.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "host/basic.h"
#include "host/messages.h"
#include "host/suites_app.h"
#include "host/suites_ui.h"

namespace {

ai::Err startup(ai::StartupMessage* message) {
    ai::MenuSuite* menus = nullptr;
    // Without the menu suite no item can be added, so its error goes straight back to the caller.
    if (const ai::Err e = ai::acquire(message->d.basic, menus); e != ai::kNoErr)
        return e;
    ai::MenuItemHandle item;
    return menus->AddMenuItem(message->d.self, "E2E Test Dialog", "Window", "Test Dialog…", 0,
                              &item);
}

ai::Err runDialog(ai::MenuMessage* message) {
    ai::PreferenceSuite* prefs = nullptr;
    // Fetching the suite before the dialog is built means a failure shows no dialog, rather than
    // losing what was typed.
    if (const ai::Err e = ai::acquire(message->d.basic, prefs); e != ai::kNoErr)
        return e;
    QDialog dialog;
    dialog.setObjectName("TSTdialog");
    dialog.setWindowTitle("Test dialog");
    // The dialog owns the layout and widgets created with new, and its destructor deletes them on
    // every return path.
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName("TSTfield");
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName("TSTcombo");
    combo->addItems({"one", "two", "three"});
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("TSTok");
    // Return pressed in the text field then acts as a click on OK.
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dialog);
    cancel->setObjectName("TSTcancel");
    // The casts give the braced list one element type, which the loop needs to deduce it; list
    // order is top-to-bottom order.
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        layout->addWidget(w);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Cancelling is a normal outcome, so it reports no error and writes neither preference.
    if (dialog.exec() != QDialog::Accepted)
        return ai::kNoErr;
    const ai::Err e = prefs->PutStringPreference("E2EDialog", "text", field->text().toStdString());
    if (e != ai::kNoErr)
        return e;
    // Stores the zero-based index, so "three" is kept as 2; reached only once the text was stored.
    return prefs->PutIntegerPreference("E2EDialog", "choice", combo->currentIndex());
}

} // namespace

extern "C" __attribute__((visibility("default"))) ai::Err
PluginMain(const char* caller, const char* selector, void* message) {
    const std::string c = caller, s = selector;
    try {
        if (c == ai::kSPInterfaceCaller && s == ai::kSPInterfaceStartupSelector)
            return startup(static_cast<ai::StartupMessage*>(message));
        if (c == ai::kSPInterfaceCaller && s == ai::kSPInterfaceShutdownSelector)
            return ai::kNoErr;
        // The chosen item is not checked, since startup adds just one; a second item would need
        // telling apart here.
        if (c == ai::kCallerAIMenu && s == ai::kSelectorAIGoMenuItem)
            return runDialog(static_cast<ai::MenuMessage*>(message));
    } catch (...) {
        // Turns an exception from a handler into an error code, so that it does not cross the C
        // interface.
        return ai::kCantHappenErr;
    }
    return ai::kUnhandledMsgErr;
}
