// The host's preference store: typed values (bool, int32, real, byte string) under a section
// and a key, kept in one human-readable file per user.
//
// The file is JSON: {"format": "rovavu-preferences", "version": 1, "sections": {SECTION: {KEY:
// {"type": "bool"|"int"|"real"|"string", "value": ...}}}}. A byte string that is not valid UTF-8
// is written as {"type": "string", "base64": "..."} so that every byte comes back. The host's own
// keys live under the empty section. The file is rewritten whole and atomically after every
// change (or once at the end of a batch of changes). A file that cannot be read or parsed is moved
// aside as FILE.corrupt, reported once on the standard error stream, and the store starts empty;
// a path that is not a regular file (a device, a pipe) is neither read nor written.
#pragma once

#include <map>
#include <string>
#include <variant>

#include <QJsonObject>
#include <QString>

#include "host/suites_app.h"
#include "suites/support.h"

namespace rvhost {

using PreferenceValue = std::variant<bool, int32_t, double, std::string>;
using PreferenceSection = std::map<std::string, PreferenceValue>;
using PreferenceSections = std::map<std::string, PreferenceSection>;

// "bool", "int", "real" or "string".
const char* preferenceTypeName(const PreferenceValue& value);
// {"type": ..., "value": ...} as the file keeps it (a byte string that is not UTF-8 gives
// "base64" in place of "value"; a real that is not finite, "nan", "inf" or "-inf").
QJsonObject preferenceToJson(const PreferenceValue& value);

class Preferences : public ai::PreferenceSuite {
  public:
    explicit Preferences(HostLog& log);

    // The per-user file: $XDG_CONFIG_HOME/rovavu/preferences.json (~/.config/rovavu/...).
    static QString defaultFile();

    // Reads file (a missing file gives an empty store) and writes every later change to it.
    void open(const QString& file);
    const QString& file() const { return file_; }
    bool isOpen() const { return !file_.isEmpty(); }

    // While a batch lives, changes stay in memory; the file is written once when the outermost
    // batch ends, so that a kill leaves either the old file or the whole new one.
    class Batch {
      public:
        explicit Batch(Preferences& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Preferences& prefs_;
    };

    // Values the host answers for its own keys while the store has none (not written).
    void setHostDefault(const std::string& key, const PreferenceValue& value);

    const PreferenceSections& sections() const { return sections_; }
    Observers<> changed;

    ai::Err GetBooleanPreference(const char* section, const char* key, bool* value) override;
    ai::Err PutBooleanPreference(const char* section, const char* key, bool value) override;
    ai::Err GetIntegerPreference(const char* section, const char* key, int32_t* value) override;
    ai::Err PutIntegerPreference(const char* section, const char* key, int32_t value) override;
    ai::Err GetRealPreference(const char* section, const char* key, ai::Real* value) override;
    ai::Err PutRealPreference(const char* section, const char* key, ai::Real value) override;
    ai::Err GetStringPreference(const char* section, const char* key, std::string* value) override;
    ai::Err PutStringPreference(const char* section, const char* key,
                                const std::string& value) override;
    ai::Err RemovePreference(const char* section, const char* key) override;

  private:
    template <typename T> ai::Err get(const char* section, const char* key, T* value);
    ai::Err put(const char* section, const char* key, PreferenceValue value);
    const PreferenceValue* lookup(const std::string& section, const std::string& key) const;
    void read(const QString& file);
    void moveAside(const QString& reason);
    void save();
    void write();

    HostLog& log_;
    QString file_;
    bool writable_ = false;    // false while the file could not be moved aside
    bool writeFailed_ = false; // a failed write was reported; reported again after a success
    int batchDepth_ = 0;
    bool unsaved_ = false; // changed inside a batch
    PreferenceSections sections_;
    PreferenceSection hostDefaults_;
};

} // namespace rvhost
