/*
 * Turns style sheet text into rules appended to the caller's list, and the text of a rule body or
 * style attribute into declarations. parseStyleSheet strips the comments, then moves one position
 * through the text: at-rules go to importRule or skipAtRule, the rest is read as a selector list
 * with a brace block. importSheet calls parseStyleSheet again for an imported file, so its rules
 * land in the same list ahead of the importing sheet's own, while CssImports carries the folder,
 * byte count and open sheets through that recursion. Unreadable parts of a sheet leave a note and
 * the scan goes on behind them.
 */
#include "svg_css.h"

#include <QFileInfo>
#include <algorithm>

#include "io/linked_file.h"
#include "svg_colour.h"
#include "svg_number.h"

namespace rvhost::svg {

namespace {

QString latin(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The end of the string whose quote is at pos: after its closing quote, or at the end of the
// line or text when it has none.
size_t skipString(std::string_view s, size_t pos) {
    const char quote = s[pos];
    for (++pos; pos < s.size(); ++pos) {
        // A backslash hides the next character, so an escaped quote or line break does not end the
        // string. One at the very end pushes pos past the size, which ends the loop and still
        // returns s.size().
        if (s[pos] == '\\') {
            ++pos;
            continue;
        }
        if (s[pos] == quote)
            return pos + 1;
        // The line break is left for the caller, so a missing quote spoils its line and not the
        // rest of the sheet. The result lies past the opening quote in each case, so callers that
        // jump to it cannot stall.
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
        // Strings are copied whole, so a comment mark inside quotes stays text.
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
        // In "url(a;b); x" the ';' after a is at depth 1 and passed over, and the one after ')' is
        // found. The test comes before depth changes, so a bracket could itself be a stop.
        if (depth == 0 && stops.find(c) != std::string_view::npos)
            return pos;
        // Both kinds of bracket share one counter; a closing one too many is ignored, as a
        // negative depth would hide the stops that follow.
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
    // The scan starts on the '{' itself, which makes the depth 1; nested blocks, such as the rules
    // in an @media, must close before the outer '}' brings it back to 0.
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

// Bytes from 0x80 up count, so UTF-8 names pass whole; the cast is needed because char may be
// signed.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Takes "!important" off the end of a value.
bool takeImportant(std::string_view& value) {
    // The value changes only when the keyword follows the last '!': "red ! important" becomes
    // "red" and gives true, "red !x" stays as it is.
    const size_t bang = value.rfind('!');
    if (bang == std::string_view::npos ||
        !equalsNoCase(trimmed(value.substr(bang + 1)), "important"))
        return false;
    value = trimmed(value.substr(0, bang));
    return true;
}

// The name of the at-rule at pos ('@'), lower case, and where it ends.
std::string atRuleName(std::string_view s, size_t pos, size_t* nameEnd) {
    // An '@' with no name after it gives an empty name and a nameEnd of pos + 1.
    size_t end = pos + 1;
    while (end < s.size() && isNameChar(s[end]))
        ++end;
    *nameEnd = end;
    return lowerCase(s.substr(pos + 1, end - pos - 1));
}

// An at-rule at pos ('@'): skipped up to its ';' or past its block, with a note.
size_t skipAtRule(std::string_view s, size_t pos, Notes& notes) {
    size_t nameEnd = pos;
    const std::string name = atRuleName(s, pos, &nameEnd);
    if (name != "charset")
        notes.add(QStringLiteral("CSS @%1 rules (left out)").arg(latin(name)));
    const size_t stop = findAtTopLevel(s, nameEnd, ";{");
    if (stop == std::string_view::npos)
        return s.size();
    // closingBrace gives s.size() for a block that is never closed, so the + 1 has to be capped.
    return s[stop] == ';' ? stop + 1 : std::min(closingBrace(s, stop) + 1, s.size());
}

// The address of an @import's prelude ("a.css", url(a.css), url("a.css")) and, after it, the
// media it is for; false when there is none.
bool importAddress(std::string_view prelude, std::string* href, std::string_view* media) {
    // Traced for url("a.css") screen: the prefix goes, skipString returns 7 for the quoted name,
    // href becomes a.css, the ')' is removed and media is left as screen.
    std::string_view p = trimmed(prelude);
    const bool url = p.size() > 4 && equalsNoCase(p.substr(0, 4), "url(");
    if (url)
        p.remove_prefix(4);
    p = trimmed(p);
    size_t end = 0;
    if (!p.empty() && (p[0] == '"' || p[0] == '\'')) {
        end = skipString(p, 0);
        // A lone quote gives an end of 1 and would pass as its own closing quote, hence the test
        // for at least 2.
        if (end < 2 || p[end - 1] != p[0])
            return false;
        href->assign(p.substr(1, end - 2));
    } else if (url) {
        end = p.find(')');
        if (end == std::string_view::npos)
            return false;
        href->assign(trimmed(p.substr(0, end)));
    } else {
        return false;
    }
    p.remove_prefix(end);
    // The unquoted form has stopped on its ')' and the quoted form before it, so both have it
    // removed here.
    if (url) {
        p = trimmed(p);
        if (p.empty() || p[0] != ')')
            return false;
        p.remove_prefix(1);
    }
    *media = trimmed(p);
    return !href->empty();
}

// Whether a sheet for `media` (a comma-separated list, empty for all) applies to a drawing.
bool forDrawing(std::string_view media) {
    if (media.empty())
        return true;
    size_t pos = 0;
    while (pos <= media.size()) {
        const size_t comma = std::min(media.find(',', pos), media.size());
        // Entries are compared whole: "print, screen" applies through its second entry, "screen
        // and (color)" does not.
        const std::string_view m = trimmed(media.substr(pos, comma - pos));
        if (equalsNoCase(m, "all") || equalsNoCase(m, "screen"))
            return true;
        pos = comma + 1;
    }
    return false;
}

void noteUnreadable(Notes& notes) {
    notes.add(QStringLiteral("unreadable CSS rules (left out)"));
}

} // namespace

std::vector<CssDeclaration> parseDeclarations(std::string_view text, int* malformed) {
    // Owns the stripped copy that text then views, so it must live as long as the loop; text
    // without a comment mark is read in place.
    std::string storage;
    if (text.find("/*") != std::string_view::npos) {
        storage = withoutComments(text);
        text = storage;
    }
    std::vector<CssDeclaration> out;
    size_t pos = 0;
    while (pos < text.size()) {
        // A ';' inside quotes or brackets does not split, so url(data:image/png;base64,AA) stays
        // one value.
        size_t end = findAtTopLevel(text, pos, ";");
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view decl = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (decl.empty())
            continue;
        // Later colons belong to the value. Without a colon both name and value end up empty,
        // which counts as malformed below.
        const size_t colon = decl.find(':');
        const std::string_view name =
            trimmed(decl.substr(0, colon == std::string_view::npos ? 0 : colon));
        std::string_view value =
            colon == std::string_view::npos ? std::string_view{} : trimmed(decl.substr(colon + 1));
        // Taken off before the test for an empty value, so "fill: !important" is malformed too.
        const bool important = takeImportant(value);
        if (name.empty() || value.empty() || !std::all_of(name.begin(), name.end(), isNameChar)) {
            if (malformed != nullptr)
                ++*malformed;
            continue;
        }
        out.push_back({lowerCase(name), std::string(value), important});
    }
    return out;
}

namespace {

// Reads the sheet an @import names into `rules`.
void importSheet(const std::string& href, const CssLimits& limits, std::vector<CssRule>& rules,
                 Notes& notes, CssImports& imports) {
    // open leaves out the outermost sheet, so with a limit of 8 the eighth nested import is still
    // read and the ninth is not.
    if (int(imports.open.size()) >= limits.maxImportDepth) {
        notes.add(
            QStringLiteral("CSS @import more than %1 deep (left out)").arg(limits.maxImportDepth));
        return;
    }
    LinkedFile file = readLinkedFile(href, imports.folder, imports.maxBytes - imports.bytesRead);
    if (file.problem == LinkedFile::Problem::Refused) {
        notes.add(QStringLiteral("CSS @import of network or other addresses (not fetched)"));
        return;
    }
    if (file.problem != LinkedFile::Problem::None) {
        notes.add(QStringLiteral("CSS @import of files that cannot be read (left out)"));
        return;
    }
    // Just the sheets still open are searched: a loop stops here, while a sheet imported twice
    // side by side is read twice.
    if (std::find(imports.open.begin(), imports.open.end(), file.path) != imports.open.end()) {
        notes.add(QStringLiteral("CSS @import of a sheet that imports itself (left out)"));
        return;
    }
    imports.bytesRead += file.bytes.size();
    // Addresses in the imported sheet are relative to its own folder, so the folder changes for
    // the nested parse and is put back for the imports that follow. The path must be on open
    // during that parse, or the loop and depth tests would miss it.
    const QString folder = imports.folder;
    imports.folder = QFileInfo(file.path).absolutePath();
    imports.open.push_back(file.path);
    parseStyleSheet(std::string_view(file.bytes.constData(), size_t(file.bytes.size())), limits,
                    rules, notes, &imports);
    imports.open.pop_back();
    imports.folder = folder;
}

// An @import rule whose name ends at nameEnd: its sheet read where it may be; returns where the
// rule ends.
size_t importRule(std::string_view s, size_t nameEnd, bool allowed, const CssLimits& limits,
                  std::vector<CssRule>& rules, Notes& notes, CssImports* imports) {
    const size_t stop = findAtTopLevel(s, nameEnd, ";{");
    // An @import has no block; one with braces is skipped whole, so its contents are not taken for
    // rules.
    if (stop == std::string_view::npos || s[stop] == '{') {
        noteUnreadable(notes);
        return stop == std::string_view::npos ? s.size()
                                              : std::min(closingBrace(s, stop) + 1, s.size());
    }
    std::string href;
    std::string_view media;
    if (!importAddress(s.substr(nameEnd, stop - nameEnd), &href, &media))
        noteUnreadable(notes);
    else if (!allowed)
        notes.add(QStringLiteral("CSS @import after other rules (left out)"));
    else if (!forDrawing(media))
        notes.add(QStringLiteral("CSS @import for other media (left out)"));
    else if (imports == nullptr)
        notes.add(QStringLiteral("CSS @import rules (left out)"));
    else
        importSheet(href, limits, rules, notes, *imports);
    return stop + 1;
}

} // namespace

void parseStyleSheet(std::string_view sheet, const CssLimits& limits, std::vector<CssRule>& rules,
                     Notes& notes, CssImports* imports) {
    // Must outlive the loop, as s and the pieces cut from it view this copy.
    const std::string text = withoutComments(sheet);
    const std::string_view s = text;
    size_t pos = 0;
    bool importsAllowed = true; // @import comes before every other rule but @charset
    while (true) {
        skipSpaces(s, pos);
        if (pos >= s.size())
            return;
        if (s[pos] == '@') {
            size_t nameEnd = pos;
            const std::string name = atRuleName(s, pos, &nameEnd);
            if (name == "import") {
                pos = importRule(s, nameEnd, importsAllowed, limits, rules, notes, imports);
                continue;
            }
            // A @charset leaves imports allowed, another at-rule ends them for the rest of the
            // sheet. An @import does not change the flag, so several can follow each other.
            importsAllowed = importsAllowed && name == "charset";
            pos = skipAtRule(s, pos, notes);
            continue;
        }
        importsAllowed = false;
        // A '}' met before a '{' ends the broken piece: in "a } b { }" the scan resumes at b.
        const size_t open = findAtTopLevel(s, pos, "{}");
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
        // The list holds the rules of earlier and imported sheets too, so the limit spans them.
        // pos is already behind the block, so the scan goes on without storing.
        if (int(rules.size()) >= limits.maxRules) {
            notes.add(
                QStringLiteral("CSS rules beyond the first %1 (left out)").arg(limits.maxRules));
            continue;
        }
        CssRule rule;
        // A list that cannot be read drops the whole rule, as in CSS; unsupported selectors are
        // merely missing from it.
        if (!parseSelectorList(prelude, limits, rule.selectors, notes)) {
            noteUnreadable(notes);
            continue;
        }
        int malformed = 0;
        auto block = std::make_shared<CssBlock>();
        block->declarations = parseDeclarations(body, &malformed);
        if (malformed > 0)
            notes.add(QStringLiteral("unreadable CSS declarations (left out)"));
        if (int(block->declarations.size()) > limits.maxDeclarations) {
            notes.add(QStringLiteral("CSS rules of more than %1 declarations (cut)")
                          .arg(limits.maxDeclarations));
            block->declarations.resize(size_t(limits.maxDeclarations));
        }
        // A readable list can still be empty when none of its selectors is supported. Stored rules
        // therefore have something to match and something to apply.
        if (rule.selectors.empty() || block->declarations.empty())
            continue;
        rule.block = std::move(block);
        rules.push_back(std::move(rule));
    }
}

} // namespace rvhost::svg
