// Flyout menus of panels: items by number, separators, enabling and texts.
#pragma once

#include <string>
#include <vector>

#include "host/suites_ui.h"
#include "suites/support.h"

namespace rvhost {

struct FlyoutItem {
    uint32_t number = 0;
    std::string text; // UTF-8; empty for a separator
    bool separator = false;
    bool enabled = true;
};

struct FlyoutMenuRecord {
    std::vector<FlyoutItem> items;
};

class FlyoutMenus : public ai::PanelFlyoutMenuSuite {
  public:
    const FlyoutMenuRecord* find(ai::FlyoutMenuHandle menu) const { return table_.find(menu); }

    Observers<ai::FlyoutMenuHandle> changed;

    ai::Err Create(ai::FlyoutMenuHandle* menu) override;
    ai::Err Destroy(ai::FlyoutMenuHandle menu) override;
    ai::Err AppendItem(ai::FlyoutMenuHandle menu, uint32_t item, const std::string& text) override;
    ai::Err AppendSeparator(ai::FlyoutMenuHandle menu, uint32_t item) override;
    ai::Err EnableItem(ai::FlyoutMenuHandle menu, uint32_t item, bool enable) override;
    ai::Err IsItemEnabled(ai::FlyoutMenuHandle menu, uint32_t item, bool* enabled) override;
    ai::Err SetItemText(ai::FlyoutMenuHandle menu, uint32_t item, const std::string& text) override;
    ai::Err GetItemText(ai::FlyoutMenuHandle menu, uint32_t item, std::string* text) override;

  private:
    ai::Err append(ai::FlyoutMenuHandle menu, FlyoutItem item);
    // The item of that number, or null; *err says why not.
    FlyoutItem* item(ai::FlyoutMenuHandle menu, uint32_t number, ai::Err* err);

    HandleTable<ai::FlyoutMenuTag, FlyoutMenuRecord> table_;
};

} // namespace rvhost
