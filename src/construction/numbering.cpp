#include "construction/numbering.h"

#include <QString>

#include <algorithm>
#include <limits>

#include "construction/host_access.h"
#include "construction/panel_fields.h"
#include "settings/settings.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
constexpr int kLettersInAlphabet = 26;

AutoValueStep nextNumber(std::string_view value, int32_t increment) {
    AutoValueStep step;
    step.isNumber = true;
    step.outcome = AutoValueOutcome::TooBig;
    const std::size_t firstSignificant = std::min(value.find_first_not_of('0'), value.size());
    const std::string_view digits = value.substr(firstSignificant);
    if (digits.size() > 10)
        return step;
    int64_t number = 0;
    for (const char c : digits)
        number = number * 10 + (c - '0');
    if (number > kLargest)
        return step;
    const int64_t sum = number + increment;
    if (sum < 0 || sum > kLargest)
        return step;
    step.outcome = AutoValueOutcome::Advanced;
    step.next = std::to_string(sum);
    return step;
}

// Counts up: the last letter advances and the carry moves left over the other letters.
void countUp(std::string& next, std::size_t firstPos, int64_t carry) {
    for (std::size_t pos = next.size(); pos-- > firstPos && carry > 0;) {
        const char c = next[pos];
        if (!isLetter(c))
            continue;
        const char base = isUpper(c) ? 'A' : 'a';
        const int64_t total = (c - base + 1) + carry;
        next[pos] = static_cast<char>(base + (total - 1) % kLettersInAlphabet);
        carry = (total - 1) / kLettersInAlphabet;
    }
    // The carry left over becomes new letters in front of the first letter, in its case.
    const char base = isUpper(next[firstPos]) ? 'A' : 'a';
    std::string front;
    while (carry > 0) {
        --carry;
        front.insert(front.begin(), static_cast<char>(base + carry % kLettersInAlphabet));
        carry /= kLettersInAlphabet;
    }
    next.insert(firstPos, front);
}

// Counts down a value of at most kExactLetters letters by computing its count: the letters are
// written again from the right, and the letters on the left that the smaller count no longer
// needs disappear (AAA - 700 = C). False when the value would fall below A.
constexpr int kExactLetters = 13; // 26^13 fits in int64_t

bool countDownExact(std::string& next, std::size_t firstPos, int64_t borrow) {
    int64_t count = 0;
    for (std::size_t pos = firstPos; pos < next.size(); ++pos)
        if (isLetter(next[pos]))
            count = count * kLettersInAlphabet + (next[pos] - (isUpper(next[pos]) ? 'A' : 'a') + 1);
    count -= borrow;
    if (count < 1)
        return false;
    for (std::size_t pos = next.size(); pos-- > firstPos;) {
        const char c = next[pos];
        if (!isLetter(c))
            continue;
        if (count == 0) {
            next.erase(pos, 1);
            continue;
        }
        const int64_t digit = (count - 1) % kLettersInAlphabet + 1;
        next[pos] = static_cast<char>((isUpper(c) ? 'A' : 'a') + digit - 1);
        count = (count - digit) / kLettersInAlphabet;
    }
    return true;
}

// Counts down: the last letter goes back and borrows from the letters on its left; a first
// letter brought down to nothing disappears (AA - 1 = Z). False when the value would fall
// below A. Values of many letters are too large for an increment to empty more than their
// first letter, so borrowing letter by letter is exact for them.
bool countDown(std::string& next, std::size_t firstPos, int64_t borrow) {
    if (std::count_if(next.begin() + static_cast<std::ptrdiff_t>(firstPos), next.end(), isLetter) <=
        kExactLetters)
        return countDownExact(next, firstPos, borrow);
    for (std::size_t pos = next.size(); pos-- > firstPos && borrow > 0;) {
        const char c = next[pos];
        if (!isLetter(c))
            continue;
        const char base = isUpper(c) ? 'A' : 'a';
        const int64_t digit = (c - base + 1) - borrow;
        if (pos == firstPos) {
            if (digit < 0)
                return false;
            if (digit == 0)
                next.erase(pos, 1);
            else
                next[pos] = static_cast<char>(base + digit - 1);
            borrow = 0;
            break;
        }
        borrow = digit >= 1 ? 0 : (kLettersInAlphabet - digit) / kLettersInAlphabet;
        next[pos] = static_cast<char>(base + digit + borrow * kLettersInAlphabet - 1);
    }
    return std::any_of(next.begin(), next.end(), isLetter);
}

AutoValueStep nextLetters(std::string_view value, int32_t increment) {
    AutoValueStep step;
    const auto first = std::find_if(value.begin(), value.end(), isLetter);
    if (first == value.end() || increment == 0)
        return step;
    const std::size_t firstPos = static_cast<std::size_t>(first - value.begin());
    std::string next(value);
    // Letters are digits 1 to 26 of a numbering without zero, each kept in its own case.
    if (increment > 0)
        countUp(next, firstPos, increment);
    else if (!countDown(next, firstPos, -static_cast<int64_t>(increment)))
        return step;
    step.outcome = AutoValueOutcome::Advanced;
    step.next = std::move(next);
    return step;
}

} // namespace

AutoValueStep nextAutoValue(std::string_view value, int32_t increment) {
    if (std::all_of(value.begin(), value.end(), isDigit))
        return nextNumber(value, increment);
    return nextLetters(value, increment);
}

ai::Err advanceAutoValue() {
    QString field;
    const bool shown = readPanelField(kFieldTextAuto, &field);
    const std::string value = shown ? tk::toMacRomanLossy(field) : settings.PtrTexteAuto;
    const AutoValueStep step = nextAutoValue(value, settings.IncrementNbr);
    settings.NombreAuto = step.isNumber;
    if (step.outcome == AutoValueOutcome::TooBig) {
        if (ai::Suites* s = hostSuites())
            return s->user->MessageAlert(kNumberTooBigAlert);
        return ai::kNoErr;
    }
    if (step.outcome != AutoValueOutcome::Advanced)
        return ai::kNoErr;
    settings.PtrTexteAuto = step.next;
    if (shown)
        writePanelField(kFieldTextAuto, tk::fromMacRoman(step.next));
    return ai::kNoErr;
}

} // namespace zor
