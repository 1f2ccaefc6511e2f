// The plug-in's entry point and the dispatch behind it.
#pragma once

#include "host/result.h"
#include "shell/plugin.h"

// The entry point the host looks up in the module. Nothing raised inside ever leaves it.
extern "C" __attribute__((visibility("default"))) ai::Err
PluginMain(const char* caller, const char* selector, void* message);

namespace ai {

// Everything PluginMain does, with the allocator of the plug-in object as a parameter.
Err DispatchPluginMain(PluginAllocator allocate, const char* caller, const char* selector,
                       void* message) noexcept;

// The line written for a message that nobody handles.
constexpr const char* kUnhandledMessageWarning =
    "Warning: Unhandled plugin message: caller \"%s\" selector \"%s\"\n";

} // namespace ai
