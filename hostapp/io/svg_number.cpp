/*
 * Reads and writes the numbers of SVG attributes without regard to the locale. scanNumber first
 * finds where a number ends by the SVG grammar and then lets std::from_chars convert exactly that
 * stretch; parseNumber and parseCoordinate build on it. It moves the caller's position only on
 * success, so a list can be read by alternating it with skipSeparators.
 */
#include "svg_number.h"

#include <charconv>
#include <cmath>

namespace rvhost::svg {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Needs pos <= text.size(), or the subtraction wraps around, and `word` in lower case, as only the
// text is folded.
bool startsWithWord(std::string_view text, size_t pos, std::string_view word) {
    if (text.size() - pos < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(text[pos + i]) != word[i])
            return false;
    return true;
}

size_t digitsFrom(std::string_view text, size_t pos) {
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

} // namespace

bool isSvgSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSvgSpace(s[b]))
        ++b;
    while (e > b && isSvgSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

void skipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && isSvgSpace(text[pos]))
        ++pos;
}

// At most one comma is passed: in "1,,2" the second one stays and makes the next scanNumber report
// Missing.
void skipSeparators(std::string_view text, size_t& pos) {
    skipSpaces(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        skipSpaces(text, pos);
    }
}

NumberStatus scanNumber(std::string_view text, size_t& pos, double& value) {
    // Work is done on a copy, so pos keeps its value on failure.
    size_t p = pos;
    skipSpaces(text, p);
    const size_t start = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    // Tested before the digits so that these words are told apart from text that is no number.
    // Three letters are enough, so "-Infinity" is caught too.
    if (startsWithWord(text, p, "nan") || startsWithWord(text, p, "inf"))
        return NumberStatus::NotFinite;
    const size_t intEnd = digitsFrom(text, p);
    bool haveDigits = intEnd > p;
    p = intEnd;
    if (p < text.size() && text[p] == '.') {
        const size_t fracEnd = digitsFrom(text, p + 1);
        // Digits on one side of the point suffice: "5." and ".5" are numbers, a lone "." is not.
        if (fracEnd > p + 1 || haveDigits) {
            haveDigits = haveDigits || fracEnd > p + 1;
            p = fracEnd;
        }
    }
    if (!haveDigits)
        return NumberStatus::Missing;
    // An exponent only counts when digits follow; "1em" is the number 1 and the unit "em".
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        const size_t expEnd = digitsFrom(text, q);
        if (expEnd > q)
            p = expEnd;
    }
    const char* first = text.data() + start;
    // std::from_chars takes a minus sign but no plus sign.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, text.data() + p, v);
    if (ec == std::errc::result_out_of_range) {
        // Underflow towards zero (a negative exponent) is harmless; overflow is not.
        const std::string_view token(first, size_t(text.data() + p - first));
        // "1e-400" becomes 0, while "1e400" and an overlong run of digits without an exponent are
        // NotFinite.
        const size_t e = token.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= token.size() || token[e + 1] != '-')
            return NumberStatus::NotFinite;
        v = 0;
    } else if (ec != std::errc() || ptr != text.data() + p) {
        return NumberStatus::Missing;
    }
    if (!std::isfinite(v))
        return NumberStatus::NotFinite;
    value = v;
    pos = p;
    return NumberStatus::Ok;
}

// "12 " is accepted and "12px" is Missing; `value` is written only on Ok.
NumberStatus parseNumber(std::string_view text, double& value) {
    size_t pos = 0;
    double v = 0;
    const NumberStatus status = scanNumber(text, pos, v);
    if (status != NumberStatus::Ok)
        return status;
    skipSpaces(text, pos);
    if (pos != text.size())
        return NumberStatus::Missing;
    value = v;
    return NumberStatus::Ok;
}

std::string formatNumber(double value) {
    if (value == 0)
        return "0"; // also turns -0 into 0
    // The shortest form of a double takes at most 24 characters, so the buffer suffices.
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::string formatFloat(float value) {
    if (value == 0)
        return "0";
    char buffer[32];
    // The float overload matters: 0.1f is written "0.1", but widened to double it would become
    // "0.10000000149011612".
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::optional<double> parseCoordinate(std::string_view s, bool fraction, double side) {
    s = trimmed(s);
    const bool percent = !s.empty() && s.back() == '%';
    if (percent)
        s.remove_suffix(1);
    double v = 0;
    size_t pos = 0;
    if (scanNumber(s, pos, v) != NumberStatus::Ok)
        return std::nullopt;
    // Only percentages are scaled; a plain number is returned as it stands in either kind of
    // units.
    if (percent)
        return fraction ? v / 100 : v / 100 * side;
    return v;
}

} // namespace rvhost::svg
