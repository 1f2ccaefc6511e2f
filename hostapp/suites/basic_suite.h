// The basic suite: every other suite, found by name and version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/basic.h"

namespace rvhost {

class BasicSuiteImpl : public ai::BasicSuite {
  public:
    // Offers suite (a pointer to its abstract class) under name and version. A second suite
    // under the same name and version replaces the first.
    void add(const char* name, int32_t version, void* suite);
    template <typename S> void add(S* suite) { add(S::kName, S::kVersion, static_cast<S*>(suite)); }

    ai::Err AcquireSuite(const char* name, int32_t version, const void** suite) override;
    ai::Err ReleaseSuite(const char* name, int32_t version) override;
    bool IsEqual(const char* a, const char* b) override;

    struct Entry {
        std::string name;
        int32_t version = 0;
        void* suite = nullptr;
        int32_t acquired = 0; // acquisitions not yet released
    };
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    Entry* find(const char* name, int32_t version);
    std::vector<Entry> entries_;
};

} // namespace rvhost
