// A plug-in object that records which of its slots the router reached, for the router's and
// the entry point's tests, and a basic suite that only compares strings.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/basic.h"
#include "host/result.h"
#include "shell/plugin.h"

namespace shelltest {

// Offers no suite; compares strings exactly and counts the comparisons.
class StringBasicSuite : public ai::BasicSuite {
  public:
    ai::Err AcquireSuite(const char*, int32_t, const void** suite) override {
        *suite = nullptr;
        return ai::kNoSuiteErr;
    }
    ai::Err ReleaseSuite(const char*, int32_t) override { return ai::kNoErr; }
    bool IsEqual(const char* a, const char* b) override {
        ++comparisons;
        return std::strcmp(a, b) == 0;
    }
    int comparisons = 0;
};

// Each slot records its name and the message it received, and answers a code of its own, so a
// test sees both which slot was reached and that its code came back.
class RecordingPlugin : public ai::Plugin {
  public:
    explicit RecordingPlugin(ai::PluginHandle self = ai::PluginHandle{1, 1}) : Plugin(self) {}
    ~RecordingPlugin() override {
        if (destroyed != nullptr)
            ++*destroyed;
    }

    // Counts destructions when set.
    int* destroyed = nullptr;
    // Replaces the base start-up when set.
    std::function<ai::Err(ai::StartupMessage*)> startup;

    std::vector<std::string> calls;
    void* lastMessage = nullptr;
    ai::Err postStartupResult = ai::kNoErr;

    ai::Err StartupPlugin(ai::StartupMessage* m) override {
        calls.push_back("StartupPlugin");
        return startup ? startup(m) : Plugin::StartupPlugin(m);
    }
    ai::Err PostStartupPlugin() override {
        calls.push_back("PostStartupPlugin");
        return postStartupResult;
    }
    ai::Err UnloadPlugin(ai::MessageData* m) override { return note("UnloadPlugin", m, 0); }
    ai::Err ReloadPlugin(ai::MessageData* m) override {
        return note("ReloadPlugin", m, ai::fourCC("RELD"));
    }
    bool Purge() override {
        calls.push_back("Purge");
        return false;
    }
    ai::Err Notify(ai::NotifierMessage* m) override {
        return note("Notify", m, ai::fourCC("NTFY"));
    }
    ai::Err GoMenuItem(ai::MenuMessage* m) override {
        return note("GoMenuItem", m, ai::fourCC("GOMI"));
    }
    ai::Err UpdateMenuItem(ai::MenuMessage* m) override {
        return note("UpdateMenuItem", m, ai::fourCC("UPMI"));
    }
    ai::Err EditTool(ai::ToolMessage* m) override {
        return note("EditTool", m, ai::fourCC("EDIT"));
    }
    ai::Err TrackToolCursor(ai::ToolMessage* m) override {
        return note("TrackToolCursor", m, ai::fourCC("TRAK"));
    }
    ai::Err ToolMouseDown(ai::ToolMessage* m) override {
        return note("ToolMouseDown", m, ai::fourCC("MDWN"));
    }
    ai::Err ToolMouseDrag(ai::ToolMessage* m) override {
        return note("ToolMouseDrag", m, ai::fourCC("MDRG"));
    }
    ai::Err ToolMouseUp(ai::ToolMessage* m) override {
        return note("ToolMouseUp", m, ai::fourCC("MUP "));
    }
    ai::Err SelectTool(ai::ToolMessage* m) override {
        return note("SelectTool", m, ai::fourCC("SELT"));
    }
    ai::Err DeselectTool(ai::ToolMessage* m) override {
        return note("DeselectTool", m, ai::fourCC("DSLT"));
    }

  private:
    ai::Err note(const char* slot, void* message, ai::Err code) {
        calls.push_back(slot);
        lastMessage = message;
        return code;
    }
};

} // namespace shelltest
