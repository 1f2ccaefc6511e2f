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

} // namespace rvhost
