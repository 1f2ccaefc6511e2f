// The panel's menu item (its text follows the panel, choosing it hides or shows the panel) and
// the flyout items that resize the panel.
#include <string>

#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "shell/host_fixture.h"

namespace {

// Starts a host with the plug-in, drives the panel through its menus and reads the outcome back
// from the host's panel, menu and flyout records. SetUp finds the panel once and keeps its handle,
// which the helpers use to look up its state and size. The menu test alternates a text check, a
// choice of the item and a visibility check. The flyout test runs a table of choices on one panel,
// so each row starts from the state the previous row left.
class MenuCommandsTest : public shelltest::ShellHostTest {
  protected:
    void SetUp() override {
        ShellHostTest::SetUp();
        host->start();
        panel = host->panels().findById("PanneauZororadava");
        // A null handle ends the test here, because shown() and size() dereference the record
        // found for it without a check.
        ASSERT_FALSE(panel.isNull()) << hostLog();
    }

    std::string panelItemText() {
        // The update pass comes first, so that the text read below is the one for the panel's
        // present state.
        EXPECT_EQ(host->menus().update(), ai::kNoErr);
        ai::MenuItemHandle item = host->menus().findItemByText("Hide QOR-Rovavu");
        if (item.isNull())
            item = host->menus().findItemByText("Show QOR-Rovavu");
        return item.isNull() ? "" : host->menus().item(item)->text;
    }
    ai::MenuItemHandle panelItem() {
        ai::MenuItemHandle item = host->menus().findItemByText("Hide QOR-Rovavu");
        return item.isNull() ? host->menus().findItemByText("Show QOR-Rovavu") : item;
    }
    bool shown() { return host->panels().find(panel)->shown; }
    ai::PanelSize size() { return host->panels().find(panel)->size; }
    std::string flyoutText(uint32_t item) {
        for (const auto& it : host->flyoutMenus().find(MenuLocal)->items)
            if (it.number == item)
                return it.text;
        return "";
    }

    ai::PanelHandle panel;
};

TEST_F(MenuCommandsTest, PanelItemHidesAndShowsThePanel) {
    EXPECT_EQ(panelItemText(), "Hide QOR-Rovavu");
    EXPECT_EQ(host->menus().go(panelItem()), ai::kNoErr);
    EXPECT_FALSE(shown());
    EXPECT_EQ(panelItemText(), "Show QOR-Rovavu");
    EXPECT_EQ(host->menus().go(panelItem()), ai::kNoErr);
    EXPECT_TRUE(shown());
    EXPECT_EQ(panelItemText(), "Hide QOR-Rovavu");
}

TEST_F(MenuCommandsTest, AboutItemAnswersZero) {
    ai::MenuItemHandle about = host->menus().findItemByText("QOR-Rovavu\u2026");
    ASSERT_FALSE(about.isNull());
    EXPECT_EQ(host->menus().go(about), ai::kNoErr);
    EXPECT_TRUE(shown());
}

// The panel's size carries two switches: options shown (height 175) or hidden (110), help
// shown (width 480) or hidden (240).
TEST_F(MenuCommandsTest, FlyoutItemsSwitchOptionsAndHelp) {
    struct Step {
        uint32_t item;
        ai::PanelSize size;
        const char* optionsText;
        const char* helpText;
    };
    // Traced from 240 by 175: the first choice cuts the height to 110, the second widens to 480,
    // and the next two undo these in turn. The arrows item and the unknown number 99 change
    // neither size nor texts.
    const Step steps[] = {
        {kFlyoutOptions, {240, 110}, "Show options", "Show help"},
        {kFlyoutHelp, {480, 110}, "Show options", "Hide help"},
        {kFlyoutOptions, {480, 175}, "Hide options", "Hide help"},
        {kFlyoutHelp, {240, 175}, "Hide options", "Show help"},
        {kFlyoutArrowsPoints, {240, 175}, "Hide options", "Show help"},
        {99, {240, 175}, "Hide options", "Show help"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        EXPECT_EQ(host->panels().chooseFlyoutItem(panel, step.item), ai::kNoErr);
        EXPECT_EQ(size(), step.size);
        EXPECT_EQ(flyoutText(kFlyoutOptions), step.optionsText);
        EXPECT_EQ(flyoutText(kFlyoutHelp), step.helpText);
    }
}

} // namespace
