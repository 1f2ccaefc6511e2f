/*
 * Keeps one table from names to widgets held as QPointer, so a destroyed widget reads as null
 * while its entry stays until it is replaced, removed or cleared.
 */
#include "ui/toolkit/registry.h"

#include <map>

namespace tk {
namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, QPointer<QWidget>, std::less<>>& table() {
    static std::map<std::string, QPointer<QWidget>, std::less<>> entries;
    return entries;
}

} // namespace

void registerControl(std::string_view name, QWidget* control) {
    if (control == nullptr) {
        unregisterControl(name);
        return;
    }
    table().insert_or_assign(std::string(name), QPointer<QWidget>(control));
}

void unregisterControl(std::string_view name) {
    auto& entries = table();
    const auto it = entries.find(name);
    if (it != entries.end())
        entries.erase(it);
}

QWidget* findControl(std::string_view name) {
    const auto& entries = table();
    const auto it = entries.find(name);
    return it != entries.end() ? it->second.data() : nullptr;
}

std::vector<std::string> registeredControls() {
    std::vector<std::string> names;
    // The map's key order makes the result sorted; entries of destroyed widgets are skipped, not
    // erased.
    for (const auto& [name, control] : table()) {
        if (control != nullptr)
            names.push_back(name);
    }
    return names;
}

void clearControls() {
    table().clear();
}

} // namespace tk
