/*
 * Puts the colours dialog on a fresh host before each test and takes it down afterwards. SetUp
 * builds from the bottom up, since the preferences need the suites and the suites need the host;
 * TearDown goes the other way, so the dialog is unloaded while its host still lives. The settings
 * and ai::gSuites are globals shared between tests, hence the reset at both ends. The stored
 * readers go through the preference suite and so tell what was written, not what the dialog holds
 * provisionally.
 */
#include "colours_fixture.h"

#include <QLineEdit>

#include <cmath>
#include <limits>

#include "settings/preferences.h"
#include "settings/settings.h"
#include "suites/host.h"
#include "ui/toolkit/registry.h"

namespace zor::test {

// Defaulted here, where suites/host.h is included: the header only declares rvhost::Host, and
// unique_ptr needs the whole type to destroy it.
ColoursFixture::ColoursFixture() = default;
ColoursFixture::~ColoursFixture() = default;

void ColoursFixture::SetUp() {
    resetSettings();
    rvhost::HostOptions options;
    options.prefsFile = dir_.filePath(QStringLiteral("prefs.json"));
    host_ = std::make_unique<rvhost::Host>(options);
    ai::BasicSuite* basic = &host_->basic();
    ASSERT_EQ(ai::acquire(basic, suites_.preference), ai::kNoErr);
    ASSERT_EQ(ai::acquire(basic, suites_.realMath), ai::kNoErr);
    ASSERT_EQ(ai::acquire(basic, suites_.font), ai::kNoErr);
    ai::gSuites = &suites_;
    // The first start writes the factory values: RGB colours, no lock, a background, 17 degrees.
    ASSERT_EQ(LitPrefs({suites_.preference, suites_.font, suites_.realMath}), ai::kNoErr);
    window_ = colours::loadColoursDialog();
    ASSERT_NE(window_, nullptr);
}

void ColoursFixture::TearDown() {
    colours::unloadColoursDialog();
    tk::clearControls();
    ai::gSuites = nullptr;
    host_.reset();
    resetSettings();
}

double ColoursFixture::storedReal(const char* key) {
    // NaN equals nothing, so a comparison with a missing key fails.
    double v = std::numeric_limits<double>::quiet_NaN();
    suites_.preference->GetRealPreference(kPrefsSection, key, &v);
    return v;
}

int ColoursFixture::storedInt(const char* key) {
    int32_t v = -1;
    suites_.preference->GetIntegerPreference(kPrefsSection, key, &v);
    return v;
}

int ColoursFixture::storedBool(const char* key) {
    bool v = false;
    // Both bool values are valid contents, so only the error code can tell a missing key.
    if (suites_.preference->GetBooleanPreference(kPrefsSection, key, &v) != ai::kNoErr)
        return -1;
    return v ? 1 : 0;
}

QWidget* ColoursFixture::control(const char* name) {
    return window_->findChild<QWidget*>(QString::fromLatin1(name));
}

void ColoursFixture::type(const char* field, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(control(field));
    ASSERT_NE(edit, nullptr) << field;
    // Typed over the whole text, as a user does, then the editing ends.
    edit->selectAll();
    edit->insert(text);
    // insert() does not emit editingFinished by itself.
    emit edit->editingFinished();
}

QString ColoursFixture::text(const char* field) {
    auto* edit = qobject_cast<QLineEdit*>(control(field));
    return edit != nullptr ? edit->text() : QString();
}

} // namespace zor::test
