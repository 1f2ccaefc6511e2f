// The automatic value of the label text: a number, or letters counted like spreadsheet
// columns, advanced by the increment after each finished label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/result.h"

namespace zor {

// The ASCII classes automatic values are made of.
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
inline bool isLetter(char c) {
    return isUpper(c) || isLower(c);
}

inline constexpr const char* kNumberTooBigAlert =
    "The number is too big\rfor the auto increment works!\r (maximum 2 147 483 647)";

enum class AutoValueOutcome {
    Advanced,  // next holds the new value
    TooBig,    // a number whose sum leaves 1 to 2 147 483 647 (or that does not fit): keep it
    Unchanged, // letters that cannot move (no letter, an increment of 0, below A): keep them
};

struct AutoValueStep {
    AutoValueOutcome outcome = AutoValueOutcome::Unchanged;
    bool isNumber = false; // every character is a digit (an empty value counts as such)
    std::string next;      // Mac OS Roman bytes
};

// The value after `value` (Mac OS Roman bytes) advanced by `increment`.
//  - Digits only: the decimal writing of value + increment. Leading zeros are dropped; a value
//    of more than ten significant digits, or a sum below 0 or above 2 147 483 647, is too big.
//  - Otherwise letters, each in its own case: the last letter advances and carries to the left
//    (Z + 1 = AA, zz + 1 = aaa); characters that are not letters stay where they are, so
//    "A-9" + 1 = "B-9" and "(Z)" + 1 = "(AA)"; a carry that runs past the first letter puts a
//    new letter of that letter's case in front of it. Any increment works: A + 26 = AA,
//    A + 27 = AB, AA - 1 = Z, BA - 1 = AZ. A value that would fall below A, an increment of 0
//    and a value without any letter ("-5") are left unchanged.
AutoValueStep nextAutoValue(std::string_view value, int32_t increment);

// Advances the automatic value after a finished label: reads the panel's value field, writes
// the next value back into it and into PtrTexteAuto, and sets NombreAuto. A number too big
// shows the host alert and keeps the field's text.
ai::Err advanceAutoValue();

} // namespace zor
