// The base class's router: every caller and selector pair of the table, the operation it
// reaches and the result that comes back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "shell/recording_plugin.h"

namespace {

using ai::fourCC;
using ai::kNoErr;
using ai::kUnhandledMsgErr;

// Feeds caller and selector pairs to Message and checks the slots reached, in order, and the code
// returned. The table test makes a fresh RecordingPlugin for each row, so one row's calls can't
// leak into the next. The other tests use the fixture's plugin to look at notifications: for the
// application-started type PostStartupPlugin runs before Notify, and its code decides whether
// Notify runs at all. The fixture's basic suite has to be in the global before a message is sent,
// since the strings are compared through it.
struct Route {
    const char* caller;
    const char* selector;
    std::vector<std::string> slots; // the slots reached, in order
    // Where a slot answers a code, that code must come back unchanged, such as GOMI from
    // GoMenuItem. Otherwise the router supplies the result itself.
    ai::Err result;
    // Copied into the message's type. It matters to the notifier rows, where the
    // application-started type puts PostStartupPlugin ahead of Notify.
    const char* notifierType = "";
};

// Purge answers false, yet its row expects kNoErr: the bool does not turn into an error. Rows with
// no slots and kNoErr are messages the router accepts without reaching a recorded slot.
const std::vector<Route> kRoutes = {
    {"SP Access", "Unload", {"UnloadPlugin"}, kNoErr},
    {"SP Access", "Reload", {"ReloadPlugin"}, fourCC("RELD")},
    {"SP Access", "Acquire", {}, kUnhandledMsgErr},
    {"SP Interface", "Startup", {}, kNoErr},
    {"SP Interface", "About", {}, kNoErr},
    {"SP Interface", "Shutdown", {}, kUnhandledMsgErr},
    {"SP Interface", "Frobnicate", {}, kUnhandledMsgErr},
    {"SP Cache", "Plug-in Purge", {"Purge"}, kNoErr},
    {"SP Cache", "Flush", {}, kUnhandledMsgErr},
    {"SP Properties", "Acquire", {}, kUnhandledMsgErr},
    {"SP Properties", "Release", {}, kUnhandledMsgErr},
    {"AI Notifier", "AI Notify", {"Notify"}, fourCC("NTFY"), "AI Art Selection Changed Notifier"},
    {"AI Notifier",
     "AI Notify",
     {"PostStartupPlugin", "Notify"},
     fourCC("NTFY"),
     "AI Application Started Notifier"},
    {"AI Notifier", "AI Go", {}, kUnhandledMsgErr},
    {"Action Manager", "Do Action", {}, kNoErr},
    {"Action Manager", "Undo Action", {}, kUnhandledMsgErr},
    {"AI Menu", "AI Go", {"GoMenuItem"}, fourCC("GOMI")},
    {"AI Menu", "AI Update", {"UpdateMenuItem"}, fourCC("UPMI")},
    {"AI Menu", "AI Select", {}, kUnhandledMsgErr},
    {"AI Tool", "AI Edit Options", {"EditTool"}, fourCC("EDIT")},
    {"AI Tool", "AI Track Cursor", {"TrackToolCursor"}, fourCC("TRAK")},
    {"AI Tool", "AI Mouse Down", {"ToolMouseDown"}, fourCC("MDWN")},
    {"AI Tool", "AI Mouse Drag", {"ToolMouseDrag"}, fourCC("MDRG")},
    {"AI Tool", "AI Mouse Up", {"ToolMouseUp"}, fourCC("MUP ")},
    {"AI Tool", "AI Select", {"SelectTool"}, fourCC("SELT")},
    {"AI Tool", "AI Deselect", {"DeselectTool"}, fourCC("DSLT")},
    {"AI Tool", "AI Reselect", {}, kNoErr},
    {"AI Tool", "AI Decrease Diameter", {}, kNoErr},
    {"AI Tool", "AI Increase Diameter", {}, kNoErr},
    {"AI Tool", "AI Go", {}, kUnhandledMsgErr},
    // Exact strings: no trimming, no case folding.
    {"AI Tool", "AI Mouse Down ", {}, kUnhandledMsgErr},
    {"AI Tool", "ai mouse down", {}, kUnhandledMsgErr},
    {"ai tool", "AI Mouse Down", {}, kUnhandledMsgErr},
    // The base router leaves the annotator's messages to the plug-in's own handler.
    {"AI Annotation", "AI Draw", {}, kUnhandledMsgErr},
    {"AI Annotation", "AI Invalidate", {}, kUnhandledMsgErr},
    {"AI Filter", "AI Go", {}, kUnhandledMsgErr},
    {"AI Plugin Group", "AI Update", {}, kUnhandledMsgErr},
    {"AI File Format", "AI Go", {}, kUnhandledMsgErr},
    {"AI Live Effect", "AI Go", {}, kUnhandledMsgErr},
    {"AI Timer", "AI Go", {}, kUnhandledMsgErr},
    {"AI Clipboard", "AI Go", {}, kUnhandledMsgErr},
    {"Workspace Manager", "AI Go", {}, kUnhandledMsgErr},
    {"Somebody Else", "AI Mouse Down", {}, kUnhandledMsgErr},
    {"", "", {}, kUnhandledMsgErr},
};

class RouterTest : public ::testing::Test {
  protected:
    void SetUp() override { ai::gBasicSuite = &basic; }
    // Clears the global so that it does not point at the fixture's suite once the fixture is
    // destroyed.
    void TearDown() override { ai::gBasicSuite = nullptr; }

