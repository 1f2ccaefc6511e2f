// The real host core with the plug-in linked in and started on a fresh preference file, for the
// dialogs' tests: the first start has written the factory values, and the dialogs are loaded
// as the panel's loading loads them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "host/plugin_globals.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"
#include "suites/host.h"
#include "ui/dialogs/small_dialogs.h"
#include "ui/panel/prefs_dialog.h"
#include "ui/toolkit/registry.h"

namespace dialogtest {

class DialogHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        zor::resetSettings();
        host = std::make_unique<rvhost::Host>(
            rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
        host->services().clock().makeManual(800000000);
        host->addPlugin("Zororadava", PluginMain);
        host->start();
        ASSERT_NE(ai::gSuites, nullptr);
    }

    void TearDown() override {
        zor::unloadSmallDialogs();
        zor::unloadPreferencesDialog();
        host.reset();
        zor::resetSettings();
    }

    double realPref(const char* key) {
        double value = -12345;
        host->preferences().GetRealPreference(zor::kPrefsSection, key, &value);
        return value;
    }
    int32_t intPref(const char* key) {
        int32_t value = -12345;
        host->preferences().GetIntegerPreference(zor::kPrefsSection, key, &value);
        return value;
    }
    bool boolPref(const char* key) {
        bool value = false;
        host->preferences().GetBooleanPreference(zor::kPrefsSection, key, &value);
        return value;
    }
    std::string stringPref(const char* key) {
        std::string value = "<missing>";
        host->preferences().GetStringPreference(zor::kPrefsSection, key, &value);
        return value;
    }

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    zor::Settings& set = zor::settings;
};

// Types a text into a field and ends its editing, as leaving the field does.
void typeInto(QWidget* field, const QString& text);

} // namespace dialogtest
