// The toolbox: the host's own tools, tools from a plug-in's tool record, selection messages,
// tool events, cursor tracking after modifier changes and redraw requests, and info values.
#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include "host/events.h"
#include "hostapp/suites/fixture.h"

using rvtest::HostFixture;
using rvtest::recorder;

namespace {

// Starts a host with two plug-ins, then gives each one a tool, so tests can drive the toolbox and
// read back the tool messages in one merged list. The handlers capture this, so the fixture has to
// stay at the address where it was built.
struct ToolsFixture : HostFixture {
    ai::PluginHandle a, b;
    ai::ToolHandle toolA, toolB;
    ai::ToolSuite* tools = nullptr;
    // Holds copies of the messages, so a test can look at them after the call that delivered them
    // has returned.
    std::vector<std::pair<std::string, ai::ToolMessage>> messages; // selector, message

    ToolsFixture() {
        a = add(0, "A");
        b = add(1, "B");
        host->start();
        tools = rvtest::suite<ai::ToolSuite>(*host);
        for (int n : {0, 1}) {
            // Set after start(), so start-up messages don't pass through here. Calls from other
            // callers are answered with kNoErr and left out of the list.
            recorder(n).handler = [this](const char* caller, const char* selector, void* m) {
                if (std::string(caller) == ai::kCallerAITool)
                    messages.emplace_back(selector, *static_cast<ai::ToolMessage*>(m));
                return ai::kNoErr;
            };
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and can't
        // be used in a constructor. Tool A asks for cursor tracking and tool B passes no options;
        // the event test relies on that difference.
        EXPECT_EQ(tools->AddTool(a, "Tool A", ai::ToolData{"A", "A tip", 1, 2},
                                 ai::kToolWantsToTrackCursorOption, &toolA),
                  ai::kNoErr);
        EXPECT_EQ(tools->AddTool(b, "Tool B", ai::ToolData{"B", "B tip", 3, 4}, 0, &toolB),
                  ai::kNoErr);
    }
    // Drops the message bodies and keeps arrival order, so a whole exchange can be compared in one
    // assertion.
    std::vector<std::string> selectors() const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            out.push_back(m.first);
        return out;
    }
};

} // namespace

TEST(Tools, HostToolsExistAndRecordsJoinGroupsAndToolsets) {
    HostFixture f;
    ai::ToolSuite* tools = rvtest::suite<ai::ToolSuite>(*f.host);
    const ai::PluginHandle p = f.add(0, "P");
    // Tool numbers start at 0, so -1 can't be mistaken for a number that was found.
    int16_t select = -1, eyedropper = -1;
    ASSERT_EQ(tools->GetToolNumberFromName("Adobe Select Tool", &select), ai::kNoErr);
    ASSERT_EQ(tools->GetToolNumberFromName("Adobe Eyedropper Tool", &eyedropper), ai::kNoErr);
    EXPECT_EQ(tools->GetToolNumberFromName("Adobe Lasso Tool", &select), ai::kNotFoundErr);
    EXPECT_EQ(f.host->tools().current()->name, "Adobe Select Tool");

    ai::ToolHandle own, joined, bad;
    ASSERT_EQ(tools->AddTool(p, "Own", ai::ToolData{"Own", "", 1, 2}, 0, &own), ai::kNoErr);
    // The last two fields are tool numbers: this tool asks for the eyedropper's group and its
    // toolset, while "Own" leaves both at their defaults.
    ASSERT_EQ(tools->AddTool(p, "Joined", ai::ToolData{"J", "", 1, 2, eyedropper, eyedropper}, 0,
                             &joined),
              ai::kNoErr);
    const auto& all = f.host->tools().tools();
    // Tool numbers index this list. The host's two tools come first, so "Own" is at 2 and "Joined"
    // at 3; another host tool would shift both.
    const rvhost::ToolRecord& e = all[static_cast<size_t>(eyedropper)];
    EXPECT_NE(all[2].group, e.group);
    EXPECT_NE(all[2].toolset, e.toolset);
    EXPECT_EQ(all[3].group, e.group);
    EXPECT_EQ(all[3].toolset, e.toolset);
    // A name is taken once; a group number must name a tool.
    EXPECT_EQ(tools->AddTool(p, "Own", ai::ToolData{}, 0, &bad), ai::kBadParameterErr);
    // Number 99 is far past the four tools that exist here, so the record is refused.
    EXPECT_EQ(tools->AddTool(p, "Lost", ai::ToolData{"L", "", 0, 0, 99, -2}, 0, &bad),
              ai::kBadParameterErr);
    // Handle to number and back must give the same handle.
    int16_t n = 0;
    EXPECT_EQ(tools->GetToolNumberFromHandle(joined, &n), ai::kNoErr);
    ai::ToolHandle back;
    EXPECT_EQ(tools->GetToolHandleFromNumber(n, &back), ai::kNoErr);
    EXPECT_EQ(back, joined);
}

