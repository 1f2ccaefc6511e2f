// The settings tests' host, until the host's own store and document suites can be linked:
// a typed store kept in memory, a one-font list and the current path style.
#include "settings_host.h"

namespace zor::test {
namespace {

class MemoryStore : public ai::PreferenceSuite {
  public:
    ai::Err GetBooleanPreference(const char* s, const char* k, bool* v) override {
        return get(s, k, v);
    }
    ai::Err PutBooleanPreference(const char* s, const char* k, bool v) override {
        return put(s, k, v);
    }
    ai::Err GetIntegerPreference(const char* s, const char* k, int32_t* v) override {
        return get(s, k, v);
    }
    ai::Err PutIntegerPreference(const char* s, const char* k, int32_t v) override {
        return put(s, k, v);
    }
    ai::Err GetRealPreference(const char* s, const char* k, ai::Real* v) override {
        return get(s, k, v);
    }
    ai::Err PutRealPreference(const char* s, const char* k, ai::Real v) override {
        return put(s, k, v);
    }
    ai::Err GetStringPreference(const char* s, const char* k, std::string* v) override {
        return get(s, k, v);
    }
    ai::Err PutStringPreference(const char* s, const char* k, const std::string& v) override {
        return put(s, k, v);
    }
    ai::Err RemovePreference(const char* s, const char* k) override {
        return values_.erase({s ? s : "", k}) ? ai::kNoErr : ai::kNotFoundErr;
    }

  private:
    template <typename T> ai::Err get(const char* s, const char* k, T* v) {
        const auto it = values_.find({s ? s : "", k});
        if (it == values_.end())
            return ai::kNotFoundErr;
        const T* stored = std::get_if<T>(&it->second);
        if (stored == nullptr)
            return ai::kWrongTypeErr;
        *v = *stored;
        return ai::kNoErr;
    }
    ai::Err put(const char* s, const char* k, StoredValue v) {
        values_[{s ? s : "", k}] = std::move(v);
        return ai::kNoErr;
    }
    std::map<std::pair<std::string, std::string>, StoredValue> values_;
};

class OneFont : public ai::FontSuite {
  public:
    ai::Err CountFonts(int32_t* count) override {
        *count = 1;
        return ai::kNoErr;
    }
    ai::Err IndexFontList(int32_t index, ai::FontHandle* font) override {
        if (index != 0)
            return ai::kBadParameterErr;
        *font = ai::FontHandle{0, 1};
        return ai::kNoErr;
    }
    ai::Err GetFullFontName(ai::FontHandle, std::string* name) override {
        *name = "DejaVu Sans";
        return ai::kNoErr;
    }
    ai::Err FindFontIndex(const std::string& name, int32_t* index) override {
        *index = name == "DejaVu Sans" ? 0 : -1;
        return ai::kNoErr;
    }
};

class CurrentStyle : public ai::PathStyleSuite {
  public:
    ai::Err GetPathStyle(ai::ArtHandle, ai::PathStyle*) override { return ai::kBadArtErr; }
    ai::Err SetPathStyle(ai::ArtHandle, const ai::PathStyle&) override { return ai::kBadArtErr; }
    ai::Err GetCurrentPathStyle(ai::PathStyle* style) override {
        *style = current_;
        return ai::kNoErr;
    }
    ai::Err SetCurrentPathStyle(const ai::PathStyle& style) override {
        current_ = style;
        return ai::kNoErr;
    }

  private:
    ai::PathStyle current_;
};

} // namespace

struct SettingsHost::Impl {
    MemoryStore store;
    OneFont fonts;
    CurrentStyle style;
};

SettingsHost::SettingsHost()
    : d_(new Impl), recorder_(std::make_unique<RecordingStore>(d_->store)) {}

SettingsHost::~SettingsHost() {
    recorder_.reset();
    delete d_;
}

ai::FontSuite* SettingsHost::fonts() {
    return &d_->fonts;
}
ai::PathStyleSuite* SettingsHost::pathStyle() {
    return &d_->style;
}
ai::RealMathSuite* SettingsHost::math() {
    return nullptr;
}

std::string SettingsHost::firstFontName() {
    return "DejaVu Sans";
}

void SettingsHost::put(const std::string& key, const StoredValue& value) {
    ai::PreferenceSuite& s = d_->store;
    const char* k = key.c_str();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                s.PutBooleanPreference(kPrefsSection, k, v);
            else if constexpr (std::is_same_v<T, int32_t>)
                s.PutIntegerPreference(kPrefsSection, k, v);
            else if constexpr (std::is_same_v<T, double>)
                s.PutRealPreference(kPrefsSection, k, v);
            else
                s.PutStringPreference(kPrefsSection, k, v);
        },
        value);
}

void SettingsHost::remove(const std::string& key) {
    d_->store.RemovePreference(kPrefsSection, key.c_str());
}

} // namespace zor::test
