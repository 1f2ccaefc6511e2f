/*
 * Carries a plug-in object through start-up, unload, reload and shut-down, and routes each host
 * message by comparing its caller and then its selector with known strings. The suites held in
 * suites_ mark the object as started: start-up and reload fill them, while unload, shut-down and
 * the destructor empty them. gPlugin and gSuites mirror the current object and its suites, so they
 * are cleared only by the object they point to. The virtual operations here are defaults; a
 * derived class overrides those it supports, and the router reaches them through virtual calls.
 */
#include "shell/plugin.h"

#include <cstdio>
#include <cstring>

namespace ai {

namespace {

// The plug-in is locked in memory by its first start-up in this process only.
bool sPluginLocked = false;

} // namespace

Plugin::Plugin(PluginHandle self) : self_(self) {}

Plugin::~Plugin() {
    // A start-up that failed half-way leaves suites held: give them back.
    ReleaseSuites();
    // Another object may have become the global one since, and its pointer must survive this
    // destruction.
    if (gPlugin == this)
        gPlugin = nullptr;
}

// Null equals nothing, not even another null, so a null caller or selector falls through every
// route to kUnhandledMsgErr.
bool Plugin::IsEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return false;
    if (gBasicSuite != nullptr)
        return gBasicSuite->IsEqual(a, b);
    return std::strcmp(a, b) == 0;
}

void Plugin::SetPluginName(const char* name) {
    std::snprintf(pluginName_, sizeof pluginName_, "%s", name != nullptr ? name : "");
}

// All or nothing: on failure the suites already acquired are given back and the object stays
// unstarted. A call while suites are held succeeds at once and ignores basic.
Err Plugin::AcquireSuites(BasicSuite* basic) {
    if (suites_ != nullptr)
        return kNoErr;
    auto held = std::make_unique<Suites>();
    Err error = kNoErr;
    // The loop visits every suite even after a failure, so the error test skips the remaining
    // ones. They stay null, which is how ReleaseSuites knows what to give back.
    forEachSuite(*held, [&](auto& suite) {
        if (error == kNoErr)
            error = acquire(basic, suite);
    });
    // Stored before the error is examined, because ReleaseSuites works on these two members and
    // must see a partly filled set.
    basic_ = basic;
    suites_ = std::move(held);
    if (error != kNoErr) {
        ReleaseSuites();
        return error;
    }
    gSuites = suites_.get();
    return kNoErr;
}

Err Plugin::ReleaseSuites() {
    if (suites_ == nullptr)
        return kNoErr;
    Err first = kNoErr;
    // A failing release does not stop the loop: the other suites are still given back, and the
    // first failing code is the one returned.
    forEachSuite(*suites_, [&](auto& suite) {
        if (suite == nullptr)
            return;
        using S = SuiteOf<decltype(suite)>;
        Err e = basic_ != nullptr ? basic_->ReleaseSuite(S::kName, S::kVersion) : kNoErr;
        if (first == kNoErr)
            first = e;
        suite = nullptr;
    });
    // Compared before the reset, while suites_ still holds the address that gSuites may share.
    if (gSuites == suites_.get())
        gSuites = nullptr;
    suites_.reset();
    return first;
}

Err Plugin::StartupPlugin(StartupMessage* message) {
    gPlugin = this;
    if (message == nullptr)
        return kBadParameterErr;
    // From here on an error returns without undoing earlier steps. StartPlugin then deletes the
    // object, and the destructor releases the suites.
    Err error = AcquireSuites(message->d.basic);
    if (error != kNoErr)
        return error;
    error = suites_->plugin->SetPluginName(self_, pluginName_);
    if (error != kNoErr)
        return error;
    // The longest name has 255 bytes; with the 21 of the suffix and the terminator that makes 277,
    // which fits in the 288 available.
    char notifierName[kPluginNameSize + 32];
    std::snprintf(notifierName, sizeof notifierName, "%s App Started Notifier", pluginName_);
    error = suites_->notifier->AddNotifier(self_, notifierName, kAIApplicationStartedNotifier,
                                           &appStartedNotifier_);
    if (error != kNoErr)
        return error;
    // The flag belongs to the process, not the object, so a new object started later skips the
    // lock. A failed lock leaves it false, and the next start-up tries again.
    if (sPluginLocked)
        return kNoErr;
    error = suites_->plugin->LockPlugin(self_);
    if (error == kNoErr)
        sPluginLocked = true;
    return error;
}

Err Plugin::PostStartupPlugin() {
    return kNoErr;
}

Err Plugin::ShutdownPlugin(MessageData*) {
    Err error = ReleaseSuites();
    if (gPlugin == this)
        gPlugin = nullptr;
    return error;
}

Err Plugin::UnloadPlugin(MessageData*) {
    // The release code is dropped, so unloading reports success even when a suite could not be
    // given back; ShutdownPlugin returns that code instead.
    ReleaseSuites();
    if (gPlugin == this)
        gPlugin = nullptr;
    return kNoErr;
}

// A reload that cannot acquire the suites leaves the object unloaded, ready for another reload.
Err Plugin::ReloadPlugin(MessageData* message) {
    gPlugin = this;
    // With the suites still held there is nothing to acquire, so the message is not read and may
    // even be null.
    if (suites_ != nullptr)
        return kNoErr;
    Err error = message != nullptr ? AcquireSuites(message->basic) : kBadParameterErr;
    if (error != kNoErr)
        gPlugin = nullptr;
    return error;
}

