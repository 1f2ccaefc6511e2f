// How the panel shows numbers and reads what the user types: the trimmed number display of the
// point fields, its millimetre and angle variants, the arrowhead size in percent, and the
// decimal entry rule that takes a decimal comma or point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zor {

// "%.2f", trailing zeros, one "." and one "," dropped, " pt" appended unless the text already
// holds it, every "." made "," when the decimal separator is ",".
std::string pointsText(double value, char separator);
// The millimetre fields: trailing zeros and one "." dropped, " mm" appended; never a comma.
std::string millimetresText(double value);
// The pole angle: trailing zeros and one "." dropped, " °" appended, the decimal comma applied.
std::string angleText(double value, char separator);
// The arrowhead size: "%g" followed by "%", the decimal comma applied.
std::string zoomText(double value, char separator);
// "%g" followed by a unit, as the panel shows its starting values (40 mm, 30 °).
std::string shortText(double value, const char* unit, char separator = '.');

// The largest length, size or percentage a field takes. Art coordinates are single floats: a
// typed 1e30 is finite, but a frame or a pole built from it reaches infinity or loses every
// digit of the label's position, so larger values are refused like an overflow.
inline constexpr double kLargestTypedValue = 1e6;

enum class Sign { Unsigned, Signed };

// The decimal entry rule: the integer part before the first "," (or "." when there is no ","),
// the fraction from the separator on, both in single precision; signed fields subtract the
// fraction when the text holds a "-". Without a separator, the number at the start of the text.
// A text that holds no number reads 0.
float decimalEntry(std::string_view text, Sign sign);

// A typed value the settings can hold: empty when the text's number overflows (it would put an
// infinite value into a setting, "1e999"), so the field goes back to the previous value.
std::optional<float> decimalEntryChecked(std::string_view text, Sign sign);
// The number at the start of the text, in single or double precision, with the same check.
std::optional<float> leadingFloatChecked(std::string_view text);
std::optional<double> leadingDoubleChecked(std::string_view text);

} // namespace zor
