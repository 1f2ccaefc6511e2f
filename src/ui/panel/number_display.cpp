/*
 * Converts between numbers and the text of the panel's fields, in both directions. The display
 * functions format with a point, trim, add the unit and change the separator last; the entry
 * functions parse the typed text and return an empty optional when the number is too large to
 * store.
 */
#include "ui/panel/number_display.h"

#include <cfloat>
#include <cmath>

#include "ui/toolkit/text.h"

namespace zor {
namespace {

std::string withSeparator(std::string text, char separator) {
    return separator == ',' ? tk::withDecimalComma(std::move(text)) : text;
}

// "%.2f" with trailing zeros and one trailing "." dropped (the millimetre and angle fields).
std::string trimmedPoint(double value) {
    std::string text = tk::format("%.2f", value);
    // Without a point there are no decimals to trim, and the loop below would eat the zeros of a
    // whole number.
    if (text.find('.') == std::string::npos)
        return text;
    // 40 goes from "40.00" to "40." and then "40"; 2.5 stops at "2.5".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A small negative value such as -0.001 prints as "-0.00" and trims down to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

// A value read from typed text reaches the type's largest value only when the text overflowed.
bool overflowed(double value) {
    return !std::isfinite(value) || std::fabs(value) > kLargestTypedValue;
}

} // namespace

std::string pointsText(double value, char separator) {
    std::string text = tk::trimmedNumber(value);
    if (text.find(" pt") == std::string::npos)
        text += " pt";
    return withSeparator(std::move(text), separator);
}

std::string millimetresText(double value) {
    return trimmedPoint(value) + " mm";
}

std::string angleText(double value, char separator) {
    return withSeparator(trimmedPoint(value) + " \u00b0", separator);
}

std::string zoomText(double value, char separator) {
    return withSeparator(tk::format("%g", value) + "%", separator);
}

std::string shortText(double value, const char* unit, char separator) {
    return withSeparator(tk::format("%g", value) + unit, separator);
}

float decimalEntry(std::string_view typed, Sign sign) {
    std::string text(typed);
    std::size_t separator = text.find(',');
    if (separator != std::string::npos) {
        for (char& c : text) {
            if (c == ',')
                c = '.';
        }
    } else {
        separator = text.find('.');
        if (separator == std::string::npos)
            return tk::floatValue(text);
    }
    // "12,5" splits into 12 and ".5". The separator stays with the fraction, so its digits keep
    // their decimal place.
    const float integer = tk::floatValue(std::string_view(text).substr(0, separator));
    const float fraction = tk::floatValue(std::string_view(text).substr(separator));
    // The minus is looked for in the text because the integer part of "-0,5" compares equal to
    // zero; 0 - 0.5 then gives -0.5.
    if (sign == Sign::Signed && text.find('-') != std::string::npos)
        return integer - fraction;
    return integer + fraction;
}

std::optional<float> decimalEntryChecked(std::string_view text, Sign sign) {
    const float value = decimalEntry(text, sign);
    // Both readings are tested because an exponent acts on the fraction alone after the split:
    // "1.5e6" adds up to 500001, within the limit, while the whole text reads 1500000 and is
    // refused.
    if (overflowed(value) || overflowed(tk::floatValue(text)))
        return std::nullopt;
    return value;
}

std::optional<float> leadingFloatChecked(std::string_view text) {
    const float value = tk::floatValue(text);
    if (overflowed(value))
        return std::nullopt;
    return value;
}

std::optional<double> leadingDoubleChecked(std::string_view text) {
    const double value = tk::doubleValue(text);
    if (overflowed(value))
        return std::nullopt;
    return value;
}

} // namespace zor
