// The real host core with the Rovavu plug-in object linked in, and a plug-in object whose tool
// registration, annotation drawing and cursor tracking a test can make fail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/plugin_main.h"
#include "shell/zororadava_plugin.h"
#include "suites/host.h"

namespace shelltest {

// What a test injects into the next plug-in object, and what the object saw.
struct Injected {
    std::function<ai::Err()> addTools;
    std::function<ai::Err()> annotate;
    std::function<ai::Err()> trackCursor;
    int tracked = 0;
    int destroyed = 0;
};
inline Injected gInjected;

class InjectablePlugIn : public ai::ZororadavaPlugIn {
  public:
    using ZororadavaPlugIn::ZororadavaPlugIn;
    ~InjectablePlugIn() override { ++gInjected.destroyed; }

    ai::Err TrackToolCursor(ai::ToolMessage* message) override {
        ++gInjected.tracked;
        return gInjected.trackCursor ? gInjected.trackCursor()
                                     : ZororadavaPlugIn::TrackToolCursor(message);
    }

  protected:
    ai::Err AddTools(ai::StartupMessage* message) override {
        return gInjected.addTools ? gInjected.addTools() : ZororadavaPlugIn::AddTools(message);
    }
    ai::Err toolAnnotate(ai::AnnotatorMessage* message) override {
        return gInjected.annotate ? gInjected.annotate() : ZororadavaPlugIn::toolAnnotate(message);
    }
};

inline ai::Plugin* allocateInjectable(ai::PluginHandle self) {
    return new InjectablePlugIn(self);
}

inline ai::Err injectableMain(const char* caller, const char* selector, void* message) {
    return ai::DispatchPluginMain(allocateInjectable, caller, selector, message);
}

// A host with a preference file of its own and the plug-in added, not yet started.
class ShellHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gInjected = {};
        ASSERT_TRUE(dir.isValid());
        host = std::make_unique<rvhost::Host>(
            rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
        plugin = host->addPlugin("Zororadava", injectableMain);
    }
    void TearDown() override { host.reset(); }

    // Sends a message through the host; *errText receives what was written on stderr.
    template <typename M>
    ai::Err send(const char* caller, const char* selector, M& message,
                 std::string* errText = nullptr) {
        ::testing::internal::CaptureStderr();
        ai::Err e = host->plugins().send(plugin, caller, selector, message);
        std::string text = ::testing::internal::GetCapturedStderr();
        if (errText != nullptr)
            *errText = text;
        return e;
    }

    // How many acquisitions of host suites are not yet released.
    int heldSuites() const {
        int held = 0;
        for (const auto& entry : host->basic().entries())
            held += entry.acquired;
        return held;
    }

    // The host's log lines, one a line.
    std::string hostLog() const {
        std::string text;
        for (const std::string& line : host->log().lines())
            text += line + "\n";
        return text;
    }

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    ai::PluginHandle plugin;
};

} // namespace shelltest
