// The plug-in's life on the real host core: start-up, unhandled messages, failures that must
// come back as codes, unload and reload, shut-down.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "shell/host_fixture.h"

namespace {

using shelltest::gInjected;
using shelltest::ShellHostTest;

// Counts by walking the suite list without acquiring anything, so the expected number follows the
// list when a suite is added. The parameter is generic because each suite has its own type.
int suiteCount() {
    ai::Suites s;
    int n = 0;
    ai::forEachSuite(s, [&](auto&) { ++n; });
    return n;
}

TEST_F(ShellHostTest, StartupHoldsEverySuiteAndShutdownReleasesThem) {
    host->start();
    const rvhost::PluginRecord* rec = host->plugins().find(plugin);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->state, rvhost::PluginState::Started) << hostLog();
    EXPECT_EQ(rec->name, "Zororadava");
    EXPECT_NE(rec->options & 2, 0);
    EXPECT_NE(rec->globals, nullptr);
    // heldSuites adds up acquisitions, so a suite acquired twice would show just as a missing one
    // would.
    EXPECT_EQ(heldSuites(), suiteCount());
    EXPECT_EQ(ai::gPlugin, rec->globals);

    host->shutdown();
    EXPECT_EQ(heldSuites(), 0);
    EXPECT_EQ(gInjected.destroyed, 1);
    // The host's record outlives the shutdown, but its pointer to the destroyed object must be
    // cleared.
    EXPECT_EQ(host->plugins().find(plugin)->globals, nullptr);
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(ai::gSuites, nullptr);
}

TEST_F(ShellHostTest, AboutIsAnsweredAndUnhandledMessagesWarn) {
    host->start();
    ai::StartupMessage about;
    std::string err;
    EXPECT_EQ(send("SP Interface", "About", about, &err), ai::kNoErr);
    EXPECT_EQ(err, "");

    ai::MenuMessage timer;
    // With a started object a message nobody handles is reported on stderr, yet still answers
    // zero: the warning is the only sign of it.
    EXPECT_EQ(send("AI Timer", "AI Go", timer, &err), ai::kNoErr);
    EXPECT_EQ(err, "Warning: Unhandled plugin message: caller \"AI Timer\" selector \"AI Go\"\n");

    ai::StartupMessage properties;
    EXPECT_EQ(send("SP Properties", "Acquire", properties, &err), ai::kNoErr);
    EXPECT_EQ(err, "Warning: Unhandled plugin message: caller \"SP Properties\" selector "
                   "\"Acquire\"\n");
}

