// Reading the value out of a label text, and counting values of each kind.
#include <gtest/gtest.h>

#include "labelset/label_values.h"
#include "labelset/renumber.h"

namespace {

using zor::ValueKind;

struct SplitCase {
    const char* text;
    const char* before; // the panel's fixed texts
    const char* after;
    const char* wantBefore;
    const char* wantValue;
    const char* wantAfter;
    ValueKind kind;
    int64_t rank;
};

TEST(LabelValues, SplitsTheValueFromItsFixedTexts) {
    const SplitCase cases[] = {
        {"12", "", "", "", "12", "", ValueKind::Number, 12},
        {"p 3 X", "p ", " X", "p ", "3", " X", ValueKind::Number, 3},
        // The panel's fixed texts win over the last run of digits or letters.
        {"Fig 2-B", "Fig 2-", "", "Fig 2-", "B", "", ValueKind::UpperLetters, 2},
        // Other fixed texts: the last run of digits, else of letters of one case.
        {"Part 12.", "", "", "Part ", "12", ".", ValueKind::Number, 12},
        {"(AB)", "", "", "(", "AB", ")", ValueKind::UpperLetters, 28},
        {"Fig. B", "", "", "Fig. ", "B", "", ValueKind::UpperLetters, 2},
        // Free texts: digits that a letter touches, words of more than two letters.
        {"Bolt M6", "", "", "Bolt M6", "", "", ValueKind::None, 0},
        {"free text", "", "", "free text", "", "", ValueKind::None, 0},
        {"zz", "", "", "", "zz", "", ValueKind::LowerLetters, 702},
        {"007", "", "", "", "007", "", ValueKind::Number, 7},
        // Mixed case is no value; neither is an empty text.
        {"Pa", "", "", "Pa", "", "", ValueKind::None, 0},
        {"", "", "", "", "", "", ValueKind::None, 0},
        // A number too big for the numbering has no rank.
        {"99999999999", "", "", "", "99999999999", "", ValueKind::Number, 0},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const zor::LabelValue v = zor::splitLabelText(c.text, c.before, c.after);
        EXPECT_EQ(v.before, c.wantBefore);
        EXPECT_EQ(v.value, c.wantValue);
        EXPECT_EQ(v.after, c.wantAfter);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.rank, c.rank);
    }
}

TEST(LabelValues, RanksAndValuesRoundTrip) {
    const struct {
        int64_t rank;
        ValueKind kind;
        const char* value;
    } cases[] = {
        {1, ValueKind::UpperLetters, "A"},
        {26, ValueKind::UpperLetters, "Z"},
        {27, ValueKind::UpperLetters, "AA"},
        {702, ValueKind::LowerLetters, "zz"},
        {703, ValueKind::LowerLetters, "aaa"},
        {0, ValueKind::Number, "0"},
        {2147483647, ValueKind::Number, "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(zor::valueOfRank(c.rank, c.kind), c.value);
        EXPECT_EQ(zor::rankOfValue(c.value, c.kind), c.rank);
    }
    // Values that cannot be written.
    EXPECT_EQ(zor::valueOfRank(0, ValueKind::UpperLetters), "");
    EXPECT_EQ(zor::valueOfRank(2147483648, ValueKind::Number), "");
    EXPECT_EQ(zor::valueOfRank(5, ValueKind::None), "");
}

zor::LabelArt labelWith(const char* text) {
    zor::LabelArt l;
    l.contents = text;
    l.value = zor::splitLabelText(text, "", "");
    return l;
}

TEST(LabelValues, ContinuesAfterTheHighestValueOfThePanelsKind) {
    const std::vector<zor::LabelArt> labels = {labelWith("3"),         labelWith("12"),
                                               labelWith("B"),         labelWith("D"),
                                               labelWith("free text"), labelWith("x")};
    const struct {
        const char* panel;
        int32_t increment;
        const char* next;
    } cases[] = {
        {"1", 1, "13"},
        {"", 1, "13"},
        {"1", 5, "17"},
        {"1", -1, "2"},
        {"1", 0, "12"},
        {"A", 1, "E"},
        {"A", 26, "AD"},
        {"a", 1, "y"},
        // A kind no label has: the first label's kind.
        {"-", 1, "13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " by " + std::to_string(c.increment));
        std::string next;
        ASSERT_TRUE(zor::continuedValue(labels, c.panel, c.increment, &next));
        EXPECT_EQ(next, c.next);
    }
    std::string next = "kept";
    EXPECT_FALSE(zor::continuedValue({labelWith("free text")}, "1", 1, &next));
    EXPECT_EQ(next, "kept");
}

TEST(LabelValues, RefusesRenumberingThatCannotBeWritten) {
    const struct {
        const char* start;
        int32_t increment;
        bool fine;
    } cases[] = {
        {"1", 1, true},
        {"A", 2, true},
        {"aa", -1, true},
        {"1-", 1, false},
        {"Ab", 1, false},
        {"", 1, false},
        {"1", 0, false},
        {"12345678901", 1, false},
        {"ABCDEFGHIJKLMN", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        zor::RenumberRequest request;
        request.start = c.start;
        request.increment = c.increment;
        EXPECT_EQ(zor::renumberProblem(request).empty(), c.fine);
    }
}

} // namespace
