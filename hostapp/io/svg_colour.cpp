/*
 * Turns the text of an SVG colour or paint into channels and an alpha from 0 to 1. parsePaint
 * takes a url() reference off the front and handles none and currentColor, then hands what is left
 * to parseColour, which picks the hex, function or keyword parser by a leading '#' or a '('. A
 * function's text is first cut into numbers with units, then converted as RGB or HSL. Unreadable
 * text comes back as an empty optional.
 */
#include "svg_colour.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "svg_number.h"

namespace rvhost::svg {

namespace {

// Negative for anything but a hex digit, which is how parseHex notices bad text.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// #rgb, #rgba, #rrggbb and #rrggbbaa (the text after '#').
std::optional<Rgba> parseHex(std::string_view s) {
    if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8)
        return std::nullopt;
    int v[8];
    for (size_t i = 0; i < s.size(); ++i)
        if ((v[i] = hexValue(s[i])) < 0)
            return std::nullopt;
    // The alpha starts at 1, so #rgb and #rrggbb come out opaque.
    double c[4] = {1, 1, 1, 1};
    const bool shortForm = s.size() <= 4;
    const size_t channels = shortForm ? s.size() : s.size() / 2;
    // Multiplying a digit by 17 doubles it, as 8 becomes 0x88 (136): "#f80" gives 255, 136 and 0,
    // just as "#ff8800" does.
    for (size_t i = 0; i < channels; ++i)
        c[i] = (shortForm ? v[i] * 17 : v[2 * i] * 16 + v[2 * i + 1]) / 255.0;
    return Rgba{{c[0], c[1], c[2]}, c[3]};
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

enum class Unit { None, Percent, Degree, Radian, Gradian, Turn };

struct Component {
    double value = 0;
    Unit unit = Unit::None;
};

// One number of a colour function with its unit, if any.
bool scanComponent(std::string_view s, size_t& pos, Component& out) {
    skipSpaces(s, pos);
    if (scanNumber(s, pos, out.value) != NumberStatus::Ok)
        return false;
    // No name here is the start of another, so their order does not matter. An unknown unit such
    // as px stays in the text, where scanComponents stumbles over it.
    static const std::pair<std::string_view, Unit> units[] = {{"%", Unit::Percent},
                                                              {"deg", Unit::Degree},
                                                              {"grad", Unit::Gradian},
                                                              {"rad", Unit::Radian},
                                                              {"turn", Unit::Turn}};
    out.unit = Unit::None;
    for (const auto& [name, unit] : units)
        if (startsWithNoCase(s.substr(pos), name)) {
            out.unit = unit;
            pos += name.size();
            break;
        }
    return true;
}

// The components inside the parentheses: "a, b, c[, d]" or "a b c[ / d]". Returns how many
// (3 or 4), or 0 when the text does not have that form.
int scanComponents(std::string_view s, Component (&c)[4]) {
    size_t pos = 0;
    if (!scanComponent(s, pos, c[0]))
        return 0;
    skipSpaces(s, pos);
    // What follows the first component settles the syntax for the whole list, so "1, 2 3" fails at
    // the missing second comma.
    const bool commas = pos < s.size() && s[pos] == ',';
    int n = 1;
    while (n < 4) {
        skipSpaces(s, pos);
        if (pos >= s.size())
            break;
        // Commas separate every component, or spaces do and '/' comes before the alpha.
        const char separator = commas ? ',' : n == 3 ? '/' : ' ';
        // In "10 20 30 / 50%" the second and third numbers need no mark before them, but the
        // fourth must have its '/'.
        if (separator != ' ' && s[pos] != separator)
            return 0;
        if (separator != ' ')
            ++pos;
        else if (s[pos] == ',' || s[pos] == '/')
            return 0;
        if (!scanComponent(s, pos, c[n]))
            return 0;
        ++n;
    }
    skipSpaces(s, pos);
    return pos == s.size() && n >= 3 ? n : 0;
}

double alphaOf(const Component& c) {
    return std::clamp(c.unit == Unit::Percent ? c.value / 100 : c.value, 0.0, 1.0);
}

// Each channel is scaled by its own unit, so 255 and 100% both become 1. Values out of range are
// clamped rather than refused (300 also gives 1), but an angle unit makes the colour invalid.
std::optional<Rgba> rgbFromComponents(const Component (&c)[4], int n) {
    Rgba out;
    double* channel[3] = {&out.rgb.r, &out.rgb.g, &out.rgb.b};
    for (int i = 0; i < 3; ++i) {
        if (c[i].unit != Unit::None && c[i].unit != Unit::Percent)
            return std::nullopt;
        const double v = c[i].unit == Unit::Percent ? c[i].value / 100 : c[i].value / 255;
        *channel[i] = std::clamp(v, 0.0, 1.0);
    }
    if (n == 4)
        out.alpha = alphaOf(c[3]);
    return out;
}

// One channel at hue h, counted in turns: it climbs from m1 to m2 over the first sixth of the
// circle, holds m2 up to the half, falls back to m1 by two thirds and stays there. Dropping whole
// turns first lets callers pass a hue below 0 or above 1.
double hueChannel(double m1, double m2, double h) {
    h -= std::floor(h);
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

// For hsl(120, 100%, 50%) the hue is 1/3 of a turn, m2 is 1 and m1 is 0; red is read at 2/3, green
// at 1/3 and blue at 0, which gives 0, 1, 0.
std::optional<Rgba> hslFromComponents(const Component (&c)[4], int n) {
    static const std::pair<Unit, double> turns[] = {{Unit::None, 360},
                                                    {Unit::Degree, 360},
                                                    {Unit::Radian, 2 * M_PI},
                                                    {Unit::Gradian, 400},
                                                    {Unit::Turn, 1}};
    double hue = -1;
    for (const auto& [unit, perTurn] : turns)
        if (c[0].unit == unit)
            hue = c[0].value / perTurn;
    if (hue == -1 || !std::isfinite(hue))
        return std::nullopt;
    for (int i = 1; i < 3; ++i)
        if (c[i].unit != Unit::Percent && c[i].unit != Unit::None)
            return std::nullopt;
    const double s = std::clamp(c[1].value / 100, 0.0, 1.0);
    const double l = std::clamp(c[2].value / 100, 0.0, 1.0);
    // m2 is the highest and m1 the lowest value of a channel, with l halfway between; at zero
    // saturation both equal l, a grey.
    const double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
    const double m1 = l * 2 - m2;
    Rgba out;
    out.rgb = {hueChannel(m1, m2, hue + 1.0 / 3), hueChannel(m1, m2, hue),
               hueChannel(m1, m2, hue - 1.0 / 3)};
    if (n == 4)
        out.alpha = alphaOf(c[3]);
    return out;
}

// rgb(), rgba(), hsl() and hsla(); the "a" forms are the same functions as the others.
std::optional<Rgba> parseFunctional(std::string_view s) {
    const size_t open = s.find('(');
    if (open == std::string_view::npos || s.back() != ')')
        return std::nullopt;
    const std::string_view name = s.substr(0, open);
    const bool rgb = equalsNoCase(name, "rgb") || equalsNoCase(name, "rgba");
    const bool hsl = equalsNoCase(name, "hsl") || equalsNoCase(name, "hsla");
    if (!rgb && !hsl)
        return std::nullopt;
    Component c[4];
    // Drops both parentheses: for "rgb(1,2,3)" open is 3 and the length 10 - 3 - 2 = 5, leaving
    // "1,2,3".
    const int n = scanComponents(s.substr(open + 1, s.size() - open - 2), c);
    if (n == 0)
        return std::nullopt;
    return rgb ? rgbFromComponents(c, n) : hslFromComponents(c, n);
}

// The 147 colour keywords of SVG are QColor's named colours.
std::optional<Rgba> parseKeyword(std::string_view s) {
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
            return std::nullopt;
    // Has to come before QColor is asked: Qt knows this name too, but the result below is built
    // with alpha 1 and would be opaque black.
    if (equalsNoCase(s, "transparent"))
        return Rgba{{0, 0, 0}, 0};
    if (equalsNoCase(s, "rebeccapurple")) // the one CSS name that Qt's list lacks
        return Rgba{{102 / 255.0, 51 / 255.0, 153 / 255.0}, 1};
    const QString name = QString::fromLatin1(s.data(), qsizetype(s.size())).toLower();
    if (!QColor::isValidColorName(name))
        return std::nullopt;
    const QColor c = QColor::fromString(name);
    return Rgba{{c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0}, 1};
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<Rgba> parseColour(std::string_view text) {
    const std::string_view s = trimmed(text);
    if (s.empty())
        return std::nullopt;
    if (s[0] == '#')
        return parseHex(s.substr(1));
    if (s.find('(') != std::string_view::npos)
        return parseFunctional(s);
    return parseKeyword(s);
}

// "url(#a) red" gives reference true, url "a" and the fallback red. The type stays None both for
// "none" and for a url() without a fallback, so callers must look at reference to tell them apart.
std::optional<Paint> parsePaint(std::string_view text) {
    std::string_view s = trimmed(text);
    Paint p;
    if (startsWithNoCase(s, "url(")) {
        const size_t close = s.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        p.reference = true;
        std::string_view inside = trimmed(s.substr(4, close - 4));
        if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\''))
            inside = inside.substr(1, inside.size() - 2);
        // A url() that does not start with '#' leaves url empty, though reference is still true.
        if (!inside.empty() && inside.front() == '#')
            p.url = std::string(inside.substr(1));
        s = trimmed(s.substr(close + 1));
        if (s.empty())
            return p;
    }
    if (equalsNoCase(s, "none"))
        return p;
    if (equalsNoCase(s, "currentColor")) {
        p.type = Paint::Type::CurrentColour;
        return p;
    }
    const auto c = parseColour(s);
    if (!c)
        return std::nullopt;
    p.type = Paint::Type::Colour;
    p.rgb = c->rgb;
    p.alpha = c->alpha;
    return p;
}

} // namespace rvhost::svg
