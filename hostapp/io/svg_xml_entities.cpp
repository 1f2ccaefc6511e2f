/*
 * Replaces references to entities declared in a DOCTYPE with their text, directly in the file's
 * bytes. One pass over the prolog collects the declarations and finds where the body starts; a
 * quick scan then decides whether the body needs rewriting at all. If it does, the body is copied
 * into a new buffer with each reference expanded recursively, under limits on size and steps. The
 * caller's bytes are replaced only once everything has succeeded; otherwise they stay as they were
 * and an error with its line comes back. An empty string means success.
 */
#include "svg_xml_entities.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// What one entity may expand into, and what all of them together may add to the file: a few
// small declared entities are all SVG files use them for.
constexpr size_t kEntityExpansionLimit = 4096;
// 16,777,216 characters, which is 4096 references that each expand to the full 4096.
constexpr size_t kTotalExpansionLimit = size_t(16) << 20;
// How many expansions (an entity inside another) one reference, and all of them together, may
// take: entities that refer to each other in a wide tree cost that many steps whatever little
// they produce.
constexpr size_t kReferenceSteps = 4096;
constexpr size_t kExpansionSteps = size_t(16) << 20;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Defined by what ends a name, so the bytes of non-ASCII UTF-8 characters belong to it. '#' does
// too, which is why callers look at the first character to recognise a reference such as &#38;.
bool isNameChar(char c) {
    return !isSpace(c) && c != '<' && c != '>' && c != '&' && c != ';' && c != '"' && c != '\'' &&
           c != '%' && c != '[' && c != ']' && c != '=';
}

