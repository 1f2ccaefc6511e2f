// Text helpers of the window-system layer: printf-style number formatting that never depends
// on the user's locale, the trimmed number display of the number fields, reading the number at
// the start of a text, lossy conversion to Mac OS Roman and ASCII, and character filtering.
// Texts are UTF-8 std::string unless a function says otherwise.
#pragma once

#include <QList>
#include <QString>

#include <string>
#include <string_view>

namespace tk {

// Formats one value with a printf format holding exactly one conversion ("%.2f", "%g", "%d",
// with any literal text and "%%" around it), always in the "C" locale, so the decimal point is
// "." whatever the user's locale. The value is converted to the conversion's type: an int given
// to "%g" is formatted as a double, a double given to "%d" is truncated towards zero (clamped to
// the int range, NaN as 0). A format with no conversion, several, a '*' width or a conversion
// that takes no number ("%s") gives an empty string instead of undefined behaviour, and so does a
// width or a precision above 255 (whose output would be that long).
std::string format(std::string_view fmt, double value);
std::string format(std::string_view fmt, int value);

// Drops trailing "0" characters after the decimal separator, then one trailing "." and then one
// trailing ",". A text without "." or ",", or with an exponent, is returned unchanged, so "100"
// stays "100" and "1.5e+10" keeps its zero.
std::string trimTrailingZeros(std::string_view text);

// The value formatted with "%.2f" and trimmed: 2.5 → "2.5", 3 → "3", -2.25 → "-2.25". A value
// that rounds to zero shows as "0", never "-0".
std::string trimmedNumber(double value);

// Replaces every "." with ",".
std::string withDecimalComma(std::string text);

// The number at the start of a text, as a user typed it: leading blanks are skipped, then an
// optional sign, digits with an optional "." fraction and an optional exponent; whatever
// follows (a unit, a ",") is ignored. A text that does not start with a number reads as 0.
// Values beyond the type's range read as its largest finite value, so nothing infinite or NaN
// ever comes out of typed text.
float floatValue(std::string_view text);
double doubleValue(std::string_view text);
// The integer at the start of a text (blanks, optional sign, digits); 0 when there is none;
// clamped to the int range.
int intValue(std::string_view text);

inline float floatValue(const char* text) {
    return floatValue(std::string_view(text));
}
inline double doubleValue(const char* text) {
    return doubleValue(std::string_view(text));
}
inline int intValue(const char* text) {
    return intValue(std::string_view(text));
}
inline float floatValue(const QString& text) {
    return floatValue(text.toStdString());
}
inline double doubleValue(const QString& text) {
    return doubleValue(text.toStdString());
}
inline int intValue(const QString& text) {
    return intValue(text.toStdString());
}

// How ASCII conversion treats accented Latin letters.
enum class AccentFolding {
    // Every character outside ASCII becomes the replacement: "é" → "?". This is what the
    // layer-name filter relies on, so that accented letters do not survive as letters.
    Replace = 0,
    // Accented Latin letters lose their accent ("é" → "e", "Œ" → "OE", "ß" → "ss"); any other
    // character outside ASCII becomes the replacement.
    Fold = 1,
};

// Converts UTF-8 to ASCII, one replacement for each character outside ASCII (or each byte that
// is not valid UTF-8). With AccentFolding::Fold, letters written as a base letter and combining
// accents keep the base letter and drop the accents.
std::string utf8ToAsciiLossy(std::string_view utf8, AccentFolding folding = AccentFolding::Replace,
                             char replacement = '?');

// Converts a text of a field to Mac OS Roman bytes. The text is first composed (a letter
// followed by a combining accent becomes the accented letter), so "e" + U+0301 keeps its accent;
// characters the set lacks become the replacement.
std::string toMacRomanLossy(const QString& text, char replacement = '?');
// Mac OS Roman bytes shown in a field.
QString fromMacRoman(std::string_view bytes);

// A set of characters for filtering: optionally every letter, every decimal digit, plus the
// characters of an explicit UTF-8 list.
struct CharacterSet {
    bool letters = false;
    bool digits = false;
    std::u32string extra;

    static CharacterSet of(std::string_view utf8Characters);
    CharacterSet& withLetters() {
        letters = true;
        return *this;
    }
    CharacterSet& withDigits() {
        digits = true;
        return *this;
    }
    bool contains(char32_t c) const;
};

// Keeps only the characters of a UTF-8 text that belong to the set (invalid bytes are dropped).
std::string keepCharacters(std::string_view utf8, const CharacterSet& set);

} // namespace tk
