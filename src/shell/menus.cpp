// The plug-in's items in the host's menus: an about item in the maker's shared "About" sub-menu
// and a show or hide item for the panel in the maker's "QOR-Tools" sub-menu.
#include <string>

#include "shell/zororadava_plugin.h"
#include "ui/dialogs/small_dialogs.h"

namespace ai {

namespace {

constexpr const char* kAboutToolsGroup = "About QOR-Tools\u2026";
constexpr const char* kAboutRovavuItem = "QOR-Rovavu\u2026";
constexpr const char* kToolsGroup = "QOR-Tools";
constexpr const char* kHidePanelText = "Hide QOR-Rovavu";
constexpr const char* kShowPanelText = "Show QOR-Rovavu";

// Looks for a host menu group by name, from the first group to the last or the reverse.
Err FindMenuGroup(const char* name, bool fromLast, bool* found) {
    *found = false;
    int32_t count = 0;
    Err error = suites().menu->CountMenuGroups(&count);
    if (error != kNoErr)
        return error;
    for (int32_t i = 0; i < count && !*found; ++i) {
        MenuGroupHandle group;
        std::string groupName;
        error = suites().menu->GetNthMenuGroup(fromLast ? count - 1 - i : i, &group);
        if (error == kNoErr)
            error = suites().menu->GetMenuGroupName(group, &groupName);
        if (error != kNoErr)
            return error;
        *found = groupName == name;
    }
    return kNoErr;
}

// Adds an item named and titled name to parentGroup and makes it the sub-menu group name.
Err AddSubMenuGroup(PluginHandle self, const char* name, const char* parentGroup,
                    int32_t groupOptions) {
    MenuItemHandle item;
    Err error = suites().menu->AddMenuItem(self, name, parentGroup, name, 0, &item);
    if (error != kNoErr)
        return error;
    MenuGroupHandle group;
    return suites().menu->AddMenuGroupAsSubMenu(name, groupOptions, item, &group);
}

} // namespace

// The maker's other plug-ins share the about sub-menu: it is made only when missing.
Err ZororadavaPlugIn::FindOrAddAboutGroup() {
    bool found = false;
    Err error = FindMenuGroup(kAboutToolsGroup, false, &found);
    if (error != kNoErr || found)
        return error;
    return AddSubMenuGroup(self(), kAboutToolsGroup, kAboutMenuGroup, 0);
}

// Likewise the "QOR-Tools" sub-menu of the host's tool palettes, looked for from the last group.
Err ZororadavaPlugIn::FindOrAddToolsGroup() {
    bool found = false;
    Err error = FindMenuGroup(kToolsGroup, true, &found);
    if (error != kNoErr || found)
        return error;
    return AddSubMenuGroup(self(), kToolsGroup, kToolPalettesMenuGroup,
                           kMenuGroupSortedAlphabeticallyOption);
}

Err ZororadavaPlugIn::AddMenus(StartupMessage*) {
    Err error = FindOrAddAboutGroup();
    if (error == kNoErr)
        error = suites().menu->AddMenuItem(self(), kAboutRovavuItem, kAboutToolsGroup,
                                           kAboutRovavuItem, 0, &aboutPluginMenu_);
    if (error == kNoErr)
        error = FindOrAddToolsGroup();
    if (error == kNoErr)
        error = suites().menu->AddMenuItem(self(), kHidePanelText, kToolsGroup, kHidePanelText,
                                           kMenuItemWantsUpdateOption, &showHidePanelMenu_);
    if (error == kNoErr)
        error = AddLabelMenus();
    return error;
}

// The panel item says what choosing it will do.
Err ZororadavaPlugIn::UpdateMenuItem(MenuMessage* message) {
    if (message != nullptr && UpdateLabelMenuItem(message->menuItem))
        return kNoErr;
    if (message == nullptr || message->menuItem != showHidePanelMenu_)
        return kNoErr;
    bool shown = false;
    Err error = suites().panel->IsShown(PanneauRef, &shown);
    if (error != kNoErr)
        return error;
    suites().menu->SetItemText(showHidePanelMenu_, shown ? kHidePanelText : kShowPanelText);
    return kNoErr;
}

Err ZororadavaPlugIn::GoMenuItem(MenuMessage* message) {
    if (message == nullptr)
        return kNoErr;
    if (message->menuItem == aboutPluginMenu_)
        return ShowAboutWindow();
    if (Err labels = kNoErr; GoLabelMenuItem(message->menuItem, &labels))
        return labels;
    if (message->menuItem != showHidePanelMenu_)
        return kNoErr;
    bool shown = false;
    Err error = suites().panel->IsShown(PanneauRef, &shown);
    if (error != kNoErr)
        return error;
    return suites().panel->Show(PanneauRef, !shown);
}

// Brings the about window to the front, not modally.
Err ZororadavaPlugIn::ShowAboutWindow() {
    zor::showAboutDialog();
    return kNoErr;
}

} // namespace ai
