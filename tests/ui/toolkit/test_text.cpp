#include "host/mac_roman.h"
#include "ui/toolkit/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>

namespace {

struct FormatCase {
    const char* fmt;
    double value;
    const char* expected;
};

TEST(Format, PrintfSemantics) {
    const FormatCase cases[] = {
        {"%.2f", 2.5, "2.50"},       {"%.2f", -2.255, "-2.25"},
        {"%.2f", 1e6, "1000000.00"}, {"%g", 12.0, "12"},
        {"%g", 0.1, "0.1"},          {"%g", 1234567.0, "1.23457e+06"},
        {"%g%%", 150.0, "150%"},     {"%g \xC2\xB0", 45.5, "45.5 \xC2\xB0"},
        {"%.1f pt", 0.25, "0.2 pt"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(tk::format(c.fmt, c.value), c.expected) << c.fmt << " " << c.value;
    EXPECT_EQ(tk::format("%d", 42), "42");
    EXPECT_EQ(tk::format("%5d|", -7), "   -7|");
}

// A user locale with a decimal comma must not leak into formatted or read numbers (Qt
// applications take the user's locale at start-up).
TEST(Format, IgnoresTheUserLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(tk::format("%.2f", 1.5), "1.50");
    EXPECT_EQ(tk::format("%g", 0.25), "0.25");
    EXPECT_DOUBLE_EQ(tk::doubleValue("2.75 pt"), 2.75);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Format, FormatsAndValuesThatDoNotMatch) {
    for (const char* bad : {"", "no conversion", "%s", "%g %g", "%*g", "%", "%n"})
        EXPECT_EQ(tk::format(bad, 1.5), "") << bad;
    for (const char* bad : {"%s", "%d%d", "%ld", "%p"})
        EXPECT_EQ(tk::format(bad, 3), "") << bad;
    // A width or precision that would make a huge text (found by fuzzing).
    EXPECT_EQ(tk::format("%01480077777i", 3), "");
    EXPECT_EQ(tk::format("%.99999f", 1.5), "");
    EXPECT_EQ(tk::format("%255d", 3).size(), 255u);
    // A value of the other type is converted, never passed through as the wrong type.
    EXPECT_EQ(tk::format("%g%%", 150), "150%");
    EXPECT_EQ(tk::format("%d", -2.9), "-2");
    EXPECT_EQ(tk::format("%d", 1e20), "2147483647");
    EXPECT_EQ(tk::format("%d", std::nan("")), "0");
}

TEST(Format, TrimmedNumberDisplay) {
    const std::pair<double, const char*> cases[] =
        {
            {2.5, "2.5"},      {3.0, "3"},     {-2.25, "-2.25"}, {2.50, "2.5"},
            {0.0, "0"},        {100.0, "100"}, {0.001, "0"},     {-0.001, "0"},
            {12.345, "12.35"}, {1.005, "1"}, // 1.005 is stored just below 1.005
        };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(tk::trimmedNumber(value), expected) << value;

    EXPECT_EQ(tk::trimTrailingZeros("100"), "100"); // no separator: nothing to trim
    EXPECT_EQ(tk::trimTrailingZeros("1,50"), "1,5");
    EXPECT_EQ(tk::trimTrailingZeros("3,00"), "3");
    EXPECT_EQ(tk::trimTrailingZeros("1.5e+10"), "1.5e+10");
    EXPECT_EQ(tk::withDecimalComma(tk::trimmedNumber(1.5) + " pt"), "1,5 pt");
}

TEST(Format, NumberAtTheStartOfTheText) {
    const std::pair<const char*, double> cases[] = {
        {"12 pt", 12}, {"  -2.25 pt", -2.25},
        {".25", 0.25}, {"1,5 pt", 1},
        {"+3", 3},     {"1e2%", 100},
        {"1e", 1},     {"pt", 0},
        {"", 0},       {"-", 0},
        {"inf", 0},    {"nan", 0},
        {"- 5", 0},    {"1e999", 1.7976931348623157e308},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(tk::doubleValue(text), expected) << text;
    EXPECT_FLOAT_EQ(tk::floatValue("1e60"), 3.40282347e38f);
    EXPECT_FLOAT_EQ(tk::floatValue("-1e60"), -3.40282347e38f);
    EXPECT_FLOAT_EQ(tk::floatValue(QString::fromUtf8("30 °")), 30.0f);

    const std::pair<const char*, int> ints[] = {
        {"7", 7},
        {" -12abc", -12},
        {"3.9", 3},
        {"x1", 0},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : ints)
        EXPECT_EQ(tk::intValue(text), expected) << text;
}

struct ConversionCase {
    const char* input;
    const char* replaced;
    const char* folded;
};

TEST(Conversion, AsciiLossy) {
    const ConversionCase cases[] = {
        {"Labels 2", "Labels 2", "Labels 2"},
        {"Caf\xC3\xA9", "Caf?", "Cafe"},                   // é precomposed
        {"Cafe\xCC\x81", "Caf?", "Cafe"},                  // e + combining acute: one character
        {"\xC5\x92uvre \xC3\x9F", "?uvre ?", "OEuvre ss"}, // Œ, ß
        {"\xE2\x80\xA2 \xE2\x82\xAC", "? ?", "? ?"},       // bullet, euro: no ASCII spelling
        {"\xEF\xAC\x81n", "?n", "fin"},                    // the ligature fi
        {"a\xFF"
         "b",
         "a?b", "a?b"},                 // invalid byte
        {"a\xE2\x82", "a??", "a??"},    // truncated sequence
        {"\xF0\x9F\x98\x80", "?", "?"}, // outside the BMP
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(tk::utf8ToAsciiLossy(c.input), c.replaced) << c.input;
        EXPECT_EQ(tk::utf8ToAsciiLossy(c.input, tk::AccentFolding::Fold), c.folded) << c.input;
    }
    EXPECT_EQ(tk::utf8ToAsciiLossy("\xC3\xA9", tk::AccentFolding::Replace, '_'), "_");
}

TEST(Conversion, MacRomanTableRoundTrips) {
    // Every byte has a character and comes back as itself.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ai::utf8ToMacRomanLossy(ai::macRomanToUtf8(all)), all);
    // A few landmarks of the table.
    EXPECT_EQ(ai::macRomanToUtf8("\x80\x8E\xA5\xCA\xDB\xF0\xFF"),
              "\xC3\x84\xC3\xA9\xE2\x80\xA2\xC2\xA0\xE2\x82\xAC\xEF\xA3\xBF\xCB\x87");
}

TEST(Conversion, MacRomanLossy) {
    const std::pair<const char*, const char*> cases[] = {
        {"Caf\xC3\xA9", "Caf\x8E"},
        {"\xE2\x80\xA2 1", "\xA5 1"},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "?\x97"
         "d?"}, // Ł and ź are not in the set
        {"\xE2\x82\xAC", "\xDB"},
        {"x\xC0\x80y", "x??y"},       // overlong NUL
        {"\xED\xA0\x80", "???"},      // encoded surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\x80\xBF", "??"},           // lone continuation bytes
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(ai::utf8ToMacRomanLossy(input), expected) << input;
    EXPECT_EQ(ai::utf8ToMacRomanLossy("\xE2\x84\xA2\xE2\x9C\x93", '*'), "\xAA*");

    // From a field: a decomposed accent keeps its letter's accent.
    EXPECT_EQ(tk::toMacRomanLossy(QString::fromUtf8("Cafe\xCC\x81")), "Caf\x8E");
    EXPECT_EQ(tk::fromMacRoman("Caf\x8E"), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST(Conversion, ArbitraryBytesNeverBreakTheConversions) {
    // Random byte strings, weighted towards UTF-8 lead and continuation bytes.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string input;
        for (int n = length(random); n > 0; --n) {
            const int b = byte(random);
            input += static_cast<char>(b < 128 ? 0x80 | (b & 0x3F) : b);
        }
        const std::string roman = ai::utf8ToMacRomanLossy(input);
        ASSERT_LE(roman.size(), input.size());
        // Whatever came out is Mac OS Roman and survives the trip through UTF-8 unchanged.
        ASSERT_EQ(ai::utf8ToMacRomanLossy(ai::macRomanToUtf8(roman)), roman);
        const std::string ascii = tk::utf8ToAsciiLossy(input, tk::AccentFolding::Fold);
        for (const char c : ascii)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        ASSERT_LE(tk::keepCharacters(input, tk::CharacterSet().withLetters()).size(), input.size());
    }
    std::size_t end = 3;
    EXPECT_EQ(ai::decodeUtf8("abc", end), ai::kUnicodeReplacement);
    EXPECT_EQ(end, 3u);
}

TEST(Conversion, KeepCharactersOfASet) {
    const tk::CharacterSet layerName =
        tk::CharacterSet::of(" \xE2\x80\xA2_-.!").withLetters().withDigits();
    // What the layer-name filter does: ASCII first, then only the allowed characters.
    const std::string typed = "Calque (\xC3\xA9t\xC3\xA9) 2_a-b.c!";
    EXPECT_EQ(tk::keepCharacters(tk::utf8ToAsciiLossy(typed), layerName), "Calque t 2_a-b.c!");
    EXPECT_EQ(tk::keepCharacters("()[]?", layerName), "");
    EXPECT_EQ(tk::keepCharacters("\xE2\x80\xA2"
                                 "a\xFF"
                                 "b",
                                 layerName),
              "\xE2\x80\xA2"
              "ab");
    EXPECT_EQ(tk::keepCharacters("\xC3\xA9"
                                 "7",
                                 layerName),
              "\xC3\xA9"
              "7"); // letters of any script

    const tk::CharacterSet digits = tk::CharacterSet().withDigits();
    EXPECT_EQ(tk::keepCharacters("a1b2", digits), "12");
}

} // namespace
