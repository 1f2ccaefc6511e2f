/*
 * Turns byte strings, tags, colours, path anchors and marker outlines into attribute text, and
 * reads that text back. Most of the decoders rest on decodeNumbers for splitting and checking
 * numbers, then add their own count and range checks. Text they cannot read gives no value at all,
 * except that decodeBytes leaves a broken escape as it stands and decodeMarkerVertices drops the
 * unreadable piece and goes on. The escapes made by encodeBytes are what let tags be split at ';'
 * and '=' without ambiguity. No state is kept between calls.
 */
#include "svg_exact.h"

#include <algorithm>
#include <cmath>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

const char kHex[] = "0123456789ABCDEF";

// The parameter is unsigned so that c >> 4 stays within 0..15 for bytes from 0x80 up; a signed
// char would index before kHex. Byte 0xE9 gives "%E9".
void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Length of the valid UTF-8 sequence at i, 0 when the bytes there are not one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80)
        return 1;
    // The lead byte fixes the length and supplies the top bits of the code point. A stray
    // continuation byte (10xxxxxx), or a lead with five or more high bits set, matches no pattern
    // and counts as invalid.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid, and this check has to come before
    // the loop that reads the following bytes.
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80, so both bytes get escaped and decoding restores them unchanged.
    // Surrogates, U+FFFE and U+FFFF are refused as well because XML cannot carry them.
    const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
        cp == 0xFFFF)
        return 0;
    return n;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Gives one part more than there are separators, so "a;;b" gives "a", "" and "b", and an empty
// string gives one empty part. The parts are views into s and must not outlive its bytes.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (true) {
        const size_t e = s.find(sep, pos);
        parts.push_back(
            s.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos));
        if (e == std::string_view::npos)
            return parts;
        pos = e + 1;
    }
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

std::string encodeBytes(std::string_view bytes, std::string_view extra) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t n = utf8Length(bytes, i);
        // The check against `extra` is limited to ASCII, so a lead byte of a longer sequence is
        // not compared with it. '%' is escaped even when not listed; otherwise a literal "%41" in
        // the input would come back as "A".
        if (n == 0 || c < 0x20 || c == 0x7F || c == '%' ||
            (c < 0x80 && extra.find(char(c)) != std::string_view::npos)) {
            // One byte is escaped and scanning resumes at the next, so after a broken sequence the
            // following valid characters are still kept readable. E2 82 followed by "x" becomes
            // "%E2%82x".
            appendEscaped(out, c);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

std::string decodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied as it is, so decoding does not fail.
        // Lower-case digits are accepted too, though encodeBytes writes upper case.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isPlainText(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t n = utf8Length(bytes, i);
        // A tab passes here although encodeBytes escapes it, while line feeds and carriage returns
        // fail. An empty string is plain.
        if (n == 0 || (c < 0x20 && c != '\t') || c == 0x7F)
            return false;
        i += n;
    }
    return true;
}

QString readableCopy(std::string_view bytes) {
    QString s = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Tabs and line breaks go too, being below 0x20. U+FFFD, which fromUtf8 puts in for invalid
    // bytes, lies just under the 0xFFFE limit and stays, as do surrogate pairs.
    s.removeIf(
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() >= 0xFFFE; });
    return s;
}

std::string encodeTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    std::string out;
    for (const auto& [name, value] : tags) {
        // The '=' written for the first tag makes out non-empty even when its name and value are
        // both empty, so this test is enough to place the separators.
        if (!out.empty())
            out += ';';
        out += encodeBytes(name, "=;");
        out += '=';
        out += encodeBytes(value, "=;");
    }
    return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> decodeTags(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> tags;
    // Without this, split would return one empty part, which has no '=', and an empty list would
    // fail to read back.
    if (text.empty())
        return tags;
    for (std::string_view part : split(text, ';')) {
        // The split is at the first '='. Names written by encodeTags have theirs escaped, and a
        // further raw one in foreign text becomes part of the value. One part without '=' rejects
        // the whole list.
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        tags.emplace_back(decodeBytes(part.substr(0, eq)), decodeBytes(part.substr(eq + 1)));
    }
    return tags;
}

