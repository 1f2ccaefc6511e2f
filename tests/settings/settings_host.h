// What the settings tests run on: a preference store, the host's font list, path styles and
// math, and a recorder in front of the store that notes the order of writes and can make the
// writes of chosen keys fail.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "host/suites_app.h"
#include "host/suites_art.h"
#include "host/suites_geometry.h"
#include "host/suites_text.h"
#include "settings/preferences.h"

namespace zor::test {

using StoredValue = std::variant<bool, int32_t, double, std::string>;

// Forwards to a store, noting the keys of the settings' section in the order they are written,
// and failing every write of the keys in `failing`.
class RecordingStore : public ai::PreferenceSuite {
  public:
    explicit RecordingStore(ai::PreferenceSuite& store) : store_(store) {}

    std::set<std::string> failing;
    static constexpr ai::Err kFailure = ai::kIOErr;

    // Keys written (successfully) in order, repeats included.
    const std::vector<std::string>& writes() const { return writes_; }
    void clearWrites() { writes_.clear(); }

    // The value under key of the settings' section, whatever its type.
    std::optional<StoredValue> value(const std::string& key) {
        const char* k = key.c_str();
        bool b = false;
        int32_t i = 0;
        double r = 0;
        std::string s;
        if (store_.GetBooleanPreference(kPrefsSection, k, &b) == ai::kNoErr)
            return b;
        if (store_.GetIntegerPreference(kPrefsSection, k, &i) == ai::kNoErr)
            return i;
        if (store_.GetRealPreference(kPrefsSection, k, &r) == ai::kNoErr)
            return r;
        if (store_.GetStringPreference(kPrefsSection, k, &s) == ai::kNoErr)
            return s;
        return std::nullopt;
    }
    bool has(const std::string& key) { return value(key).has_value(); }

    ai::Err GetBooleanPreference(const char* s, const char* k, bool* v) override {
        return store_.GetBooleanPreference(s, k, v);
    }
    ai::Err PutBooleanPreference(const char* s, const char* k, bool v) override {
        return put(s, k, [&] { return store_.PutBooleanPreference(s, k, v); });
    }
    ai::Err GetIntegerPreference(const char* s, const char* k, int32_t* v) override {
        return store_.GetIntegerPreference(s, k, v);
    }
    ai::Err PutIntegerPreference(const char* s, const char* k, int32_t v) override {
        return put(s, k, [&] { return store_.PutIntegerPreference(s, k, v); });
    }
    ai::Err GetRealPreference(const char* s, const char* k, ai::Real* v) override {
        return store_.GetRealPreference(s, k, v);
    }
    ai::Err PutRealPreference(const char* s, const char* k, ai::Real v) override {
        return put(s, k, [&] { return store_.PutRealPreference(s, k, v); });
    }
    ai::Err GetStringPreference(const char* s, const char* k, std::string* v) override {
        return store_.GetStringPreference(s, k, v);
    }
    ai::Err PutStringPreference(const char* s, const char* k, const std::string& v) override {
        return put(s, k, [&] { return store_.PutStringPreference(s, k, v); });
    }
    ai::Err RemovePreference(const char* s, const char* k) override {
        return store_.RemovePreference(s, k);
    }

  private:
    template <typename F> ai::Err put(const char* section, const char* key, F&& write) {
        if (failing.contains(key))
            return kFailure;
        const ai::Err e = write();
        if (e == ai::kNoErr && section != nullptr && std::string(section) == kPrefsSection)
            writes_.push_back(key);
        return e;
    }

    ai::PreferenceSuite& store_;
    std::vector<std::string> writes_;
};

// The host for the tests: the host core on a preference file of its own. restart() starts a
// new host on the same file, as the next launch would.
class SettingsHost {
  public:
    SettingsHost();
    ~SettingsHost();
    SettingsHost(const SettingsHost&) = delete;
    SettingsHost& operator=(const SettingsHost&) = delete;

    void restart();

    RecordingStore& store() { return *recorder_; }
    ai::FontSuite* fonts();
    ai::PathStyleSuite* pathStyle();
    ai::RealMathSuite* math();
    PrefsSuites suites() { return {recorder_.get(), fonts(), math()}; }

    // The name the host gives its first font.
    std::string firstFontName();

    // Puts a value of any type under key of the settings' section, or removes the key,
    // bypassing the recorder.
    void put(const std::string& key, const StoredValue& value);
    void remove(const std::string& key);

  private:
    struct Impl;
    Impl* d_;
    std::unique_ptr<RecordingStore> recorder_;
};

} // namespace zor::test
