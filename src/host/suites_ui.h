// Interface suites: tools, menus, panels and their flyout menus, plug-in resources.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "host/result.h"
#include "host/types.h"

class QWidget;

namespace ai {

// The tool record, in the order the host reads it.
struct ToolData {
    std::string title;
    std::string tooltip;
    int32_t normalIconResID = 0; // plug-in resource numbers (type "PNGI")
    int32_t darkIconResID = 0;
    int16_t sameGroupAs = -2;   // tool number whose toolbox group the tool joins; -2 none
    int16_t sameToolsetAs = -2; // tool number whose toolset it joins; -2 none
};

constexpr int16_t kNoTool = -2;

enum ToolOptions : int32_t {
    kToolWantsToTrackCursorOption = 1, // the host sends "AI Track Cursor" while the button is up
};

// Information variables of a tool.
enum ToolInfoVar : int32_t {
    kInfoPageX = 15, // horizontal position, points
    kInfoPageY = 16, // vertical position, points
    kInfoText = 23,  // a line of text (UTF-8)
    kInfoEndOfList = -1,
};

using ToolInfoValue = std::variant<Real, std::string>;

class ToolSuite {
  public:
    static constexpr const char* kName = "AI Tool Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~ToolSuite() = default;
    virtual Err AddTool(PluginHandle plugin, const char* name, const ToolData& data,
                        int32_t options, ToolHandle* tool) = 0;
    // kNotFoundErr when the host has no tool of that name. The host's own tools are
    // "Adobe Select Tool" and "Adobe Eyedropper Tool".
    virtual Err GetToolNumberFromName(const char* name, int16_t* number) = 0;
    virtual Err GetToolNumberFromHandle(ToolHandle tool, int16_t* number) = 0;
    virtual Err GetToolHandleFromNumber(int16_t number, ToolHandle* tool) = 0;
    virtual Err GetSelectedTool(ToolHandle* tool) = 0;
    virtual Err SetSelectedTool(ToolHandle tool) = 0;
    // The list ends with kInfoEndOfList.
    virtual Err SetToolInfoVars(ToolHandle tool, const int32_t* infoVars) = 0;
    // Values for the listed variables, in the same order.
    virtual Err SetToolInfoVarValues(const int32_t* infoVars,
                                     const std::vector<ToolInfoValue>& values) = 0;
};

enum MenuItemOptions : int32_t {
    kMenuItemWantsUpdateOption = 1, // the host sends "AI Update" before the menu opens
};

enum MenuGroupOptions : int32_t {
    kMenuGroupSortedAlphabeticallyOption = 1,
};

// Host menu groups a plug-in may add to.
constexpr const char* kAboutMenuGroup = "About";
constexpr const char* kToolPalettesMenuGroup = "Tool Palettes";

class MenuSuite {
  public:
    static constexpr const char* kName = "AI Menu Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~MenuSuite() = default;
    // Adds an item named name with text to the group groupName.
    virtual Err AddMenuItem(PluginHandle plugin, const char* name, const char* groupName,
                            const std::string& text, int32_t options, MenuItemHandle* item) = 0;
    // Makes item a sub-menu and creates the group of that name inside it.
    virtual Err AddMenuGroupAsSubMenu(const char* name, int32_t options, MenuItemHandle item,
                                      MenuGroupHandle* group) = 0;
    virtual Err CountMenuGroups(int32_t* count) = 0;
    virtual Err GetNthMenuGroup(int32_t n, MenuGroupHandle* group) = 0;
    virtual Err GetMenuGroupName(MenuGroupHandle group, std::string* name) = 0;
    virtual Err GetItemText(MenuItemHandle item, std::string* text) = 0;
    virtual Err SetItemText(MenuItemHandle item, const std::string& text) = 0;
    virtual Err EnableItem(MenuItemHandle item, bool enable) = 0;
};

// The flyout callback: item is the number the plug-in gave the item.
using PanelFlyoutMenuProc = void (*)(PanelHandle panel, uint32_t item);

struct PanelSize {
    int32_t width = 0, height = 0;
    friend bool operator==(const PanelSize&, const PanelSize&) = default;
};

class PanelSuite {
  public:
    static constexpr const char* kName = "AI Panel Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PanelSuite() = default;
    virtual Err Create(PluginHandle plugin, const std::string& id, const std::string& title,
                       int32_t stateCount, const PanelSize& minSize, bool resizable,
                       FlyoutMenuHandle flyout, void* userData, PanelHandle* panel) = 0;
    virtual Err Destroy(PanelHandle panel) = 0;
    virtual Err Show(PanelHandle panel, bool show) = 0;
    virtual Err IsShown(PanelHandle panel, bool* shown) = 0;
    virtual Err GetSize(PanelHandle panel, PanelSize* size) = 0;
    virtual Err SetSize(PanelHandle panel, const PanelSize& size) = 0;
    virtual Err GetUserData(PanelHandle panel, void** userData) = 0;
    virtual Err GetFlyoutMenu(PanelHandle panel, FlyoutMenuHandle* flyout) = 0;
    // The widget the plug-in puts its view into.
    virtual Err GetPlatformWindow(PanelHandle panel, QWidget** view) = 0;
    virtual Err SetFlyoutMenuProc(PanelHandle panel, PanelFlyoutMenuProc proc) = 0;
    // The panel's placement value: the host docks the floating panel at that screen position.
    virtual Err SetPlacement(PanelHandle panel, int32_t x, int32_t y) = 0;
    // PNG data of the icon shown while the panel is collapsed.
    virtual Err SetCollapsedIcon(PanelHandle panel, const unsigned char* pngData, size_t size,
                                 int32_t reserved1, int32_t reserved2) = 0;
};

class PanelFlyoutMenuSuite {
  public:
    static constexpr const char* kName = "AI Panel Flyout Menu Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PanelFlyoutMenuSuite() = default;
    virtual Err Create(FlyoutMenuHandle* menu) = 0;
    virtual Err Destroy(FlyoutMenuHandle menu) = 0;
    virtual Err AppendItem(FlyoutMenuHandle menu, uint32_t item, const std::string& text) = 0;
    virtual Err AppendSeparator(FlyoutMenuHandle menu, uint32_t item) = 0;
    virtual Err EnableItem(FlyoutMenuHandle menu, uint32_t item, bool enable) = 0;
    virtual Err IsItemEnabled(FlyoutMenuHandle menu, uint32_t item, bool* enabled) = 0;
    virtual Err SetItemText(FlyoutMenuHandle menu, uint32_t item, const std::string& text) = 0;
    virtual Err GetItemText(FlyoutMenuHandle menu, uint32_t item, std::string* text) = 0;
};

// Plug-in resources are Qt resources of the plug-in module. A resource of type T (four
// characters), number N and name S is the file ":/<plug-in name>/<T>/<S>", or
// ":/<plug-in name>/<T>/<N>" when S is empty.
class DataFilterSuite {
  public:
    static constexpr const char* kName = "AI Data Filter Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~DataFilterSuite() = default;
    virtual Err NewResourceDataFilter(PluginHandle plugin, int32_t type, int32_t number,
                                      const char* name, DataFilterHandle* filter) = 0;
    // Reads up to *count bytes; *count receives how many were read (fewer at the end).
    virtual Err ReadDataFilter(DataFilterHandle filter, char* buffer, size_t* count) = 0;
    virtual Err UnlinkDataFilter(DataFilterHandle filter) = 0;
};

} // namespace ai
