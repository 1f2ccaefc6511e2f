// Numbers of SVG attributes: strict scanning by the SVG number grammar, and writing doubles so
// that reading them back gives the same bits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rvhost::svg {

// Coordinates beyond this magnitude (document points) are refused: they cannot be drawn and
// would overflow once transformed.
constexpr double kMaxCoordinate = 1.0e9;

enum class NumberStatus { Ok, Missing, NotFinite };

// Scans one number at pos (after optional white space and one optional comma when allowComma):
// sign? (digits ('.' digits?)? | '.' digits) ([eE] sign? digits)?. On Ok, pos moves past it.
// "nan", "inf" and values out of the double range give NotFinite, anything else Missing.
NumberStatus scanNumber(std::string_view text, size_t& pos, double& value);

// Skips white space and at most one comma.
void skipSeparators(std::string_view text, size_t& pos);
void skipSpaces(std::string_view text, size_t& pos);
bool isSvgSpace(char c);
// The text without the white space at either end.
std::string_view trimmed(std::string_view s);

// A whole attribute value that is one number (surrounding white space allowed).
NumberStatus parseNumber(std::string_view text, double& value);

// The shortest text that reads back as the same double (or float).
std::string formatNumber(double value);
// A coordinate of a paint server: a number, or a percentage of 1 when `fraction` (bounding-box
// units), else of `side`. No value when the text is not one.
std::optional<double> parseCoordinate(std::string_view text, bool fraction, double side);
std::string formatFloat(float value);

} // namespace rvhost::svg
