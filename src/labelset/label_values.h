// The value part of a label text: a number or letters counted like spreadsheet columns, found
// between the fixed texts before and after it, and its rank in the sequence it belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zor {

enum class ValueKind { None, Number, UpperLetters, LowerLetters };

struct LabelValue {
    std::string before; // fixed text before the value
    std::string value;
    std::string after; // fixed text after the value
    ValueKind kind = ValueKind::None;
    int64_t rank = 0; // the number itself, or A = 1 … Z = 26, AA = 27; 0 without a value
};

// The kind of a bare value: digits only, letters of one case only, or none.
ValueKind kindOfValue(std::string_view value);

// The rank of a bare value of that kind; 0 when it has none or does not fit (numbers above
// 2 147 483 647, more than 13 letters).
int64_t rankOfValue(std::string_view value, ValueKind kind);

// The value of a rank (from 1; numbers from 0) written in that kind; empty when it has none.
std::string valueOfRank(int64_t rank, ValueKind kind);

// Splits a label text. When it starts with `before` and ends with `after` and what lies between
// is a value, that is the value. Otherwise the value is the last run of digits when no letter
// touches it, or, in a text without digits, the last run of one or two letters of one case;
// the rest are its fixed texts. Any other text has no value.
LabelValue splitLabelText(std::string_view text, std::string_view before, std::string_view after);

// The kind that a panel value such as "12", "C" or "c" counts in.
inline ValueKind kindOfPanelValue(std::string_view value) {
    return value.empty() ? ValueKind::Number : kindOfValue(value);
}

} // namespace zor
