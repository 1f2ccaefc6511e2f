// The plug-in's panel as a dock and its items in the menu bar: title, content size, placement,
// flyout menu, collapsed icon, showing and hiding through the panel suite and the Window menu;
// update requests before a menu opens, sub-menus, and the brightness notifier.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "gui/panel_docks.h"
#include "line_tool_plugin.h"
#include "suites/host.h"
#include "window_fixture.h"

namespace rvtest {
namespace {

QMenu* barMenu(rvhost::MainWindow& window, const char* name) {
    return window.menuBar()->findChild<QMenu*>(QStringLiteral("RovavuMenu_") + name);
}

// Opens a menu as the menu bar would: its update pass runs first.
QStringList openMenu(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

TEST_F(WindowTest, PluginPanelIsAFloatingDock) {
    const ai::PanelHandle panel = host().panels().findById(kTestPanelId);
    rvhost::PanelDock* dock = window().panelDocks()->dockOf(panel);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Line Test");
    QWidget* view = nullptr;
    host().panels().GetPlatformWindow(panel, &view);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dock->isAncestorOf(view));
    EXPECT_EQ(view->size(), QSize(200, 120));
    // At the first start the panel stands beside the main window, over none of it, where the
    // screen leaves room; the place the user gives it is kept for the next run.
    const QRect main = window().frameGeometry();
    const QRect screen = window().screen()->availableGeometry();
    if (screen.right() - main.right() > dock->width() ||
        main.left() - screen.left() > dock->width()) {
        EXPECT_FALSE(dock->frameGeometry().intersects(main));
    }
    dock->move(screen.topLeft() + QPoint(40, 50));
    int32_t x = 0, y = 0;
    const std::string key = std::string("Panel ") + kTestPanelId;
    EXPECT_EQ(host().preferences().GetIntegerPreference("Rovavu Host", (key + " x").c_str(), &x),
              0);
    EXPECT_EQ(host().preferences().GetIntegerPreference("Rovavu Host", (key + " y").c_str(), &y),
              0);
    EXPECT_EQ(QPoint(x, y), dock->frameGeometry().topLeft());

    // A smaller content (the plug-in hides its options) shrinks the floating panel at once.
    const int before = dock->height();
    host().panels().SetSize(panel, ai::PanelSize{240, 90});
    EXPECT_EQ(view->size(), QSize(240, 90));
    EXPECT_EQ(dock->height(), before - 30);

    // The flyout menu lists the plug-in's items; choosing one runs its callback.
    QMenu* flyout = dock->flyoutButton()->menu();
    emit flyout->aboutToShow();
    ASSERT_EQ(flyout->actions().size(), 3);
    EXPECT_TRUE(flyout->actions()[1]->isSeparator());
    EXPECT_FALSE(flyout->actions()[2]->isEnabled());
    flyout->actions()[0]->trigger();
    EXPECT_EQ(lineToolFlyoutChoices(), std::vector<uint32_t>{1});

    // Collapsed, the dock shows the collapsed icon in place of the view.
    dock->setCollapsed(true);
    EXPECT_FALSE(view->isVisible());
    const auto* icon = qobject_cast<QLabel*>(dock->findChild<QStackedWidget*>()->currentWidget());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(20, 20));
    EXPECT_TRUE(dock->collapsed());
    dock->setCollapsed(false);
    EXPECT_TRUE(view->isVisible());

    // Hidden and shown through the suite, and through the Window menu.
    host().panels().Show(panel, false);
    EXPECT_FALSE(dock->isVisible());
    QMenu* windowMenu = barMenu(window(), "Window");
    openMenu(windowMenu);
    QAction* item = actionNamed(windowMenu, "Line Test");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    bool shown = false;
    host().panels().IsShown(panel, &shown);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dock->isVisible());
    dock->close();
    host().panels().IsShown(panel, &shown);
    EXPECT_FALSE(shown);
    bool remembered = true;
    host().preferences().GetBooleanPreference("Rovavu Host", (key + " shown").c_str(), &remembered);
    EXPECT_FALSE(remembered);
}

