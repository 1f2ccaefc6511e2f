// Reading CSS selectors into compounds and combinators.
#include <algorithm>
#include <optional>

#include "svg_colour.h"
#include "svg_css.h"
#include "svg_number.h"

namespace rvhost::svg {

namespace {

// Turns the text of a CSS selector list into Selector values, each a row of compounds joined by
// combinators, with a packed specificity. parseSelectorList() hands the text to parseList(), which
// cuts it at top-level commas and gives each piece to a fresh SelectorParser; that one walks the
// piece with a single cursor, pos_, which its methods share and advance. For :not() the parser
// calls parseList() again, one level deeper. The three results steer the outcome: Ok keeps a
// selector, Unsupported drops that selector with a note, and Invalid rejects the whole list.
enum class Parsed { Ok, Unsupported, Invalid };

// Bytes from 0x80 up count as name characters, so UTF-8 letters pass through byte by byte. The
// cast is needed because plain char may be signed, which would make those bytes negative.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// States of interaction: a drawing on paper or on screen is never in one.
bool isInteractionState(const std::string& name) {
    static const char* const names[] = {"hover",        "active",        "focus", "visited",
                                        "focus-within", "focus-visible", "target"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == n; });
}

// The ')' that closes the '(' at pos, past nested brackets and strings; npos if none.
size_t closingParen(std::string_view s, size_t pos) {
    // The scan must start on the '(' itself: it raises depth to 1, and the ')' that brings it back
    // to 0 is the match. For "(a:not(b))" depth runs 1, 2, 1, 0 and the last ')' is returned.
    int depth = 0;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            const size_t end = s.find(c, pos + 1);
            // A string that never closes swallows the rest of the text, so no ')' can follow it.
            if (end == std::string_view::npos)
                return end;
            pos = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return pos;
        }
    }
    return std::string_view::npos;
}

