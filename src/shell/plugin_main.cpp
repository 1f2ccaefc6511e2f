// The entry point: makes and destroys the plug-in object, hands every other message to it, and
// turns its answer into the code the host expects.
#include "shell/plugin_main.h"

#include <cstdio>

#include "shell/zororadava_plugin.h"

namespace ai {

namespace {

// Makes the object and starts it; a failing start-up leaves no object behind.
Err StartPlugin(PluginAllocator allocate, StartupMessage* message) {
    Plugin* plugin = allocate(message->d.self);
    if (plugin == nullptr)
        return kOutOfMemoryErr;
    message->d.globals = plugin;
    Err error = Plugin::Guarded([&] { return plugin->StartupPlugin(message); });
    if (error != kNoErr) {
        delete plugin;
        message->d.globals = nullptr;
    }
    return error;
}

Err StopPlugin(Plugin* plugin, MessageData* message) {
    Err error = Plugin::Guarded([&] { return plugin->ShutdownPlugin(message); });
    delete plugin;
    message->globals = nullptr;
    return error;
}

// Hands a message to a present object: a reload re-binds it, any other message is routed
// only while the object holds its suites.
Err Deliver(Plugin* plugin, const char* caller, const char* selector, void* message) {
    if (Plugin::IsEqual(caller, kSPAccessCaller) &&
        Plugin::IsEqual(selector, kSPAccessReloadSelector)) {
        plugin->FixupReload();
        return Plugin::Guarded(
            [&] { return plugin->ReloadPlugin(static_cast<MessageData*>(message)); });
    }
    if (!plugin->HasSuites())
        return kNoErr;
    return Plugin::Guarded([&] { return plugin->Message(caller, selector, message); });
}

Err Dispatch(PluginAllocator allocate, const char* caller, const char* selector, void* message) {
    auto* data = static_cast<MessageData*>(message);
    if (data == nullptr || caller == nullptr || selector == nullptr)
        return kBadParameterErr;
    gBasicSuite = data->basic;
    const bool interface = Plugin::IsEqual(caller, kSPInterfaceCaller);
    if (interface && Plugin::IsEqual(selector, kSPInterfaceStartupSelector)) {
        Err error = StartPlugin(allocate, static_cast<StartupMessage*>(message));
        if (error != kNoErr)
            return error;
    }
    auto* plugin = static_cast<Plugin*>(data->globals);
    if (interface && plugin != nullptr && Plugin::IsEqual(selector, kSPInterfaceShutdownSelector))
        return StopPlugin(plugin, data);
    if (plugin == nullptr)
        return kNoErr;

    Err error = Deliver(plugin, caller, selector, message);
    if (error == kUnhandledMsgErr) {
        std::fprintf(stderr, kUnhandledMessageWarning, caller, selector);
        return kNoErr;
    }
    if (error != kNoErr)
        Plugin::Guarded([&] {
            plugin->ReportError(error, caller, selector, message);
            return kNoErr;
        });
    return error;
}

} // namespace

Err DispatchPluginMain(PluginAllocator allocate, const char* caller, const char* selector,
                       void* message) noexcept {
    return Plugin::Guarded([&] { return Dispatch(allocate, caller, selector, message); });
}

} // namespace ai

extern "C" ai::Err PluginMain(const char* caller, const char* selector, void* message) {
    return ai::DispatchPluginMain(ai::AllocatePlugin, caller, selector, message);
}
