// Allocation failures on demand: while a FailingAllocations lives, every operator new of at
// least `bytes` throws std::bad_alloc, as on a machine out of memory (smaller ones, which the
// toolkit's own bookkeeping makes, go on). The test binary replaces the global operator new.
#pragma once

#include <cstddef>

namespace rvtest {

class FailingAllocations {
  public:
    explicit FailingAllocations(std::size_t bytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace rvtest
