#include "ui/toolkit/text.h"

#include "host/mac_roman.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace tk {
namespace {

enum class Conversion { Invalid, Floating, Integer };

// Widths and precisions above this are refused: the output would be that long.
constexpr int kMaxFieldSize = 255;

// Skips the digits of a width or a precision at *i; false when they ask for more than
// kMaxFieldSize characters.
bool skipSize(std::string_view fmt, std::size_t* i) {
    int size = 0;
    for (; *i < fmt.size() && fmt[*i] >= '0' && fmt[*i] <= '9'; ++*i) {
        size = size * 10 + (fmt[*i] - '0');
        if (size > kMaxFieldSize)
            return false;
    }
    return true;
}

// Checks that fmt holds exactly one conversion and tells its kind. Flags, a width and a
// precision (up to kMaxFieldSize) are accepted; '*' and length modifiers other than "l" before a
// floating conversion are not.
Conversion conversionOf(std::string_view fmt) {
    Conversion found = Conversion::Invalid;
    int count = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%')
            continue;
        ++i;
        if (i < fmt.size() && fmt[i] == '%')
            continue;
        while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos)
            ++i;
        if (!skipSize(fmt, &i))
            return Conversion::Invalid;
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            if (!skipSize(fmt, &i))
                return Conversion::Invalid;
        }
        const bool longModifier = i < fmt.size() && fmt[i] == 'l';
        if (longModifier)
            ++i;
        if (i >= fmt.size())
            return Conversion::Invalid;
        const char c = fmt[i];
        if (std::string_view("fFeEgGaA").find(c) != std::string_view::npos)
            found = Conversion::Floating;
        else if ((c == 'd' || c == 'i') && !longModifier)
            found = Conversion::Integer;
        else
            return Conversion::Invalid;
        ++count;
    }
    return count == 1 ? found : Conversion::Invalid;
}

// The "C" locale, made once; formatting switches to it for the calling thread only.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

template <typename T> std::string formatInC(const std::string& fmt, T value) {
    const locale_t previous = uselocale(cLocale());
    char small[64];
    const int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    std::string out;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::snprintf(out.data(), out.size(), fmt.c_str(), value);
        out.resize(static_cast<std::size_t>(n));
    }
    uselocale(previous);
    return out;
}

// A double given to "%d": truncated towards zero and kept in the int range; NaN is 0.
int truncatedToInt(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of text: sign, digits, fraction, exponent.
// 0 when text does not start with a number (at least one digit before or after the point).
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

// Decodes UTF-8 into code points; bytes that are not valid UTF-8 become U+FFFD.
std::u32string decodeAll(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size())
        out += ai::decodeUtf8(utf8, pos);
    return out;
}

// Letters that have no decomposition but an accepted ASCII spelling.
const char* foldedSpelling(char32_t c) {
    switch (c) {
    case U'Æ':
        return "AE";
    case U'æ':
        return "ae";
    case U'Œ':
        return "OE";
    case U'œ':
        return "oe";
    case U'ß':
        return "ss";
    case U'Ø':
        return "O";
    case U'ø':
        return "o";
    case U'Ł':
        return "L";
    case U'ł':
        return "l";
    case U'Đ':
    case U'Ð':
        return "D";
    case U'đ':
    case U'ð':
        return "d";
    case U'Þ':
        return "TH";
    case U'þ':
        return "th";
    case U'ı':
        return "i";
    default:
        return nullptr;
    }
}

// Folds one composed character: its compatibility decomposition with the combining marks
// removed, when what is left is ASCII.
bool foldToAscii(char32_t c, std::string& out) {
    if (const char* spelling = foldedSpelling(c)) {
        out += spelling;
        return true;
    }
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    std::string folded;
    for (const QChar ch : decomposed) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue;
        if (ch.unicode() >= 0x80 || ch.unicode() == 0)
            return false;
        folded += static_cast<char>(ch.unicode());
    }
    if (folded.empty())
        return false;
    out += folded;
    return true;
}

} // namespace

std::string format(std::string_view fmt, double value) {
    switch (conversionOf(fmt)) {
    case Conversion::Floating:
        return formatInC(std::string(fmt), value);
    case Conversion::Integer:
        return formatInC(std::string(fmt), truncatedToInt(value));
    default:
        return {};
    }
}

std::string format(std::string_view fmt, int value) {
    switch (conversionOf(fmt)) {
    case Conversion::Floating:
        return formatInC(std::string(fmt), static_cast<double>(value));
    case Conversion::Integer:
        return formatInC(std::string(fmt), value);
    default:
        return {};
    }
}

std::string trimTrailingZeros(std::string_view text) {
    std::string out(text);
    // Zeros of an exponent ("1.5e+10") or of a text without a fraction are significant.
    if (out.find_first_of(".,") == std::string::npos ||
        out.find_first_of("eE") != std::string::npos)
        return out;
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    if (!out.empty() && out.back() == ',')
        out.pop_back();
    return out;
}

std::string trimmedNumber(double value) {
    std::string out = trimTrailingZeros(format("%.2f", value));
    if (out == "-0")
        return "0";
    return out;
}

std::string withDecimalComma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

double doubleValue(std::string_view text) {
    text = skipBlanks(text);
    const std::size_t n = numberLength(text);
    if (n == 0)
        return 0;
    // strtod_l reads in the "C" locale whatever the user's locale says about the point.
    const std::string number(text.substr(0, n));
    const double value = strtod_l(number.c_str(), nullptr, cLocale());
    if (std::isinf(value))
        return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

float floatValue(std::string_view text) {
    const double value = doubleValue(text);
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

int intValue(std::string_view text) {
    text = skipBlanks(text);
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string utf8ToAsciiLossy(std::string_view utf8, AccentFolding folding, char replacement) {
    const std::u32string decoded = decodeAll(utf8);
    const QString composed =
        QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()))
            .normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t c : composed.toUcs4()) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (folding == AccentFolding::Fold && foldToAscii(c, out))
            continue;
        out += replacement;
    }
    return out;
}

std::string toMacRomanLossy(const QString& text, char replacement) {
    const QByteArray utf8 = text.normalized(QString::NormalizationForm_C).toUtf8();
    return ai::utf8ToMacRomanLossy(std::string_view(utf8.constData(), utf8.size()), replacement);
}

QString fromMacRoman(std::string_view bytes) {
    return QString::fromStdString(ai::macRomanToUtf8(bytes));
}

CharacterSet CharacterSet::of(std::string_view utf8Characters) {
    CharacterSet set;
    for (const char32_t c : decodeAll(utf8Characters)) {
        if (c != ai::kUnicodeReplacement)
            set.extra += c;
    }
    return set;
}

bool CharacterSet::contains(char32_t c) const {
    if (extra.find(c) != std::u32string::npos)
        return true;
    if (c > 0x10FFFF)
        return false;
    if (letters && QChar::isLetter(c))
        return true;
    return digits && QChar::category(c) == QChar::Number_DecimalDigit;
}

std::string keepCharacters(std::string_view utf8, const CharacterSet& set) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t c = ai::decodeUtf8(utf8, pos);
        const bool invalid =
            c == ai::kUnicodeReplacement && utf8.substr(start, pos - start) != "\xEF\xBF\xBD";
        if (!invalid && set.contains(c))
            out.append(utf8.substr(start, pos - start));
    }
    return out;
}

} // namespace tk
