// The interface suites: notifier broadcasts, menus and their messages, panels and flyout menus,
// plug-in resources, annotation passes, the view mapping, the theme and the recorded services.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "hostapp/suites/fixture.h"

using rvtest::HostFixture;
using rvtest::recorder;

// Two plug-ins hold four notifiers between them: two active ones of the broadcast type, one of
// another type and one switched off. The handlers are installed after start() because they treat
// each message as a NotifierMessage, which the start-up message is not.
TEST(Notifiers, ABroadcastReachesEveryActiveNotifierOfItsTypeOnly) {
    HostFixture f;
    const ai::PluginHandle a = f.add(0, "A");
    const ai::PluginHandle b = f.add(1, "B");
    f.host->start();
    std::vector<std::string> seen;
    for (int n : {0, 1}) {
        // n is captured by value because it changes with the loop; seen is shared, so the order
        // across both plug-ins can be checked.
        recorder(n).handler = [&seen, n](const char*, const char*, void* m) {
            auto* msg = static_cast<ai::NotifierMessage*>(m);
            seen.push_back(std::to_string(n) + " " + msg->type + " " +
                           std::to_string(msg->notifier.index));
            return ai::kNoErr;
        };
    }
    ai::NotifierSuite* notifiers = rvtest::suite<ai::NotifierSuite>(*f.host);
    ai::NotifierHandle na, nb, nOther, nOff;
    ASSERT_EQ(notifiers->AddNotifier(a, "a", ai::kAIArtSelectionChangedNotifier, &na), 0);
    ASSERT_EQ(notifiers->AddNotifier(b, "b", ai::kAIArtSelectionChangedNotifier, &nb), 0);
    ASSERT_EQ(notifiers->AddNotifier(b, "o", ai::kAIUIBrightnessChangedNotifier, &nOther), 0);
    ASSERT_EQ(notifiers->AddNotifier(a, "off", ai::kAIArtSelectionChangedNotifier, &nOff), 0);
    ASSERT_EQ(notifiers->SetNotifierActive(nOff, false), 0);
    // An empty plug-in handle owns nothing, so nothing can be registered for it.
    EXPECT_EQ(notifiers->AddNotifier(ai::PluginHandle{}, "x", "T", &nOff), ai::kBadHandleErr);

    f.host->notifiers().broadcast(ai::kAIArtSelectionChangedNotifier);
    const std::string type = ai::kAIArtSelectionChangedNotifier;
    // Delivery follows the order of registration. nOther has another type and nOff is inactive, so
    // neither adds an entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 " + type + " " + std::to_string(na.index),
                                              "1 " + type + " " + std::to_string(nb.index)}));
    // Switching the interface's brightness is such a broadcast.
    seen.clear();
    // The opposite of the current setting is a real change whatever the default is.
    f.host->setDarkInterface(!f.host->theme().dark());
    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves out the notifier's index. The leading
    // 1 is plug-in B, the owner of the one brightness notifier.
    EXPECT_EQ(seen[0].rfind("1 AI UI Brightness Changed Notifier", 0), 0u);
}

TEST(Theme, ColoursByKindFollowTheBrightness) {
    HostFixture f;
    ai::UIThemeSuite* theme = rvtest::suite<ai::UIThemeSuite>(*f.host);
    for (bool dark : {true, false}) {
        f.host->setDarkInterface(dark);
        // Starts with the wrong answer, so a call that returns success without writing the result
        // fails the next check.
        bool isDark = !dark;
        ASSERT_EQ(theme->IsDark(&isDark), 0);
        EXPECT_EQ(isDark, dark);
        ai::ThemeColour background, text;
        ASSERT_EQ(theme->GetUIThemeColor(ai::kThemePanelInterface, ai::kThemePanelBackground,
                                         &background),
                  0);
        ASSERT_EQ(theme->GetUIThemeColor(ai::kThemePanelInterface, ai::kThemePanelText, &text), 0);
        // In dark mode the background must lie below one half and the text above it; in light mode
        // both comparisons must turn false. The exact shades stay free to change.
        EXPECT_EQ(background.red < 0.5f, dark);
        EXPECT_EQ(text.red > 0.5f, dark);
        EXPECT_EQ(background.alpha, 1.0f);
    }
    ai::ThemeColour c;
    EXPECT_EQ(theme->GetUIThemeColor(ai::kThemePanelInterface, 2, &c), ai::kBadParameterErr);
}

