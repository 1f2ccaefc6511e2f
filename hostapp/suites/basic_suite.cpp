/*
 * Keeps a table of suites by name and version and hands out their pointers, counting acquisitions
 * not yet released. AcquireSuite, ReleaseSuite and add all look entries up through find, so they
 * agree on what matches: the same version and the same name, byte for byte.
 */
#include "suites/basic_suite.h"

#include <cstring>

namespace rvhost {

void BasicSuiteImpl::add(const char* name, int32_t version, void* suite) {
    if (name == nullptr)
        return;
    if (Entry* e = find(name, version)) {
        // The acquisition count carries over to the replacement.
        e->suite = suite;
        return;
    }
    entries_.push_back(Entry{name, version, suite, 0});
}

// The result points into entries_, so a later add that grows the vector can invalidate it.
BasicSuiteImpl::Entry* BasicSuiteImpl::find(const char* name, int32_t version) {
    if (name == nullptr)
        return nullptr;
    for (Entry& e : entries_) {
        if (e.version == version && e.name == name)
            return &e;
    }
    return nullptr;
}

ai::Err BasicSuiteImpl::AcquireSuite(const char* name, int32_t version, const void** suite) {
    if (suite == nullptr)
        return ai::kBadParameterErr;
    *suite = nullptr;
    Entry* e = find(name, version);
    if (e == nullptr || e->suite == nullptr)
        return ai::kNoSuiteErr;
    ++e->acquired;
    *suite = e->suite;
    return ai::kNoErr;
}

ai::Err BasicSuiteImpl::ReleaseSuite(const char* name, int32_t version) {
    Entry* e = find(name, version);
    if (e == nullptr)
        return ai::kNoSuiteErr;
    // Stops at 0, so a surplus release still succeeds.
    if (e->acquired > 0)
        --e->acquired;
    return ai::kNoErr;
}

bool BasicSuiteImpl::IsEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace rvhost