// Selecting A sends one message, switching to B sends two (A's deselect before B's select), and
// going to a host tool sends just B's deselect: four in all.
TEST(Tools, SelectionDeselectsTheOldPluginToolAndSelectsTheNewOne) {
    ToolsFixture f;
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolA), ai::kNoErr);
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolB), ai::kNoErr);
    ASSERT_EQ(f.host->selectTool("Adobe Select Tool"), ai::kNoErr);
    // A name that isn't found leaves the selection alone: no fifth message appears, and the host
    // tool chosen before is still current at the end.
    EXPECT_EQ(f.host->selectTool("No Such Tool"), ai::kNotFoundErr);
    ASSERT_EQ(f.selectors(),
              (std::vector<std::string>{"AI Select", "AI Deselect", "AI Select", "AI Deselect"}));
    EXPECT_EQ(f.messages[0].second.tool, f.toolA);
    EXPECT_EQ(f.messages[1].second.tool, f.toolA);
    EXPECT_EQ(f.messages[2].second.tool, f.toolB);
    EXPECT_EQ(f.messages[3].second.tool, f.toolB);
    // Each went to the tool's own plug-in.
    EXPECT_EQ(recorder(0).calls.back(), "AI Tool/AI Deselect");
    EXPECT_EQ(recorder(1).calls.back(), "AI Tool/AI Deselect");
    EXPECT_EQ(f.host->recording().tool, "Adobe Select Tool");
}

TEST(Tools, EventsGoToTheCurrentToolAndTrackingRepeatsAtTheKeptCursor) {
    ToolsFixture f;
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolA), ai::kNoErr);
    // Drops the select message, so the indexes below start at the mouse down.
    f.messages.clear();
    f.host->mouseDown({10, 20}, ai::kModifierShift);
    f.host->mouseDrag({11, 21}, ai::kModifierShift);
    f.host->mouseUp({12, 22}, 0);
    f.host->trackCursor({30, 40}, 0);
    f.host->setModifiers(0); // no change: nothing
    f.host->setModifiers(ai::kModifierOption);
    // The event is only queued here, and Qt takes ownership of it; the tracking message comes when
    // processEvents() delivers it.
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QEvent(ai::kSyntheticFunctionKeyEvent));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.selectors(),
              (std::vector<std::string>{"AI Mouse Down", "AI Mouse Drag", "AI Mouse Up",
                                        "AI Track Cursor", "AI Track Cursor", "AI Track Cursor"}));
    EXPECT_EQ(f.messages[0].second.cursor, (ai::RealPoint{10, 20}));
    EXPECT_EQ(f.messages[0].second.modifiers, ai::kModifierShift);
    // setModifiers() is given no position, so the message carries the cursor of the last
    // trackCursor() call together with the new modifiers.
    EXPECT_EQ(f.messages[4].second.cursor, (ai::RealPoint{30, 40}));
    EXPECT_EQ(f.messages[4].second.modifiers, ai::kModifierOption);
    EXPECT_EQ(f.messages[5].second.cursor, (ai::RealPoint{30, 40}));

    // Tool B does not track the cursor: it gets clicks but no tracking.
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolB), ai::kNoErr);
    // Clears away A's deselect and B's select.
    f.messages.clear();
    f.host->trackCursor({1, 1}, 0);
    f.host->mouseDown({1, 1}, 0);
    EXPECT_EQ(f.selectors(), (std::vector<std::string>{"AI Mouse Down"}));
}