void Plugin::FixupReload() {
    gPlugin = this;
}

bool Plugin::Purge() {
    return false;
}

void Plugin::ReportError(Err, const char*, const char*, void*) {}

// Operations the plug-in does not supply are not handled.
Err Plugin::Notify(NotifierMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::GoMenuItem(MenuMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::UpdateMenuItem(MenuMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::EditTool(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::TrackToolCursor(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::ToolMouseDown(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::ToolMouseDrag(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::ToolMouseUp(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::SelectTool(ToolMessage*) {
    return kUnhandledMsgErr;
}
Err Plugin::DeselectTool(ToolMessage*) {
    return kUnhandledMsgErr;
}

// The caller decides which structure message points to, so each cast is valid only under its own
// caller test. kUnhandledMsgErr is more than a failure: ZororadavaPlugIn::Message tries the
// annotator messages on it, and Dispatch turns it into a warning and kNoErr.
Err Plugin::Message(const char* caller, const char* selector, void* message) {
    if (IsEqual(caller, kSPInterfaceCaller))
        return RouteInterface(selector);
    if (IsEqual(caller, kSPAccessCaller))
        return RouteAccess(selector, static_cast<MessageData*>(message));
    if (IsEqual(caller, kSPCacheCaller))
        return RouteCache(selector);
    if (IsEqual(caller, kCallerAINotify))
        return RouteNotifier(selector, static_cast<NotifierMessage*>(message));
    // The action is acknowledged without any work being done.
    if (IsEqual(caller, kActionCaller))
        return IsEqual(selector, kDoActionSelector) ? kNoErr : kUnhandledMsgErr;
    if (IsEqual(caller, kCallerAIMenu))
        return RouteMenu(selector, static_cast<MenuMessage*>(message));
    if (IsEqual(caller, kCallerAITool))
        return RouteTool(selector, static_cast<ToolMessage*>(message));
    // "SP Properties", "AI Annotation", the filter, file format, effect, timer, clipboard and
    // workspace callers, and every unknown caller.
    return kUnhandledMsgErr;
}

Err Plugin::RouteInterface(const char* selector) {
    // Start-up itself is done by the entry point before the message reaches the router.
    if (IsEqual(selector, kSPInterfaceStartupSelector) ||
        IsEqual(selector, kSPInterfaceAboutSelector))
        return kNoErr;
    return kUnhandledMsgErr;
}

Err Plugin::RouteAccess(const char* selector, MessageData* message) {
    if (IsEqual(selector, kSPAccessUnloadSelector)) {
        // Whatever an override of UnloadPlugin returns, the host is told that the unload
        // succeeded.
        UnloadPlugin(message);
        return kNoErr;
    }
    if (IsEqual(selector, kSPAccessReloadSelector))
        return ReloadPlugin(message);
    return kUnhandledMsgErr;
}

Err Plugin::RouteCache(const char* selector) {
    if (!IsEqual(selector, kSPPluginPurgeCachesSelector))
        return kUnhandledMsgErr;
    // The answer is ignored: declining to purge still counts as handling the message.
    Purge();
    return kNoErr;
}

Err Plugin::RouteNotifier(const char* selector, NotifierMessage* message) {
    if (!IsEqual(selector, kSelectorAINotify))
        return kUnhandledMsgErr;
    // Post-start-up runs before Notify sees the same message, so an override of Notify can rely on
    // it having succeeded or been unhandled. Any other error ends the routing here.
    if (message != nullptr && IsEqual(message->type, kAIApplicationStartedNotifier)) {
        Err error = PostStartupPlugin();
        if (error != kNoErr && error != kUnhandledMsgErr)
            return error;
    }
    return Notify(message);
}

Err Plugin::RouteMenu(const char* selector, MenuMessage* message) {
    if (IsEqual(selector, kSelectorAIGoMenuItem))
        return GoMenuItem(message);
    if (IsEqual(selector, kSelectorAIUpdateMenuItem))
        return UpdateMenuItem(message);
    return kUnhandledMsgErr;
}

Err Plugin::RouteTool(const char* selector, ToolMessage* message) {
    if (IsEqual(selector, kSelectorAIEditToolOptions))
        return EditTool(message);
    if (IsEqual(selector, kSelectorAITrackToolCursor))
        return TrackToolCursor(message);
    if (IsEqual(selector, kSelectorAIToolMouseDown))
        return ToolMouseDown(message);
    if (IsEqual(selector, kSelectorAIToolMouseDrag))
        return ToolMouseDrag(message);
    if (IsEqual(selector, kSelectorAIToolMouseUp))
        return ToolMouseUp(message);
    if (IsEqual(selector, kSelectorAISelectTool))
        return SelectTool(message);
    if (IsEqual(selector, kSelectorAIDeselectTool))
        return DeselectTool(message);
    // These selectors have no operation of their own. Answering kNoErr keeps Dispatch from writing
    // its unhandled-message warning for them.
    if (IsEqual(selector, kSelectorAIReselectTool) ||
        IsEqual(selector, kSelectorAIDecreaseDiameter) ||
        IsEqual(selector, kSelectorAIIncreaseDiameter))
        return kNoErr;
    return kUnhandledMsgErr;
}

} // namespace ai
