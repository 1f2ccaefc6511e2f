/*
 * Acts as a small drawing plug-in for the host tests: it adds a line tool with a cursor cross, a
 * panel with a flyout menu and some menu items, and logs what the host sends it.
 * lineToolPluginMain sorts calls by caller and selector and passes them to startup, tool, draw or
 * menu. These share one State record, and startup has to come first because it stores the pointer
 * through which suite() finds the host's suites. Tests read the logs through the accessors at the
 * end.
 */
#include "line_tool_plugin.h"

#include <QBuffer>
#include <QImage>

#include "host/basic.h"
#include "host/suites.h"

namespace rvtest {

namespace {

struct State {
    ai::BasicSuite* basic = nullptr;
    ai::ToolHandle tool;
    ai::AnnotatorHandle annotator;
    ai::ArtHandle drawing;
    ai::PathSegment start;
    ai::RealPoint cursor;
    std::vector<std::string> messages;
    std::vector<std::string> menuMessages;
    std::vector<uint32_t> flyoutChoices;
    int brightnessNotes = 0;
    ai::MenuItemHandle paletteItem, choiceItem;
};

// Built on first use and never replaced, only assigned to, so references handed out by the
// accessors stay valid across a reset.
State& state() {
    static State s;
    return s;
}

// The type of s selects the suite, so callers must name it. Needs state().basic, which is null
// until startup and again after a reset.
template <typename S> S* suite() {
    S* s = nullptr;
    ai::acquire(state().basic, s);
    return s;
}

// All three points coincide, so no direction handle bends the line.
ai::PathSegment corner(const ai::RealPoint& p) {
    return ai::PathSegment{p, p, p, true};
}

// The values given to SetToolInfoVarValues in tool() must follow this order; the last entry only
// ends the list.
constexpr int32_t kInfoVars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText, ai::kInfoEndOfList};

// The item is the id given to AppendItem, not a position: choosing "First" logs 1.
void flyoutChosen(ai::PanelHandle, uint32_t item) {
    state().flyoutChoices.push_back(item);
}

ai::Err makePanel(ai::PluginHandle self) {
    auto* flyouts = suite<ai::PanelFlyoutMenuSuite>();
    ai::FlyoutMenuHandle flyout;
    flyouts->Create(&flyout);
    flyouts->AppendItem(flyout, 1, "First");
    // The separator takes id 2, so the item after it is 3, and EnableItem below addresses it by
    // that id.
    flyouts->AppendSeparator(flyout, 2);
    flyouts->AppendItem(flyout, 3, "Third");
    flyouts->EnableItem(flyout, 3, false);
    auto* panels = suite<ai::PanelSuite>();
    ai::PanelHandle panel;
    ai::Err e = panels->Create(self, kTestPanelId, "Line Test", 1, ai::PanelSize{200, 120}, false,
                               flyout, nullptr, &panel);
    if (e != ai::kNoErr)
        return e;
    // Callback, place and icon are set before Show, so the panel has them when it first appears.
    panels->SetFlyoutMenuProc(panel, &flyoutChosen);
    panels->SetPlacement(panel, 300, 300);
    // The suite takes encoded bytes, so the icon is written as a PNG in memory. The dock test
    // expects its 20 by 20 size.
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    panels->SetCollapsedIcon(panel, reinterpret_cast<const unsigned char*>(png.constData()),
                             size_t(png.size()), 0, 0);
    return panels->Show(panel, true);
}

ai::Err makeMenus(ai::PluginHandle self) {
    auto* menus = suite<ai::MenuSuite>();
    ai::Err e = menus->AddMenuItem(self, "line palette", ai::kToolPalettesMenuGroup, kTestMenuText,
                                   ai::kMenuItemWantsUpdateOption, &state().paletteItem);
    if (e != ai::kNoErr)
        return e;
    ai::MenuItemHandle opener;
    e = menus->AddMenuItem(self, "line submenu", ai::kAboutMenuGroup, "Line Test More", 0, &opener);
    ai::MenuGroupHandle group;
    // The group must exist before the next call, which refers to it by name.
    if (e == ai::kNoErr)
        e = menus->AddMenuGroupAsSubMenu("line test group", 0, opener, &group);
    if (e == ai::kNoErr)
        e = menus->AddMenuItem(self, "line choice", "line test group", kTestSubMenuText, 0,
                               &state().choiceItem);
    return e;
}

// Logs selector and item text joined by a space, such as "AI Go " followed by the text; the dock
// tests compare whole strings.
ai::Err menu(const char* selector, ai::MenuMessage* m) {
    std::string text;
    suite<ai::MenuSuite>()->GetItemText(m->menuItem, &text);
    state().menuMessages.push_back(std::string(selector) + " " + text);
    return ai::kNoErr;
}

ai::Err startup(ai::StartupMessage* m) {
    // Must precede the first suite() call. After that, the first error returned ends the startup
    // and the later registrations are skipped.
    state().basic = m->d.basic;
    ai::ToolData data;
    data.title = "Line";
    data.tooltip = "Line test tool";
    ai::Err e = suite<ai::ToolSuite>()->AddTool(m->d.self, kLineToolName, data,
                                                ai::kToolWantsToTrackCursorOption, &state().tool);
    if (e != ai::kNoErr)
        return e;
    suite<ai::ToolSuite>()->SetToolInfoVars(state().tool, kInfoVars);
    auto* annotations = suite<ai::AnnotatorSuite>();
    e = annotations->AddAnnotator(m->d.self, "Line test cursor", &state().annotator);
    if (e == ai::kNoErr)
        e = annotations->SetAnnotatorActive(state().annotator, true);
    if (e == ai::kNoErr)
        e = makePanel(m->d.self);
    if (e == ai::kNoErr)
        e = makeMenus(m->d.self);
    if (e != ai::kNoErr)
        return e;
    ai::NotifierHandle notifier;
    return suite<ai::NotifierSuite>()->AddNotifier(m->d.self, "Line test brightness",
                                                   ai::kAIUIBrightnessChangedNotifier, &notifier);
}

bool currentLayerLocked() {
    auto* layers = suite<ai::LayerSuite>();
    ai::LayerHandle layer;
    // Stays true if the query writes nothing, so the layer then counts as unlocked.
    bool editable = true;
    layers->GetCurrentLayer(&layer);
    layers->GetLayerEditable(layer, &editable);
    return !editable;
}

ai::Err tool(const char* selector, ai::ToolMessage* m) {
    const std::string sel = selector;
    state().messages.push_back(sel);
    // Stored for every selector, before any branch, because draw() places the cross from it.
    state().cursor = m->cursor;
    if (sel == ai::kSelectorAISelectTool) {
        QImage cross(16, 16, QImage::Format_ARGB32);
        cross.fill(Qt::transparent);
        for (int i = 0; i < 16; ++i) {
            cross.setPixel(i, 8, 0xFF000000);
            cross.setPixel(8, i, 0xFF000000);
        }
        // The hot spot 8, 8 is the pixel where the two lines cross.
        return suite<ai::HostServicesSuite>()->SetCursor("line-cross", &cross, 8, 8);
    }
    if (sel == ai::kSelectorAITrackToolCursor) {
        suite<ai::ToolSuite>()->SetToolInfoVarValues(
            kInfoVars, {m->cursor.h, m->cursor.v, std::string("line test")});
        // The cross is painted at the stored cursor, so it follows a move only if a redraw is
        // requested.
        return suite<ai::AnnotatorSuite>()->InvalAnnotationRect({}, nullptr);
    }
    auto* paths = suite<ai::PathSuite>();
    if (sel == ai::kSelectorAIToolMouseDown) {
        // Cleared before the lock check; otherwise the drag after a refused press would reshape
        // the previous line.
        state().drawing = {};
        if (currentLayerLocked())
            return suite<ai::UserSuite>()->MessageAlert(kLockedAlert);
        ai::ArtHandle art;
        if (const ai::Err e = suite<ai::ArtSuite>()->NewArt(ai::ArtType::Path,
                                                            ai::PaintOrder::InsideOnTop, {}, &art);
            e != ai::kNoErr)
            return e;
        state().drawing = art;
        state().start = corner(m->cursor);
        // Both ends start at the press point, so segment 1 already exists for the drag to replace.
        const ai::PathSegment segs[2] = {state().start, state().start};
        return paths->SetPathSegments(art, 0, 2, segs);
    }
    if ((sel == ai::kSelectorAIToolMouseDrag || sel == ai::kSelectorAIToolMouseUp) &&
        !state().drawing.isNull()) {
        // Only segment 1 changes: a press at (10, 10) dragged to (50, 30) leaves a line between
        // those points.
        const ai::PathSegment end = corner(m->cursor);
        return paths->SetPathSegments(state().drawing, 1, 1, &end);
    }
    return ai::kNoErr;
}

ai::Err draw(ai::AnnotatorMessage* m) {
    auto* view = suite<ai::DocumentViewSuite>();
    auto* drawer = suite<ai::AnnotatorDrawerSuite>();
    ai::IntPoint c;
    // The arms are measured after conversion to view points, so zooming doesn't change their
    // length. With c at (100, 80) the horizontal one runs from (94, 80) to (106, 80).
    view->ArtworkPointToViewPoint(m->view, state().cursor, &c);
    drawer->SetColor(m->drawer, ai::RGBColour16{0xFFFF, 0, 0});
    drawer->SetLineWidth(m->drawer, 1);
    drawer->DrawLine(m->drawer, {c.h - 6, c.v}, {c.h + 6, c.v});
    return drawer->DrawLine(m->drawer, {c.h, c.v - 6}, {c.h, c.v + 6});
}

} // namespace

