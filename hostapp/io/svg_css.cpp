/*
 * Cuts CSS text into rules and declarations. parseStyleSheet removes the comments, then moves one
 * position through the sheet: it steps over at-rules, and splits the rest into a selector list for
 * parseSelectorList and a block for parseDeclarations, which also works alone on a style
 * attribute. The scanning helpers treat quoted strings as opaque, so a brace or semicolon inside
 * one ends nothing. Problems in a sheet become notes and do not stop the rules after them from
 * being read.
 */
#include "svg_css.h"

#include <algorithm>

#include "svg_colour.h"
#include "svg_number.h"

namespace rvhost::svg {

namespace {

// Decodes UTF-8, so an at-rule name with letters beyond ASCII reaches the note intact.
QString latin(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The end of the string whose quote is at pos: after its closing quote, or at the end of the
// line or text when it has none.
size_t skipString(std::string_view s, size_t pos) {
    const char quote = s[pos];
    for (++pos; pos < s.size(); ++pos) {
        // Steps over the escaped character as well, so \" does not close the string and an escaped
        // line break does not end it.
        if (s[pos] == '\\') {
            ++pos;
            continue;
        }
        if (s[pos] == quote)
            return pos + 1;
        if (s[pos] == '\n')
            return pos;
    }
    return s.size();
}

// The text without its comments and without the <!-- --> markers old files wrap sheets in.
std::string withoutComments(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            const size_t end = skipString(s, pos);
            out.append(s.substr(pos, end - pos));
            pos = end;
        } else if (s.compare(pos, 2, "/*") == 0) {
            const size_t end = s.find("*/", pos + 2);
            pos = end == std::string_view::npos ? s.size() : end + 2;
            out.push_back(' ');
        } else if (s.compare(pos, 4, "<!--") == 0 || s.compare(pos, 3, "-->") == 0) {
            pos += s[pos] == '<' ? 4 : 3;
            out.push_back(' ');
        } else {
            out.push_back(c);
            ++pos;
        }
    }
    return out;
}

// The first of `stops` at pos or after it that is outside strings and brackets; npos if none.
size_t findAtTopLevel(std::string_view s, size_t pos, std::string_view stops) {
    int depth = 0;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            pos = skipString(s, pos);
            continue;
        }
        // Tested before the depth changes, so a bracket can itself be a stop. With ';' as the
        // stop, "fill:url(a;b);x" ends at the second semicolon, since the first is at depth 1.
        if (depth == 0 && stops.find(c) != std::string_view::npos)
            return pos;
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        ++pos;
    }
    return std::string_view::npos;
}

// The '}' that closes the block opened at `open`; the text's end when it is never closed.
size_t closingBrace(std::string_view s, size_t open) {
    // The brace at `open` brings the depth to 1 itself, so `open` must stand on a '{'; nested
    // blocks are then passed over whole.
    int depth = 0;
    for (size_t pos = open; pos < s.size();) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            pos = skipString(s, pos);
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return pos;
        ++pos;
    }
    return s.size();
}

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Takes "!important" off the end of a value.
bool takeImportant(std::string_view& value) {
    // Spaces may follow the '!' and case does not matter: "red ! IMPORTANT" leaves "red". Without
    // the mark the value is untouched.
    const size_t bang = value.rfind('!');
    if (bang == std::string_view::npos ||
        !equalsNoCase(trimmed(value.substr(bang + 1)), "important"))
        return false;
    value = trimmed(value.substr(0, bang));
    return true;
}

// An at-rule at pos ('@'): skipped up to its ';' or past its block, with a note.
size_t skipAtRule(std::string_view s, size_t pos, Notes& notes) {
    size_t nameEnd = pos + 1;
    while (nameEnd < s.size() && isNameChar(s[nameEnd]))
        ++nameEnd;
    const std::string name = lowerCase(s.substr(pos + 1, nameEnd - pos - 1));
    // @charset names an encoding and holds no styling, so nothing is noted for it.
    if (name != "charset")
        notes.add(QStringLiteral("CSS @%1 rules (left out)").arg(latin(name)));
    const size_t stop = findAtTopLevel(s, nameEnd, ";{");
    if (stop == std::string_view::npos)
        return s.size();
    // closingBrace gives the text's end for an unclosed block, and one past that would be out of
    // range, hence the min.
    return s[stop] == ';' ? stop + 1 : std::min(closingBrace(s, stop) + 1, s.size());
}

