/*
 * Splits a label text into fixed text, value and fixed text, and converts values to ranks and
 * back. splitLabelText picks the character range of the value, withValue cuts the text there and
 * classifies it with kindOfValue and rankOfValue, and valueOfRank goes from a rank to its text.
 * The functions keep no state. In each split, before + value + after gives back the original text,
 * which lets a caller swap the value alone.
 */
#include "labelset/label_values.h"

#include "construction/numbering.h"

#include <algorithm>
#include <limits>

namespace zor {
namespace {

constexpr int64_t kLargestNumber = std::numeric_limits<int32_t>::max();
constexpr int kLetters = 26;
// Thirteen Zs have a rank of about 2.6e18, below the int64_t limit of about 9.2e18; fourteen could
// overflow.
constexpr std::size_t kMostLetters = 13; // 26^13 fits in int64_t
// Letters outside the panel's fixed texts count as a value up to ZZ (702 labels).
constexpr std::size_t kMostLooseLetters = 2;

// The last maximal run of characters for which test holds: [first, end), or first == end.
template <typename Test>
std::pair<std::size_t, std::size_t> lastRun(std::string_view text, Test test) {
    // Scans backwards, first over the tail that fails the test, then over the run itself. For
    // digits in "A12-B7" it gives [5, 6); without a match both ends are 0.
    std::size_t end = text.size();
    while (end > 0 && !test(text[end - 1]))
        --end;
    std::size_t first = end;
    while (first > 0 && test(text[first - 1]))
        --first;
    return {first, end};
}

LabelValue withValue(std::string_view text, std::size_t first, std::size_t end) {
    LabelValue out;
    out.before = std::string(text.substr(0, first));
    out.value = std::string(text.substr(first, end - first));
    out.after = std::string(text.substr(end));
    out.kind = kindOfValue(out.value);
    out.rank = rankOfValue(out.value, out.kind);
    // An empty run or letters of mixed case are no value, so the whole text goes back into the
    // first field and the cut is dropped.
    if (out.kind == ValueKind::None)
        return LabelValue{std::string(text), {}, {}, ValueKind::None, 0};
    return out;
}

} // namespace

ValueKind kindOfValue(std::string_view value) {
    // all_of is true for an empty range, so without this test an empty value would count as a
    // number.
    if (value.empty())
        return ValueKind::None;
    if (std::all_of(value.begin(), value.end(), isDigit))
        return ValueKind::Number;
    if (std::all_of(value.begin(), value.end(), isUpper))
        return ValueKind::UpperLetters;
    if (std::all_of(value.begin(), value.end(), isLower))
        return ValueKind::LowerLetters;
    return ValueKind::None;
}

int64_t rankOfValue(std::string_view value, ValueKind kind) {
    if (kind == ValueKind::None || kind != kindOfValue(value))
        return 0;
    if (kind == ValueKind::Number) {
        // Leading zeros are skipped before the length test, so "007" has rank 7. At most ten
        // digits remain, which keeps n within int64_t until it is compared with the limit. "0"
        // also gives 0, so a caller needs the kind to tell it from a failure.
        const std::size_t first = std::min(value.find_first_not_of('0'), value.size());
        if (value.size() - first > 10)
            return 0;
        int64_t n = 0;
        for (const char c : value.substr(first))
            n = n * 10 + (c - '0');
        return n > kLargestNumber ? 0 : n;
    }
    if (value.size() > kMostLetters)
        return 0;
    const char base = kind == ValueKind::UpperLetters ? 'A' : 'a';
    int64_t n = 0;
    for (const char c : value)
        n = n * kLetters + (c - base + 1);
    return n;
}

std::string valueOfRank(int64_t rank, ValueKind kind) {
    if (kind == ValueKind::Number)
        return rank < 0 || rank > kLargestNumber ? std::string() : std::to_string(rank);
    if (kind == ValueKind::None || rank < 1)
        return {};
    const char base = kind == ValueKind::UpperLetters ? 'A' : 'a';
    std::string out;
    while (rank > 0) {
        // Taking one off first maps 1 to 26 onto A to Z. Rank 28 becomes 27, which writes B and
        // leaves 1; that becomes 0, which writes A in front: "AB".
        --rank;
        out.insert(out.begin(), static_cast<char>(base + rank % kLetters));
        rank /= kLetters;
    }
    return out;
}

LabelValue splitLabelText(std::string_view text, std::string_view before, std::string_view after) {
    if (!before.empty() || !after.empty()) {
        // The strict comparison leaves at least one character for the value and keeps the two
        // fixed texts from overlapping. It also comes first so that the subtraction below it
        // cannot wrap around.
        const bool framed = text.size() > before.size() + after.size() &&
                            text.substr(0, before.size()) == before &&
                            text.substr(text.size() - after.size()) == after;
        if (framed) {
            const std::string_view middle =
                text.substr(before.size(), text.size() - before.size() - after.size());
            if (kindOfValue(middle) != ValueKind::None)
                return withValue(text, before.size(), text.size() - after.size());
        }
    }
    // Without the panel's fixed texts, only a value that stands apart counts, so that free
    // texts ("M6 bolt", "front wheel") are not taken for numbers or letters.
    const auto none = [&] { return LabelValue{std::string(text), {}, {}, ValueKind::None, 0}; };
    const auto [digitFirst, digitEnd] = lastRun(text, isDigit);
    // Once a text has digits, its letters are not tried. "No. 12-3" gives 3, while "Fig. 12b" has
    // no value because b touches the run.
    if (digitFirst != digitEnd) {
        const bool apart = (digitFirst == 0 || !isLetter(text[digitFirst - 1])) &&
                           (digitEnd == text.size() || !isLetter(text[digitEnd]));
        return apart ? withValue(text, digitFirst, digitEnd) : none();
    }
    const auto [letterFirst, letterEnd] = lastRun(text, isLetter);
    // A text without letters passes here with an empty run, and withValue then reports no value.
    if (letterEnd - letterFirst > kMostLooseLetters)
        return none();
    return withValue(text, letterFirst, letterEnd);
}

} // namespace zor
