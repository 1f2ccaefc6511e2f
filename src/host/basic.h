// The basic suite: the host hands it in every message; every other suite is acquired from it
// by name and version.
#pragma once

#include "host/result.h"

namespace ai {

class BasicSuite {
  public:
    virtual ~BasicSuite() = default;
    // *suite receives a pointer to the suite's abstract class (e.g. ArtSuite*), or stays null
    // and kNoSuiteErr is returned when the host has no suite of that name and version.
    virtual Err AcquireSuite(const char* name, int32_t version, const void** suite) = 0;
    virtual Err ReleaseSuite(const char* name, int32_t version) = 0;
    // True when both strings are equal (the router compares callers and selectors with it).
    virtual bool IsEqual(const char* a, const char* b) = 0;
};

// Acquires a suite class by its kName and kVersion constants.
template <typename S> Err acquire(BasicSuite* basic, S*& out) {
    const void* p = nullptr;
    out = nullptr;
    if (basic == nullptr)
        return kBadParameterErr;
    Err e = basic->AcquireSuite(S::kName, S::kVersion, &p);
    if (e != kNoErr)
        return e;
    if (p == nullptr)
        return kNoSuiteErr;
    out = static_cast<S*>(const_cast<void*>(p));
    return kNoErr;
}

} // namespace ai
