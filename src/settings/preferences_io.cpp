#include "settings/preferences_io.h"

#include <cmath>
#include <limits>

#include "settings/settings.h"

namespace zor::prefs_io {

bool get(ai::PreferenceSuite* p, const char* key, bool& value) {
    bool read = false;
    if (p->GetBooleanPreference(kPrefsSection, key, &read) != ai::kNoErr)
        return false;
    value = read;
    return true;
}

bool get(ai::PreferenceSuite* p, const char* key, int32_t& value) {
    int32_t read = 0;
    if (p->GetIntegerPreference(kPrefsSection, key, &read) != ai::kNoErr)
        return false;
    value = read;
    return true;
}

// Every real setting is a length, a size, an angle, a percentage or a colour channel. The fields
// take at most 1e6 of their unit; lengths typed in millimetres are kept in points, up to about
// 2.8e6. A stored value beyond this one is damaged (or typed in the file by hand), and
// single-precision art built from it would lose every digit of the label's position. It counts
// as missing, as a value of the wrong type does.
constexpr double kLargestStoredReal = 1e7;

bool get(ai::PreferenceSuite* p, const char* key, double& value) {
    ai::Real read = 0;
    if (p->GetRealPreference(kPrefsSection, key, &read) != ai::kNoErr || !std::isfinite(read) ||
        std::fabs(read) > kLargestStoredReal)
        return false;
    value = read;
    return true;
}

bool get(ai::PreferenceSuite* p, const char* key, float& value) {
    double read = 0;
    if (!get(p, key, read) || std::fabs(read) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(read);
    return true;
}

bool get(ai::PreferenceSuite* p, const char* key, std::string& value, std::size_t bufferSize) {
    std::string read;
    if (p->GetStringPreference(kPrefsSection, key, &read) != ai::kNoErr)
        return false;
    value = bufferSize == 0 ? std::move(read) : cutToBuffer(read, bufferSize);
    return true;
}

ai::Err put(ai::PreferenceSuite* p, const char* key, bool value) {
    return p->PutBooleanPreference(kPrefsSection, key, value);
}

ai::Err put(ai::PreferenceSuite* p, const char* key, int32_t value) {
    return p->PutIntegerPreference(kPrefsSection, key, value);
}

ai::Err put(ai::PreferenceSuite* p, const char* key, double value) {
    return p->PutRealPreference(kPrefsSection, key, value);
}

ai::Err put(ai::PreferenceSuite* p, const char* key, const std::string& value) {
    return p->PutStringPreference(kPrefsSection, key, value);
}

ai::Err put(ai::PreferenceSuite* p, const char* key, const char* value) {
    return p->PutStringPreference(kPrefsSection, key, std::string(value));
}

} // namespace zor::prefs_io
