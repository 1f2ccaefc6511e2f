// A tiny plug-in module for the loader's tests. It registers for the application's start and
// shut-down notifications and records every message it gets, with whether the host handed back
// the globals it set at start-up. TestPluginLog() returns the record, one message a line.
#include <string>

#include "host/basic.h"
#include "host/messages.h"
#include "host/suites_app.h"

namespace {

struct Globals {
    int magic = 0x5EED;
};

std::string callLog;

void note(const std::string& line) {
    callLog += line + "\n";
}

ai::Err startup(ai::StartupMessage* message) {
    auto* globals = new Globals;
    message->d.globals = globals;
    ai::NotifierSuite* notifiers = nullptr;
    ai::PluginSuite* plugins = nullptr;
    if (ai::Err e = ai::acquire(message->d.basic, notifiers); e != ai::kNoErr)
        return e;
    if (ai::Err e = ai::acquire(message->d.basic, plugins); e != ai::kNoErr)
        return e;
    plugins->SetPluginName(message->d.self, "RecordingModule");
    ai::NotifierHandle h;
    if (ai::Err e = notifiers->AddNotifier(message->d.self, "started",
                                           ai::kAIApplicationStartedNotifier, &h);
        e != ai::kNoErr)
        return e;
    return notifiers->AddNotifier(message->d.self, "stopping", ai::kAIApplicationShutdownNotifier,
                                  &h);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* TestPluginLog() {
    return callLog.c_str();
}

extern "C" __attribute__((visibility("default"))) ai::Err
PluginMain(const char* caller, const char* selector, void* message) {
    try {
        auto* data = static_cast<ai::MessageData*>(message);
        const std::string call = std::string(caller) + "/" + selector;
        if (call == "SP Interface/Startup") {
            note(call);
            return startup(static_cast<ai::StartupMessage*>(message));
        }
        auto* globals = static_cast<Globals*>(data->globals);
        const bool kept = globals != nullptr && globals->magic == 0x5EED;
        std::string line = call + (kept ? "" : " [globals lost]");
        if (call == "AI Notifier/AI Notify")
            line += " " + std::string(static_cast<ai::NotifierMessage*>(message)->type);
        note(line);
        if (call == "SP Interface/Shutdown") {
            delete globals;
            data->globals = nullptr;
        }
        return ai::kNoErr;
    } catch (...) {
        return ai::kCantHappenErr;
    }
}