std::string encodeColour(const ai::Colour& colour) {
    std::string out = std::to_string(static_cast<int32_t>(colour.kind));
    for (float c : colour.c) {
        out += ' ';
        out += formatFloat(c);
    }
    return out;
}

std::optional<ai::Colour> decodeColour(std::string_view text) {
    const auto numbers = decodeNumbers(text);
    if (!numbers || numbers->size() != 5)
        return std::nullopt;
    const double kind = (*numbers)[0];
    // The number is checked before the cast, so the enum holds one of these four values and a
    // fraction such as 0.5 is refused rather than truncated.
    if (kind != -1 && kind != 0 && kind != 1 && kind != 5)
        return std::nullopt;
    ai::Colour c;
    c.kind = static_cast<ai::ColourKind>(static_cast<int32_t>(kind));
    for (int i = 0; i < 4; ++i) {
        const double v = (*numbers)[size_t(i) + 1];
        if (std::fabs(v) > 1e6)
            return std::nullopt;
        c.c[i] = static_cast<float>(v);
    }
    return c;
}

void screenColour(const ai::Colour& colour, double& r, double& g, double& b) {
    const double c0 = colour.c[0], c1 = colour.c[1], c2 = colour.c[2], k = colour.c[3];
    switch (colour.kind) {
    case ai::ColourKind::Gray:
        r = g = b = clamp01(1 - c0);
        return;
    case ai::ColourKind::Process:
        // Black is laid over the remaining share of the ink: c0 = 0.5 with k = 0.2 gives 0.5 * 0.8
        // + 0.2 = 0.6, so r = 0.4. The clamp further down is still needed because a negative
        // component would push the result above 1.
        r = 1 - std::min(1.0, c0 * (1 - k) + k);
        g = 1 - std::min(1.0, c1 * (1 - k) + k);
        b = 1 - std::min(1.0, c2 * (1 - k) + k);
        r = clamp01(r);
        g = clamp01(g);
        b = clamp01(b);
        return;
    case ai::ColourKind::RGB:
        r = clamp01(c0);
        g = clamp01(c1);
        b = clamp01(c2);
        return;
    case ai::ColourKind::None:
        break;
    }
    r = g = b = 0;
}

std::string hexColour(const ai::Colour& colour) {
    double r = 0, g = 0, b = 0;
    screenColour(colour, r, g, b);
    static const char lowerHex[] = "0123456789abcdef";
    std::string out = "#";
    for (double v : {r, g, b}) {
        // screenColour keeps v within 0..1, so i is within 0..255 and both digit lookups stay
        // inside the table. 0.4 gives 102, written "66".
        const int i = static_cast<int>(std::lround(v * 255));
        out += lowerHex[i >> 4];
        out += lowerHex[i & 15];
    }
    return out;
}