    shelltest::StringBasicSuite basic;
    shelltest::RecordingPlugin plugin;
};

TEST_F(RouterTest, EveryRouteReachesItsOperation) {
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(std::string(route.caller) + " / " + route.selector);
        shelltest::RecordingPlugin recorder;
        // Copies, so that only the contents of the strings can match.
        const std::string caller = route.caller, selector = route.selector;
        ai::NotifierMessage message; // the recorder reads nothing of it but its address
        message.type = route.notifierType;
        EXPECT_EQ(recorder.Message(caller.c_str(), selector.c_str(), &message), route.result);
        EXPECT_EQ(recorder.calls, route.slots);
        // Purge takes no message, so lastMessage stays null in its row. The row with two slots can
        // still be checked, as it ends in Notify and PostStartupPlugin leaves lastMessage alone.
        if (!route.slots.empty() && route.slots.back() != "Purge") {
            EXPECT_EQ(recorder.lastMessage, &message);
        }
    }
    // The count adds up over the whole table, because the suite belongs to the fixture and not to
    // the loop.
    EXPECT_GT(basic.comparisons, 0) << "callers and selectors are compared by the basic suite";
}

TEST_F(RouterTest, FailingPostStartupStopsBeforeNotify) {
    ai::NotifierMessage message;
    message.type = ai::kAIApplicationStartedNotifier;
    // This error becomes the result of the whole message. Had Notify been reached, NTFY would have
    // come back instead.
    plugin.postStartupResult = ai::kBadHandleErr;
    EXPECT_EQ(plugin.Message("AI Notifier", "AI Notify", &message), ai::kBadHandleErr);
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"PostStartupPlugin"});
}

TEST_F(RouterTest, UnhandledPostStartupStillNotifies) {
    ai::NotifierMessage message;
    message.type = ai::kAIApplicationStartedNotifier;
    // This code does not count as a failure: the router goes on to Notify and returns Notify's
    // code in its place.
    plugin.postStartupResult = kUnhandledMsgErr;
    EXPECT_EQ(plugin.Message("AI Notifier", "AI Notify", &message), fourCC("NTFY"));
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{"PostStartupPlugin", "Notify"}));
}

TEST_F(RouterTest, NotifierWithoutTypeIsOnlyNotified) {
    ai::NotifierMessage message;
    // The suite's IsEqual hands both pointers to strcmp, which must not be given null, so a
    // missing type has to be ruled out before it is compared.
    message.type = nullptr;
    EXPECT_EQ(plugin.Message("AI Notifier", "AI Notify", &message), fourCC("NTFY"));
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"Notify"});
}

} // namespace
