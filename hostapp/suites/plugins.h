// The loaded plug-ins: their modules, entry points and kept globals, and every message the
// host sends them. Also the plug-in suite (options, name, lock).
#pragma once

#include <memory>
#include <string>

#include <QLibrary>
#include <QString>

#include "host/messages.h"
#include "host/suites_app.h"
#include "suites/support.h"

namespace rvhost {

enum class PluginState : int32_t {
    Loaded = 0,   // module loaded, "Startup" not yet sent
    Started = 1,  // "Startup" succeeded
    Unloaded = 2, // "SP Access" / "Unload" sent; the plug-in keeps its object
    Shutdown = 3, // "Shutdown" sent
};

struct PluginRecord {
    std::string name; // the plug-in's own name (SetPluginName), first the module's base name
    QString path;     // the module's file; empty for a plug-in linked into the host
    std::unique_ptr<QLibrary> library;
    ai::PluginMainProc main = nullptr;
    void* globals = nullptr; // what the plug-in keeps between calls
    int32_t options = 0;
    bool locked = false;
    PluginState state = PluginState::Loaded;
    ai::MessageData* inFlight = nullptr; // the message being handled, for nested calls
};

class Plugins : public ai::PluginSuite {
  public:
    Plugins(ai::BasicSuite& basic, HostLog& log);
    ~Plugins() override;

    // Loads a module and resolves its entry point; a file that is not a plug-in is skipped with
    // one line on the standard error stream (null handle).
    ai::PluginHandle loadModule(const QString& path);
    // A plug-in linked into the host (tests, static builds).
    ai::PluginHandle addBuiltIn(const std::string& name, ai::PluginMainProc main);

    // "SP Interface" / "Startup". A non-zero result removes the plug-in with one log line; the
    // observers of `removed` drop what it registered.
    ai::Err startup(ai::PluginHandle plugin);
    // "SP Interface" / "Shutdown" (the module stays mapped: its objects may outlive the call).
    ai::Err shutdown(ai::PluginHandle plugin);
    // "SP Access" / "Unload" and "Reload".
    ai::Err unload(ai::PluginHandle plugin);
    ai::Err reload(ai::PluginHandle plugin);

    // Sends a message with the plug-in's basic suite, handle and globals, and keeps the
    // globals it leaves in the message. Exceptions from the plug-in become kCantHappenErr.
    template <typename M>
    ai::Err send(ai::PluginHandle plugin, const char* caller, const char* selector, M& message) {
        return sendMessage(plugin, caller, selector, message.d, &message);
    }
    ai::Err sendMessage(ai::PluginHandle plugin, const char* caller, const char* selector,
                        ai::MessageData& data, void* message);

    const PluginRecord* find(ai::PluginHandle plugin) const { return table_.find(plugin); }
    std::vector<ai::PluginHandle> handles() const { return table_.handles(); }
    // True when the plug-in takes messages (started, or unloaded and waiting for "Reload").
    bool live(ai::PluginHandle plugin) const;

    Observers<ai::PluginHandle> removed;

    // True while a plug-in handles a call (a message or a callback). A modal dialog runs its
    // event loop inside such a call; the host defers its own messages until the call returns.
    bool busy() const { return depth_ > 0; }
    // Marks a call into a plug-in that does not go through sendMessage (a callback).
    void enterCall() { ++depth_; }
    void leaveCall();
    // When the outermost call into a plug-in has returned.
    Observers<> idle;

    ai::Err GetPluginOptions(ai::PluginHandle plugin, int32_t* options) override;
    ai::Err SetPluginOptions(ai::PluginHandle plugin, int32_t options) override;
    ai::Err SetPluginName(ai::PluginHandle plugin, const char* name) override;
    ai::Err GetPluginName(ai::PluginHandle plugin, std::string* name) override;
    ai::Err LockPlugin(ai::PluginHandle plugin) override;

  private:
    ai::Err call(PluginRecord& rec, ai::PluginHandle h, const char* caller, const char* selector,
                 ai::MessageData& data, void* message);
    void drop(ai::PluginHandle plugin);
    std::string label(const PluginRecord& rec) const;

    ai::BasicSuite& basic_;
    HostLog& log_;
    HandleTable<ai::PluginTag, PluginRecord> table_;
    int depth_ = 0;
};

} // namespace rvhost