std::vector<std::string>& lineToolMessages() {
    return state().messages;
}

std::vector<std::string>& lineToolMenuMessages() {
    return state().menuMessages;
}

std::vector<uint32_t>& lineToolFlyoutChoices() {
    return state().flyoutChoices;
}

int lineToolBrightnessNotes() {
    return state().brightnessNotes;
}

// Also drops the suite pointer and the handles, so startup must run again before other messages
// are handled.
void resetLineToolPlugin() {
    state() = State{};
}

ai::Err lineToolPluginMain(const char* caller, const char* selector, void* message) {
    const std::string c = caller, s = selector;
    if (c == ai::kSPInterfaceCaller && s == ai::kSPInterfaceStartupSelector)
        return startup(static_cast<ai::StartupMessage*>(message));
    if (c == ai::kCallerAITool)
        return tool(selector, static_cast<ai::ToolMessage*>(message));
    if (c == ai::kCallerAIAnnotation && s == ai::kSelectorAIDrawAnnotation)
        return draw(static_cast<ai::AnnotatorMessage*>(message));
    if (c == ai::kCallerAIMenu)
        return menu(selector, static_cast<ai::MenuMessage*>(message));
    if (c == ai::kCallerAINotify) {
        ++state().brightnessNotes;
        return ai::kNoErr;
    }
    // Startup and drawing were taken above; other selectors of these two callers are accepted
    // without action, while an unknown caller gets the unhandled error.
    if (c == ai::kSPInterfaceCaller || c == ai::kCallerAIAnnotation)
        return ai::kNoErr;
    return ai::kUnhandledMsgErr;
}

} // namespace rvtest
