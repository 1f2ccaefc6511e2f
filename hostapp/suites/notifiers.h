// Notifiers: plug-ins register for a type of notification by name; the host broadcasts
// "AI Notifier" / "AI Notify" to every active notifier of a type.
#pragma once

#include <string>

#include "host/suites_app.h"
#include "suites/plugins.h"

namespace rvhost {

struct NotifierRecord {
    ai::PluginHandle plugin;
    std::string name;
    std::string type;
    bool active = true;
};

class Notifiers : public ai::NotifierSuite {
  public:
    explicit Notifiers(Plugins& plugins);

    // Sends the notification to each active notifier of the type, in registration order
    // (notifiers registered meanwhile wait for the next broadcast). Returns the first non-zero
    // answer; every notifier is told regardless.
    ai::Err broadcast(const std::string& type, void* notifyData = nullptr);

    const NotifierRecord* find(ai::NotifierHandle notifier) const { return table_.find(notifier); }
    std::vector<ai::NotifierHandle> handles() const { return table_.handles(); }

    ai::Err AddNotifier(ai::PluginHandle plugin, const char* name, const char* type,
                        ai::NotifierHandle* notifier) override;
    ai::Err SetNotifierActive(ai::NotifierHandle notifier, bool active) override;

  private:
    Plugins& plugins_;
    HandleTable<ai::NotifierTag, NotifierRecord> table_;
};

} // namespace rvhost
