/*
 * Keeps flyout menus in a handle table and changes their items by number. Both append calls share
 * one helper, and calls on existing items go through item(), which tells an unknown menu from an
 * unknown number. Observers hear of an added item and of a state or text that really changed;
 * creating or destroying a menu notifies nobody.
 */
#include "suites/flyout_menus.h"

namespace rvhost {

ai::Err FlyoutMenus::Create(ai::FlyoutMenuHandle* menu) {
    return guarded([&] {
        if (menu == nullptr)
            return ai::kBadParameterErr;
        *menu = table_.add(std::make_unique<FlyoutMenuRecord>());
        return ai::kNoErr;
    });
}

ai::Err FlyoutMenus::Destroy(ai::FlyoutMenuHandle menu) {
    return table_.remove(menu) ? ai::kNoErr : ai::kBadHandleErr;
}

ai::Err FlyoutMenus::append(ai::FlyoutMenuHandle menu, FlyoutItem entry) {
    return guarded([&] {
        FlyoutMenuRecord* rec = table_.find(menu);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        for (const FlyoutItem& existing : rec->items) {
            // Separators count too: one with number 3 keeps a later item 3 out.
            if (existing.number == entry.number)
                return ai::kBadParameterErr; // a number names one item
        }
        rec->items.push_back(std::move(entry));
        // Told after the item is stored, so an observer that looks the menu up finds it there.
        changed.notify(menu);
        return ai::kNoErr;
    });
}

ai::Err FlyoutMenus::AppendItem(ai::FlyoutMenuHandle menu, uint32_t item, const std::string& text) {
    return append(menu, FlyoutItem{item, text, false, true});
}

ai::Err FlyoutMenus::AppendSeparator(ai::FlyoutMenuHandle menu, uint32_t item) {
    return append(menu, FlyoutItem{item, {}, true, true});
}

// The pointer leads into the menu's vector, which an append may reallocate, so use it at once and
// do not keep it. *err is written only on failure.
FlyoutItem* FlyoutMenus::item(ai::FlyoutMenuHandle menu, uint32_t number, ai::Err* err) {
    FlyoutMenuRecord* rec = table_.find(menu);
    if (rec == nullptr) {
        *err = ai::kBadHandleErr;
        return nullptr;
    }
    for (FlyoutItem& entry : rec->items) {
        if (entry.number == number)
            return &entry;
    }
    *err = ai::kNotFoundErr;
    return nullptr;
}

ai::Err FlyoutMenus::EnableItem(ai::FlyoutMenuHandle menu, uint32_t number, bool enable) {
    return guarded([&] {
        ai::Err err = ai::kNoErr;
        FlyoutItem* entry = item(menu, number, &err);
        if (entry == nullptr)
            return err;
        // Setting the same state again succeeds without notifying.
        if (entry->enabled != enable) {
            entry->enabled = enable;
            changed.notify(menu);
        }
        return ai::kNoErr;
    });
}

ai::Err FlyoutMenus::IsItemEnabled(ai::FlyoutMenuHandle menu, uint32_t number, bool* enabled) {
    ai::Err err = ai::kNoErr;
    FlyoutItem* entry = item(menu, number, &err);
    if (entry == nullptr)
        return err;
    // Tested after the lookup, so an unknown number with a null pointer answers kNotFoundErr.
    if (enabled == nullptr)
        return ai::kBadParameterErr;
    *enabled = entry->enabled;
    return ai::kNoErr;
}

ai::Err FlyoutMenus::SetItemText(ai::FlyoutMenuHandle menu, uint32_t number,
                                 const std::string& text) {
    return guarded([&] {
        ai::Err err = ai::kNoErr;
        FlyoutItem* entry = item(menu, number, &err);
        if (entry == nullptr)
            return err;
        // Keeps a separator's text empty; GetItemText accepts a separator and gives that empty
        // text.
        if (entry->separator)
            return ai::kBadParameterErr;
        if (entry->text != text) {
            entry->text = text;
            changed.notify(menu);
        }
        return ai::kNoErr;
    });
}

ai::Err FlyoutMenus::GetItemText(ai::FlyoutMenuHandle menu, uint32_t number, std::string* text) {
    return guarded([&] {
        ai::Err err = ai::kNoErr;
        FlyoutItem* entry = item(menu, number, &err);
        if (entry == nullptr)
            return err;
        if (text == nullptr)
            return ai::kBadParameterErr;
        *text = entry->text;
        return ai::kNoErr;
    });
}

} // namespace rvhost
