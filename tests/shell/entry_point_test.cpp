// The entry point without a started plug-in: making the object, failed start-ups, messages
// without an object or without suites, and exceptions that must not leave PluginMain.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "shell/plugin_main.h"
#include "shell/recording_plugin.h"

namespace {

using shelltest::RecordingPlugin;

// Makes the object for the next start-up. The allocator handed to DispatchPluginMain is a plain
// function and cannot capture the fixture, so the capturing part is kept here. While it is empty,
// allocation yields null.
std::function<ai::Plugin*(ai::PluginHandle)> gMake;

ai::Plugin* allocateForTest(ai::PluginHandle self) {
    return gMake ? gMake(self) : nullptr;
}

ai::Err testMain(const char* caller, const char* selector, void* message) {
    return ai::DispatchPluginMain(allocateForTest, caller, selector, message);
}

// One message record serves all sends of a test. Its globals field carries the object from one
// call to the next, as a host would, so a start-up followed by another message behaves like a real
// sequence.
class EntryPointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        message.d.basic = &basic;
        message.d.self = ai::PluginHandle{3, 1};
    }
    // The maker captures the fixture and the global suite pointer may refer to its basic member;
    // neither may outlive the test.
    void TearDown() override {
        gMake = nullptr;
        ai::gBasicSuite = nullptr;
    }

    // Makes a recorder that counts its destruction and starts with the given start-up.
    void makeRecorder(std::function<ai::Err(ai::StartupMessage*)> startup = {}) {
        // The start-up function is captured by value because the parameter is gone when the object
        // is made. The entry point owns the object it gets, so made must not be used once
        // destroyed has been counted.
        gMake = [this, startup](ai::PluginHandle self) {
            auto* plugin = new RecordingPlugin(self);
            plugin->destroyed = &destroyed;
            plugin->startup = startup;
            made = plugin;
            return plugin;
        };
    }

    // Sends a message with the globals the host keeps; returns the code and the stderr text.
    ai::Err send(const char* caller, const char* selector, std::string* errText = nullptr) {
        ::testing::internal::CaptureStderr();
        ai::Err e = testMain(caller, selector, &message);
        std::string text = ::testing::internal::GetCapturedStderr();
        if (errText != nullptr)
            *errText = text;
        return e;
    }

    shelltest::StringBasicSuite basic;
    ai::StartupMessage message;
    RecordingPlugin* made = nullptr;
    int destroyed = 0;
};

TEST_F(EntryPointTest, AllocationFailureAnswersOutOfMemory) {
    // No maker is set, so the allocator returns null.
    EXPECT_EQ(send("SP Interface", "Startup"), ai::kOutOfMemoryErr);
    EXPECT_EQ(message.d.globals, nullptr);
}

// The recorder's base start-up finds none of the suites it needs.
TEST_F(EntryPointTest, FailedStartupLeavesNoObject) {
    makeRecorder();
    EXPECT_EQ(send("SP Interface", "Startup"), ai::kNoSuiteErr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(message.d.globals, nullptr);
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(ai::gSuites, nullptr);

    std::string err;
    // The maker is still set, but only a start-up makes an object: this message finds none and is
    // answered silently.
    EXPECT_EQ(send("AI Tool", "AI Mouse Down", &err), ai::kNoErr);
    EXPECT_EQ(err, "");
}

TEST_F(EntryPointTest, ExceptionsInStartupBecomeCodesAndLeaveNoObject) {
    struct Case {
        const char* what;
        std::function<ai::Err(ai::StartupMessage*)> startup;
        ai::Err expected;
    };
    // An ai::Error keeps its own code, while anything else thrown becomes kCantHappenErr. The int
    // stands for types outside std::exception, which only a catch-all handler stops.
    const std::vector<Case> cases = {
        {"ai::Error", [](ai::StartupMessage*) -> ai::Err { throw ai::Error(ai::kLockedErr); },
         ai::kLockedErr},
        {"std::runtime_error",
         [](ai::StartupMessage*) -> ai::Err { throw std::runtime_error("no"); },
         ai::kCantHappenErr},
        {"int", [](ai::StartupMessage*) -> ai::Err { throw 42; }, ai::kCantHappenErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the count starts again for each.
        destroyed = 0;
        makeRecorder(c.startup);
        EXPECT_EQ(send("SP Interface", "Startup"), c.expected);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(message.d.globals, nullptr);
    }
}

TEST_F(EntryPointTest, WithoutObjectEveryMessageAnswersZero) {
    // Known and unknown callers alike, including a reload, get zero and no warning, since there is
    // no object to pass them to.
    const std::vector<std::pair<const char*, const char*>> messages = {
        {"SP Interface", "Shutdown"}, {"SP Interface", "About"}, {"SP Access", "Reload"},
        {"AI Tool", "AI Mouse Down"}, {"AI Timer", "AI Go"},     {"Nobody", "Nothing"},
    };
    for (const auto& [caller, selector] : messages) {
        SCOPED_TRACE(std::string(caller) + " / " + selector);
        std::string err;
        EXPECT_EQ(send(caller, selector, &err), ai::kNoErr);
        EXPECT_EQ(err, "");
    }
}

// An object that holds no suites counts as not started: nothing but a reload reaches it.
TEST_F(EntryPointTest, ObjectWithoutSuitesIsNotRouted) {
    // Reports success without acquiring suites, so the object stays in the globals although no
    // suites are held.
    makeRecorder([](ai::StartupMessage*) { return ai::kNoErr; });
    EXPECT_EQ(send("SP Interface", "Startup"), ai::kNoErr);
    ASSERT_EQ(message.d.globals, made);

    std::string err;
    EXPECT_EQ(send("AI Tool", "AI Mouse Down", &err), ai::kNoErr);
    EXPECT_EQ(send("AI Timer", "AI Go", &err), ai::kNoErr);
    EXPECT_EQ(err, "");
    // The tool and timer messages left no trace in the object.
    EXPECT_EQ(made->calls, std::vector<std::string>{"StartupPlugin"});

    // A reload has to get through without suites, because it is the message that acquires them
    // again after an unload.
    EXPECT_EQ(send("SP Access", "Reload"), ai::fourCC("RELD"));
    EXPECT_EQ(made->calls.back(), "ReloadPlugin");

    // Shutdown destroys the object even though no suites are held; made is dangling from here on.
    EXPECT_EQ(send("SP Interface", "Shutdown"), ai::kNoErr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(message.d.globals, nullptr);
}

TEST_F(EntryPointTest, RejectsMissingRecordOrStrings) {
    // These calls go past send, which always passes the fixture's record. Each leaves out exactly
    // one argument, so each check is tested by itself.
    EXPECT_EQ(testMain("SP Interface", "Startup", nullptr), ai::kBadParameterErr);
    EXPECT_EQ(testMain(nullptr, "Startup", &message), ai::kBadParameterErr);
    EXPECT_EQ(testMain("SP Interface", nullptr, &message), ai::kBadParameterErr);
}

} // namespace
