/*
 * Turns error codes into log text and records log lines, also writing them to standard error at
 * once.
 */
#include "suites/support.h"

#include <cstdio>

namespace rvhost {

// 0x50415241 gives 'PARA'; one unprintable byte makes the whole code hex, so 5 gives 0x00000005.
std::string codeText(ai::Err code) {
    const auto u = static_cast<uint32_t>(code);
    std::string chars;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((u >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", u);
            return hex;
        }
        chars += c;
    }
    return "'" + chars + "'";
}

void HostLog::line(const std::string& text) {
    lines_.push_back(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace rvhost
