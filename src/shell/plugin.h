// The plug-in base class: the object the host keeps between messages, its slots, the router
// that turns a caller and a selector into a slot, and the life of the object from start-up to
// shut-down (started, unloaded, started again after a reload).
#pragma once

#include <memory>

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "host/result.h"
#include "host/types.h"

namespace ai {

class Plugin {
  public:
    static constexpr size_t kPluginNameSize = 256;

    explicit Plugin(PluginHandle self);
    virtual ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Base start-up: becomes the global object, acquires every suite, names the plug-in to the
    // host, registers the application-started notifier and, on the first start-up only, locks
    // the plug-in in memory. Stops at the first non-zero code.
    virtual Err StartupPlugin(StartupMessage* message);
    // Runs once the host has started (the application-started notification).
    virtual Err PostStartupPlugin();
    // Releases the suites and forgets the global object.
    virtual Err ShutdownPlugin(MessageData* message);
    // Like shut-down, but the host keeps the object for a later reload.
    virtual Err UnloadPlugin(MessageData* message);
    // Re-acquires the suites if they were released.
    virtual Err ReloadPlugin(MessageData* message);
    // Asked to free caches; the plug-in keeps none, so it always declines (returns false).
    virtual bool Purge();
    // The router: the operation for caller and selector, 0x214D5347 when there is none.
    virtual Err Message(const char* caller, const char* selector, void* message);
    virtual Err Notify(NotifierMessage* message);
    virtual Err GoMenuItem(MenuMessage* message);
    virtual Err UpdateMenuItem(MenuMessage* message);
    virtual Err EditTool(ToolMessage* message);
    virtual Err TrackToolCursor(ToolMessage* message);
    virtual Err ToolMouseDown(ToolMessage* message);
    virtual Err ToolMouseDrag(ToolMessage* message);
    virtual Err ToolMouseUp(ToolMessage* message);
    virtual Err SelectTool(ToolMessage* message);
    virtual Err DeselectTool(ToolMessage* message);
    // Receives every failing code on its way back to the host. Shows nothing to the user.
    virtual void ReportError(Err error, const char* caller, const char* selector, void* message);

    // Re-binds a kept object before "Reload": it becomes the global object again. Not virtual,
    // so it may run before anything else of the object is trusted.
    void FixupReload();

    // Present once the suites are acquired; while absent the object counts as not started.
    bool HasSuites() const { return suites_ != nullptr; }
    PluginHandle self() const { return self_; }
    const char* pluginName() const { return pluginName_; }
    NotifierHandle appStartedNotifier() const { return appStartedNotifier_; }

    // Exact string comparison through the basic suite (plain comparison without one).
    static bool IsEqual(const char* a, const char* b);

    // Runs f, turning an ai::Error into its code and any other exception into 0x43414E54.
    template <typename F> static Err Guarded(F&& f) noexcept {
        try {
            return f();
        } catch (const Error& e) {
            return e.code();
        } catch (...) {
            return kCantHappenErr;
        }
    }

  protected:
    // Copies name (cut to 255 bytes) as the plug-in's name.
    void SetPluginName(const char* name);

  private:
    Err AcquireSuites(BasicSuite* basic);
    Err ReleaseSuites();
    Err RouteInterface(const char* selector);
    Err RouteAccess(const char* selector, MessageData* message);
    Err RouteCache(const char* selector);
    Err RouteNotifier(const char* selector, NotifierMessage* message);
    Err RouteMenu(const char* selector, MenuMessage* message);
    Err RouteTool(const char* selector, ToolMessage* message);

    PluginHandle self_;
    BasicSuite* basic_ = nullptr; // the basic suite that acquired suites_
    std::unique_ptr<Suites> suites_;
    char pluginName_[kPluginNameSize] = {};
    NotifierHandle appStartedNotifier_;
};

// The global plug-in object: the started object, null while there is none.
inline Plugin* gPlugin = nullptr;

// Makes the plug-in object; null when it cannot be made.
using PluginAllocator = Plugin* (*)(PluginHandle self);

} // namespace ai
