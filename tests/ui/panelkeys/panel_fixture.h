// The panel as the plug-in loads it into the real host core, with the Rovavu tool selected.
#pragma once

#include <memory>

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"
#include "suites/host.h"
#include "ui/panel/drawn_views.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_theme.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"

// Starts a host with the plug-in registered, looks up the panel that the start publishes, and
// selects the tool. The settings are reset before the start, so a test does not inherit what an
// earlier one left in these globals.
class PanelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        zor::resetSettings();
        zor::InterfaceSombre = false;
        host = std::make_unique<rvhost::Host>(
            rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
        host->addPlugin("Zororadava", PluginMain);
        host->start();
        panel = tk::findControl<zor::ZororadavaDialogue>("GdialoguePAN");
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(host->selectTool("Rovavu Tool"), ai::kNoErr);
    }
    // Drops the host while dir, which holds its preference file, still exists.
    void TearDown() override { host.reset(); }

    QWidget* control(const char* name) const {
        // A wrong name is reported but null is still returned, so a caller that dereferences the
        // result crashes after the message.
        QWidget* w = panel->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return tk::fieldText(control(name)); }

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    zor::ZororadavaDialogue* panel = nullptr;
};
