/*
 * Holds the plug-ins' notifier records in one handle table and delivers host notifications to
 * them. AddNotifier files a record under a type string, SetNotifierActive switches it on or off
 * without removing it, and broadcast messages the active records whose type matches exactly.
 * Records leave the table when their plug-in is removed.
 */
#include "suites/notifiers.h"

namespace rvhost {

Notifiers::Notifiers(Plugins& plugins) : plugins_(plugins) {
    plugins_.removed.add([this](ai::PluginHandle plugin) {
        for (auto h : table_.handles()) {
            if (table_.find(h)->plugin == plugin)
                table_.remove(h);
        }
    });
}

ai::Err Notifiers::broadcast(const std::string& type, void* notifyData) {
    ai::Err first = ai::kNoErr;
    for (auto h : table_.handles()) {
        const NotifierRecord* rec = table_.find(h);
        // A plug-in answering an earlier message may have changed the table, so the record is
        // checked again at its turn.
        if (rec == nullptr || !rec->active || rec->type != type)
            continue;
        ai::NotifierMessage message;
        message.notifier = h;
        // Points into the caller's string, so it holds only while the broadcast runs.
        message.type = type.c_str();
        message.notifyData = notifyData;
        const ai::Err e =
            plugins_.send(rec->plugin, ai::kCallerAINotify, ai::kSelectorAINotify, message);
        // kBadHandleErr is passed over, so a later error can still become the result.
        if (first == ai::kNoErr && e != ai::kBadHandleErr)
            first = e;
    }
    return first;
}

ai::Err Notifiers::AddNotifier(ai::PluginHandle plugin, const char* name, const char* type,
                               ai::NotifierHandle* notifier) {
    return guarded([&] {
        if (plugins_.find(plugin) == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr || type == nullptr || *type == '\0' || notifier == nullptr)
            return ai::kBadParameterErr;
        auto rec = std::make_unique<NotifierRecord>();
        rec->plugin = plugin;
        rec->name = name;
        rec->type = type;
        *notifier = table_.add(std::move(rec));
        return ai::kNoErr;
    });
}

ai::Err Notifiers::SetNotifierActive(ai::NotifierHandle notifier, bool active) {
    NotifierRecord* rec = table_.find(notifier);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    rec->active = active;
    return ai::kNoErr;
}

} // namespace rvhost
