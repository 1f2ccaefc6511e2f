/*
 * Keeps a record for each plug-in and passes the host's messages to its entry point. Modules and
 * built-ins enter the table as Loaded; startup() moves them to Started, unload() and reload()
 * switch between Started and Unloaded, and shutdown() ends at Shutdown. These and sendMessage() go
 * through call(), which lends the plug-in its globals, tracks nesting and stops exceptions. One
 * depth counter serves the whole table, so idle fires when the outermost call returns.
 */
#include "suites/plugins.h"

#include <QFileInfo>

namespace rvhost {

Plugins::Plugins(ai::BasicSuite& basic, HostLog& log) : basic_(basic), log_(log) {}

Plugins::~Plugins() = default;

// A module is named in the log by its file, so SetPluginName() does not change how it is reported;
// a built-in has no path and goes by its current name.
std::string Plugins::label(const PluginRecord& rec) const {
    return rec.path.isEmpty() ? rec.name : QFileInfo(rec.path).fileName().toStdString();
}

ai::PluginHandle Plugins::loadModule(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    if (!QLibrary::isLibrary(path)) {
        log_.line("rovavu: skipping " + file.toStdString() +
                  " in the plug-ins folder: not a "
                  "plug-in module");
        return {};
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        log_.line("rovavu: skipping " + file.toStdString() + ": cannot load it (" +
                  library->errorString().toStdString() + ")");
        return {};
    }
    auto main = reinterpret_cast<ai::PluginMainProc>(library->resolve(ai::kPluginMainSymbol));
    if (main == nullptr) {
        // QLibrary's destructor does not unmap the module, so it has to be unloaded by hand here.
        library->unload();
        log_.line("rovavu: skipping " + file.toStdString() + ": it has no " +
                  ai::kPluginMainSymbol + " entry point");
        return {};
    }
    auto rec = std::make_unique<PluginRecord>();
    // Cuts the last suffix alone: "tool.v2.so" becomes "tool.v2".
    rec->name = QFileInfo(path).completeBaseName().toStdString();
    rec->path = path;
    rec->library = std::move(library);
    rec->main = main;
    return table_.add(std::move(rec));
}

ai::PluginHandle Plugins::addBuiltIn(const std::string& name, ai::PluginMainProc main) {
    if (main == nullptr)
        return {};
    // path and library stay empty: label() then uses the name, and drop() has no module to unload.
    auto rec = std::make_unique<PluginRecord>();
    rec->name = name;
    rec->main = main;
    return table_.add(std::move(rec));
}

bool Plugins::live(ai::PluginHandle plugin) const {
    const PluginRecord* rec = table_.find(plugin);
    return rec != nullptr &&
           (rec->state == PluginState::Started || rec->state == PluginState::Unloaded);
}

ai::Err Plugins::call(PluginRecord& rec, ai::PluginHandle h, const char* caller,
                      const char* selector, ai::MessageData& data, void* message) {
    data.basic = &basic_;
    data.self = h;
    // A nested message starts from the globals in the message still being handled, since
    // rec.globals is updated when a call returns. If the plug-in put B in the outer message and
    // then triggers a nested one, that one sees B and not the older stored value.
    data.globals = rec.inFlight != nullptr ? rec.inFlight->globals : rec.globals;
    ai::MessageData* outer = rec.inFlight;
    rec.inFlight = &data;
    ai::Err result = ai::kNoErr;
    bool threw = false;
    enterCall();
    try {
        result = rec.main(caller, selector, message);
    } catch (...) {
        // Caught here so that inFlight, the globals and the depth are restored below even when the
        // plug-in throws.
        threw = true;
        result = ai::kCantHappenErr;
    }
    rec.inFlight = outer;
    rec.globals = data.globals;
    // Hands the nested result back to the outer message; otherwise the outer return would store
    // its older pointer in rec.globals over the one just left.
    if (outer != nullptr)
        outer->globals = data.globals;
    if (threw)
        log_.line("rovavu: plug-in " + label(rec) + " let an exception escape from \"" + caller +
                  "\" / \"" + selector + "\"");
    // Comes last because the outermost return runs the idle observers, who must find inFlight and
    // the globals settled.
    leaveCall();
    return result;
}

void Plugins::leaveCall() {
    if (depth_ > 0 && --depth_ == 0)
        idle.notify();
}

ai::Err Plugins::sendMessage(ai::PluginHandle plugin, const char* caller, const char* selector,
                             ai::MessageData& data, void* message) {
    PluginRecord* rec = table_.find(plugin);
    // live() refuses a plug-in that is still Loaded or already Shutdown; startup() gets past this
    // by using call() directly.
    if (rec == nullptr || !live(plugin))
        return ai::kBadHandleErr;
    return call(*rec, plugin, caller, selector, data, message);
}

ai::Err Plugins::startup(ai::PluginHandle plugin) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr || rec->state != PluginState::Loaded)
        return ai::kBadHandleErr;
    ai::StartupMessage message;
    // Started while in "Startup", so that the plug-in's own suite calls and nested messages
    // reach it.
    rec->state = PluginState::Started;
    const ai::Err result = call(*rec, plugin, ai::kSPInterfaceCaller,
                                ai::kSPInterfaceStartupSelector, message.d, &message);
    if (result == ai::kNoErr)
        return ai::kNoErr;
    // Logged before drop(), which removes the record that label() reads.
    log_.line("rovavu: plug-in " + label(*rec) + " failed to start (code " + codeText(result) +
              "); unloaded");
    drop(plugin);
    return result;
}

