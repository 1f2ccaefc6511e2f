#include "shell/zororadava_plugin.h"

#include <new>

#include <QtGlobal>

#include "ui/toolkit/services.h"

// The shell's Qt resources (the collapsed-panel icon). The plug-in's code also goes into a
// static library, whose linker drops a resource object nobody refers to, so they are
// registered explicitly at start-up. Q_INIT_RESOURCE must be used outside any namespace.
static void InitShellResources() {
    Q_INIT_RESOURCE(zororadava_shell);
}

namespace ai {

namespace {

constexpr const char* kPluginName = "Zororadava";
constexpr const char* kAnnotatorName = "QORAnno";

// The plug-in option set at every start-up. It is the host's; the plug-in only asks for it.
constexpr int32_t kStartupPluginOption = 2;

} // namespace

ZororadavaPlugIn::ZororadavaPlugIn(PluginHandle self) : Plugin(self) {
    SetPluginName(kPluginName);
}

ZororadavaPlugIn::~ZororadavaPlugIn() {
    // The host owns the panel and its flyout menu; their handles mean nothing without the
    // object that made them.
    PanneauRef = {};
    MenuLocal = {};
    tk::installHostServices(nullptr);
}

Plugin* AllocatePlugin(PluginHandle self) {
    return new (std::nothrow) ZororadavaPlugIn(self);
}

Err ZororadavaPlugIn::StartupPlugin(StartupMessage* message) {
    InitShellResources();
    Err error = Plugin::StartupPlugin(message);
    if (error != kNoErr)
        return error;
    // The window-system layer reads the host's clock and records cursors and sounds through it.
    tk::installHostServices(suites().hostServices);
    error = SetPluginOptions();
    if (error == kNoErr)
        error = AddTools(message);
    if (error == kNoErr)
        error = AddAnnotator(message);
    if (error == kNoErr)
        error = AddMenus(message);
    if (error == kNoErr)
        error = AddNotifier(message);
    return error;
}

// The options are flags: the option is OR-ed in, so a host that keeps options between
// start-ups never sees it added twice.
Err ZororadavaPlugIn::SetPluginOptions() {
    int32_t options = 0;
    Err error = suites().plugin->GetPluginOptions(self(), &options);
    if (error != kNoErr)
        return error;
    return suites().plugin->SetPluginOptions(self(), options | kStartupPluginOption);
}

// The annotator starts inactive; selecting the tool switches it on.
Err ZororadavaPlugIn::AddAnnotator(StartupMessage*) {
    Err error = suites().annotator->AddAnnotator(self(), kAnnotatorName, &annotatorHandle_);
    if (error != kNoErr)
        return error;
    return suites().annotator->SetAnnotatorActive(annotatorHandle_, false);
}

Err ZororadavaPlugIn::Message(const char* caller, const char* selector, void* message) {
    Err error = Guarded([&] {
        Err routed = Plugin::Message(caller, selector, message);
        if (routed == kUnhandledMsgErr && IsEqual(caller, kCallerAIAnnotation))
            routed = AnnotationMessage(selector, static_cast<AnnotatorMessage*>(message));
        return routed;
    });
    if (error != kNoErr && error != kUnhandledMsgErr)
        ReportError(error, caller, selector, message);
    return error;
}

// Runs inside Message's guard: a failing annotator operation is raised as ai::Error there.
Err ZororadavaPlugIn::AnnotationMessage(const char* selector, AnnotatorMessage* message) {
    Err error;
    if (IsEqual(selector, kSelectorAIDrawAnnotation))
        error = toolAnnotate(message);
    else if (IsEqual(selector, kSelectorAIInvalAnnotation))
        error = InvalAnnotator(message);
    else
        return kUnhandledMsgErr;
    check(error);
    return kNoErr;
}

} // namespace ai