TEST(Menus, ItemsSubMenusUpdatesAndGo) {
    HostFixture f;
    const ai::PluginHandle p = f.add(0, "P");
    f.host->start();
    std::vector<std::pair<std::string, ai::MenuItemHandle>> got;
    // Installed after start(), since it reads each message as a MenuMessage.
    recorder(0).handler = [&got](const char*, const char* selector, void* m) {
        got.emplace_back(selector, static_cast<ai::MenuMessage*>(m)->menuItem);
        return ai::kNoErr;
    };
    ai::MenuSuite* menus = rvtest::suite<ai::MenuSuite>(*f.host);
    ai::MenuItemHandle opener, shown, about;
    ai::MenuGroupHandle sub;
    ASSERT_EQ(menus->AddMenuItem(p, "QOR-Tools", "Tool Palettes", "QOR-Tools", 0, &opener), 0);
    ASSERT_EQ(menus->AddMenuGroupAsSubMenu("QOR-Tools", 1, opener, &sub), 0);
    // An item can open one sub-menu; a second one for the same item is refused.
    EXPECT_EQ(menus->AddMenuGroupAsSubMenu("Again", 1, opener, &sub), ai::kBadParameterErr);
    // The one item that asks for update messages. It sits inside the sub-menu, so an update of the
    // outer group has to descend to reach it.
    ASSERT_EQ(menus->AddMenuItem(p, "Hide", "QOR-Tools", "Hide QOR-Rovavu",
                                 ai::kMenuItemWantsUpdateOption, &shown),
              0);
    ASSERT_EQ(menus->AddMenuItem(p, "About", "About", "QOR-Rovavu…", 0, &about), 0);
    EXPECT_EQ(menus->AddMenuItem(p, "X", "No Group", "x", 0, &about), ai::kNotFoundErr);

    int32_t count = 0;
    ASSERT_EQ(menus->CountMenuGroups(&count), 0);
    ai::MenuGroupHandle last;
    std::string name;
    // Groups are numbered from zero in the order they were added, so the last number is the
    // sub-menu's group. The count itself is already out of range.
    ASSERT_EQ(menus->GetNthMenuGroup(count - 1, &last), 0);
    ASSERT_EQ(menus->GetMenuGroupName(last, &name), 0);
    EXPECT_EQ(name, "QOR-Tools");
    EXPECT_EQ(menus->GetNthMenuGroup(count, &last), ai::kBadParameterErr);

    // Opening the Window menu asks the items inside it (sub-menus too) that want updates.
    f.host->menus().update(f.host->menus().findGroup("Tool Palettes"));
    // The About item did not ask for updates, so this call adds nothing, and the list below holds
    // a single entry for both calls.
    f.host->menus().update(f.host->menus().findGroup("About"));
    EXPECT_EQ(got, (std::vector<std::pair<std::string, ai::MenuItemHandle>>{{"AI Update", shown}}));
    // The text can change while the handle stays the same, and a search by text finds the new
    // wording.
    ASSERT_EQ(menus->SetItemText(shown, "Show QOR-Rovavu"), 0);
    EXPECT_EQ(f.host->menus().findItemByText("Show QOR-Rovavu"), shown);
    got.clear();
    f.host->menus().go(shown);
    ASSERT_EQ(menus->EnableItem(shown, false), 0);
    f.host->menus().go(shown);  // disabled: nothing
    f.host->menus().go(opener); // opens a sub-menu: nothing
    // Of the three calls to go(), the first alone reaches the plug-in.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, ai::MenuItemHandle>>{{"AI Go", shown}}));
}

namespace {
// Global because the callback is a plain function that receives just the panel and the item
// number, with no pointer to a test's data.
std::vector<std::pair<ai::PanelHandle, uint32_t>> flyoutChoices;
void flyoutProc(ai::PanelHandle panel, uint32_t item) {
    flyoutChoices.emplace_back(panel, item);
}
} // namespace

