/*
 * Keeps menu groups and menu items in two handle tables that point at each other: an item holds
 * the handle of its group, and may also open a sub-menu group whose parent is that item. The
 * constructor adds the host's groups first, so plug-ins can then add items to them by name. update
 * and go turn what happens in the menu bar into messages, which send delivers to the item's
 * plug-in. Added items and sub-menus, changed texts or enabled states, and the removal of a
 * plug-in are reported through changed.
 */
#include "suites/menus.h"

namespace rvhost {

Menus::Menus(Plugins& plugins) : plugins_(plugins) {
    // Each menu of the bar has a group of its own name; "About" and "Tool Palettes" are the
    // groups plug-ins usually add to.
    for (const char* menu : kHostMenus)
        addHostGroup(menu, menu);
    // Unlike the groups made in the loop, these two have a name of their own and sit in a menu
    // named differently.
    addHostGroup(ai::kAboutMenuGroup, "Help");
    addHostGroup(ai::kToolPalettesMenuGroup, "Window");
    // The callback holds this, so the object must still exist whenever plugins_ reports a removal.
    plugins_.removed.add([this](ai::PluginHandle plugin) { forgetPlugin(plugin); });
}

// A host group has its menu set and no parent item; a sub-menu group is the reverse. Code that
// lists or climbs the groups relies on that difference.
void Menus::addHostGroup(const char* name, const char* menu) {
    auto rec = std::make_unique<MenuGroupRecord>();
    rec->name = name;
    rec->menu = menu;
    groups_.add(std::move(rec));
}

void Menus::forgetPlugin(ai::PluginHandle plugin) {
    for (auto i : items_.handles()) {
        const MenuItemRecord* rec = items_.find(i);
        if (rec->plugin != plugin)
            continue;
        // The sub-menu group goes before the item, because the item's record is what holds its
        // handle.
        if (!rec->subGroup.isNull())
            groups_.remove(rec->subGroup);
        items_.remove(i);
    }
    // One notification covers the whole sweep, and it is sent even if the plug-in had no items.
    changed.notify();
}

ai::MenuGroupHandle Menus::findGroup(const std::string& name) const {
    const auto all = groups_.handles();
    // The search runs from the end. Once a plug-in has added a sub-menu group called "Window",
    // AddMenuItem with that name fills the sub-menu and not the host's group.
    for (auto g = all.rbegin(); g != all.rend(); ++g) {
        if (groups_.find(*g)->name == name)
            return *g;
    }
    return {};
}

std::vector<ai::MenuItemHandle> Menus::itemsOf(ai::MenuGroupHandle g) const {
    std::vector<ai::MenuItemHandle> out;
    for (auto i : items_.handles()) {
        if (items_.find(i)->group == g)
            out.push_back(i);
    }
    return out;
}

ai::MenuItemHandle Menus::findItemByText(const std::string& text) const {
    for (auto i : items_.handles()) {
        if (items_.find(i)->text == text)
            return i;
    }
    return {};
}

ai::Err Menus::send(ai::MenuItemHandle i, const char* selector) {
    const MenuItemRecord* rec = items_.find(i);
    // An item that is gone, or whose plug-in is not live, has nobody to tell; that counts as
    // success.
    if (rec == nullptr || !plugins_.live(rec->plugin))
        return ai::kNoErr;
    ai::MenuMessage message;
    message.menuItem = i;
    return plugins_.send(rec->plugin, ai::kCallerAIMenu, selector, message);
}

ai::Err Menus::update(ai::MenuGroupHandle g) {
    ai::Err first = ai::kNoErr;
    for (auto i : items_.handles()) {
        const MenuItemRecord* rec = items_.find(i);
        // Sending runs plug-in code that may change the tables, so each item is looked up afresh
        // and skipped if it is gone.
        if (rec == nullptr || (rec->options & ai::kMenuItemWantsUpdateOption) == 0)
            continue;
        // Inside g when g is the item's group or one of the groups above it.
        bool inside = g.isNull();
        // Climbs from the item's group to the item that opens it, then to that item's group, until
        // g is met or no opener is left. For an item in a sub-menu opened from "Edit", up is first
        // the sub-menu group and then "Edit", so update of "Edit" reaches it on the second step. A
        // null g skips the climb.
        for (ai::MenuGroupHandle up = rec->group; !inside && !up.isNull();) {
            inside = up == g;
            const MenuGroupRecord* grp = groups_.find(up);
            const MenuItemRecord* opener = grp ? items_.find(grp->parent) : nullptr;
            up = opener ? opener->group : ai::MenuGroupHandle{};
        }
        if (!inside)
            continue;
        const ai::Err e = send(i, ai::kSelectorAIUpdateMenuItem);
        // The first error is kept for the caller, while the remaining items still get their
        // message.
        if (first == ai::kNoErr)
            first = e;
    }
    return first;
}

ai::Err Menus::go(ai::MenuItemHandle i) {
    const MenuItemRecord* rec = items_.find(i);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    // Choosing a disabled item, or one that merely opens a sub-menu, sends nothing and is no
    // error.
    if (!rec->enabled || !rec->subGroup.isNull())
        return ai::kNoErr;
    return send(i, ai::kSelectorAIGoMenuItem);
}

ai::Err Menus::AddMenuItem(ai::PluginHandle plugin, const char* name, const char* groupName,
                           const std::string& text, int32_t options, ai::MenuItemHandle* item) {
    return guarded([&] {
        if (plugins_.find(plugin) == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr || groupName == nullptr || item == nullptr)
            return ai::kBadParameterErr;
        const ai::MenuGroupHandle g = findGroup(groupName);
        // The name is resolved once, here. The group must already exist, so a plug-in has to
        // create its sub-menu group before adding items to it.
        if (g.isNull())
            return ai::kNotFoundErr;
        auto rec = std::make_unique<MenuItemRecord>();
        rec->plugin = plugin;
        rec->name = name;
        rec->group = g;
        rec->text = text;
        rec->options = options;
        *item = items_.add(std::move(rec));
        // By now the record is in the table and the caller's handle is set, so observers see the
        // finished item.
        changed.notify();
        return ai::kNoErr;
    });
}

ai::Err Menus::AddMenuGroupAsSubMenu(const char* name, int32_t options, ai::MenuItemHandle item,
                                     ai::MenuGroupHandle* group) {
    return guarded([&] {
        MenuItemRecord* opener = items_.find(item);
        if (opener == nullptr)
            return ai::kBadHandleErr;
        // An item opens at most one sub-menu: a second call for the same item is refused and
        // leaves the first group in place.
        if (name == nullptr || *name == '\0' || group == nullptr || !opener->subGroup.isNull())
            return ai::kBadParameterErr;
        auto rec = std::make_unique<MenuGroupRecord>();
        rec->name = name;
        rec->options = options;
        // The link is stored in both directions: parent lets update climb, and subGroup lets
        // forgetPlugin find the group to remove.
        rec->parent = item;
        opener->subGroup = groups_.add(std::move(rec));
        *group = opener->subGroup;
        changed.notify();
        return ai::kNoErr;
    });
}

// Sub-menu groups count too. Before plug-ins add any, the answer is 8: six groups named after the
// menus plus the two extra ones, so GetNthMenuGroup accepts 0 to 7.
ai::Err Menus::CountMenuGroups(int32_t* count) {
    if (count == nullptr)
        return ai::kBadParameterErr;
    *count = static_cast<int32_t>(groups_.handles().size());
    return ai::kNoErr;
}

ai::Err Menus::GetNthMenuGroup(int32_t n, ai::MenuGroupHandle* group) {
    return guarded([&] {
        const auto all = groups_.handles();
        if (group == nullptr || n < 0 || static_cast<size_t>(n) >= all.size())
            return ai::kBadParameterErr;
        *group = all[static_cast<size_t>(n)];
        return ai::kNoErr;
    });
}

ai::Err Menus::GetMenuGroupName(ai::MenuGroupHandle group, std::string* name) {
    return guarded([&] {
        const MenuGroupRecord* rec = groups_.find(group);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr)
            return ai::kBadParameterErr;
        *name = rec->name;
        return ai::kNoErr;
    });
}

ai::Err Menus::GetItemText(ai::MenuItemHandle item, std::string* text) {
    return guarded([&] {
        const MenuItemRecord* rec = items_.find(item);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (text == nullptr)
            return ai::kBadParameterErr;
        *text = rec->text;
        return ai::kNoErr;
    });
}

ai::Err Menus::SetItemText(ai::MenuItemHandle item, const std::string& text) {
    return guarded([&] {
        MenuItemRecord* rec = items_.find(item);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        // Setting the same text again notifies nobody, so a plug-in can set it at every update
        // message without making observers redo their work.
        if (rec->text == text)
            return ai::kNoErr;
        rec->text = text;
        changed.notify();
        return ai::kNoErr;
    });
}

ai::Err Menus::EnableItem(ai::MenuItemHandle item, bool enable) {
    MenuItemRecord* rec = items_.find(item);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    // As with the text, an unchanged state succeeds without a notification.
    if (rec->enabled == enable)
        return ai::kNoErr;
    rec->enabled = enable;
    changed.notify();
    return ai::kNoErr;
}

} // namespace rvhost
