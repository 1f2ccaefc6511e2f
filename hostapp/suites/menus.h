// The menu bar: the host's menu groups, the items plug-ins add to them, sub-menu groups, and
// the "AI Menu" messages ("AI Update" before a menu opens, "AI Go" when an item is chosen).
#pragma once

#include <string>

#include "host/suites_ui.h"
#include "suites/plugins.h"

namespace rvhost {

// The menus of the menu bar, left to right. Each host group sits in one of them.
constexpr const char* kHostMenus[] = {"File", "Edit", "Object", "View", "Window", "Help"};

struct MenuGroupRecord {
    std::string name;
    int32_t options = 0;
    std::string menu;          // the menu-bar menu of a host group; empty for a sub-menu group
    ai::MenuItemHandle parent; // the item that opens a sub-menu group
};

struct MenuItemRecord {
    ai::PluginHandle plugin;
    std::string name;
    ai::MenuGroupHandle group;
    std::string text; // UTF-8
    int32_t options = 0;
    bool enabled = true;
    ai::MenuGroupHandle subGroup; // set when the item opens a sub-menu
};

class Menus : public ai::MenuSuite {
  public:
    explicit Menus(Plugins& plugins);

    std::vector<ai::MenuGroupHandle> groups() const { return groups_.handles(); }
    const MenuGroupRecord* group(ai::MenuGroupHandle g) const { return groups_.find(g); }
    // The last group of that name (names may repeat; the newest wins), or null.
    ai::MenuGroupHandle findGroup(const std::string& name) const;
    // Items of a group, in the order they were added.
    std::vector<ai::MenuItemHandle> itemsOf(ai::MenuGroupHandle g) const;
    const MenuItemRecord* item(ai::MenuItemHandle i) const { return items_.find(i); }
    // The first item, in menu order, whose text is exactly text (after the update requests).
    ai::MenuItemHandle findItemByText(const std::string& text) const;

    // "AI Update" to every item of the group (and its sub-menus) that asked for updates, as
    // before the menu opens; a null group updates every menu.
    ai::Err update(ai::MenuGroupHandle g = {});
    // "AI Go" for an enabled item.
    ai::Err go(ai::MenuItemHandle i);

    Observers<> changed;

    ai::Err AddMenuItem(ai::PluginHandle plugin, const char* name, const char* groupName,
                        const std::string& text, int32_t options,
                        ai::MenuItemHandle* item) override;
    ai::Err AddMenuGroupAsSubMenu(const char* name, int32_t options, ai::MenuItemHandle item,
                                  ai::MenuGroupHandle* group) override;
    ai::Err CountMenuGroups(int32_t* count) override;
    ai::Err GetNthMenuGroup(int32_t n, ai::MenuGroupHandle* group) override;
    ai::Err GetMenuGroupName(ai::MenuGroupHandle group, std::string* name) override;
    ai::Err GetItemText(ai::MenuItemHandle item, std::string* text) override;
    ai::Err SetItemText(ai::MenuItemHandle item, const std::string& text) override;
    ai::Err EnableItem(ai::MenuItemHandle item, bool enable) override;

  private:
    void addHostGroup(const char* name, const char* menu);
    void forgetPlugin(ai::PluginHandle plugin);
    ai::Err send(ai::MenuItemHandle i, const char* selector);

    Plugins& plugins_;
    HandleTable<ai::MenuGroupTag, MenuGroupRecord> groups_;
    HandleTable<ai::MenuItemTag, MenuItemRecord> items_;
};

} // namespace rvhost
