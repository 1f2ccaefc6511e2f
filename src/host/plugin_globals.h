// What the plug-in keeps of the host between messages and shares between its parts: the basic
// suite of the message being handled, the suites held while the plug-in is started, and the
// panel and its flyout menu made once the application has started. The shell fills these
// values; every other part of the plug-in only reads them.
//
// The host never includes this header. Each binary that does gets its own copy of the values
// (the plug-in module keeps its symbols hidden), so a test program that links the plug-in's
// code and also loads the built module holds two independent sets.
#pragma once

#include <type_traits>

#include "host/basic.h"
#include "host/result.h"
#include "host/suites_app.h"
#include "host/suites_art.h"
#include "host/suites_geometry.h"
#include "host/suites_text.h"
#include "host/suites_ui.h"
#include "host/suites_view.h"
#include "host/types.h"

namespace ai {

// The suites holder: one pointer per suite of the host application interface, acquired by name
// and version when the plug-in starts and released when it stops or unloads.
struct Suites {
    NotifierSuite* notifier = nullptr;
    PreferenceSuite* preference = nullptr;
    UIThemeSuite* uiTheme = nullptr;
    UserSuite* user = nullptr;
    PluginSuite* plugin = nullptr;
    HostServicesSuite* hostServices = nullptr;
    ArtSuite* art = nullptr;
    PathSuite* path = nullptr;
    PathStyleSuite* pathStyle = nullptr;
    LayerSuite* layer = nullptr;
    TagSuite* tag = nullptr;
    UnicodeStringSuite* unicodeString = nullptr;
    RealMathSuite* realMath = nullptr;
    RealBezierSuite* realBezier = nullptr;
    TransformArtSuite* transformArt = nullptr;
    HitTestSuite* hitTest = nullptr;
    TextFrameSuite* textFrame = nullptr;
    TextRangeSuite* textRange = nullptr;
    FontSuite* font = nullptr;
    ToolSuite* tool = nullptr;
    MenuSuite* menu = nullptr;
    PanelSuite* panel = nullptr;
    PanelFlyoutMenuSuite* panelFlyoutMenu = nullptr;
    DataFilterSuite* dataFilter = nullptr;
    DocumentViewSuite* documentView = nullptr;
    AnnotatorSuite* annotator = nullptr;
    AnnotatorDrawerSuite* annotatorDrawer = nullptr;
    CursorSnapSuite* cursorSnap = nullptr;
    SelectionSuite* selection = nullptr;
};

// Calls f(pointer) for every pointer of the holder, in the order they are acquired. f receives
// a reference to the pointer, so it can read the suite class's kName and kVersion and set it.
template <typename F> void forEachSuite(Suites& s, F&& f) {
    f(s.notifier);
    f(s.preference);
    f(s.uiTheme);
    f(s.user);
    f(s.plugin);
    f(s.hostServices);
    f(s.art);
    f(s.path);
    f(s.pathStyle);
    f(s.layer);
    f(s.tag);
    f(s.unicodeString);
    f(s.realMath);
    f(s.realBezier);
    f(s.transformArt);
    f(s.hitTest);
    f(s.textFrame);
    f(s.textRange);
    f(s.font);
    f(s.tool);
    f(s.menu);
    f(s.panel);
    f(s.panelFlyoutMenu);
    f(s.dataFilter);
    f(s.documentView);
    f(s.annotator);
    f(s.annotatorDrawer);
    f(s.cursorSnap);
    f(s.selection);
}

// The suite class a holder pointer points to (for kName and kVersion).
template <typename P> using SuiteOf = std::remove_pointer_t<std::remove_reference_t<P>>;

// The basic suite of the message being handled (stored first thing by PluginMain).
inline BasicSuite* gBasicSuite = nullptr;

// The suites of the started plug-in; null while it is absent, not started or unloaded.
inline Suites* gSuites = nullptr;

// The held suites; raises kNoSuiteErr when the plug-in holds none.
inline Suites& suites() {
    if (gSuites == nullptr)
        throw Error(kNoSuiteErr);
    return *gSuites;
}

} // namespace ai

// The host's panel of the plug-in, made once after the application has started; null before.
inline ai::PanelHandle PanneauRef;

// The panel's flyout menu; null before the panel exists.
inline ai::FlyoutMenuHandle MenuLocal;

// The Rovavu tool as the host registered it; null before its registration. The tool sets it;
// the panel's wake-up cover selects the tool through it.
inline ai::ToolHandle Outil;

// True while the Rovavu tool is the host's current tool. The tool sets it when it is selected
// and deselected; the panel's drawn controls read it.
inline bool OutilSelectionne = false;

// Items of the panel's flyout menu by number: the number is the item's identity for enabling,
// text and commands. Items 1 and 2 follow the panel's controls, items 3 to 11 the tool.
enum FlyoutItem : uint32_t {
    kFlyoutOptions = 1, // "Hide options" / "Show options"
    kFlyoutSeparator2 = 2,
    kFlyoutArrowsPoints = 3, // "Arrows/Points"
    kFlyoutSeparator4 = 4,
    kFlyoutColours = 5,     // "Colors…"
    kFlyoutArrowEditor = 6, // "Arrow editor…"
    kFlyoutLabelEditor = 7, // "Label editor…"
    kFlyoutSeparator8 = 8,
    kFlyoutPreferences = 9, // "Preferences…"
    kFlyoutSeparator10 = 10,
    kFlyoutHelp = 11, // "Show help" / "Hide help"
};
constexpr uint32_t kFlyoutItemCount = 11;