std::string encodeSegments(const AnchorList& segments) {
    std::string out;
    for (const ai::PathSegment s : segments) {
        for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) {
            out += formatNumber(v);
            out += ' ';
        }
        out += s.corner ? '1' : '0';
        out += ' ';
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

std::optional<std::vector<ai::PathSegment>> decodeSegments(std::string_view text) {
    const auto numbers = decodeNumbers(text);
    // Empty text passes, since 0 is a multiple of 7, and gives an empty list rather than no value;
    // that matches what encodeSegments writes for no anchors.
    if (!numbers || numbers->size() % 7 != 0)
        return std::nullopt;
    std::vector<ai::PathSegment> segments(numbers->size() / 7);
    for (size_t i = 0; i < segments.size(); ++i) {
        const double* n = numbers->data() + i * 7;
        for (int k = 0; k < 6; ++k)
            if (std::fabs(n[k]) > kMaxCoordinate)
                return std::nullopt;
        if (n[6] != 0 && n[6] != 1)
            return std::nullopt;
        segments[i] = {{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, n[6] == 1};
    }
    return segments;
}

std::optional<std::vector<double>> decodeNumbers(std::string_view text) {
    std::vector<double> numbers;
    size_t pos = 0;
    skipSpaces(text, pos);
    while (pos < text.size()) {
        double v = 0;
        if (scanNumber(text, pos, v) != NumberStatus::Ok)
            return std::nullopt;
        numbers.push_back(v);
        // A number must end at a space or at the end of the text, so "1,2" and "1-2" are refused
        // here, unlike in numberList, which accepts commas.
        if (pos < text.size() && !isSvgSpace(text[pos]))
            return std::nullopt;
        skipSpaces(text, pos);
    }
    return numbers;
}

std::string encodeMarkerVertices(const std::vector<PathMarkers::Outline>& outlines) {
    std::string out;
    for (const PathMarkers::Outline& o : outlines) {
        // Each outline writes at least its flag, so out is non-empty from the second one on. Two
        // outlines can read "- 2 5 a 0 3 10 10 0 0 1 | r".
        if (!out.empty())
            out += " | ";
        out += o.repeatedClose ? "r" : "-";
        for (int32_t i : o.inner)
            out += " " + std::to_string(i);
        for (const PathMarkers::Outline::Arc& a : o.arcs)
            out += " a " + std::to_string(a.first) + " " + std::to_string(a.pieces) + " " +
                   formatNumber(a.rx) + " " + formatNumber(a.ry) + " " + formatNumber(a.angle) +
                   (a.large ? " 1" : " 0") + (a.sweep ? " 1" : " 0");
    }
    return out;
}

namespace {

// The upper limit also keeps the later casts to int32_t exact.
bool wholeNumber(double n) {
    return n >= 0 && n <= 1e6 && n == std::floor(n);
}

// One outline's part: the flag, the inner anchors, then each arc after an "a".
PathMarkers::Outline decodeOutline(std::string_view one) {
    while (!one.empty() && one.front() == ' ')
        one.remove_prefix(1);
    PathMarkers::Outline o;
    o.repeatedClose = !one.empty() && one.front() == 'r';
    if (!one.empty())
        one.remove_prefix(1);
    // With no arc, firstArc is npos, so the substr below takes the whole rest and the arc loop
    // does not run.
    const size_t firstArc = one.find('a');
    if (const auto numbers = decodeNumbers(one.substr(0, firstArc)))
        for (double n : *numbers)
            if (wholeNumber(n) && (o.inner.empty() || n > o.inner.back()))
                o.inner.push_back(int32_t(n));
    for (size_t at = firstArc; at != std::string_view::npos;) {
        const size_t next = one.find('a', at + 1);
        const auto n = decodeNumbers(one.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
        // Advanced before the checks, because their `continue` would otherwise test the same arc
        // again without end.
        at = next;
        if (!n || n->size() != 7 || !wholeNumber((*n)[0]) || !wholeNumber((*n)[1]) ||
            !((*n)[1] >= 1) || !((*n)[2] >= 0) || !((*n)[3] >= 0))
            continue;
        o.arcs.push_back({int32_t((*n)[0]), int32_t((*n)[1]), (*n)[2], (*n)[3], (*n)[4],
                          (*n)[5] != 0, (*n)[6] != 0});
    }
    return o;
}

} // namespace

std::vector<PathMarkers::Outline> decodeMarkerVertices(std::string_view text) {
    std::vector<PathMarkers::Outline> out;
    while (!text.empty()) {
        const size_t bar = text.find('|');
        // An outline is added even when nothing in its part can be read, so the ones after it keep
        // their position in the list.
        out.push_back(decodeOutline(text.substr(0, bar)));
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return out;
}

} // namespace rvhost::svg