TEST(Panels, FlyoutItemsByNumber) {
    HostFixture f;
    ai::PanelFlyoutMenuSuite* flyouts = rvtest::suite<ai::PanelFlyoutMenuSuite>(*f.host);
    ai::FlyoutMenuHandle menu;
    ASSERT_EQ(flyouts->Create(&menu), 0);
    ASSERT_EQ(flyouts->AppendItem(menu, 1, "Hide options"), 0);
    // A separator takes a number from the same range as the items, although it has no text and
    // cannot be chosen.
    ASSERT_EQ(flyouts->AppendSeparator(menu, 2), 0);
    ASSERT_EQ(flyouts->AppendItem(menu, 11, "Show help"), 0);
    // Numbers are unique within a menu. The refused item is not added, which the count of three
    // below confirms.
    EXPECT_EQ(flyouts->AppendItem(menu, 11, "Again"), ai::kBadParameterErr);
    ASSERT_EQ(flyouts->EnableItem(menu, 11, false), 0);
    ASSERT_EQ(flyouts->SetItemText(menu, 1, "Show options"), 0);
    // Number 2 exists but is a separator, hence a bad parameter; number 5 in the next check exists
    // nowhere, hence not found.
    EXPECT_EQ(flyouts->SetItemText(menu, 2, "x"), ai::kBadParameterErr);
    EXPECT_EQ(flyouts->EnableItem(menu, 5, true), ai::kNotFoundErr);

    // Starts true so that the false expected below must come from the call.
    bool enabled = true;
    std::string text;
    EXPECT_EQ(flyouts->IsItemEnabled(menu, 11, &enabled), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(flyouts->GetItemText(menu, 1, &text), 0);
    EXPECT_EQ(text, "Show options");
    // Refers into the host's own menu, so it is read before Destroy.
    const auto& items = f.host->flyoutMenus().find(menu)->items;
    ASSERT_EQ(items.size(), 3u);
    // Position and number are different things: the entry at position 1 carries number 2. Plug-ins
    // address items by number.
    EXPECT_EQ(items[1].number, 2u);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(flyouts->Destroy(menu), 0);
    EXPECT_EQ(flyouts->GetItemText(menu, 1, &text), ai::kBadHandleErr);
}

TEST(Panels, APanelKeepsWhatThePluginSetsAndRunsItsFlyoutCallback) {
    HostFixture f;
    const ai::PluginHandle p = f.add(0, "P");
    f.host->start();
    ai::PanelSuite* panels = rvtest::suite<ai::PanelSuite>(*f.host);
    ai::FlyoutMenuHandle menu;
    rvtest::suite<ai::PanelFlyoutMenuSuite>(*f.host)->Create(&menu);
    int userData = 0;
    ai::PanelHandle panel;
    ASSERT_EQ(panels->Create(p, "PanneauZororadava", "Rovavu 6.3", 3, {240, 175}, false, menu,
                             &userData, &panel),
              0);
    // Panel names are unique. The same variable is passed again, and the calls below still work
    // with it, so a refused Create does not spoil the caller's handle.
    EXPECT_EQ(panels->Create(p, "PanneauZororadava", "Again", 3, {240, 175}, false, menu, nullptr,
                             &panel),
              ai::kBadParameterErr);
    ASSERT_EQ(panels->SetSize(panel, {480, 110}), 0); // below the minimum height: allowed
    ASSERT_EQ(panels->Show(panel, true), 0);
    ASSERT_EQ(panels->SetPlacement(panel, 300, 300), 0);
    ASSERT_EQ(panels->SetFlyoutMenuProc(panel, flyoutProc), 0);
    ai::PanelSize size;
    bool shown = false;
    void* data = nullptr;
    QWidget* view = nullptr;
    EXPECT_EQ(panels->GetSize(panel, &size), 0);
    EXPECT_EQ(size, (ai::PanelSize{480, 110}));
    EXPECT_EQ(panels->IsShown(panel, &shown), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(panels->GetUserData(panel, &data), 0);
    // The host keeps the plug-in's pointer and returns the same address.
    EXPECT_EQ(data, &userData);
    ASSERT_EQ(panels->GetPlatformWindow(panel, &view), 0);
    // Fatal, because the view is dereferenced right after.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHidden()); // headless
    EXPECT_EQ(view->size(), QSize(480, 110));
    // Sizes below the minimum are accepted, but a width of zero is not.
    EXPECT_EQ(panels->SetSize(panel, {0, 110}), ai::kBadParameterErr);

    // The list outlives a test, so it is emptied before use.
    flyoutChoices.clear();
    // The menu has no items here: the number goes straight to the callback without being looked
    // up.
    f.host->panels().chooseFlyoutItem(panel, 11);
    EXPECT_EQ(flyoutChoices, (std::vector<std::pair<ai::PanelHandle, uint32_t>>{{panel, 11}}));

    // The collapsed icon must be a picture that decodes.
    QImage picture(4, 3, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded.
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Taken after save(), because the byte array may move in memory while it grows.
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.constData());
    // Ten bytes hold the eight-byte PNG signature and little more. The data looks like a PNG at
    // its start but cannot be decoded, and the panel must stay without an icon.
    EXPECT_EQ(panels->SetCollapsedIcon(panel, bytes, 10, 0, 0), ai::kBadParameterErr);
    EXPECT_TRUE(f.host->panels().find(panel)->collapsedIcon.isNull());
    ASSERT_EQ(panels->SetCollapsedIcon(panel, bytes, static_cast<size_t>(png.size()), 0, 0), 0);
    EXPECT_EQ(f.host->panels().find(panel)->collapsedIcon.size(), QSize(4, 3));

    // A window that deletes the view it docked leaves the host without it, not with a
    // dangling pointer.
    delete view;
    // The panel outlives its view: asking for the window now fails, while setting the size on the
    // next line still succeeds.
    EXPECT_EQ(panels->GetPlatformWindow(panel, &view), ai::kBadHandleErr);
    EXPECT_EQ(panels->SetSize(panel, {240, 175}), 0);
}

TEST(DataFilters, APluginResourceIsReadInChunksByNameOrNumber) {
    HostFixture f;
    const ai::PluginHandle p = f.add(0, "TestPlugin");
    ai::DataFilterSuite* filters = rvtest::suite<ai::DataFilterSuite>(*f.host);
    const std::string expected = "Rovavu test resource: 0123456789abcdefghijklmnopqrstuvwxyz\n";
    for (const char* name : {"Sample", ""}) {
        ai::DataFilterHandle filter;
        ASSERT_EQ(filters->NewResourceDataFilter(p, ai::fourCC("TEXT"), 7, name, &filter), 0);
        std::string read;
        char buffer[16];
        size_t count = 0;
        do {
            // The count goes in as the room in the buffer and comes back as the bytes read, so it
            // has to be set again before each call.
            count = sizeof buffer;
            ASSERT_EQ(filters->ReadDataFilter(filter, buffer, &count), 0);
            // The resource has 59 bytes, so the reads bring 16, 16, 16 and 11, and the short one
            // ends the loop. A length divisible by 16 would take one more read, of zero bytes. The
            // buffer is not terminated, so the count is passed along.
            read.append(buffer, count);
        } while (count == sizeof buffer);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(filters->UnlinkDataFilter(filter), 0);
        // Unlinking ends the filter, and its handle is refused from then on.
        EXPECT_EQ(filters->ReadDataFilter(filter, buffer, &count), ai::kBadHandleErr);
    }
    ai::DataFilterHandle filter;
    EXPECT_EQ(filters->NewResourceDataFilter(p, ai::fourCC("TEXT"), 8, "", &filter),
              ai::kNotFoundErr);
    // The name exists under TEXT but not under this type, so a name alone does not find a
    // resource.
    EXPECT_EQ(filters->NewResourceDataFilter(p, ai::fourCC("PNGI"), 0, "Sample", &filter),
              ai::kNotFoundErr);
    // The type's four bytes are control characters. That makes it a malformed type, reported
    // differently from a resource that is not there.
    EXPECT_EQ(filters->NewResourceDataFilter(p, 0x00010203, 0, "Sample", &filter),
              ai::kBadParameterErr);
}

TEST(Annotations, AnInvalidationBringsOneDrawingPassWhoseCallsAreRecorded) {
    HostFixture f;
    const ai::PluginHandle p = f.add(0, "P");
    f.host->start();
    ai::AnnotatorSuite* annotators = rvtest::suite<ai::AnnotatorSuite>(*f.host);
    ai::AnnotatorDrawerSuite* drawer = rvtest::suite<ai::AnnotatorDrawerSuite>(*f.host);
    int passes = 0;
    ai::DrawerHandle lastDrawer;
    // Everything is captured by reference, so the handler uses the suites, the counter and the
    // drawer handle declared above; all of them must outlive the passes.
    recorder(0).handler = [&](const char* caller, const char* selector, void* m) {
        if (std::string(caller) != ai::kCallerAIAnnotation || std::string(selector) != "AI Draw")
            return ai::kNoErr;
        auto* msg = static_cast<ai::AnnotatorMessage*>(m);
        ++passes;
        lastDrawer = msg->drawer;
        annotators->InvalAnnotationRect(msg->view, nullptr); // as the plug-in does: no new pass
        drawer->SetColor(msg->drawer, {65535, 0, 0});
        drawer->SetLineWidth(msg->drawer, 3);
        drawer->DrawLine(msg->drawer, {1, 2}, {3, 4});
        drawer->DrawRect(msg->drawer, {0, 0, 4, 4}, false);
        drawer->DrawBezierRun(msg->drawer, {0, 0}, {{{1, 1}, {2, 2}, {3, 3}}}, true, false);
        drawer->SetFontPreset(msg->drawer, 0);
        // The byte 8E is é in Mac Roman. The plug-in passes text in that encoding, and the
        // recording below holds it as UTF-8.
        drawer->DrawTextAligned(msg->drawer, "Caf\x8e", ai::DrawerAlign::Near,
                                ai::DrawerAlign::Centre, {10, 20, 110, 32});
        return ai::kNoErr;
    };
    ai::AnnotatorHandle annotator;
    // A new annotator starts inactive, which is why the first invalidation brings no pass.
    ASSERT_EQ(annotators->AddAnnotator(p, "QORAnno", &annotator), 0);
    ASSERT_EQ(annotators->InvalAnnotationRect(ai::ViewHandle{}, nullptr), 0);
    // Invalidating only marks the view; the drawing runs from the event loop, so the test has to
    // turn it.
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 0); // inactive: nothing drawn

    ASSERT_EQ(annotators->SetAnnotatorActive(annotator, true), 0);
    const ai::IntRect rect{5, 5, 50, 50};
    ASSERT_EQ(annotators->InvalAnnotationRect(ai::ViewHandle{}, &rect), 0);
    QCoreApplication::processEvents();
    // A second round gives a pass requested during the drawing the chance to run. The handler did
    // invalidate, so a count still at 1 shows that the request was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 1);
    const auto ops = f.host->recording().annotations;
    // One entry for each drawer call, in call order, settings included: colour, width, line,
    // rectangle, curve, font, text. The invalidation made by the handler is no drawer call and
    // leaves none.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(rvhost::drawOpToJson(ops[2])["op"].toString(), "line");
    EXPECT_EQ(ops[2].b, (ai::IntPoint{3, 4}));
    EXPECT_TRUE(ops[4].closed);
    EXPECT_EQ(ops[6].text, "Café");
    EXPECT_EQ(ops[6].vertical, ai::DrawerAlign::Centre);
    // The drawer lives only during its pass.
    EXPECT_EQ(drawer->DrawLine(lastDrawer, {0, 0}, {1, 1}), ai::kBadHandleErr);

    // An explicit flush runs a pending pass at once; switching off clears the marks.
    annotators->InvalAnnotationRect(ai::ViewHandle{}, nullptr);
    // No event loop is needed here: the pass has run when the call returns.
    f.host->flushAnnotations();
    EXPECT_EQ(passes, 2);
    annotators->SetAnnotatorActive(annotator, false);
    // With the annotator off there is nothing to draw, so the count stays at 2 and the drawings
    // recorded by the last pass are gone.
    f.host->flushAnnotations();
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(f.host->recording().annotations.empty());
}

TEST(DocumentView, ThePageAtOneHundredPercentWithYFlipped) {
    HostFixture f;
    ai::DocumentViewSuite* view = rvtest::suite<ai::DocumentViewSuite>(*f.host);
    f.host->view().fitPage(612, 792);
    ai::RealRect bounds;
    ASSERT_EQ(view->GetDocumentViewBounds(ai::ViewHandle{}, &bounds), 0);
    // Artwork y grows upwards, so the view's top edge is 792 and its bottom edge 0.
    EXPECT_EQ(bounds, (ai::RealRect{0, 792, 612, 0}));
    ai::IntPoint p;
    // View y counts down from the top of the page: 792 - 780 = 12. The x of 10.4 becomes the whole
    // pixel 10.
    ASSERT_EQ(view->ArtworkPointToViewPoint(ai::ViewHandle{}, {10.4, 780}, &p), 0);
    EXPECT_EQ(p, (ai::IntPoint{10, 12}));
    f.host->view().setZoom(2);
    ai::RealPoint back;
    // At zoom 2 the way back halves the distances first: 20 / 2 = 10, and 792 - 24 / 2 = 780.
    ASSERT_EQ(view->ViewPointToArtworkPoint(ai::ViewHandle{}, {20, 24}, &back), 0);
    EXPECT_EQ(back, (ai::RealPoint{10, 780}));
    ai::Real zoom = 0;
    EXPECT_EQ(view->GetDocumentViewZoom(ai::ViewHandle{}, &zoom), 0);
    EXPECT_EQ(zoom, 2);
    // An empty handle stands for the host's view, but a made-up one is refused.
    EXPECT_EQ(view->GetDocumentViewZoom(ai::ViewHandle{7, 1}, &zoom), ai::kBadHandleErr);
}

TEST(HostServices, TheClockAlertsSoundsCursorAndAddressesAreRecorded) {
    HostFixture f;
    ai::HostServicesSuite* services = rvtest::suite<ai::HostServicesSuite>(*f.host);
    ai::UserSuite* user = rvtest::suite<ai::UserSuite>(*f.host);
    ai::CursorSnapSuite* snap = rvtest::suite<ai::CursorSnapSuite>(*f.host);
    EXPECT_TRUE(services->IsHeadless());
    // A manual clock stands still until it is advanced, so the times can be compared exactly: 1000
    // + 2.5 = 1002.5.
    f.host->services().clock().makeManual(1000);
    EXPECT_EQ(services->Now(), 1000);
    f.host->advanceClock(2.5);
    EXPECT_EQ(services->Now(), 1002.5);

    EXPECT_EQ(user->MessageAlert("Impossible, locked layer!"), 0); // headless: never blocks
    EXPECT_EQ(services->NoteSoundPlayed("Pop.aiff"), 0);
    EXPECT_EQ(services->OpenURL("https://example.org/help"), 0);
    // Refused and not recorded: the list of addresses below holds just the first one.
    EXPECT_EQ(services->OpenURL("not a url"), ai::kBadParameterErr);
    QImage cursor(16, 16, QImage::Format_ARGB32);
    EXPECT_EQ(services->SetCursor("CurseurRect", &cursor, 6, 6), 0);
    // The hot spot must lie inside the picture. Columns run from 0 to 15, so 16 is the first bad
    // value. The failed call leaves the earlier cursor in place, as the recording shows.
    EXPECT_EQ(services->SetCursor("Bad", &cursor, 16, 0), ai::kBadParameterErr);
    // Taken after all the calls above, since it is compared with everything they left behind.
    const auto r = f.host->recording();
    EXPECT_EQ(r.alerts, std::vector<std::string>{"Impossible, locked layer!"});
    EXPECT_EQ(r.sounds, std::vector<std::string>{"Pop.aiff"});
    EXPECT_EQ(r.urls, std::vector<std::string>{"https://example.org/help"});
    EXPECT_EQ(r.cursor, "CurseurRect");

    EXPECT_TRUE(snap->UseSmartGuides(ai::ViewHandle{}));
    // The suite follows the host's current setting, so the same question gets a new answer without
    // acquiring the suite again.
    f.host->setSmartGuides(false);
    EXPECT_FALSE(snap->UseSmartGuides(ai::ViewHandle{}));
}
