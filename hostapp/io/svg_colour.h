// SVG colours and paints: the colour keywords, #rgb, #rgba, #rrggbb, #rrggbbaa, rgb()/rgba() and
// hsl()/hsla() in comma or space syntax (with "/ alpha"), transparent; paints add none,
// currentColor and url() references with an optional fallback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rvhost::svg {

struct Rgb {
    double r = 0, g = 0, b = 0; // 0..1
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour with its alpha, 0 (transparent) to 1 (opaque).
struct Rgba {
    Rgb rgb;
    double alpha = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Paint {
    enum class Type { None, Colour, CurrentColour };
    Type type = Type::None;
    Rgb rgb;
    double alpha = 1; // of the colour (Colour only)
    // A url() paint (gradient, pattern): not drawn; rgb and type hold its fallback, if any.
    bool reference = false;
    std::string url; // what a url() paint names: the id, without its '#'
    friend bool operator==(const Paint&, const Paint&) = default;
};

// A colour value; no value when the text is not a colour (currentColor is not: it depends on
// the element).
std::optional<Rgba> parseColour(std::string_view text);
// A paint value (fill, stroke); no value when the text is not a paint.
std::optional<Paint> parsePaint(std::string_view text);

// ASCII case-insensitive comparison, as CSS compares keywords.
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace rvhost::svg
