// Character and paragraph styles of a point text.
#pragma once

#include <cstdint>
#include <string>

#include "host/suites_text.h"
#include "host/types.h"

namespace rvhost {

// The baseline of a typeset text's glyphs that stands on its position (dominant-baseline).
enum class Baseline : uint8_t {
    Alphabetic,
    Middle,      // half the x-height above the alphabetic baseline
    Central,     // halfway between ascent and descent
    Hanging,     // near the top of the capitals
    TextTop,     // the ascent (text-before-edge)
    TextBottom,  // the descent (text-after-edge)
    Ideographic, // the descent
    Mathematical // half the ascent
};

// A point text carries one character style and one paragraph style for all its characters.
struct CharStyle {
    ai::Colour fill{ai::ColourKind::Gray, {1, 0, 0, 0}}; // gray 1 = black
    double size = 12;                                    // points
    double tracking = 0;      // thousandths of an em, added after every character but the last
    double baselineShift = 0; // points, positive upwards
    std::string font;         // full face name of the font list; empty: the list's first face
    // An outline drawn around the glyphs (texts read from drawings; the text suites set none).
    bool strokePaint = false;
    ai::Colour stroke{ai::ColourKind::Gray, {1, 0, 0, 0}};
    double strokeWidth = 0; // points
    // Typeset texts (read from drawings) only; the text suites leave these as they are.
    std::string families; // the family list asked for ("Verdana, sans-serif"); empty: `font`
    int32_t weight = 400; // 1..1000
    bool italic = false;
    int32_t stretch = 100;    // percent of the normal width
    double wordSpacing = 0;   // points, added to every space
    uint8_t decoration = 0;   // underline 1, overline 2, line-through 4
    bool rightToLeft = false; // runs its characters from right to left
    double fillOpacity = 1, strokeOpacity = 1;
    Baseline baseline = Baseline::Alphabetic;
    bool operator==(const CharStyle&) const = default;
};

struct ParaStyle {
    int32_t leadingType = 0; // 0 roman leading
    double startIndent = 0;
    double firstLineIndent = 0;
    ai::Justification justification = ai::Justification::Left;
    bool operator==(const ParaStyle&) const = default;
};

} // namespace rvhost
