// What the plug-in does once the host has started: the panel's flyout menu, the panel, its
// collapsed icon and view, and the flyout menu's callback.
#include <string>
#include <vector>

#include <initializer_list>

#include <QWidget>

#include "settings/figures.h"
#include "settings/settings.h"
#include "shell/zororadava_plugin.h"
#include "tool/cursors.h"
#include "tool/panel_link.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_modes.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace ai {

namespace {

constexpr const char* kPanelId = "PanneauZororadava";
constexpr const char* kPanelTitle = "Rovavu 6.3";
constexpr int32_t kPanelStateCount = 3;
constexpr int32_t kPanelWidth = 240;     // help hidden
constexpr int32_t kPanelWideWidth = 480; // help shown
constexpr int32_t kPanelHeight = 175;    // options shown
constexpr int32_t kPanelLowHeight = 110; // options hidden
constexpr int32_t kPanelPlacement = 300;
constexpr const char* kCollapsedIconName = "EtiquettePanneauReduitIcone";
constexpr size_t kResourceChunk = 1024;
constexpr size_t kMaxIconSize = 4 * 1024 * 1024; // a bound for a resource that never ends
constexpr const char* kHostSelectionTool = "Adobe Select Tool";

// A dialog of the interface file, run modally from the flyout menu, its first field selected.
// The dialogs are published in the control registry as they come; a missing one does nothing.
void RunDialog(const char* dialogName, const char* firstField) {
    QWidget* dialog = tk::findControl(dialogName);
    if (dialog == nullptr)
        return;
    if (firstField != nullptr)
        tk::selectText(tk::findControl(firstField));
    // The dialog's OK and Cancel hide it and end the session; it is not brought back as an
    // ordinary window afterwards, which would leave a dialog open whose choices were already
    // committed or dropped.
    tk::runModal(dialog);
}

// Redraws drawn views of the registry at once.
void Redisplay(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (QWidget* view = tk::findControl(name))
            view->repaint();
    }
}

struct FlyoutEntry {
    uint32_t item;
    const char* text; // null: a separator
};

// The flyout menu at launch: options shown, help hidden.
constexpr FlyoutEntry kFlyoutEntries[kFlyoutItemCount] = {
    {kFlyoutOptions, "Hide options"},
    {kFlyoutSeparator2, nullptr},
    {kFlyoutArrowsPoints, "Arrows/Points"},
    {kFlyoutSeparator4, nullptr},
    {kFlyoutColours, "Colors\u2026"},
    {kFlyoutArrowEditor, "Arrow editor\u2026"},
    {kFlyoutLabelEditor, "Label editor\u2026"},
    {kFlyoutSeparator8, nullptr},
    {kFlyoutPreferences, "Preferences\u2026"},
    {kFlyoutSeparator10, nullptr},
    {kFlyoutHelp, "Show help"},
};

// Reads a resource whole, in chunks, until a read returns less than a chunk. Empty when a read
// fails, so a broken resource is never handed on in part.
std::vector<unsigned char> ReadWholeResource(DataFilterSuite* filters, DataFilterHandle filter) {
    std::vector<unsigned char> data;
    char chunk[kResourceChunk];
    while (data.size() < kMaxIconSize) {
        size_t count = sizeof chunk;
        if (filters->ReadDataFilter(filter, chunk, &count) != kNoErr || count > sizeof chunk)
            return {};
        data.insert(data.end(), chunk, chunk + count);
        if (count < sizeof chunk)
            return data;
    }
    return {};
}

// Flyout item 1: hide the options (height 110) or show them again (height 175).
Err ToggleOptions(PanelHandle panel) {
    PanelSize size;
    Err error = suites().panel->GetSize(panel, &size);
    if (error != kNoErr)
        return error;
    bool hide = size.height == kPanelHeight;
    size.height = hide ? kPanelLowHeight : kPanelHeight;
    suites().panelFlyoutMenu->SetItemText(MenuLocal, kFlyoutOptions,
                                          hide ? "Show options" : "Hide options");
    return suites().panel->SetSize(panel, size);
}

// Flyout item 11: show the help beside the controls (width 480) or hide it (width 240).
Err ToggleHelp(PanelHandle panel) {
    PanelSize size;
    Err error = suites().panel->GetSize(panel, &size);
    if (error != kNoErr)
        return error;
    bool show = size.width == kPanelWidth;
    size.width = show ? kPanelWideWidth : kPanelWidth;
    suites().panelFlyoutMenu->SetItemText(MenuLocal, kFlyoutHelp, show ? "Hide help" : "Show help");
    return suites().panel->SetSize(panel, size);
}

// Flyout item 3: arrowheads become points or the reverse; the figure of the same number is
// loaded in the new mode and the panel shows the buttons of the new mode.
void SwitchArrowsPoints() {
    zor::settings.FlechesPoints = !zor::settings.FlechesPoints;
    zor::PointesParDefaut(zor::settings.NumeroFleche, suites().realMath);
    zor::showFigureButtons();
    Redisplay({"GmotZoomNSView"});
}

} // namespace

Err ZororadavaPlugIn::PostStartupPlugin() {
    // The panel is made once, whatever the host repeats.
    if (PanneauRef)
        return kNoErr;
    Err error = CreateFlyoutMenu();
    if (error == kNoErr)
        error = CreatePanel();
    if (error != kNoErr)
        return error;
    SetIconePanneauReduit();
    error = AddWidgets();
    if (error == kNoErr)
        error = SelectHostSelectionTool();
    return error;
}

