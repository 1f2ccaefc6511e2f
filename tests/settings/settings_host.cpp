// The settings tests' host: the real host core with its preference file in a temporary folder.
#include "settings_host.h"

#include <QTemporaryDir>

#include "host/basic.h"
#include "suites/host.h"

namespace zor::test {

// Runs the settings tests against a real host whose preference file sits in a temporary folder, so
// a restart finds what the launch before it stored. The constructor goes through restart(), which
// replaces the host, acquires its suites again and wraps its preference store in a new recorder.
// put() and remove() go straight to that store, past the recorder.
struct SettingsHost::Impl {
    // Declared before host so that it is destroyed after it: the folder must still exist when the
    // host goes away.
    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    ai::FontSuite* fonts = nullptr;
    ai::PathStyleSuite* pathStyle = nullptr;
    ai::RealMathSuite* math = nullptr;

    void start() {
        host.reset(); // the previous host, if any, has written its file
        rvhost::HostOptions options;
        options.prefsFile = dir.filePath(QStringLiteral("prefs.json"));
        host = std::make_unique<rvhost::Host>(options);
        ai::acquire(&host->basic(), fonts);
        ai::acquire(&host->basic(), pathStyle);
        ai::acquire(&host->basic(), math);
    }
};

SettingsHost::SettingsHost() : d_(new Impl) {
    restart();
}

SettingsHost::~SettingsHost() {
    // The recorder refers to the host's store, so it goes before the host.
    recorder_.reset();
    delete d_;
}

void SettingsHost::restart() {
    // Dropped first, because start() destroys the host it refers to. The new recorder begins with
    // no writes noted and no failing keys.
    recorder_.reset();
    d_->start();
    recorder_ = std::make_unique<RecordingStore>(d_->host->preferences());
}

ai::FontSuite* SettingsHost::fonts() {
    return d_->fonts;
}
ai::PathStyleSuite* SettingsHost::pathStyle() {
    return d_->pathStyle;
}
ai::RealMathSuite* SettingsHost::math() {
    return d_->math;
}

std::string SettingsHost::firstFontName() {
    ai::FontHandle font;
    std::string name;
    if (d_->fonts == nullptr || d_->fonts->IndexFontList(0, &font) != ai::kNoErr ||
        d_->fonts->GetFullFontName(font, &name) != ai::kNoErr)
        return {};
    return name;
}

void SettingsHost::put(const std::string& key, const StoredValue& value) {
    ai::PreferenceSuite& s = d_->host->preferences();
    const char* k = key.c_str();
    // The alternative held by the variant picks the typed call; the last branch takes strings.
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
    d_->host->preferences().RemovePreference(kPrefsSection, key.c_str());
}

} // namespace zor::test
