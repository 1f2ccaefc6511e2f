// The libFuzzer entry point of one target; ROVAVU_FUZZ_TARGET names its function in targets.h.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return rvfuzz::ROVAVU_FUZZ_TARGET(data, size);
}
