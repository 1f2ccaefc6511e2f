// The automatic-value advance on arbitrary values and increments, against an independent count:
// numbers add, letters count like spreadsheet columns (A = 1 ... Z = 26, AA = 27), and the
// characters that are not letters stay in place.
#include <cstring>
#include <string>
#include <string_view>

#include "construction/numbering.h"
#include "targets.h"

namespace rvfuzz {
namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letters of a value as a count (bijective base 26), or -1 past 12 letters.
int64_t letterCount(std::string_view value) {
    int64_t count = 0;
    int letters = 0;
    for (const char c : value) {
        if (!isLetter(c))
            continue;
        if (++letters > 12)
            return -1;
        count = count * 26 + ((c | 0x20) - 'a' + 1);
    }
    return count;
}

std::string withoutLetters(std::string_view value) {
    std::string out;
    for (const char c : value)
        if (!isLetter(c))
            out += c;
    return out;
}

} // namespace

int autoValue(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    int32_t increment;
    std::memcpy(&increment, data, sizeof increment);
    // Small increments are the usual ones: half the inputs use one in -100..100.
    if (increment & 0x40000000)
        increment %= 101;
    const std::string_view value(reinterpret_cast<const char*>(data) + 4, size - 4);
    const zor::AutoValueStep step = zor::nextAutoValue(value, increment);

    if (step.isNumber) {
        if (step.outcome == zor::AutoValueOutcome::Unchanged)
            fail("a number neither advanced nor too big");
        if (step.outcome == zor::AutoValueOutcome::Advanced) {
            const int64_t before =
                value.empty() ? 0
                              : std::stoll(std::string(value.substr(
                                    std::min(value.find_first_not_of('0'), value.size() - 1))));
            if (step.next != std::to_string(before + increment))
                fail("a number advanced to another sum");
        }
        return 0;
    }
    if (step.outcome == zor::AutoValueOutcome::TooBig)
        fail("letters reported as a number too big");
    const int64_t before = letterCount(value);
    if (step.outcome == zor::AutoValueOutcome::Unchanged) {
        if (before > 0 && increment != 0 && before + increment >= 1)
            fail("letters that can move were left unchanged");
        return 0;
    }
    if (withoutLetters(step.next) != withoutLetters(value))
        fail("characters that are not letters moved or changed");
    const int64_t after = letterCount(step.next);
    if (before >= 0 && after >= 0 && after != before + increment)
        fail("letters advanced by another amount than the increment");
    return 0;
}

} // namespace rvfuzz