void Plugins::drop(ai::PluginHandle plugin) {
    // Observers run first, while the handle still resolves and the module's code is still mapped.
    // The record is looked up afterwards, so no pointer is held across them.
    removed.notify(plugin);
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr)
        return;
    if (rec->library)
        rec->library->unload();
    table_.remove(plugin);
}

ai::Err Plugins::shutdown(ai::PluginHandle plugin) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr || !live(plugin))
        return ai::kBadHandleErr;
    ai::StartupMessage message;
    const ai::Err result = call(*rec, plugin, ai::kSPInterfaceCaller,
                                ai::kSPInterfaceShutdownSelector, message.d, &message);
    // Set after the call and whatever its result, so messages sent during "Shutdown" still pass
    // live() and later ones are refused.
    rec->state = PluginState::Shutdown;
    return result;
}

ai::Err Plugins::unload(ai::PluginHandle plugin) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr || rec->state != PluginState::Started)
        return ai::kBadHandleErr;
    ai::StartupMessage message;
    const ai::Err result =
        call(*rec, plugin, ai::kSPAccessCaller, ai::kSPAccessUnloadSelector, message.d, &message);
    // The record stays and live() still accepts it; a failing result is returned but does not keep
    // the plug-in Started.
    rec->state = PluginState::Unloaded;
    return result;
}

ai::Err Plugins::reload(ai::PluginHandle plugin) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr || rec->state != PluginState::Unloaded)
        return ai::kBadHandleErr;
    ai::StartupMessage message;
    const ai::Err result =
        call(*rec, plugin, ai::kSPAccessCaller, ai::kSPAccessReloadSelector, message.d, &message);
    rec->state = PluginState::Started;
    return result;
}

ai::Err Plugins::GetPluginOptions(ai::PluginHandle plugin, int32_t* options) {
    const PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr || options == nullptr)
        return rec == nullptr ? ai::kBadHandleErr : ai::kBadParameterErr;
    *options = rec->options;
    return ai::kNoErr;
}

ai::Err Plugins::SetPluginOptions(ai::PluginHandle plugin, int32_t options) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    rec->options = options;
    return ai::kNoErr;
}

ai::Err Plugins::SetPluginName(ai::PluginHandle plugin, const char* name) {
    return guarded([&] {
        PluginRecord* rec = table_.find(plugin);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr || *name == '\0')
            return ai::kBadParameterErr;
        rec->name = name;
        return ai::kNoErr;
    });
}

ai::Err Plugins::GetPluginName(ai::PluginHandle plugin, std::string* name) {
    return guarded([&] {
        const PluginRecord* rec = table_.find(plugin);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr)
            return ai::kBadParameterErr;
        *name = rec->name;
        return ai::kNoErr;
    });
}

ai::Err Plugins::LockPlugin(ai::PluginHandle plugin) {
    PluginRecord* rec = table_.find(plugin);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    rec->locked = true;
    return ai::kNoErr;
}

} // namespace rvhost