TEST(Tools, InfoValuesAreKeptForTheCurrentToolUntilTheToolChanges) {
    ToolsFixture f;
    // The list ends at kInfoEndOfList, which is a terminator and isn't stored: three variables are
    // kept from four entries.
    const int32_t vars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText, ai::kInfoEndOfList};
    ASSERT_EQ(f.tools->SetToolInfoVars(f.toolA, vars), ai::kNoErr);
    EXPECT_EQ(f.host->tools().find(f.toolA)->infoVars, (std::vector<int32_t>{15, 16, 23}));
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolA), ai::kNoErr);
    // Values pair with variables by position: 12.5 is the page x, -3.0 the page y, and the string
    // the text.
    ASSERT_EQ(f.tools->SetToolInfoVarValues(vars, {12.5, -3.0, std::string("No label.")}),
              ai::kNoErr);
    auto r = f.host->recording();
    EXPECT_EQ(r.infoX, 12.5);
    EXPECT_EQ(r.infoY, -3.0);
    EXPECT_EQ(r.infoText, "No label.");
    // One value for three variables is refused.
    EXPECT_EQ(f.tools->SetToolInfoVarValues(vars, {1.0}), ai::kBadParameterErr);
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolB), ai::kNoErr);
    // r is a copy, so it has to be fetched again to show the change of tool.
    r = f.host->recording();
    EXPECT_FALSE(r.infoX.has_value());
    EXPECT_EQ(r.infoText, "");
}

namespace {
// The flyout callback is a plain function and can't capture, so the test hands over its fixture
// and gets the count back through these two variables.
ToolsFixture* modalFixture = nullptr;
size_t messagesDuringModal = 0;
// A flyout command that runs a modal dialog: its event loop turns inside the call while the
// dialog asks for a redraw.
void modalFlyout(ai::PanelHandle, uint32_t) {
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QEvent(ai::kSyntheticFunctionKeyEvent));
    // A second turn also catches a message that was merely put off from the first one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    messagesDuringModal = modalFixture->messages.size();
}
} // namespace

TEST(Tools, ARedrawRequestFromInsideAModalDialogWaitsUntilTheDialogReturns) {
    ToolsFixture f;
    ai::PanelSuite* panels = rvtest::suite<ai::PanelSuite>(*f.host);
    ai::PanelHandle panel;
    ASSERT_EQ(panels->Create(f.a, "P", "P", 1, {10, 10}, false, {}, nullptr, &panel), 0);
    ASSERT_EQ(panels->SetFlyoutMenuProc(panel, modalFlyout), 0);
    ASSERT_EQ(f.tools->SetSelectedTool(f.toolA), ai::kNoErr);
    // Gives the host a cursor position to repeat later; the message it causes is cleared before
    // the dialog runs.
    f.host->trackCursor({5, 6}, 0);
    f.messages.clear();
    modalFixture = &f;
    f.host->panels().chooseFlyoutItem(panel, 1);
    // The count was taken inside the callback, so it shows that the request was held back while
    // the dialog ran.
    EXPECT_EQ(messagesDuringModal, 0u);
    // One turn of the loop after the return delivers the waiting request, once and at the kept
    // cursor.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.selectors(), std::vector<std::string>{"AI Track Cursor"});
    EXPECT_EQ(f.messages[0].second.cursor, (ai::RealPoint{5, 6}));
}
