// The built module Zororadava.so, loaded by the real host from the plug-ins folder: it starts,
// makes its panel from its own resources, and shuts down giving back every suite.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "shell/plugin.h"
#include "suites/host.h"

namespace {

TEST(Module, LoadsStartsAndShutsDown) {
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(ROVAVU_PLUGIN_DIR "/Zororadava.so")));
    QTemporaryDir dir;
    rvhost::Host host(rvhost::HostOptions{QStringLiteral(ROVAVU_PLUGIN_DIR),
                                          dir.filePath(QStringLiteral("prefs.json"))});
    host.start();

    ai::PluginHandle module;
    for (auto h : host.plugins().handles()) {
        if (QFileInfo(host.plugins().find(h)->path).fileName() == QStringLiteral("Zororadava.so"))
            module = h;
    }
    std::string log;
    for (const std::string& line : host.log().lines())
        log += line + "\n";
    ASSERT_FALSE(module.isNull()) << log;
    const rvhost::PluginRecord* rec = host.plugins().find(module);
    EXPECT_EQ(rec->state, rvhost::PluginState::Started) << log;
    EXPECT_EQ(rec->name, "Zororadava");
    EXPECT_TRUE(rec->locked) << "the first start-up locks the plug-in";
    EXPECT_NE(rec->globals, nullptr);
    // The module keeps its own globals: this program's copies stay untouched.
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(ai::gSuites, nullptr);

    const rvhost::PanelRecord* panel =
        host.panels().find(host.panels().findById("PanneauZororadava"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->collapsedIcon.size(), QSize(24, 24));

    host.shutdown();
    EXPECT_EQ(host.plugins().find(module)->state, rvhost::PluginState::Shutdown);
    EXPECT_EQ(host.plugins().find(module)->globals, nullptr);
    for (const auto& entry : host.basic().entries())
        EXPECT_EQ(entry.acquired, 0) << entry.name;
}

} // namespace