// The panel shows only once the window system shows its main window: shown with it, a window
// manager would stack it below the main window, whose tool window it is. Closing the program
// leaves it shown for the next run.
TEST(PanelDockShow, WaitsForTheMainWindowAndStaysShownWhenTheProgramEnds) {
    resetLineToolPlugin();
    QTemporaryDir dir;
    rvhost::HostOptions options;
    options.prefsFile = dir.filePath("prefs.txt");
    rvhost::Host host(options);
    host.addPlugin("LineTest", &lineToolPluginMain);
    host.start();
    {
        rvhost::MainWindow window(host);
        host.setWindow(&window);
        rvhost::PanelDock* dock = window.panelDocks()->dockOf(host.panels().findById(kTestPanelId));
        ASSERT_NE(dock, nullptr);
        window.show();
        EXPECT_FALSE(dock->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(dock->isVisible());
        // The program's event loop runs, as the close ends it.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(5000, [] { QApplication::exit(1); });
        EXPECT_EQ(QApplication::exec(), 0);
        bool shown = false;
        host.panels().IsShown(dock->panel(), &shown);
        EXPECT_TRUE(shown);
        host.setWindow(nullptr);
    }
    host.shutdown();
}

// A panel that grows (the plug-in shows its help) stays whole on the screen: from a place near an
// edge it moves back in as little as it takes.
TEST_F(WindowTest, GrowingPanelStaysOnTheScreen) {
    const ai::PanelHandle panel = host().panels().findById(kTestPanelId);
    rvhost::PanelDock* dock = window().panelDocks()->dockOf(panel);
    ASSERT_NE(dock, nullptr);
    const QRect screen = window().screen()->availableGeometry();
    const struct {
        QPoint at;      // where the user left the panel, from the screen's corners
        bool fromRight; // at.x counts from the right edge, else from the left
    } cases[] = {
        {{-dock->width() - 10, 40}, true},
        {{-dock->width(), screen.height() - dock->height() - 5}, true},
        {{20, 40}, false},
    };
    for (const auto& c : cases) {
        host().panels().SetSize(panel, ai::PanelSize{200, 120});
        const int x = c.fromRight ? screen.right() + 1 + c.at.x() : screen.left() + c.at.x();
        dock->move(x, screen.top() + c.at.y());
        const QPoint before = dock->frameGeometry().topLeft();
        host().panels().SetSize(panel, ai::PanelSize{400, 160});
        const QRect frame = dock->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << x << " " << frame.x() << " " << frame.width();
        if (!c.fromRight) {
            EXPECT_EQ(frame.topLeft(), before) << "a panel with room keeps its place";
        }
    }
}

// A resizable panel: the plug-in's size reaches the dock, the user's resizing reaches the plug-in.
TEST_F(WindowTest, ResizablePanelSizeGoesBothWays) {
    ai::PanelHandle panel;
    ASSERT_EQ(host().panels().Create(host().plugins().handles().front(), "rovavu.test.sized",
                                     "Sized", 1, ai::PanelSize{100, 80}, true, {}, nullptr, &panel),
              ai::kNoErr);
    host().panels().Show(panel, true);
    rvhost::PanelDock* dock = window().panelDocks()->dockOf(panel);
    ASSERT_NE(dock, nullptr);
    QWidget* view = nullptr;
    host().panels().GetPlatformWindow(panel, &view);
    host().panels().SetSize(panel, ai::PanelSize{260, 180});
    QApplication::processEvents();
    EXPECT_EQ(view->size(), QSize(260, 180));

    dock->resize(dock->size() + QSize(20, 10));
    QApplication::processEvents();
    ai::PanelSize size;
    host().panels().GetSize(panel, &size);
    EXPECT_EQ(size, (ai::PanelSize{280, 190}));
}

TEST_F(WindowTest, PluginMenuItemsUpdateAndGo) {
    auto& msgs = lineToolMenuMessages();
    msgs.clear();
    QMenu* windowMenu = barMenu(window(), "Window");
    const QStringList texts = openMenu(windowMenu);
    EXPECT_TRUE(texts.contains(kTestMenuText));
    EXPECT_EQ(msgs, std::vector<std::string>{std::string("AI Update ") + kTestMenuText});
    actionNamed(windowMenu, kTestMenuText)->trigger();
    EXPECT_EQ(msgs.back(), std::string("AI Go ") + kTestMenuText);

    // The "About" group sits in Help, with the plug-in's sub-menu; the program's own about last.
    QMenu* help = barMenu(window(), "Help");
    const QStringList helpTexts = openMenu(help);
    EXPECT_EQ(helpTexts.last(), "About &Rovavu");
    QAction* more = actionNamed(help, "Line Test More");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    QAction* choice = actionNamed(more->menu(), kTestSubMenuText);
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    EXPECT_EQ(msgs.back(), std::string("AI Go ") + kTestSubMenuText);
}

TEST_F(WindowTest, DarkInterfaceTellsThePlugins) {
    const int before = lineToolBrightnessNotes();
    QAction* dark = window().command("Dark Interface");
    dark->setChecked(!dark->isChecked());
    dark->setChecked(!dark->isChecked());
    EXPECT_EQ(lineToolBrightnessNotes(), before + 2);
}

} // namespace
} // namespace rvtest
