// A plug-in for the end-to-end tests only.
// - The menu item "Test Dialog…" in the Window menu runs a small dialog modally; OK keeps the
//   typed text and the chosen item in the preferences (section "E2EDialog"), Cancel keeps nothing.
// - The menu item "Test Crash" writes a line on stderr and aborts the program.
// - At start-up it copies the preference E2EDialog/text, when there is one, to
//   E2EDialog/seenAtStartup, so that a script can tell which preferences the plug-in started with.
// - The tool "E2E Tool" draws a path through the points of a gesture, tags it with the events and
//   their modifiers ("events": "down:512 drag:0 ..."), shows every cursor-tracking message in the
//   info values ("track N mods M" at the cursor), and after mouse up asks for a redraw with the
//   synthetic function-key event, as the real plug-in does after a panel change.
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "host/basic.h"
#include "host/events.h"
#include "host/messages.h"
#include "host/suites_app.h"
#include "host/suites_art.h"
#include "host/suites_ui.h"

namespace {

ai::Err runDialog(ai::MenuMessage* message);

ai::ArtHandle gPath; // the path of the gesture under way
std::string gEvents; // its events so far
int gTracks = 0;     // cursor-tracking messages received

ai::Err startup(ai::StartupMessage* message) {
    ai::MenuSuite* menus = nullptr;
    ai::ToolSuite* tools = nullptr;
    if (const ai::Err e = ai::acquire(message->d.basic, menus); e != ai::kNoErr)
        return e;
    if (const ai::Err e = ai::acquire(message->d.basic, tools); e != ai::kNoErr)
        return e;
    ai::MenuItemHandle item, crash;
    if (const ai::Err e = menus->AddMenuItem(message->d.self, "E2E Test Dialog", "Window",
                                             "Test Dialog…", 0, &item);
        e != ai::kNoErr)
        return e;
    if (const ai::Err e = menus->AddMenuItem(message->d.self, "E2E Test Crash", "Window",
                                             "Test Crash", 0, &crash);
        e != ai::kNoErr)
        return e;
    ai::ToolData data;
    data.title = "E2E";
    data.tooltip = "E2E Tool";
    ai::ToolHandle tool;
    if (const ai::Err e = tools->AddTool(message->d.self, "E2E Tool", data,
                                         ai::kToolWantsToTrackCursorOption, &tool);
        e != ai::kNoErr)
        return e;
    const int32_t vars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText, ai::kInfoEndOfList};
    if (const ai::Err e = tools->SetToolInfoVars(tool, vars); e != ai::kNoErr)
        return e;
    ai::PreferenceSuite* prefs = nullptr;
    if (const ai::Err e = ai::acquire(message->d.basic, prefs); e != ai::kNoErr)
        return e;
    std::string text;
    if (prefs->GetStringPreference("E2EDialog", "text", &text) != ai::kNoErr)
        return ai::kNoErr;
    return prefs->PutStringPreference("E2EDialog", "seenAtStartup", text);
}

ai::Err track(ai::ToolMessage* m) {
    ai::ToolSuite* tools = nullptr;
    if (const ai::Err e = ai::acquire(m->d.basic, tools); e != ai::kNoErr)
        return e;
    ++gTracks;
    const int32_t vars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText, ai::kInfoEndOfList};
    const std::vector<ai::ToolInfoValue> values = {m->cursor.h, m->cursor.v,
                                                   "track " + std::to_string(gTracks) + " mods " +
                                                       std::to_string(m->modifiers)};
    return tools->SetToolInfoVarValues(vars, values);
}

// Down starts a path at the cursor; drag and up add a point each.
ai::Err gesture(ai::ToolMessage* m, const char* event) {
    ai::ArtSuite* art = nullptr;
    ai::PathSuite* paths = nullptr;
    ai::TagSuite* tags = nullptr;
    if (ai::Err e = ai::acquire(m->d.basic, art); e != ai::kNoErr)
        return e;
    if (ai::Err e = ai::acquire(m->d.basic, paths); e != ai::kNoErr)
        return e;
    if (ai::Err e = ai::acquire(m->d.basic, tags); e != ai::kNoErr)
        return e;
    int16_t count = 0;
    if (std::string(event) == "down" || !art->ValidArt(gPath, true)) {
        if (ai::Err e = art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &gPath);
            e != ai::kNoErr)
            return e;
        gEvents.clear();
    } else if (ai::Err e = paths->GetPathSegmentCount(gPath, &count); e != ai::kNoErr) {
        return e;
    }
    const ai::PathSegment segment{m->cursor, m->cursor, m->cursor, true};
    if (ai::Err e = paths->SetPathSegments(gPath, count, 1, &segment); e != ai::kNoErr)
        return e;
    gEvents +=
        (gEvents.empty() ? "" : " ") + std::string(event) + ":" + std::to_string(m->modifiers);
    if (ai::Err e = tags->SetTag(gPath, "events", ai::TagSuite::kStringType, gEvents);
        e != ai::kNoErr)
        return e;
    if (std::string(event) == "up")
        QCoreApplication::postEvent(QCoreApplication::instance(),
                                    new QEvent(ai::kSyntheticFunctionKeyEvent));
    return ai::kNoErr;
}

ai::Err toolMessage(const std::string& selector, ai::ToolMessage* m) {
    if (selector == ai::kSelectorAITrackToolCursor)
        return track(m);
    if (selector == ai::kSelectorAIToolMouseDown)
        return gesture(m, "down");
    if (selector == ai::kSelectorAIToolMouseDrag)
        return gesture(m, "drag");
    if (selector == ai::kSelectorAIToolMouseUp)
        return gesture(m, "up");
    return ai::kNoErr;
}

ai::Err menuItem(ai::MenuMessage* message) {
    ai::MenuSuite* menus = nullptr;
    if (const ai::Err e = ai::acquire(message->d.basic, menus); e != ai::kNoErr)
        return e;
    std::string text;
    if (const ai::Err e = menus->GetItemText(message->menuItem, &text); e != ai::kNoErr)
        return e;
    if (text != "Test Crash")
        return runDialog(message);
    std::fprintf(stderr, "e2e plug-in: giving up\n");
    std::abort();
}

ai::Err runDialog(ai::MenuMessage* message) {
    ai::PreferenceSuite* prefs = nullptr;
    if (const ai::Err e = ai::acquire(message->d.basic, prefs); e != ai::kNoErr)
        return e;
    QDialog dialog;
    dialog.setObjectName("TSTdialog");
    dialog.setWindowTitle("Test dialog");
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName("TSTfield");
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName("TSTcombo");
    combo->addItems({"one", "two", "three"});
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("TSTok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dialog);
    cancel->setObjectName("TSTcancel");
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        layout->addWidget(w);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return ai::kNoErr;
    const ai::Err e = prefs->PutStringPreference("E2EDialog", "text", field->text().toStdString());
    if (e != ai::kNoErr)
        return e;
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
        if (c == ai::kCallerAIMenu && s == ai::kSelectorAIGoMenuItem)
            return menuItem(static_cast<ai::MenuMessage*>(message));
        if (c == ai::kCallerAITool)
            return toolMessage(s, static_cast<ai::ToolMessage*>(message));
    } catch (...) {
        return ai::kCantHappenErr;
    }
    return ai::kUnhandledMsgErr;
}
