/*
 * Checks the conversions between the panel's texts and its numbers, in both directions, and the
 * help texts. Entries are read leniently, with a comma or a point and with trailing units, and the
 * checked variants also report values too large to hold. The display functions turn numbers back
 * into field texts with their units.
 */
#include <gtest/gtest.h>

#include "ui/panel/help_pages.h"
#include "ui/panel/number_display.h"

namespace {

using zor::Sign;

struct EntryCase {
    const char* typed;
    Sign sign;
    float value;
};

TEST(DecimalEntry, ReadsCommaOrPointAndTheSign) {
    const EntryCase cases[] = {
        {"1,5", Sign::Unsigned, 1.5f},
        {"1.5 pt", Sign::Unsigned, 1.5f},
        {"-2.25", Sign::Signed, -2.25f},
        {"-2,25 pt", Sign::Signed, -2.25f},
        {"2.50", Sign::Signed, 2.5f},
        {"3", Sign::Unsigned, 3.0f},
        {"12 pt", Sign::Signed, 12.0f},
        {",25", Sign::Unsigned, 0.25f},
        {"abc", Sign::Signed, 0.0f},
        {"", Sign::Unsigned, 0.0f},
        {"1,2,3", Sign::Unsigned, 1.2f}, // every "," becomes "." and the fraction stops at the
                                         // second
        {"-0,5", Sign::Signed, -0.5f},
    };
    for (const EntryCase& c : cases)
        EXPECT_FLOAT_EQ(zor::decimalEntry(c.typed, c.sign), c.value) << c.typed;
}

TEST(DecimalEntry, RefusesOverflowingValues) {
    // A refused entry gives no value, which callers can tell from the zero read from a text
    // without digits. 1e999 is too large even for a double, while -1e40 and 1e39 fit a double but
    // exceed a float's limit of about 3.4e38.
    EXPECT_FALSE(zor::decimalEntryChecked("1e999", Sign::Signed));
    EXPECT_FALSE(zor::decimalEntryChecked("1.5e999", Sign::Unsigned));
    EXPECT_FALSE(zor::decimalEntryChecked("-1e40", Sign::Signed));
    EXPECT_FALSE(zor::leadingFloatChecked("1e39"));
    EXPECT_FALSE(zor::leadingDoubleChecked("1e999"));
    EXPECT_EQ(zor::decimalEntryChecked("abc", Sign::Signed), 0.0f);
    EXPECT_EQ(zor::leadingDoubleChecked("150%"), 150.0);
}

TEST(NumberDisplay, FormatsOfTheFields) {
    EXPECT_EQ(zor::pointsText(1.5, ','), "1,5 pt");
    EXPECT_EQ(zor::pointsText(-2.25, '.'), "-2.25 pt");
    EXPECT_EQ(zor::pointsText(2.5, '.'), "2.5 pt");
    EXPECT_EQ(zor::pointsText(3, ','), "3 pt");
    // Values are rounded to hundredths and trailing zeros dropped, so 0.004 shows as a plain 0.
    EXPECT_EQ(zor::pointsText(0.004, ','), "0 pt");
    // Millimetres take no separator argument and show a point.
    EXPECT_EQ(zor::millimetresText(12.5), "12.5 mm");
    EXPECT_EQ(zor::millimetresText(10), "10 mm");
    EXPECT_EQ(zor::angleText(45.5, ','), "45,5 \u00b0");
    EXPECT_EQ(zor::angleText(30, ','), "30 \u00b0");
    EXPECT_EQ(zor::zoomText(150, ','), "150%");
    EXPECT_EQ(zor::zoomText(12.5, ','), "12,5%");
    EXPECT_EQ(zor::shortText(40, " mm"), "40 mm");
}

TEST(HelpPages, ThirteenPagesWithTheirFirstLines) {
    const char* first[] = {"ALT-CLICK",       "SIMPLE LABEL", "MULTIPLE LABEL", "ROVAVU",
                           "ROVAVU POLES",    "LABEL TEXT",   "LABEL TEXT",     "LABEL TEXT",
                           "EDITING A LABEL", "COLORS",       "MODIFIER KEY",   "ARROWS/POINTS",
                           "ARROWS EDITOR"};
    // Pages count from 1 but the array from 0. Lines within a page end in a carriage return, so
    // the first line runs up to the first one.
    for (int page = 1; page <= 13; ++page) {
        const std::string_view text = zor::helpPageText(page);
        EXPECT_EQ(text.substr(0, text.find('\r')), first[page - 1]) << page;
    }
    EXPECT_EQ(zor::helpPageText(5), "ROVAVU POLES\r\rThe poles can be oblique, horizontal or "
                                    "vertical.\r\r");
    EXPECT_EQ(zor::helpPageText(8).size(), 140u);
    // Numbers just outside 1 to 13 give an empty text.
    EXPECT_TRUE(zor::helpPageText(0).empty());
    EXPECT_TRUE(zor::helpPageText(14).empty());
}

} // namespace
