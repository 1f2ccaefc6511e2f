// Typed reads and writes of one key of the label settings' section, shared by the store's
// reader and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/suites_app.h"
#include "settings/preferences.h"

namespace zor::prefs_io {

// Each read fills its variable only when the key exists with the right type and a usable
// value; it answers whether it did.
bool get(ai::PreferenceSuite* p, const char* key, bool& value);
bool get(ai::PreferenceSuite* p, const char* key, int32_t& value);
bool get(ai::PreferenceSuite* p, const char* key, double& value); // finite values only
bool get(ai::PreferenceSuite* p, const char* key, float& value);  // finite, float range
// A string longer than its buffer is cut (bufferSize 0: no limit).
bool get(ai::PreferenceSuite* p, const char* key, std::string& value, std::size_t bufferSize = 0);

ai::Err put(ai::PreferenceSuite* p, const char* key, bool value);
ai::Err put(ai::PreferenceSuite* p, const char* key, int32_t value);
ai::Err put(ai::PreferenceSuite* p, const char* key, double value);
ai::Err put(ai::PreferenceSuite* p, const char* key, const std::string& value);
// Without this a string literal would be written as a boolean.
ai::Err put(ai::PreferenceSuite* p, const char* key, const char* value);

// The custom figures at start-up: read the stored figure when the store holds one with a
// usable point count, otherwise write the factory figure (which so takes effect). The corner
// flags are read in both cases. Return the first failing write.
ai::Err readCustomArrowhead(ai::PreferenceSuite* p);
ai::Err readCornerFigure(ai::PreferenceSuite* p);

} // namespace zor::prefs_io