// These stay as references in the output, even if the file declares them itself, so that an
// expanded < or & cannot turn into markup.
bool isPredefined(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

// An external entity has no quoted value after its name, and its value stays empty.
struct Entity {
    std::string value;
    bool external = false;
};

class EntityExpander {
  public:
    EntityExpander(const QByteArray& data, const XmlLimits& limits)
        : text_(data.constData(), size_t(data.size())), limits_(limits) {}

    // Expects the same array the constructor was given, since text_ is a view into it.
    QString run(QByteArray& data) {
        if (!readProlog())
            return error_;
        if (!hasCandidate())
            return {};
        QByteArray out;
        out.reserve(data.size());
        // The prolog is copied unchanged, DOCTYPE included; only what follows it is rewritten.
        out.append(text_.data(), qsizetype(bodyStart_));
        if (!expandBody(out))
            return error_;
        // This releases the bytes text_ points to, so nothing may read text_ afterwards.
        data = std::move(out);
        return {};
    }

  private:
    // Returns false so that a caller can fail and return in one statement. Counting the newlines
    // before `at` is linear, which is acceptable because the first failure ends the run.
    bool fail(size_t at, const QString& what) {
        const auto line = std::count(text_.begin(), text_.begin() + std::ptrdiff_t(at), '\n') + 1;
        error_ = QStringLiteral("line %1: %2").arg(line).arg(what);
        return false;
    }
    // `at` may equal the text's size, but compare throws beyond it, so an npos from after() has to
    // be dealt with before it gets here.
    bool startsWith(size_t at, std::string_view s) const {
        return text_.compare(at, s.size(), s) == 0;
    }
    // The position after `close`, searched from `at`; npos when it never comes.
    size_t after(size_t at, std::string_view close) const {
        const size_t p = text_.find(close, at);
        return p == std::string_view::npos ? p : p + close.size();
    }
    size_t skipSpaces(size_t at) const {
        while (at < text_.size() && isSpace(text_[at]))
            ++at;
        return at;
    }
    // Expects `at` on the opening quote and returns the position after the matching one, or the
    // end of the text when there is none.
    size_t skipQuoted(size_t at) const {
        const size_t end = text_.find(text_[at], at + 1);
        return end == std::string_view::npos ? text_.size() : end + 1;
    }
    std::string_view name(size_t at) const {
        size_t end = at;
        while (end < text_.size() && isNameChar(text_[end]))
            ++end;
        return text_.substr(at, end - at);
    }

    // The XML declaration, comments and processing instructions before the root, and the
    // DOCTYPE with its declarations when there is one.
    bool readProlog() {
        const size_t start = startsWith(0, "\xEF\xBB\xBF") ? 3 : 0;
        size_t at = start;
        for (;;) {
            at = skipSpaces(at);
            // The character after "<?xml" is checked so that <?xml-stylesheet ...?> is still
            // accepted anywhere in the prolog.
            if (startsWith(at, "<?xml") && at + 5 < text_.size() &&
                (isSpace(text_[at + 5]) || text_[at + 5] == '?') && at != start)
                return fail(at, QStringLiteral("XML declaration not at start of document."));
            if (startsWith(at, "<?"))
                at = after(at, "?>");
            else if (startsWith(at, "<!--"))
                at = after(at, "-->");
            else
                break;
            // bodyStart_ is still 0 here, so the whole text counts as body. It holds just comments
            // and instructions up to the unfinished one, and expandBody copies those through
            // unchanged.
            if (at == std::string_view::npos)
                return true; // the reader reports the unfinished markup
        }
        bodyStart_ = at;
        if (!startsWith(at, "<!DOCTYPE"))
            return true;
        return readDoctype(at + 9);
    }

    bool readDoctype(size_t at) {
        while (at < text_.size() && text_[at] != '[' && text_[at] != '>') {
            // Quoted identifiers are skipped whole, so a '[' or '>' inside one does not end the
            // scan.
            if (text_[at] == '"' || text_[at] == '\'') {
                at = skipQuoted(at);
                continue;
            }
            if (startsWith(at, "SYSTEM") || startsWith(at, "PUBLIC"))
                externalSubset_ = true;
            ++at;
        }
        if (at < text_.size() && text_[at] == '[' && !readInternalSubset(at + 1, &at))
            return false;
        const size_t end = text_.find('>', at);
        bodyStart_ = end == std::string_view::npos ? text_.size() : end + 1;
        return true;
    }

    // Leaves *end on the closing ']' or at the end of the text. False means that an entity
    // declaration was refused.
    bool readInternalSubset(size_t at, size_t* end) {
        while (at < text_.size()) {
            at = skipSpaces(at);
            if (at >= text_.size() || text_[at] == ']')
                break;
            if (startsWith(at, "<!--")) {
                at = after(at, "-->");
            } else if (startsWith(at, "<?")) {
                at = after(at, "?>");
            } else if (startsWith(at, "<!ENTITY")) {
                if (!readEntity(at))
                    return false;
                // The end is found separately from readEntity, so the scan moves on correctly even
                // when that returned early.
                at = declarationEnd(at);
            } else if (text_[at] == '<') {
                at = declarationEnd(at);
            } else {
                ++at; // a parameter entity reference or stray text: the reader judges it
            }
            if (at == std::string_view::npos)
                at = text_.size();
        }
        *end = at;
        return true;
    }

    // Skips quoted strings on the way, so <!ENTITY a "x>y"> ends at its last '>', not at the one
    // in the value.
    size_t declarationEnd(size_t at) const {
        ++at;
        while (at < text_.size() && text_[at] != '>') {
            if (text_[at] == '"' || text_[at] == '\'')
                at = skipQuoted(at);
            else
                ++at;
        }
        return std::min(at + 1, text_.size());
    }

    // Parameter entities and repeated names count towards the limit too, though neither is stored.
    // With the default of 64, the 65th declaration fails.
    bool readEntity(size_t start) {
        // Entities are where "billion laughs" documents hide; SVG needs at most a few.
        if (++declarations_ > limits_.maxEntityDeclarations)
            return fail(start, QStringLiteral("too many entity declarations"));
        size_t at = skipSpaces(start + 8);
        const bool parameter = at < text_.size() && text_[at] == '%';
        if (parameter)
            at = skipSpaces(at + 1);
        const std::string_view n = name(at);
        at = skipSpaces(at + n.size());
        if (parameter || n.empty() || entities_.count(std::string(n)) != 0)
            return true; // the first declaration of a name is the one that holds
        Entity e;
        if (at < text_.size() && (text_[at] == '"' || text_[at] == '\'')) {
            const size_t close = skipQuoted(at);
            // `close` lies one past the closing quote, hence the 2. For "abc" with its opening
            // quote at 10, close is 15 and the length is 15 - 10 - 2 = 3. The value is kept raw;
            // references in it are resolved when it is used.
            e.value = std::string(text_.substr(at + 1, close - at - 2));
        } else {
            e.external = true;
        }
        entities_.emplace(std::string(n), std::move(e));
        return true;
    }

    // Whether the body refers to any entity but the predefined ones; most files do not, and
    // are then read as they are.
    bool hasCandidate() const {
        // Comments and character data sections are searched as well. A match there costs a
        // needless copy but changes nothing, as expandBody passes them through.
        size_t at = bodyStart_;
        while ((at = text_.find('&', at)) != std::string_view::npos) {
            ++at;
            const std::string_view n = name(at);
            if (!n.empty() && n[0] != '#' && !isPredefined(n) && at + n.size() < text_.size() &&
                text_[at + n.size()] == ';')
                return true;
        }
        return false;
    }

    // Copies markup that holds no references (comments, character data sections, processing
    // instructions) as it is.
    bool copyThrough(size_t& at, std::string_view close, QByteArray& out) const {
        // Markup that is never closed takes the rest of the text with it.
        size_t end = after(at, close);
        if (end == std::string_view::npos)
            end = text_.size();
        out.append(text_.data() + at, qsizetype(end - at));
        at = end;
        return true;
    }

    // Tracks tags and quotes in the source text only. Expanded text goes straight to `out` and is
    // not scanned again, so an entity holding <rect/> adds an element without disturbing this
    // state.
    bool expandBody(QByteArray& out) {
        size_t at = bodyStart_;
        char quote = 0; // inside a tag's attribute value
        bool inTag = false;
        while (at < text_.size()) {
            const char c = text_[at];
            if (!inTag && c == '<') {
                if (startsWith(at, "<!--"))
                    copyThrough(at, "-->", out);
                else if (startsWith(at, "<![CDATA["))
                    copyThrough(at, "]]>", out);
                else if (startsWith(at, "<?"))
                    copyThrough(at, "?>", out);
                else
                    inTag = true, out.append(c), ++at;
                continue;
            }
            // The quote character is remembered so that the other kind, or a '>', inside the value
            // is plain text.
            if (inTag && quote == 0 && (c == '"' || c == '\''))
                quote = c;
            else if (inTag && c == quote)
                quote = 0;
            else if (inTag && quote == 0 && c == '>')
                inTag = false;
            // An ampersand inside a tag but outside a value is copied like any other character.
            if (c == '&' && (!inTag || quote != 0)) {
                if (!reference(at, quote != 0, out))
                    return false;
                continue;
            }
            out.append(c);
            ++at;
        }
        return true;
    }

    // The reference at `at` (an ampersand): replaced when declared, kept when predefined.
    bool reference(size_t& at, bool inValue, QByteArray& out) {
        const std::string_view n = name(at + 1);
        const size_t end = at + 1 + n.size();
        if (n.empty() || n[0] == '#' || isPredefined(n) || end >= text_.size() ||
            text_[end] != ';') {
            // Just the ampersand is written; the main loop copies the rest of the reference as
            // ordinary characters.
            out.append('&');
            ++at;
            return true;
        }
        if (const auto it = entities_.find(std::string(n));
            inValue && it != entities_.end() && it->second.external)
            return fail(at, QStringLiteral("Reference to external entity '%1' in attribute value.")
                                .arg(QString::fromUtf8(n.data(), qsizetype(n.size()))));
        std::string expanded;
        std::vector<std::string> active;
        referenceStart_ = steps_;
        if (!expand(at, std::string(n), active, expanded))
            return false;
        // Counted before escaping, so the quotes and brackets written as references below do not
        // add to it.
        grown_ += expanded.size();
        if (grown_ > kTotalExpansionLimit)
            return fail(at, QStringLiteral("entities expand to more than %1 characters in all "
                                           "(the entity expansion limit)")
                                .arg(kTotalExpansionLimit));
        if (inValue)
            escapeForValue(expanded);
        out.append(expanded.data(), qsizetype(expanded.size()));
        at = end + 1;
        return true;
    }

    // Appends the text of `n` to `out`, calling itself for references in the value. `at` is the
    // reference in the body and serves only for error messages. `active` holds the names being
    // expanded, each once, so the recursion cannot go deeper than the number of declared entities
    // allows.
    bool expand(size_t at, const std::string& n, std::vector<std::string>& active,
                std::string& out) {
        // Counted before the lookup, so references that yield nothing also use up steps.
        if (++steps_ > kExpansionSteps || steps_ - referenceStart_ > kReferenceSteps)
            return fail(at, QStringLiteral("entities refer to each other too many times (the "
                                           "entity expansion limit)"));
        const auto it = entities_.find(n);
        if (it == entities_.end()) {
            if (externalSubset_)
                return true; // it may be declared in the external subset, which is not read
            return fail(at, QStringLiteral("entity '%1' is not declared")
                                .arg(QString::fromUtf8(n.data(), qsizetype(n.size()))));
        }
        // An external entity in character data, or inside another entity, simply expands to
        // nothing.
        if (it->second.external)
            return true;
        // With a referring to b and b to a, the third call finds a in [a, b] and stops.
        if (std::find(active.begin(), active.end(), n) != active.end())
            return fail(at, QStringLiteral("entity '%1' refers to itself")
                                .arg(QString::fromUtf8(n.data(), qsizetype(n.size()))));
        active.push_back(n);
        const std::string& value = it->second.value;
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string_view rest = std::string_view(value).substr(i + 1);
            size_t len = 0;
            while (len < rest.size() && isNameChar(rest[len]))
                ++len;
            const std::string_view inner = rest.substr(0, len);
            if (value[i] == '&' && !inner.empty() && inner[0] != '#' && !isPredefined(inner) &&
                len < rest.size() && rest[len] == ';') {
                if (!expand(at, std::string(inner), active, out))
                    return false;
                // Lands on the ';', which the loop then steps over. In "x&b;y", i goes from 1 to 3
                // and continues at 4, the y.
                i += len + 1;
            } else {
                out += value[i];
            }
            // `out` is shared by the whole nesting, so this measures the complete reference: 4096
            // characters pass, 4097 do not.
            if (out.size() > kEntityExpansionLimit)
                return fail(at, QStringLiteral("Entity expands to more characters than the "
                                               "entity expansion limit."));
        }
        // Taking the name off again allows an entity to be used twice side by side, as in
        // "&b;&b;".
        active.pop_back();
        return true;
    }

    // Inside an attribute value the replacement is text: quotes and markup characters are
    // written as references so that they do not end the value.
    static void escapeForValue(std::string& s) {
        // Both kinds of quote are escaped because the delimiter is not known here. '&' is left
        // alone: those remaining belong to predefined or character references, and escaping them
        // would turn these into literal text.
        std::string escaped;
        escaped.reserve(s.size());
        for (char c : s) {
            if (c == '"')
                escaped += "&quot;";
            else if (c == '\'')
                escaped += "&apos;";
            else if (c == '<')
                escaped += "&lt;";
            else
                escaped += c;
        }
        s = std::move(escaped);
    }

    std::string_view text_;
    // Held by reference, so the caller's limits must outlive the expander.
    const XmlLimits& limits_;
    QString error_;
    size_t bodyStart_ = 0;
    bool externalSubset_ = false;
    int declarations_ = 0;
    // General entities only, under the first declaration of each name. It is complete before the
    // body is read and does not change during expansion, so expand can hold references into it.
    std::map<std::string, Entity> entities_;
    size_t grown_ = 0;
    size_t steps_ = 0;          // expansions made (kExpansionSteps)
    size_t referenceStart_ = 0; // steps_ when the current reference began
};

} // namespace

QString expandEntities(QByteArray& data, const XmlLimits& limits) {
    return EntityExpander(data, limits).run(data);
}

} // namespace rvhost::svg