// A whole non-negative-or-signed integer of digits; false when there is none or it is too long.
bool parseInteger(std::string_view s, int& out) {
    // Six digits at most keep the result at or below 999999, so the loop below cannot overflow an
    // int. Signs are refused here; parseNth() strips them first.
    if (s.empty() || s.size() > 6 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = 0;
    for (char c : s)
        out = out * 10 + (c - '0');
    return true;
}

// An+B of :nth-child(): "odd", "even", "3", "-n+3", "2n + 1", ...
bool parseNth(std::string_view text, int& a, int& b) {
    // Spaces are dropped and capitals lowered up front, so "2N + 1" is read as "2n+1".
    std::string t;
    for (char c : text)
        if (!isSvgSpace(c))
            t.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    if (t == "odd" || t == "even") {
        a = 2;
        b = t == "odd" ? 1 : 0;
        return true;
    }
    const std::string_view v = t;
    const size_t n = v.find('n');
    // Takes one optional sign and leaves the rest to parseInteger(), so "-3" gives -3 while "--3"
    // and a lone "-" fail.
    const auto signedInteger = [](std::string_view s, int& out) {
        const bool minus = !s.empty() && s[0] == '-';
        if (!s.empty() && (s[0] == '-' || s[0] == '+'))
            s.remove_prefix(1);
        if (!parseInteger(s, out))
            return false;
        out = minus ? -out : out;
        return true;
    };
    // Without an 'n' there is no step: "3" becomes a = 0, b = 3, one fixed position.
    if (n == std::string_view::npos) {
        a = 0;
        return signedInteger(v, b);
    }
    const std::string_view coefficient = v.substr(0, n), rest = v.substr(n + 1);
    // A bare or merely signed 'n' stands for a step of 1 or -1: "-n+3" gives a = -1, b = 3.
    if (coefficient.empty() || coefficient == "+")
        a = 1;
    else if (coefficient == "-")
        a = -1;
    else if (!signedInteger(coefficient, a))
        return false;
    b = 0;
    // What follows 'n' must be nothing or carry its own sign, so "2n" is accepted with b = 0 but
    // "2n3" is refused.
    return rest.empty() || ((rest[0] == '+' || rest[0] == '-') && signedInteger(rest, b));
}

// Bounds the recursion between parseList() and negations(), so nested input cannot use up the
// stack.
constexpr int kMaxNegationDepth = 4;

// Declared ahead because the two call each other: negations() needs parseList(), which in turn
// creates a SelectorParser.
bool parseList(std::string_view text, const CssLimits& limits, std::vector<Selector>& out,
               Notes& notes, int depth);

// Parses one selector, without top-level commas, and is used once: the cursor and the specificity
// counters are never reset. It keeps a view of the text and a reference to the limits, so both
// must outlive it.
class SelectorParser {
  public:
    SelectorParser(std::string_view text, const CssLimits& limits, int depth)
        : s_(text), limits_(limits), depth_(depth) {}

    // Alternates compounds and combinators until the text ends. On Ok there is one combinator
    // fewer than compounds, combinators[i] standing between compounds i and i + 1. On any other
    // result out may be half filled and should be discarded.
    Parsed parse(Selector& out) {
        skipSpaces(s_, pos_);
        while (true) {
            // Tested before each compound is read, so a selector of exactly maxSelectorParts
            // compounds still passes.
            if (int(out.compounds.size()) >= limits_.maxSelectorParts)
                return unsupported(
                    QStringLiteral("more than %1 parts").arg(limits_.maxSelectorParts));
            Compound c;
            const Parsed p = compound(c);
            if (p != Parsed::Ok)
                return p;
            out.compounds.push_back(std::move(c));
            // Remembering where the compound ended lets the code tell "a b" from text that merely
            // stopped parsing: only if spaces were skipped, and no other combinator follows them,
            // is it a descendant.
            const size_t before = pos_;
            skipSpaces(s_, pos_);
            if (pos_ >= s_.size())
                break;
            const char ch = s_[pos_];
            if (ch == '>') {
                // After an explicit combinator the loop goes round to compound(), which finds
                // nothing to read in "a >" and returns Invalid.
                ++pos_;
                skipSpaces(s_, pos_);
                out.combinators.push_back(Combinator::Child);
            } else if (ch == '+' || ch == '~') {
                ++pos_;
                skipSpaces(s_, pos_);
                out.combinators.push_back(ch == '+' ? Combinator::Adjacent : Combinator::Sibling);
            } else if (pos_ > before) {
                out.combinators.push_back(Combinator::Descendant);
            } else {
                // Reached when compound() stopped at a character it cannot use with no space
                // before it, as at the '*' in "a*".
                return Parsed::Invalid;
            }
        }
        // Has to come last, since it reads all compounds as well as the pseudo-class counters
        // gathered on the way.
        out.specificity = specificity(out);
        return Parsed::Ok;
    }

    const QString& what() const { return what_; }

  private:
    // Stores the reason that parseList() later fetches through what() for its note.
    Parsed unsupported(const QString& what) {
        what_ = what;
        return Parsed::Unsupported;
    }

    // Reads the longest run of name characters at the cursor, replacing whatever out held. False
    // means the run was empty and the cursor has not moved.
    bool name(std::string& out) {
        const size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        out.assign(s_.substr(start, pos_ - start));
        return pos_ > start;
    }

    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

    // Reads an optional type followed by any number of '#', '.', '[' and ':' parts. Other
    // characters end the compound and are left for parse() to judge.
    Parsed compound(Compound& c) {
        const size_t start = pos_;
        // Both "*" and a missing type leave c.type empty, which is why name()'s result is ignored
        // here and why specificity() counts neither.
        if (at('*'))
            ++pos_;
        else
            name(c.type);
        if (at('|'))
            return unsupported(QStringLiteral("namespace prefixes"));
        while (pos_ < s_.size()) {
            const char ch = s_[pos_];
            Parsed p = Parsed::Ok;
            if (ch == '#' || ch == '.') {
                ++pos_;
                std::string n;
                if (!name(n))
                    return Parsed::Invalid;
                (ch == '#' ? c.ids : c.classes).push_back(std::move(n));
            } else if (ch == '[') {
                p = attribute(c);
            } else if (ch == ':') {
                p = pseudo(c);
            } else if (ch == '\\') {
                return unsupported(QStringLiteral("escaped characters"));
            } else {
                break;
            }
            if (p != Parsed::Ok)
                return p;
        }
        // An unmoved cursor means there was no compound at all. A lone "*" did move it and is Ok.
        return pos_ > start ? Parsed::Ok : Parsed::Invalid;
    }

    Parsed pseudo(Compound& c) {
        ++pos_;
        if (at(':'))
            return unsupported(QStringLiteral("pseudo-elements"));
        std::string n;
        if (!name(n))
            return Parsed::Invalid;
        // Pseudo-class names match regardless of case, so they are lowered before the comparisons
        // with the lower-case tables; type, class and id names keep their case.
        for (char& ch : n)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        if (at('('))
            return functional(c, n);
        if (!simplePseudo(c, n))
            return unsupported(QStringLiteral(":%1").arg(QString::fromStdString(n)));
        // Counts the pseudo-class once however many tests it added: ":only-child" pushes two
        // places but weighs as one class. The functional forms do their own counting.
        ++pseudoClasses_;
        return Parsed::Ok;
    }

    // A pseudo-class without arguments; false when it is not one we know.
    static bool simplePseudo(Compound& c, const std::string& n) {
        using Among = PlaceTest::Among;
        static const struct {
            const char* name;
            Among among;
            bool first, last;
        } places[] = {{"first-child", Among::Elements, true, false},
                      {"last-child", Among::Elements, false, true},
                      {"only-child", Among::Elements, true, true},
                      {"first-of-type", Among::SameType, true, false},
                      {"last-of-type", Among::SameType, false, true},
                      {"only-of-type", Among::SameType, true, true}};
        // Each of these is an nth test with a = 0 and b = 1, counted from the start, from the end,
        // or both. ":only-child" therefore asks to be first from either side.
        for (const auto& p : places) {
            if (n != p.name)
                continue;
            if (p.first)
                c.places.push_back({p.among, false, 0, 1});
            if (p.last)
                c.places.push_back({p.among, true, 0, 1});
            return true;
        }
        if (n == "root")
            c.root = true;
        else if (n == "empty")
            c.empty = true;
        else if (n == "link" || n == "any-link")
            c.link = true;
        else if (isInteractionState(n))
            c.never = true;
        else
            return false;
        return true;
    }

    // A pseudo-class with arguments, at '('.
    Parsed functional(Compound& c, const std::string& n) {
        // The end of the arguments is found before they are read, so the cursor can jump past the
        // ')' and the arguments be parsed as a separate view.
        const size_t close = closingParen(s_, pos_);
        if (close == std::string_view::npos)
            return Parsed::Invalid;
        const std::string_view args = trimmed(s_.substr(pos_ + 1, close - pos_ - 1));
        if (n == "lang")
            return languages(c, args, close);
        pos_ = close + 1;
        // Returns without raising pseudoClasses_, because :not() itself adds no weight;
        // negations() adds that of its argument instead.
        if (n == "not")
            return negations(c, args);
        using Among = PlaceTest::Among;
        static const struct {
            const char* name;
            Among among;
            bool fromEnd;
        } nths[] = {{"nth-child", Among::Elements, false},
                    {"nth-last-child", Among::Elements, true},
                    {"nth-of-type", Among::SameType, false},
                    {"nth-last-of-type", Among::SameType, true}};
        for (const auto& nth : nths) {
            if (n != nth.name)
                continue;
            PlaceTest t{nth.among, nth.fromEnd, 0, 1};
            // Checked ahead of parseNth(), which would refuse the text and so turn a selector to
            // be left out into a rejection of the whole list.
            if (args.find(" of ") != std::string_view::npos)
                return unsupported(QStringLiteral(":%1(… of …)").arg(nth.name));
            if (!parseNth(args, t.a, t.b))
                return Parsed::Invalid;
            c.places.push_back(t);
            ++pseudoClasses_;
            return Parsed::Ok;
        }
        return unsupported(QStringLiteral(":%1()").arg(QString::fromStdString(n)));
    }

    // :not(a, b, ...) of compounds; its specificity is that of its most specific argument.
    Parsed negations(Compound& c, std::string_view args) {
        std::vector<Selector> list;
        // Notes from the arguments are collected apart from the caller's; they serve only to show
        // that something was left out.
        Notes inner;
        // The outermost selector has depth 0, so :not() may be nested four deep and a fifth is
        // reported as unsupported.
        if (depth_ >= kMaxNegationDepth)
            return unsupported(
                QStringLiteral(":not() inside :not() more than %1 deep").arg(kMaxNegationDepth));
        if (!parseList(args, limits_, list, inner, depth_ + 1))
            return Parsed::Invalid;
        // Dropping just the unsupported argument would make the negation exclude less and so match
        // too much; the whole selector is given up instead.
        if (!inner.list().isEmpty())
            return unsupported(QStringLiteral(":not() of what is not supported"));
        uint32_t most = 0;
        for (Selector& sel : list) {
            // Each negation is stored as a single compound, so an argument such as "g > a" has no
            // place to keep its combinator.
            if (sel.compounds.size() != 1)
                return unsupported(QStringLiteral(":not() of combined selectors"));
            // For ":not(.b, #c)" the weights are 1024 and 1048576, and the larger goes into
            // extra_.
            most = std::max(most, sel.specificity);
            c.negations.push_back(std::move(sel.compounds.front()));
        }
        extra_ += most;
        return Parsed::Ok;
    }

    // The languages of :lang(a, "b"), whose ')' is at close.
    Parsed languages(Compound& c, std::string_view list, size_t close) {
        pos_ = close + 1;
        while (!list.empty()) {
            // With no comma left, comma becomes the list's length, so the last entry takes
            // everything that remains.
            const size_t comma = std::min(list.find(','), list.size());
            std::string_view lang = trimmed(list.substr(0, comma));
            // The length test keeps a lone quote character from being taken for both the opening
            // and the closing one.
            if (lang.size() >= 2 && (lang.front() == '"' || lang.front() == '\'') &&
                lang.back() == lang.front())
                lang = lang.substr(1, lang.size() - 2);
            if (lang.empty() || !std::all_of(lang.begin(), lang.end(), isNameChar))
                return Parsed::Invalid;
            c.languages.emplace_back(lang);
            // The min() keeps the step over the comma from running past the end after the last
            // entry, which remove_prefix() does not allow.
            list.remove_prefix(std::min(comma + 1, list.size()));
        }
        if (c.languages.empty())
            return Parsed::Invalid;
        ++pseudoClasses_;
        return Parsed::Ok;
    }

    // The order of the table does not matter, as no operator is the start of another. When none
    // matches, the cursor stays where it was.
    std::optional<AttributeTest::Op> op() {
        static const std::pair<std::string_view, AttributeTest::Op> ops[] = {
            {"=", AttributeTest::Op::Equals},     {"~=", AttributeTest::Op::Includes},
            {"|=", AttributeTest::Op::DashMatch}, {"^=", AttributeTest::Op::Prefix},
            {"$=", AttributeTest::Op::Suffix},    {"*=", AttributeTest::Op::Substring}};
        for (const auto& [text, o] : ops)
            if (s_.compare(pos_, text.size(), text) == 0) {
                pos_ += text.size();
                return o;
            }
        return std::nullopt;
    }

    // Unquoted values must be names and cannot be empty; quoted ones may be empty but must be
    // closed.
    bool value(std::string& out) {
        if (!at('"') && !at('\''))
            return name(out);
        const char quote = s_[pos_++];
        while (pos_ < s_.size() && s_[pos_] != quote) {
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size())
                ++pos_;
            out.push_back(s_[pos_++]);
        }
        if (!at(quote))
            return false;
        ++pos_;
        return true;
    }

    Parsed attribute(Compound& c) {
        ++pos_;
        skipSpaces(s_, pos_);
        // "[href]" goes straight from the name to ']' and leaves op and value as AttributeTest
        // sets them up.
        AttributeTest t;
        if (!name(t.name))
            return at('|') || at('*') ? unsupported(QStringLiteral("namespace prefixes"))
                                      : Parsed::Invalid;
        skipSpaces(s_, pos_);
        // A '|' followed by '=' is the operator, as in "[lang|=en]"; any other '|' after the name
        // marks a namespace prefix.
        if (at('|') && !(pos_ + 1 < s_.size() && s_[pos_ + 1] == '='))
            return unsupported(QStringLiteral("namespace prefixes"));
        if (!at(']')) {
            const auto o = op();
            if (!o)
                return Parsed::Invalid;
            t.op = *o;
            skipSpaces(s_, pos_);
            if (!value(t.value))
                return Parsed::Invalid;
            skipSpaces(s_, pos_);
            if (at('i') || at('I'))
                return unsupported(QStringLiteral("case-insensitive attribute tests"));
            // The 's' flag asks for a case-sensitive comparison, so it is stepped over and nothing
            // is recorded.
            if (at('s') || at('S')) {
                ++pos_;
                skipSpaces(s_, pos_);
            }
        }
        if (!at(']'))
            return Parsed::Invalid;
        ++pos_;
        c.attributes.push_back(std::move(t));
        return Parsed::Ok;
    }

    // Packs ids, classes and types into ten bits each, so that selectors compare as plain
    // integers. "#a.b c" gives 1 << 20 | 1 << 10 | 1, which is 1049601.
    uint32_t specificity(const Selector& sel) const {
        uint32_t ids = 0, classes = uint32_t(pseudoClasses_), types = 0;
        for (const Compound& c : sel.compounds) {
            ids += uint32_t(c.ids.size());
            classes += uint32_t(c.classes.size() + c.attributes.size());
            types += c.type.empty() ? 0 : 1;
        }
        // Capping at 1023, the most ten bits hold, stops a large count from spilling into the next
        // higher field.
        const auto cap = [](uint32_t v) { return std::min(v, 1023u); };
        // extra_ is already packed the same way, so it is added to the finished number rather than
        // to one of the counts.
        return (cap(ids) << 20 | cap(classes) << 10 | cap(types)) + extra_;
    }

    std::string_view s_;
    const CssLimits& limits_;
    size_t pos_ = 0;
    int pseudoClasses_ = 0;
    int depth_ = 0;      // of the :not() this selector is an argument of
    uint32_t extra_ = 0; // of :not()'s arguments
    QString what_;
};

