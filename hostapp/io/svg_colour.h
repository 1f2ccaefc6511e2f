// SVG colours and paints: #rgb, #rrggbb, rgb() with numbers or percentages, the colour keywords
// of SVG 1.1, none, currentColor, and url() references with an optional fallback colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rvhost::svg {

struct Rgb {
    double r = 0, g = 0, b = 0; // 0..1
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Paint {
    enum class Type { None, Colour, CurrentColour };
    Type type = Type::None;
    Rgb rgb;
    // A url() paint (gradient, pattern): not drawn; rgb and type hold its fallback, if any.
    bool reference = false;
    std::string url; // what a url() paint names: the id, without its '#'
    friend bool operator==(const Paint&, const Paint&) = default;
};

// A colour value; no value when the text is not a colour.
std::optional<Rgb> parseColour(std::string_view text);
// A paint value (fill, stroke); no value when the text is not a paint.
std::optional<Paint> parsePaint(std::string_view text);

} // namespace rvhost::svg
