#include "document/freed_memory.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rvhost {

// The C library keeps freed blocks for later allocations; trimming hands their whole pages back
// (a few milliseconds after reading a big drawing). Elsewhere there is nothing to do.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Blocks above the threshold come from the system and go back to it when freed. Without a fixed
// threshold the C library raises it each time such a block is freed (the file's bytes after a
// big drawing was read), and the large buffers that come after (an export's bands on every
// thread) are then carved from its heaps, whose freed pages it keeps.
void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace rvhost
