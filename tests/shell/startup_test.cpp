// What start-up and the application-started notification leave in the host: notifiers, the
// annotator, the menu items, the panel with its flyout menu and collapsed icon, the current tool.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "shell/host_fixture.h"

namespace {

using shelltest::ShellHostTest;

// The names of a group's items, in order.
std::vector<std::string> itemTexts(const rvhost::Menus& menus, const std::string& group) {
    std::vector<std::string> texts;
    // Goes from the group's name to its handle, then from each item's handle to its record,
    // keeping the order that itemsOf gives.
    for (auto i : menus.itemsOf(menus.findGroup(group)))
        texts.push_back(menus.item(i)->text);
    return texts;
}

// How many groups have that name.
int groupsNamed(const rvhost::Menus& menus, const std::string& name) {
    int n = 0;
    // Each comparison adds 0 or 1, so a name that was made twice gives 2.
    for (auto g : menus.groups())
        n += menus.group(g)->name == name;
    return n;
}

// The group that holds the item opening a sub-menu group.
std::string parentGroupOf(const rvhost::Menus& menus, const std::string& subGroup) {
    // Climbs two links: from the sub-menu group to the item that opens it, then to the group
    // holding that item. For "Labels" this ends at "Object".
    const rvhost::MenuGroupRecord* sub = menus.group(menus.findGroup(subGroup));
    // An unknown group and a group without an opening item both give empty text, so the caller's
    // comparison fails instead of reading through a null record.
    if (sub == nullptr || menus.item(sub->parent) == nullptr)
        return "";
    return menus.group(menus.item(sub->parent)->group)->name;
}

TEST_F(ShellHostTest, StartupRegistersNotifiersAnnotatorAndMenus) {
    host->start();
    ASSERT_NE(host->plugins().find(plugin), nullptr) << hostLog();

    std::vector<std::pair<std::string, std::string>> notifiers;
    // Filters by owner, so the list compared below holds only what this plug-in registered.
    for (auto n : host->notifiers().handles()) {
        const rvhost::NotifierRecord* rec = host->notifiers().find(n);
        if (rec->plugin == plugin)
            notifiers.emplace_back(rec->name, rec->type);
    }
    // Compared as a vector, so the order in which handles() lists them counts. Two of the names
    // serve two types each, so a name alone does not identify a notifier.
    const std::vector<std::pair<std::string, std::string>> expectedNotifiers = {
        {"Zororadava App Started Notifier", ai::kAIApplicationStartedNotifier},
        {"ZororadavaPlugIn", ai::kAIArtSelectionChangedNotifier},
        {"ZororadavaPlugIn", ai::kAIUIBrightnessChangedNotifier},
        {"ZororadavaLabels", ai::kAIDocumentOpenedNotifier},
        {"ZororadavaLabels", ai::kAIArtTransformedNotifier},
    };
    EXPECT_EQ(notifiers, expectedNotifiers);

    ASSERT_EQ(host->annotations().handles().size(), 1u);
    const rvhost::AnnotatorRecord* annotator =
        host->annotations().find(host->annotations().handles().front());
    EXPECT_EQ(annotator->name, "QORAnno");
    // Start-up only registers the annotator; it is not yet active at this point.
    EXPECT_FALSE(annotator->active);

    const rvhost::Menus& menus = host->menus();
    EXPECT_EQ(parentGroupOf(menus, "About QOR-Tools\u2026"), "About");
    EXPECT_EQ(itemTexts(menus, "About QOR-Tools\u2026"),
              std::vector<std::string>{"QOR-Rovavu\u2026"});
    EXPECT_EQ(parentGroupOf(menus, "QOR-Tools"), "Tool Palettes");
    EXPECT_EQ(menus.group(menus.findGroup("QOR-Tools"))->options,
              ai::kMenuGroupSortedAlphabeticallyOption);
    // Fatal on a mismatch, because front() below needs a group that is not empty.
    ASSERT_EQ(itemTexts(menus, "QOR-Tools"), std::vector<std::string>{"Hide QOR-Rovavu"});
    const rvhost::MenuItemRecord* panelItem =
        menus.item(menus.itemsOf(menus.findGroup("QOR-Tools")).front());
    EXPECT_EQ(panelItem->name, "Hide QOR-Rovavu");
    // With this option the item asks for update messages, through which its text can follow the
    // panel.
    EXPECT_EQ(panelItem->options, ai::kMenuItemWantsUpdateOption);

    // The commands on the labels as a set, in the Object menu, the options last.
    EXPECT_EQ(parentGroupOf(menus, "Labels"), "Object");
    EXPECT_EQ(itemTexts(menus, "Labels"),
              (std::vector<std::string>{"Continue Numbering", "Renumber Labels\u2026",
                                        "Check Labels\u2026", "Parts List\u2026", "-",
                                        "Continue Numbering on Open", "Let Tips Follow the Art"}));
}

TEST_F(ShellHostTest, ApplicationStartMakesThePanelAndSelectsTheHostTool) {
    host->start();
    // start() also brings the application-started notification, so the panel is expected to exist
    // by now.
    ai::PanelHandle panel = host->panels().findById("PanneauZororadava");
    const rvhost::PanelRecord* rec = host->panels().find(panel);
    ASSERT_NE(rec, nullptr) << hostLog();
    // The plug-in's global handle and the one found by identifier must be the same panel.
    EXPECT_EQ(panel, PanneauRef);
    EXPECT_EQ(rec->title, "Rovavu 6.3");
    EXPECT_EQ(rec->stateCount, 3);
    EXPECT_EQ(rec->minSize, (ai::PanelSize{240, 175}));
    EXPECT_FALSE(rec->resizable);
    // Options start shown and help hidden, hence 240 by 175, which agrees with the flyout texts
    // "Hide options" and "Show help" below.
    EXPECT_EQ(rec->size, (ai::PanelSize{240, 175}));
    EXPECT_TRUE(rec->shown);
    // The panel's user data is the same globals pointer that the host keeps in the plug-in's
    // record.
    EXPECT_EQ(rec->userData, host->plugins().find(plugin)->globals);
    EXPECT_EQ(rec->placement, QPoint(300, 300));
    EXPECT_NE(rec->flyoutProc, nullptr);
    EXPECT_EQ(rec->collapsedIcon.size(), QSize(24, 24)) << "the plug-in's PNG resource";

    ASSERT_EQ(rec->flyout, MenuLocal);
    const rvhost::FlyoutMenuRecord* flyout = host->flyoutMenus().find(rec->flyout);
    ASSERT_NE(flyout, nullptr);
    // Empty texts stand for separators, and these take numbers too: "Arrows/Points" is item 3, not
    // 2, and "Show help" is item 11.
    const std::vector<std::string> expected = {
        "Hide options",       "", "Arrows/Points",     "", "Colors\u2026", "Arrow editor\u2026",
        "Label editor\u2026", "", "Preferences\u2026", "", "Show help"};
    // Fatal on a mismatch, so that the loop can't index past the end of a shorter menu.
    ASSERT_EQ(flyout->items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(flyout->items[i].number, i + 1);
        EXPECT_EQ(flyout->items[i].text, expected[i]);
        EXPECT_EQ(flyout->items[i].separator, expected[i].empty());
        EXPECT_FALSE(flyout->items[i].enabled);
    }

    ASSERT_NE(host->tools().current(), nullptr);
    EXPECT_EQ(host->tools().current()->name, "Adobe Select Tool");
}

// A second application-started notification makes no second panel.
TEST_F(ShellHostTest, PanelIsMadeOnce) {
    host->start();
    // start() has already sent the first notification, so this is the second one to reach the same
    // running plug-in.
    host->notifiers().broadcast(ai::kAIApplicationStartedNotifier);
    EXPECT_EQ(host->panels().handles().size(), 1u);
}

// Another plug-in of the same maker made both sub-menus first: they are shared, not repeated.
ai::Err otherMakerMain(const char* caller, const char* selector, void* message) {
    auto* data = static_cast<ai::MessageData*>(message);
    // Messages other than start-up are answered with success, and data is not read until this
    // check has passed.
    if (std::string(caller) != "SP Interface" || std::string(selector) != "Startup")
        return ai::kNoErr;
    ai::MenuSuite* menus = nullptr;
    ai::Err e = ai::acquire(data->basic, menus);
    ai::MenuItemHandle item;
    ai::MenuGroupHandle group;
    // Each step runs only if those before it succeeded, so e keeps the first error. One call fills
    // item and the next uses it as the item that opens the sub-menu.
    if (e == ai::kNoErr)
        e = menus->AddMenuItem(data->self, "QOR-Tools", "Tool Palettes", "QOR-Tools", 0, &item);
    if (e == ai::kNoErr)
        e = menus->AddMenuGroupAsSubMenu("QOR-Tools", 1, item, &group);
    if (e == ai::kNoErr)
        e = menus->AddMenuItem(data->self, "About QOR-Tools\u2026", "About",
                               "About QOR-Tools\u2026", 0, &item);
    if (e == ai::kNoErr)
        e = menus->AddMenuGroupAsSubMenu("About QOR-Tools\u2026", 0, item, &group);
    // Gives the suite back even when adding a menu failed. e is not overwritten, so the earlier
    // error is still what returns.
    data->basic->ReleaseSuite(ai::MenuSuite::kName, ai::MenuSuite::kVersion);
    return e;
}

TEST(SharedMenus, MakersSubMenusAreSharedWithItsOtherPlugIns) {
    // Declared before the host and therefore destroyed after it, so the folder for the preferences
    // outlasts the host.
    QTemporaryDir dir;
    rvhost::Host host(rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
    // The other plug-in is added first, so that its sub-menus are there when the second one
    // starts.
    host.addPlugin("QOR-Other", otherMakerMain);
    ai::PluginHandle rovavu = host.addPlugin("Zororadava", shelltest::injectableMain);
    host.start();
    ASSERT_NE(host.plugins().find(rovavu), nullptr);

    const rvhost::Menus& menus = host.menus();
    EXPECT_EQ(groupsNamed(menus, "QOR-Tools"), 1);
    EXPECT_EQ(groupsNamed(menus, "About QOR-Tools\u2026"), 1);
    // The other plug-in's items sit in "Tool Palettes" and "About" and open the sub-menus, so the
    // items inside come from this plug-in alone.
    EXPECT_EQ(itemTexts(menus, "QOR-Tools"), std::vector<std::string>{"Hide QOR-Rovavu"});
    EXPECT_EQ(itemTexts(menus, "About QOR-Tools\u2026"),
              std::vector<std::string>{"QOR-Rovavu\u2026"});
}

} // namespace
