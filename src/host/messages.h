// Callers, selectors and message records the host sends to a plug-in's PluginMain.
#pragma once

#include "host/result.h"
#include "host/types.h"

namespace ai {

class BasicSuite;
class Plugin;

// extern "C" ai::Err PluginMain(const char* caller, const char* selector, void* message);
using PluginMainProc = Err (*)(const char* caller, const char* selector, void* message);
constexpr const char* kPluginMainSymbol = "PluginMain";

// Callers.
constexpr const char* kSPInterfaceCaller = "SP Interface";
constexpr const char* kSPAccessCaller = "SP Access";
constexpr const char* kSPCacheCaller = "SP Cache";
constexpr const char* kSPPropertiesCaller = "SP Properties";
constexpr const char* kCallerAINotify = "AI Notifier";
constexpr const char* kActionCaller = "Action Manager";
constexpr const char* kCallerAIMenu = "AI Menu";
constexpr const char* kCallerAITool = "AI Tool";
constexpr const char* kCallerAIAnnotation = "AI Annotation";
constexpr const char* kCallerAIFilter = "AI Filter";
constexpr const char* kCallerAIPluginGroup = "AI Plugin Group";
constexpr const char* kCallerAIFileFormat = "AI File Format";
constexpr const char* kCallerAILiveEffect = "AI Live Effect";
constexpr const char* kCallerAITimer = "AI Timer";
constexpr const char* kCallerAIClipboard = "AI Clipboard";
constexpr const char* kCallerWorkspace = "Workspace Manager";

// Selectors.
constexpr const char* kSPInterfaceStartupSelector = "Startup";
constexpr const char* kSPInterfaceShutdownSelector = "Shutdown";
constexpr const char* kSPInterfaceAboutSelector = "About";
constexpr const char* kSPAccessUnloadSelector = "Unload";
constexpr const char* kSPAccessReloadSelector = "Reload";
constexpr const char* kSPPluginPurgeCachesSelector = "Plug-in Purge";
constexpr const char* kSPPropertiesAcquireSelector = "Acquire";
constexpr const char* kSPPropertiesReleaseSelector = "Release";
constexpr const char* kSelectorAINotify = "AI Notify";
constexpr const char* kDoActionSelector = "Do Action";
constexpr const char* kSelectorAIGoMenuItem = "AI Go";
constexpr const char* kSelectorAIUpdateMenuItem = "AI Update";
constexpr const char* kSelectorAIEditToolOptions = "AI Edit Options";
constexpr const char* kSelectorAITrackToolCursor = "AI Track Cursor";
constexpr const char* kSelectorAIToolMouseDown = "AI Mouse Down";
constexpr const char* kSelectorAIToolMouseDrag = "AI Mouse Drag";
constexpr const char* kSelectorAIToolMouseUp = "AI Mouse Up";
constexpr const char* kSelectorAISelectTool = "AI Select";
constexpr const char* kSelectorAIDeselectTool = "AI Deselect";
constexpr const char* kSelectorAIReselectTool = "AI Reselect";
constexpr const char* kSelectorAIDecreaseDiameter = "AI Decrease Diameter";
constexpr const char* kSelectorAIIncreaseDiameter = "AI Increase Diameter";
constexpr const char* kSelectorAIDrawAnnotation = "AI Draw";
constexpr const char* kSelectorAIInvalAnnotation = "AI Invalidate";

// Notifier types.
constexpr const char* kAIApplicationStartedNotifier = "AI Application Started Notifier";
constexpr const char* kAIApplicationShutdownNotifier = "AI Application Shutdown Notifier";
constexpr const char* kAIArtSelectionChangedNotifier = "AI Art Selection Changed Notifier";
constexpr const char* kAIUIBrightnessChangedNotifier = "AI UI Brightness Changed Notifier";
// A document was opened or made new and is now the current one (no data).
constexpr const char* kAIDocumentOpenedNotifier = "AI Document Opened Notifier";
// The user moved or transformed objects (data: an ArtTransformNotice), sent after the change
// and within the same undo step, so that what a plug-in changes in answer is undone with it.
constexpr const char* kAIArtTransformedNotifier = "AI Art Transformed Notifier";

// Modifier bits of a tool event.
enum ModifierBits : int32_t {
    kModifierCommand = 0x100,
    kModifierShift = 0x200,
    kModifierOption = 0x800,
    kModifierControl = 0x1000,
};

// Every message starts with this record. `globals` is the plug-in object pointer that the host
// keeps between calls: the plug-in writes it at "Startup" and clears it at "Shutdown".
struct MessageData {
    BasicSuite* basic = nullptr;
    PluginHandle self;
    void* globals = nullptr;
};

struct StartupMessage {
    MessageData d;
};

struct ToolMessage {
    MessageData d;
    ToolHandle tool;
    RealPoint cursor;      // document points, y up (snapped when the host snaps the cursor)
    int32_t modifiers = 0; // ModifierBits
    Real pressure = 1;
};

struct MenuMessage {
    MessageData d;
    MenuItemHandle menuItem;
};

struct NotifierMessage {
    MessageData d;
    NotifierHandle notifier;
    const char* type = "";
    void* notifyData = nullptr;
};

// The data of kAIArtTransformedNotifier: the objects transformed and the matrix applied to each.
struct ArtTransformNotice {
    const ArtHandle* art = nullptr;
    int32_t count = 0;
    RealMatrix matrix;
};

struct AnnotatorMessage {
    MessageData d;
    AnnotatorHandle annotator;
    ViewHandle view;
    DrawerHandle drawer; // valid for "AI Draw"
    IntRect invalidRect; // for "AI Invalidate": the area the host is about to repaint
};

} // namespace ai
