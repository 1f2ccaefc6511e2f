// The number reading and display rules of the panel's fields on arbitrary text: whatever is
// typed reads as a finite number, a displayed number reads back as itself (to its two decimals),
// and printf-style formats never misbehave whatever format they are given.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "targets.h"
#include "ui/panel/number_display.h"
#include "ui/toolkit/text.h"

namespace rvfuzz {
namespace {

// The panel's own rules: a typed value the settings accept is finite, and every number field's
// display reads back as the value shown.
void panelEntry(std::string_view text, double value) {
    for (const zor::Sign sign : {zor::Sign::Unsigned, zor::Sign::Signed}) {
        zor::decimalEntry(text, sign);
        if (const auto v = zor::decimalEntryChecked(text, sign); v && !std::isfinite(*v))
            fail("the decimal entry let an infinite value through");
    }
    if (const auto v = zor::leadingFloatChecked(text); v && !std::isfinite(*v))
        fail("a leading number let an infinite value through");
    if (const auto v = zor::leadingDoubleChecked(text); v && !std::isfinite(*v))
        fail("a leading number let an infinite value through");

    zor::millimetresText(value);
    zor::angleText(value, ',');
    zor::zoomText(value, ',');
    zor::shortText(value, " mm", ',');
    if (!(std::fabs(value) < 1e5))
        return;
    for (const char separator : {'.', ','}) {
        const std::string shown = zor::pointsText(value, separator);
        const float back = zor::decimalEntry(shown, zor::Sign::Signed);
        if (std::fabs(back - value) > 0.006 + std::fabs(value) * 1e-6)
            fail("a point field's display does not read back as its value");
    }
}

} // namespace

int numberEntry(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float f = tk::floatValue(text);
    const double d = tk::doubleValue(text);
    tk::intValue(text);
    if (!std::isfinite(f) || !std::isfinite(d))
        fail("typed text read as a number that is not finite");

    // The display of what was read, read again, gives the value rounded to two decimals.
    const std::string shown = tk::trimmedNumber(d);
    if (shown.empty() || shown == "-0")
        fail("a number displayed as nothing or as -0");
    if (std::fabs(d) < 1e15) {
        const double back = tk::doubleValue(shown);
        if (std::fabs(back - d) > 0.005 + std::fabs(d) * 1e-12)
            fail("a displayed number does not read back as itself");
    }
    tk::trimTrailingZeros(text);
    tk::withDecimalComma(std::string(text));

    // The input as a format, with the first eight bytes (when there are) as its value.
    if (size >= 8) {
        double value;
        std::memcpy(&value, data, sizeof value);
        const std::string_view fmt = text.substr(8);
        tk::format(fmt, value);
        tk::format(fmt, static_cast<int>(data[0] | data[1] << 8 | data[2] << 16));
        tk::trimmedNumber(value);
        panelEntry(fmt, value);
    } else {
        panelEntry(text, d);
    }
    return 0;
}

} // namespace rvfuzz
