/*
 * Builds one text report of the host's registrations by walking its tables of plug-ins, tools,
 * menus, notifiers and panels. listRegistrations starts the string with the plug-ins, then hands
 * the same string by reference to one helper per section, so the order of those calls is the order
 * of the sections. The helpers append to it and resolve each entry's owner handle to a name.
 */
#include "suites/listing.h"

#include <QFile>

#include "suites/data_filters.h"
#include "suites/host.h"

namespace rvhost {

namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A handle that finds no plug-in record reads as "host", so the entry still gets an owner in the
// report.
std::string pluginName(Host& host, ai::PluginHandle plugin) {
    const PluginRecord* rec = host.plugins().find(plugin);
    return rec != nullptr ? rec->name : std::string("host");
}

// An icon number, marked when the plug-in has no resource of that number.
std::string icon(Host& host, const ToolRecord& tool, int32_t number) {
    const PluginRecord* rec = host.plugins().find(tool.plugin);
    std::string text = std::to_string(number);
    // Without a record there is no plug-in name to look the resource up by, so the number goes out
    // unmarked.
    if (rec == nullptr)
        return text;
    const QString path = resourcePath(rec->name, ai::fourCC("PNGI"), number, nullptr);
    // An empty path and a path with no file behind it both count as missing: 128 then prints as
    // "128 (missing)".
    return path.isEmpty() || !QFile::exists(path) ? text + " (missing)" : text;
}

void listTools(Host& host, std::string& out) {
    out += "Tools:\n";
    for (const ToolRecord& tool : host.tools().tools()) {
        if (tool.gone)
            continue;
        out += "  " + std::to_string(tool.number) + " " + quoted(tool.name) + " (" +
               pluginName(host, tool.plugin) + ")";
        out += " title " + quoted(tool.data.title) + " tooltip " + quoted(tool.data.tooltip);
        // A tool with a null plug-in handle gets no icons part at all.
        if (!tool.plugin.isNull())
            out += " icons " + icon(host, tool, tool.data.normalIconResID) + " " +
                   icon(host, tool, tool.data.darkIconResID);
        out += " group " + std::to_string(tool.group) + " toolset " + std::to_string(tool.toolset);
        // The current tool is matched by name; when there is none, the comparison is with an empty
        // name.
        if (tool.name == (host.tools().current() ? host.tools().current()->name : ""))
            out += " [current]";
        out += "\n";
    }
}

// Depth counts steps of two spaces. listMenus starts at 2, so items stand at four spaces, a
// sub-menu's group line at six, and its own items, at depth 4, at eight.
void listGroup(Host& host, ai::MenuGroupHandle g, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (auto i : host.menus().itemsOf(g)) {
        const MenuItemRecord* item = host.menus().item(i);
        out += indent + "item " + quoted(item->name) + " text " + quoted(item->text) + " (" +
               pluginName(host, item->plugin) + ")" + (item->enabled ? "" : " [disabled]") + "\n";
        if (item->subGroup.isNull())
            continue;
        out += indent + "  group " + quoted(host.menus().group(item->subGroup)->name) + "\n";
        listGroup(host, item->subGroup, depth + 2, out);
    }
}

void listMenus(Host& host, std::string& out) {
    out += "Menus:\n";
    for (auto g : host.menus().groups()) {
        const MenuGroupRecord* group = host.menus().group(g);
        if (group->menu.empty())
            continue; // sub-menu groups appear under their item
        out += "  group " + quoted(group->name) + " in " + group->menu + "\n";
        listGroup(host, g, 2, out);
    }
}

void listNotifiers(Host& host, std::string& out) {
    out += "Notifiers:\n";
    for (auto n : host.notifiers().handles()) {
        const NotifierRecord* rec = host.notifiers().find(n);
        out += "  " + quoted(rec->type) + " " + quoted(rec->name) + " (" +
               pluginName(host, rec->plugin) + ")" + (rec->active ? "" : " [inactive]") + "\n";
    }
}

void listPanels(Host& host, std::string& out) {
    out += "Panels:\n";
    for (auto p : host.panels().handles()) {
        const PanelRecord* rec = host.panels().find(p);
        out += "  " + quoted(rec->id) + " title " + quoted(rec->title) + " size " +
               std::to_string(rec->size.width) + "x" + std::to_string(rec->size.height) +
               (rec->shown ? " shown" : " hidden") + " (" + pluginName(host, rec->plugin) + ")\n";
        // A flyout handle that finds no menu ends the panel's entry after its main line.
        const FlyoutMenuRecord* flyout = host.flyoutMenus().find(rec->flyout);
        if (flyout == nullptr)
            continue;
        for (const FlyoutItem& item : flyout->items) {
            out += "    flyout " + std::to_string(item.number) + " " +
                   (item.separator ? std::string("separator") : quoted(item.text)) +
                   (item.enabled ? "" : " [disabled]") + "\n";
        }
    }
}

} // namespace

std::string listRegistrations(Host& host) {
    std::string out = "Plug-ins:\n";
    for (auto h : host.plugins().handles()) {
        const PluginRecord* rec = host.plugins().find(h);
        out += "  " + rec->name;
        // The path is optional: a plug-in record without one is listed by name alone.
        if (!rec->path.isEmpty())
            out += " (" + rec->path.toStdString() + ")";
        out += "\n";
    }
    listTools(host, out);
    listMenus(host, out);
    listNotifiers(host, out);
    listPanels(host, out);
    return out;
}

} // namespace rvhost