// Every item starts disabled: items 1 and 2 follow the panel's controls, the others the tool.
Err ZororadavaPlugIn::CreateFlyoutMenu() {
    PanelFlyoutMenuSuite* flyout = suites().panelFlyoutMenu;
    Err error = flyout->Create(&MenuLocal);
    if (error != kNoErr)
        return error;
    for (const FlyoutEntry& entry : kFlyoutEntries) {
        error = entry.text != nullptr ? flyout->AppendItem(MenuLocal, entry.item, entry.text)
                                      : flyout->AppendSeparator(MenuLocal, entry.item);
        if (error != kNoErr)
            return error;
    }
    for (const FlyoutEntry& entry : kFlyoutEntries) {
        error = flyout->EnableItem(MenuLocal, entry.item, false);
        if (error != kNoErr)
            return error;
    }
    return kNoErr;
}

// The panel: 240 x 175 (options shown, help hidden), shown, placed, with its flyout callback.
Err ZororadavaPlugIn::CreatePanel() {
    PanelSuite* panels = suites().panel;
    const PanelSize size{kPanelWidth, kPanelHeight};
    Err error = panels->Create(self(), kPanelId, kPanelTitle, kPanelStateCount, size, false,
                               MenuLocal, this, &PanneauRef);
    if (error != kNoErr) {
        suites().panelFlyoutMenu->Destroy(MenuLocal);
        MenuLocal = {};
        PanneauRef = {};
        return error;
    }
    error = panels->SetSize(PanneauRef, size);
    if (error == kNoErr)
        error = panels->Show(PanneauRef, true);
    if (error == kNoErr)
        error = panels->SetPlacement(PanneauRef, kPanelPlacement, kPanelPlacement);
    if (error == kNoErr)
        error = panels->SetFlyoutMenuProc(PanneauRef, MenuCB);
    return error;
}

// The collapsed panel's icon is the plug-in's own PNG resource. Without the data filter suite
// or the resource the panel keeps the host's default icon.
void ZororadavaPlugIn::SetIconePanneauReduit() {
    DataFilterSuite* filters = nullptr;
    if (acquire(gBasicSuite, filters) != kNoErr)
        return;
    DataFilterHandle filter;
    if (filters->NewResourceDataFilter(self(), fourCC("PNGI"), 0, kCollapsedIconName, &filter) ==
        kNoErr) {
        std::vector<unsigned char> png = ReadWholeResource(filters, filter);
        if (!png.empty())
            suites().panel->SetCollapsedIcon(PanneauRef, png.data(), png.size(), 0, 0);
        filters->UnlinkDataFilter(filter);
    }
    gBasicSuite->ReleaseSuite(DataFilterSuite::kName, DataFilterSuite::kVersion);
}

// Puts the panel's view (the controller of the interface file "ZororadavaDialogue") into the
// host's panel. The tool reaches the panel through the hooks given first, so that a selection
// of the tool while the interface file loads already finds them. The host's view owns the
// controller from then on; the host's panel keeps its own size (the panel's modes set it).
Err ZororadavaPlugIn::AddWidgets() {
    QWidget* view = nullptr;
    Err error = suites().panel->GetPlatformWindow(PanneauRef, &view);
    if (error != kNoErr)
        return error;
    if (view == nullptr)
        return kBadHandleErr;
    zor::toolPanelHooks.ActiverZonesZororadava = zor::ActiverZonesZororadava;
    zor::toolPanelHooks.ActivationBoutonsZororadava = zor::ActivationBoutonsZororadava;
    zor::panelLoadHooks.CalculerCurseurs = zor::CalculerCurseurs;
    auto* controller = new zor::ZororadavaDialogue(view);
    controller->move(0, 0);
    controller->awakeFromNib();
    controller->show();
    return kNoErr;
}

// The Rovavu tool starts deselected: the host's selection tool is made current.
Err ZororadavaPlugIn::SelectHostSelectionTool() {
    int16_t number = 0;
    Err error = suites().tool->GetToolNumberFromName(kHostSelectionTool, &number);
    ToolHandle tool;
    if (error == kNoErr)
        error = suites().tool->GetToolHandleFromNumber(number, &tool);
    if (error == kNoErr)
        error = suites().tool->SetSelectedTool(tool);
    return error;
}

// Called by the host outside any message: nothing may escape back into the host.
void MenuCB(PanelHandle panel, uint32_t item) {
    Plugin::Guarded([&] {
        if (gSuites == nullptr)
            return kNoErr;
        check(suites().panel->GetFlyoutMenu(panel, &MenuLocal));
        switch (item) {
        case kFlyoutOptions:
            return ToggleOptions(panel);
        case kFlyoutHelp:
            return ToggleHelp(panel);
        case kFlyoutArrowsPoints:
            SwitchArrowsPoints();
            return kNoErr;
        case kFlyoutColours:
            RunDialog("GdialogueCOU", nullptr);
            return kNoErr;
        case kFlyoutArrowEditor:
            RunDialog("GdialogueEDI", "GediPositionX");
            Redisplay({"GediDessinEchelleUn", "GediDessinEnGrand"});
            return kNoErr;
        case kFlyoutLabelEditor:
            RunDialog("GdialogueFOR", nullptr);
            Redisplay({"GforDessinEchelleUn", "GforDessinEnGrand"});
            return kNoErr;
        case kFlyoutPreferences:
            RunDialog("GdialoguePRE", "GpreZoneEpaisseur");
            return kNoErr;
        default:
            return kNoErr;
        }
    });
}

} // namespace ai