void noteUnreadable(Notes& notes) {
    notes.add(QStringLiteral("unreadable CSS rules (left out)"));
}

} // namespace

std::vector<CssDeclaration> parseDeclarations(std::string_view text, int* malformed) {
    // When there are comments, text becomes a view of this string, so it must live as long as the
    // loop. The results hold their own copies.
    std::string storage;
    if (text.find("/*") != std::string_view::npos) {
        storage = withoutComments(text);
        text = storage;
    }
    std::vector<CssDeclaration> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = findAtTopLevel(text, pos, ";");
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view decl = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (decl.empty())
            continue;
        const size_t colon = decl.find(':');
        const std::string_view name =
            trimmed(decl.substr(0, colon == std::string_view::npos ? 0 : colon));
        std::string_view value =
            colon == std::string_view::npos ? std::string_view{} : trimmed(decl.substr(colon + 1));
        // Taken off before the test for an empty value, so "fill: !important" counts as malformed.
        const bool important = takeImportant(value);
        if (name.empty() || value.empty() || !std::all_of(name.begin(), name.end(), isNameChar)) {
            // Adds to the caller's count without resetting it, so the caller sets it to zero
            // first.
            if (malformed != nullptr)
                ++*malformed;
            continue;
        }
        out.push_back({lowerCase(name), std::string(value), important});
    }
    return out;
}

void parseStyleSheet(std::string_view sheet, const CssLimits& limits, std::vector<CssRule>& rules,
                     Notes& notes) {
    const std::string text = withoutComments(sheet);
    const std::string_view s = text;
    size_t pos = 0;
    while (true) {
        skipSpaces(s, pos);
        if (pos >= s.size())
            return;
        if (s[pos] == '@') {
            pos = skipAtRule(s, pos, notes);
            continue;
        }
        const size_t open = findAtTopLevel(s, pos, "{}");
        // Finding '}' first means no block was opened here; reading resumes just after it.
        if (open == std::string_view::npos || s[open] == '}') {
            noteUnreadable(notes); // a selector without a block, or a brace too many
            if (open == std::string_view::npos)
                return;
            pos = open + 1;
            continue;
        }
        const size_t close = closingBrace(s, open);
        const std::string_view prelude = s.substr(pos, open - pos);
        const std::string_view body = s.substr(open + 1, close - std::min(close, open + 1));
        pos = close + 1;
        // `rules` may already hold those of earlier sheets, so the limit covers them together. It
        // is tested once pos is past the block, so the scan goes on behind a surplus rule.
        if (int(rules.size()) >= limits.maxRules) {
            notes.add(
                QStringLiteral("CSS rules beyond the first %1 (left out)").arg(limits.maxRules));
            continue;
        }
        CssRule rule;
        if (!parseSelectorList(prelude, limits, rule.selectors, notes)) {
            noteUnreadable(notes);
            continue;
        }
        int malformed = 0;
        // One block is shared by pointer, so elements matching the rule need no copies of its
        // declarations.
        auto block = std::make_shared<CssBlock>();
        block->declarations = parseDeclarations(body, &malformed);
        if (malformed > 0)
            notes.add(QStringLiteral("unreadable CSS declarations (left out)"));
        if (int(block->declarations.size()) > limits.maxDeclarations) {
            notes.add(QStringLiteral("CSS rules of more than %1 declarations (cut)")
                          .arg(limits.maxDeclarations));
            block->declarations.resize(size_t(limits.maxDeclarations));
        }
        // A rule with no selector left or nothing to set could have no effect, so it is not stored
        // and does not count towards maxRules.
        if (rule.selectors.empty() || block->declarations.empty())
            continue;
        rule.block = std::move(block);
        rules.push_back(std::move(rule));
    }
}

} // namespace rvhost::svg