TEST_F(ShellHostTest, FailedToolRegistrationLeavesNoObject) {
    // Set before the start, because tools are registered during start-up.
    gInjected.addTools = [] { return ai::kNotFoundErr; };
    host->start();
    EXPECT_EQ(host->plugins().find(plugin), nullptr) << "the host drops a plug-in that fails";
    EXPECT_EQ(gInjected.destroyed, 1);
    EXPECT_EQ(heldSuites(), 0);
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(ai::gSuites, nullptr);

    // The host keeps the cleared pointer: the next message finds no object.
    ai::ToolMessage next;
    // The host has dropped the plug-in and can no longer send to it, so the entry point is called
    // directly and the basic suite has to be filled in by hand.
    next.d.basic = &host->basic();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shelltest::injectableMain("AI Tool", "AI Mouse Down", &next), ai::kNoErr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ShellHostTest, FailuresInsideMessagesComeBackAsCodes) {
    host->start();
    struct Case {
        const char* what;
        std::function<ai::Err()> fail;
        ai::Err expected;
    };
    // A lambda that only throws would be deduced to return void and could not become a function
    // returning ai::Err, hence the explicit return types.
    const std::vector<Case> cases = {
        {"ai::Error raised", []() -> ai::Err { throw ai::Error(ai::kBadArtErr); }, ai::kBadArtErr},
        {"code returned", [] { return ai::kLockedErr; }, ai::kLockedErr},
        {"other exception", []() -> ai::Err { throw std::runtime_error("drawing"); },
         ai::kCantHappenErr},
        {"not even an exception class", []() -> ai::Err { throw 7; }, ai::kCantHappenErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same failure is injected into drawing and cursor tracking, so both the annotation
        // route and the tool route must turn it into a code.
        gInjected.annotate = c.fail;
        gInjected.trackCursor = c.fail;
        ai::AnnotatorMessage draw;
        std::string err;
        EXPECT_EQ(send("AI Annotation", "AI Draw", draw, &err), c.expected);
        ai::ToolMessage track;
        EXPECT_EQ(send("AI Tool", "AI Track Cursor", track, &err), c.expected);
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(hostLog().find("exception"), std::string::npos) << "no exception reached the host";

    // Brings back the real drawing. The cursor failure of the last case stays set, but only
    // annotation messages follow.
    gInjected.annotate = nullptr;
    ai::AnnotatorMessage draw, invalidate, other;
    EXPECT_EQ(send("AI Annotation", "AI Draw", draw), ai::kNoErr);
    EXPECT_EQ(send("AI Annotation", "AI Invalidate", invalidate), ai::kNoErr);
    std::string err;
    // An unknown selector of a known caller is also only warned about, and the answer stays zero.
    EXPECT_EQ(send("AI Annotation", "AI Erase", other, &err), ai::kNoErr);
    EXPECT_NE(err.find("\"AI Annotation\" selector \"AI Erase\""), std::string::npos);
}

TEST_F(ShellHostTest, UnloadedPluginAnswersZeroUntilReloaded) {
    host->start();
    // Kept to show that the reload takes up this same object instead of making a new one.
    void* object = host->plugins().find(plugin)->globals;

    // An unload releases the suites and clears the global pointer but does not destroy the object,
    // which the host still holds in its record.
    EXPECT_EQ(host->unloadPlugin(plugin), ai::kNoErr);
    EXPECT_EQ(heldSuites(), 0);
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(host->plugins().find(plugin)->globals, object) << "the host keeps the object";

    ai::ToolMessage track;
    ai::MenuMessage timer;
    std::string err;
    EXPECT_EQ(send("AI Tool", "AI Track Cursor", track, &err), ai::kNoErr);
    EXPECT_EQ(send("AI Timer", "AI Go", timer, &err), ai::kNoErr);
    EXPECT_EQ(err, "") << "nothing is routed, so nothing is unhandled";
    // The zero answer above came without reaching the object; the same message is counted once the
    // plug-in is reloaded.
    EXPECT_EQ(gInjected.tracked, 0);

    EXPECT_EQ(host->reloadPlugin(plugin), ai::kNoErr);
    EXPECT_EQ(heldSuites(), suiteCount());
    EXPECT_EQ(ai::gPlugin, object);
    EXPECT_EQ(send("AI Tool", "AI Track Cursor", track), ai::kNoErr);
    EXPECT_EQ(gInjected.tracked, 1);

    host->shutdown();
    EXPECT_EQ(heldSuites(), 0);
    // One destruction over the whole cycle of start, unload, reload and shutdown.
    EXPECT_EQ(gInjected.destroyed, 1);
}

// A suite missing at reload: the plug-in stays unloaded, and a later reload starts it again.
TEST_F(ShellHostTest, FailedReloadLeavesThePluginUnloaded) {
    host->start();
    ASSERT_EQ(host->unloadPlugin(plugin), ai::kNoErr);
    // Replaces the tool suite with a null pointer, so acquiring it fails during the reload. Suites
    // acquired up to then must be given back, which the count of zero below checks.
    host->basic().add(ai::ToolSuite::kName, ai::ToolSuite::kVersion, nullptr);
    EXPECT_EQ(host->reloadPlugin(plugin), ai::kNoSuiteErr);
    EXPECT_EQ(heldSuites(), 0);
    EXPECT_EQ(ai::gPlugin, nullptr);
    EXPECT_EQ(ai::gSuites, nullptr);

    ai::ToolMessage track;
    EXPECT_EQ(send("AI Tool", "AI Track Cursor", track), ai::kNoErr);
    EXPECT_EQ(gInjected.tracked, 0);

    // With the suite back in place, a second reload must succeed: the failed one may neither
    // destroy the object nor leave it half started.
    host->basic().add<ai::ToolSuite>(&host->tools());
    ai::StartupMessage reload;
    EXPECT_EQ(send("SP Access", "Reload", reload), ai::kNoErr);
    EXPECT_EQ(heldSuites(), suiteCount());
    EXPECT_EQ(send("AI Tool", "AI Track Cursor", track), ai::kNoErr);
    // Only the message after the successful reload was counted; the one sent while unloaded was
    // not.
    EXPECT_EQ(gInjected.tracked, 1);
}

} // namespace
