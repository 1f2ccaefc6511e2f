// Keeps exceptions inside a suite call: every call answers a result code.
#pragma once

#include <new>

#include "host/result.h"

namespace rvhost {

template <typename F> ai::Err guarded(F&& f) noexcept {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return ai::kOutOfMemoryErr;
    } catch (const ai::Error& e) {
        return e.code();
    } catch (...) {
        return ai::kCantHappenErr;
    }
}

} // namespace rvhost
