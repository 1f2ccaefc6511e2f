// The automatic value: numbers, letters, and what the advance writes back.
#include "fixture.h"

#include "construction/numbering.h"
#include "construction/panel_fields.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"

namespace ctest {
namespace {

using zor::AutoValueOutcome;

// One step of the automatic value. The field next is compared only when the outcome is Advanced,
// so the other cases leave it empty, while isNumber is checked for every case.
struct StepCase {
    const char* value;
    int32_t increment;
    AutoValueOutcome outcome;
    const char* next; // for Advanced
    bool isNumber;
};

// Needs no host or document, since nextAutoValue works on plain text and returns its result.
class AutoValues : public ::testing::TestWithParam<StepCase> {};

TEST_P(AutoValues, Next) {
    const StepCase& c = GetParam();
    const zor::AutoValueStep step = zor::nextAutoValue(c.value, c.increment);
    EXPECT_EQ(step.outcome, c.outcome) << c.value << " + " << c.increment;
    EXPECT_EQ(step.isNumber, c.isNumber) << c.value;
    if (c.outcome == AutoValueOutcome::Advanced) {
        EXPECT_EQ(step.next, c.next) << c.value << " + " << c.increment;
    }
}

constexpr auto kAdvanced = AutoValueOutcome::Advanced;
constexpr auto kTooBig = AutoValueOutcome::TooBig;
constexpr auto kUnchanged = AutoValueOutcome::Unchanged;

// The result has to lie between 0 and 2147483647. Leading zeros are dropped (007 gives 8) and
// don't count towards the limit, as the sixteen-digit 41 shows. Empty text counts as 0. A negative
// result such as 5 - 10 is reported as TooBig too, and so is a value already over the limit with
// an increment of 0.
INSTANTIATE_TEST_SUITE_P(Numbers, AutoValues,
                         ::testing::Values(StepCase{"9", 1, kAdvanced, "10", true},
                                           StepCase{"007", 1, kAdvanced, "8", true},
                                           StepCase{"", 1, kAdvanced, "1", true},
                                           StepCase{"0000000000000041", 1, kAdvanced, "42", true},
                                           StepCase{"2147483646", 1, kAdvanced, "2147483647", true},
                                           StepCase{"2147483647", 1, kTooBig, "", true},
                                           StepCase{"99999999999", 0, kTooBig, "", true},
                                           StepCase{"5", -10, kTooBig, "", true},
                                           StepCase{"5", -5, kAdvanced, "0", true}));

// Letters count in base 26 without a zero, A = 1 to Z = 26: AZ is 26 + 26 = 52, and 53 is BA. So Z
// + 676 = 702 gives ZZ, and AAA = 703 less 700 gives C. A result below 1 leaves the value
// unchanged. Each position keeps its case (aZ gives bA). Other characters stay in place while
// carries pass over them, and they remain when letters drop out: A-A-A less 702 gives --A. Text
// without letters, such as -5, is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Letters, AutoValues,
    ::testing::Values(
        StepCase{"A", 1, kAdvanced, "B", false}, StepCase{"Z", 1, kAdvanced, "AA", false},
        StepCase{"AZ", 1, kAdvanced, "BA", false}, StepCase{"AZZ", 1, kAdvanced, "BAA", false},
        StepCase{"zz", 1, kAdvanced, "aaa", false}, StepCase{"Y", 3, kAdvanced, "AB", false},
        StepCase{"aZ", 1, kAdvanced, "bA", false}, StepCase{"-5", 1, kUnchanged, "", false},
        StepCase{"A-Z", 1, kAdvanced, "B-A", false}, StepCase{"B)", 1, kAdvanced, "C)", false},
        StepCase{"(Z)", 1, kAdvanced, "(AA)", false}, StepCase{"A", 26, kAdvanced, "AA", false},
        StepCase{"A", 27, kAdvanced, "AB", false}, StepCase{"Z", 26 * 26, kAdvanced, "ZZ", false},
        StepCase{"C", 0, kUnchanged, "", false}, StepCase{"C", -1, kAdvanced, "B", false},
        StepCase{"AA", -1, kAdvanced, "Z", false}, StepCase{"BA", -1, kAdvanced, "AZ", false},
        StepCase{"x-A", -1, kAdvanced, "w-Z", false}, StepCase{"AB", -27, kAdvanced, "A", false},
        StepCase{"A", -1, kUnchanged, "", false}, StepCase{"aa", -27, kUnchanged, "", false},
        // Counting down past several letters at once (found by fuzzing).
        StepCase{"AAA", -700, kAdvanced, "C", false}, StepCase{"AbC", -728, kAdvanced, "C", false},
        StepCase{"A-A-A", -702, kAdvanced, "--A", false},
        StepCase{"EEEEAEE", -1602224101, kAdvanced, "IAGEH", false},
        StepCase{"AAA", -703, kUnchanged, "", false}));

class AdvanceAutoValue : public ConstructionTest {
  protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        zor::createStandInFields();
    }
    void TearDown() override {
        zor::destroyStandInFields();
        ConstructionTest::TearDown();
    }
    QString field() { return tk::fieldText(tk::findControl(zor::kFieldTextAuto)); }
};

TEST_F(AdvanceAutoValue, WritesTheNextValueIntoTheField) {
    zor::writePanelField(zor::kFieldTextAuto, QStringLiteral("Y"));
    set.IncrementNbr = 3;
    EXPECT_EQ(zor::advanceAutoValue(), ai::kNoErr);
    // Y is 25, and 25 + 3 = 28 = 26 + 2, which is AB. The new value goes to both the field and the
    // setting, and NombreAuto is false because the value is made of letters.
    EXPECT_EQ(field(), "AB");
    EXPECT_EQ(set.PtrTexteAuto, "AB");
    EXPECT_FALSE(set.NombreAuto);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(AdvanceAutoValue, TooBigAlertsAndKeepsTheField) {
    zor::writePanelField(zor::kFieldTextAuto, QStringLiteral("2147483647"));
    // The increment is still the fixture's 1, so the sum is just over the limit. The user is told
    // by an alert, yet the call returns kNoErr, so a caller can't detect the refusal from the
    // code.
    EXPECT_EQ(zor::advanceAutoValue(), ai::kNoErr);
    EXPECT_EQ(field(), "2147483647");
    EXPECT_TRUE(set.NombreAuto);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0],
              "The number is too big\rfor the auto increment works!\r (maximum 2 147 483 647)");
}

TEST_F(AdvanceAutoValue, WithoutAFieldTheSettingAdvances) {
    // Without a field the setting is both source and target. TearDown destroys the fields once
    // more, so that call has to accept that they are already gone.
    zor::destroyStandInFields();
    set.PtrTexteAuto = "41";
    EXPECT_EQ(zor::advanceAutoValue(), ai::kNoErr);
    EXPECT_EQ(set.PtrTexteAuto, "42");
}

} // namespace
} // namespace ctest