bool parseList(std::string_view text, const CssLimits& limits, std::vector<Selector>& out,
               Notes& notes, int depth) {
    // Results gather here and move to out only on success, so a false return leaves out untouched.
    // Notes added before the failure do remain.
    std::vector<Selector> selectors;
    size_t pos = 0;
    while (true) {
        // Commas inside attribute values and brackets do not separate selectors.
        size_t end = pos;
        int brackets = 0;
        while (end < text.size() && !(brackets == 0 && text[end] == ',')) {
            const char c = text[end];
            if (c == '"' || c == '\'') {
                const size_t close = text.find(c, end + 1);
                // An unclosed string runs to the end of the text, so commas after its quote
                // separate nothing.
                end = close == std::string_view::npos ? text.size() : close + 1;
                continue;
            }
            // The depth never drops below 0, so a stray ')' cannot hide the commas that follow it.
            brackets += (c == '[' || c == '(')                   ? 1
                        : (c == ']' || c == ')') && brackets > 0 ? -1
                                                                 : 0;
            ++end;
        }
        const std::string_view piece = trimmed(text.substr(pos, end - pos));
        // Catches empty text, a doubled comma and a trailing one: after "a," the next round starts
        // at the end of the text and finds an empty piece.
        if (piece.empty())
            return false;
        SelectorParser parser(piece, limits, depth);
        Selector sel;
        switch (parser.parse(sel)) {
        case Parsed::Ok:
            selectors.push_back(std::move(sel));
            break;
        case Parsed::Unsupported:
            // The remaining selectors are still read, so a list made up wholly of unsupported ones
            // returns true with out empty.
            notes.add(QStringLiteral("CSS selectors with %1 (left out)").arg(parser.what()));
            break;
        case Parsed::Invalid:
            return false;
        }
        if (end >= text.size())
            break;
        pos = end + 1;
    }
    out = std::move(selectors);
    return true;
}

} // namespace

bool parseSelectorList(std::string_view text, const CssLimits& limits, std::vector<Selector>& out,
                       Notes& notes) {
    return parseList(text, limits, out, notes, 0);
}

} // namespace rvhost::svg
