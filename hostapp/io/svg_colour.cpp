#include "svg_colour.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cctype>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Rgb> parseHex(std::string_view s) {
    if (s.size() != 3 && s.size() != 6)
        return std::nullopt;
    int v[6];
    for (size_t i = 0; i < s.size(); ++i)
        if ((v[i] = hexValue(s[i])) < 0)
            return std::nullopt;
    if (s.size() == 3)
        return Rgb{v[0] * 17 / 255.0, v[1] * 17 / 255.0, v[2] * 17 / 255.0};
    if (s.size() == 6)
        return Rgb{(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0,
                   (v[4] * 16 + v[5]) / 255.0};
    return std::nullopt;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// rgb(r, g, b) with integers 0..255 or percentages; values are clamped.
std::optional<Rgb> parseFunctional(std::string_view s) {
    size_t pos = 4; // after "rgb("
    double c[3];
    for (int i = 0; i < 3; ++i) {
        if (scanNumber(s, pos, c[i]) != NumberStatus::Ok)
            return std::nullopt;
        if (pos < s.size() && s[pos] == '%') {
            c[i] *= 2.55;
            ++pos;
        }
        c[i] = std::clamp(c[i], 0.0, 255.0) / 255.0;
        skipSpaces(s, pos);
        if (i < 2) {
            if (pos >= s.size() || s[pos] != ',')
                return std::nullopt;
            ++pos;
        }
    }
    skipSpaces(s, pos);
    if (pos + 1 != s.size() || s[pos] != ')')
        return std::nullopt;
    return Rgb{c[0], c[1], c[2]};
}

// The colour keywords of SVG 1.1 are exactly QColor's named colours.
std::optional<Rgb> parseKeyword(std::string_view s) {
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
            return std::nullopt;
    const QString name = QString::fromLatin1(s.data(), qsizetype(s.size())).toLower();
    if (name == QLatin1String("transparent") || !QColor::isValidColorName(name))
        return std::nullopt;
    const QColor c = QColor::fromString(name);
    return Rgb{c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0};
}

} // namespace

std::optional<Rgb> parseColour(std::string_view text) {
    const std::string_view s = trimmed(text);
    if (s.empty())
        return std::nullopt;
    if (s[0] == '#')
        return parseHex(s.substr(1));
    if (startsWithNoCase(s, "rgb("))
        return parseFunctional(s);
    return parseKeyword(s);
}

std::optional<Paint> parsePaint(std::string_view text) {
    std::string_view s = trimmed(text);
    if (s == "none")
        return Paint{};
    if (s == "currentColor")
        return Paint{Paint::Type::CurrentColour, {}, false, {}};
    if (startsWithNoCase(s, "url(")) {
        const size_t close = s.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        Paint p;
        p.reference = true;
        std::string_view inside = trimmed(s.substr(4, close - 4));
        if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\''))
            inside = inside.substr(1, inside.size() - 2);
        if (!inside.empty() && inside.front() == '#')
            p.url = std::string(inside.substr(1));
        const std::string_view fallback = trimmed(s.substr(close + 1));
        if (fallback.empty() || fallback == "none")
            return p;
        if (fallback == "currentColor") {
            p.type = Paint::Type::CurrentColour;
            return p;
        }
        const auto c = parseColour(fallback);
        if (!c)
            return std::nullopt;
        p.type = Paint::Type::Colour;
        p.rgb = *c;
        return p;
    }
    const auto c = parseColour(s);
    if (!c)
        return std::nullopt;
    return Paint{Paint::Type::Colour, *c, false, {}};
}

} // namespace rvhost::svg
