// Panels: the floating windows plug-ins fill with their own view. Headless, a panel's view is a
// hidden top-level widget owned by the host; the window docks the same widget.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "host/suites_ui.h"
#include "suites/flyout_menus.h"
#include "suites/plugins.h"

namespace rvhost {

struct PanelRecord {
    ai::PluginHandle plugin;
    std::string id;
    std::string title; // UTF-8
    int32_t stateCount = 1;
    ai::PanelSize minSize;
    bool resizable = false;
    ai::FlyoutMenuHandle flyout;
    void* userData = nullptr;
    ai::PanelSize size;
    bool shown = false;
    // Owned by the host; a window may dock it. Should anyone else delete it, the record lets
    // go of it (viewGone) instead of deleting it a second time.
    std::unique_ptr<QWidget> view;
    QMetaObject::Connection viewGone;
    ai::PanelFlyoutMenuProc flyoutProc = nullptr;
    QImage collapsedIcon; // null until the plug-in gives a picture that decodes
    std::optional<QPoint> placement;
};

class Panels : public ai::PanelSuite {
  public:
    Panels(Plugins& plugins, HostLog& log);
    ~Panels() override;

    std::vector<ai::PanelHandle> handles() const { return table_.handles(); }
    const PanelRecord* find(ai::PanelHandle panel) const { return table_.find(panel); }
    ai::PanelHandle findById(const std::string& id) const;

    // The user chose a flyout item: the plug-in's flyout callback runs.
    ai::Err chooseFlyoutItem(ai::PanelHandle panel, uint32_t item);
    // Destroys every panel's view (before the plug-ins' modules may go).
    void destroyAll();

    Observers<ai::PanelHandle> changed;

    ai::Err Create(ai::PluginHandle plugin, const std::string& id, const std::string& title,
                   int32_t stateCount, const ai::PanelSize& minSize, bool resizable,
                   ai::FlyoutMenuHandle flyout, void* userData, ai::PanelHandle* panel) override;
    ai::Err Destroy(ai::PanelHandle panel) override;
    ai::Err Show(ai::PanelHandle panel, bool show) override;
    ai::Err IsShown(ai::PanelHandle panel, bool* shown) override;
    ai::Err GetSize(ai::PanelHandle panel, ai::PanelSize* size) override;
    ai::Err SetSize(ai::PanelHandle panel, const ai::PanelSize& size) override;
    ai::Err GetUserData(ai::PanelHandle panel, void** userData) override;
    ai::Err GetFlyoutMenu(ai::PanelHandle panel, ai::FlyoutMenuHandle* flyout) override;
    ai::Err GetPlatformWindow(ai::PanelHandle panel, QWidget** view) override;
    ai::Err SetFlyoutMenuProc(ai::PanelHandle panel, ai::PanelFlyoutMenuProc proc) override;
    ai::Err SetPlacement(ai::PanelHandle panel, int32_t x, int32_t y) override;
    ai::Err SetCollapsedIcon(ai::PanelHandle panel, const unsigned char* pngData, size_t size,
                             int32_t reserved1, int32_t reserved2) override;

  private:
    static void dropView(PanelRecord& rec);

    Plugins& plugins_;
    HostLog& log_;
    HandleTable<ai::PanelTag, PanelRecord> table_;
};

} // namespace rvhost
