// Entry point of the plug-in module (placeholder until the router lands).
#include "host/messages.h"

extern "C" __attribute__((visibility("default"))) ai::Err PluginMain(const char*, const char*,
                                                                     void*) {
    return ai::kNoErr;
}
