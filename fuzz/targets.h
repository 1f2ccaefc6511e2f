// The fuzz targets: each takes one input and returns 0; a fault aborts (a sanitizer report, or
// fail() when a property of the parser does not hold). The libFuzzer entry points (entry.cpp)
// and the replay test of the saved inputs both call them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rvfuzz {

int svgReader(const uint8_t* data, size_t size);
int scriptParser(const uint8_t* data, size_t size);
int preferenceFile(const uint8_t* data, size_t size);
int numberEntry(const uint8_t* data, size_t size);
int autoValue(const uint8_t* data, size_t size);
int labelReader(const uint8_t* data, size_t size);

// A QApplication on the offscreen platform, made once when the process has none.
void ensureApplication();

// Reports a broken property on stderr and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* what);

} // namespace rvfuzz
