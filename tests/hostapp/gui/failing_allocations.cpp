/*
 * Every replaced operator new checks its request against one process-wide limit before calling
 * malloc; a FailingAllocations lowers that limit when built and lifts it when destroyed.
 */
#include "failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Constant-initialized, so allocations made before main already find it at "no limit".
std::atomic<std::size_t> failFrom{std::numeric_limits<std::size_t>::max()};

void* allocate(std::size_t bytes) {
    // With a limit of 65536, a request for 65536 bytes throws and one for 65535 goes on.
    if (bytes >= failFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure here.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Replacements of the global forms, all on malloc and free, so that every pair matches.
void* operator new(std::size_t bytes) {
    return allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocate(bytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rvtest {

FailingAllocations::FailingAllocations(std::size_t bytes) {
    failFrom.store(bytes);
}

FailingAllocations::~FailingAllocations() {
    // Returns to no limit, not to an earlier value.
    failFrom.store(std::numeric_limits<std::size_t>::max());
}

} // namespace rvtest
