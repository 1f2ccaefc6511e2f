/*
 * Turns the attributes and style sheet declarations of an SVG element into a Style, with lengths
 * already in user units. computeStyle starts from the inheritable part of the parent's style and
 * feeds name and value pairs to applyProperty in rising order of priority, so a later valid value
 * overwrites an earlier one. applyProperty looks the name up in the kProperties table, whose rows
 * hold one function for a value and one for "inherit". The small apply and parse helpers return
 * false for a value they refuse, and the style then stays as it was. The paint functions at the
 * end read a finished Style and combine its colours and opacities for drawing.
 */
#include "svg_style.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "svg_colour.h"
#include "svg_css.h"
#include "svg_number.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// An absolute unit. The units that depend on context (em, ex and %) are worked out in parseLength
// instead.
struct Unit {
    std::string_view name;
    double factor; // user units (px) per unit
};

// Based on 96 px to the inch, with 72 pt or 25.4 mm in that inch: 12pt gives 12 * 96 / 72 = 16 px.
// The factors must not be zero, since parseLength takes zero to mean that no unit matched.
constexpr Unit kUnits[] = {{"px", 1},           {"pt", 96.0 / 72.0}, {"pc", 16},
                           {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96}};

// Reads a dash list into user units. The lengths gather in a local vector and reach `out` after
// the whole list has parsed, so a bad entry late in the list leaves `out` untouched. An empty list
// succeeds and gives no dashes.
bool parseDash(std::string_view text, double fontSize, const Viewport& vp,
               std::vector<double>& out) {
    std::vector<double> dash;
    size_t pos = 0;
    const std::string s(text);
    while (true) {
        skipSeparators(s, pos);
        if (pos >= s.size())
            break;
        size_t end = s.find_first_of(", \t\r\n", pos);
        if (end == std::string::npos)
            end = s.size();
        double v = 0;
        // A single malformed or negative length refuses the whole list, not just that entry.
        // Percentages go by the viewport's diagonal, as Axis::Other asks.
        if (parseLength(std::string_view(s).substr(pos, end - pos), fontSize, vp, Axis::Other, v) !=
                NumberStatus::Ok ||
            v < 0)
            return false;
        dash.push_back(v);
        pos = end;
    }
    // A pattern whose lengths are all zero has no extent to repeat, so it becomes the empty list,
    // which stands for a solid line. An empty list also passes this test.
    bool allZero = true;
    for (double d : dash)
        allZero = allZero && d == 0;
    if (allZero)
        dash.clear();
    // Dashes and gaps alternate, so an odd list is doubled to make the pattern come out even: 5 3
    // 2 becomes 5 3 2 5 3 2, where 5 is a dash the first time and a gap the second.
    if (dash.size() % 2 == 1) {
        // The copy is needed because inserting a vector's own range into itself is not allowed:
        // growth may invalidate the iterators being read.
        const auto copy = dash;
        dash.insert(dash.end(), copy.begin(), copy.end());
    }
    out = std::move(dash);
    return true;
}

// Relative sizes are taken from the parent and not from the style being built, so several
// font-size declarations on one element do not multiply. With a parent at 16, 2em in an attribute
// and again in a style declaration gives 32, not 64.
bool parseFontSize(std::string_view v, const Style& parent, const Viewport& vp, double& out) {
    // Fixed sizes in user units; they do not depend on the parent.
    static const std::pair<std::string_view, double> keywords[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},   {"medium", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32}};
    for (const auto& [name, size] : keywords)
        if (v == name) {
            out = size;
            return true;
        }
    if (v == "smaller" || v == "larger") {
        // One step is a factor of 1.2: from a parent of 16, "larger" gives 19.2 and "smaller"
        // about 13.33.
        out = v == "smaller" ? parent.fontSize / 1.2 : parent.fontSize * 1.2;
        return true;
    }
    double size = 0;
    // A percentage is of the parent's size, as em is.
    const bool percent = !v.empty() && v.back() == '%';
    const std::string_view number = percent ? v.substr(0, v.size() - 1) : v;
    // The percentage is handled here because parseLength would measure it against the viewport:
    // 150% of a parent at 16 is 24.
    if (percent && parseNumber(number, size) == NumberStatus::Ok && size >= 0) {
        out = parent.fontSize * size / 100;
        return true;
    }
    // Testing `percent` first keeps a percentage that failed above, such as a negative one, from
    // being tried again as a length.
    if (percent || parseLength(v, parent.fontSize, vp, Axis::Other, size) != NumberStatus::Ok ||
        size < 0)
        return false;
    out = size;
    return true;
}

// An opacity: a number or a percentage, clamped to 0..1.
bool parseOpacity(std::string_view v, double& out) {
    // scanNumber moves `pos` past the number, so what follows it can be checked: nothing, or one
    // percent sign.
    size_t pos = 0;
    double value = 0;
    if (scanNumber(v, pos, value) != NumberStatus::Ok)
        return false;
    if (pos < v.size() && v[pos] == '%') {
        value /= 100;
        ++pos;
    }
    // Anything left over refuses the value, so "50%" gives 0.5 but "50%x" fails.
    if (pos != v.size())
        return false;
    // Out of range values are valid and clamped: 1.5 becomes 1 and -20% becomes 0.
    out = std::clamp(value, 0.0, 1.0);
    return true;
}

// Serves three rows of the table; `name` picks the field, and any name other than "opacity" and
// "fill-opacity" lands on strokeOpacity. The field is written after parsing has succeeded.
bool applyOpacity(Style& s, std::string_view name, std::string_view v, Notes&) {
    double value = 1;
    if (!parseOpacity(v, value))
        return false;
    const bool own = name == "opacity";
    (own ? s.opacity : name == "fill-opacity" ? s.fillOpacity : s.strokeOpacity) = value;
    return true;
}

// A fill or clip rule; other values leave it as it was.
bool applyRule(FillRule& rule, std::string_view v) {
    if (v == "evenodd")
        rule = FillRule::EvenOdd;
    else if (v == "nonzero")
        rule = FillRule::NonZero;
    return true;
}

// A url() reference to an element of the file, or none.
bool applyReference(std::string& id, std::string_view name, std::string_view v, Notes& notes) {
    v = trimmed(v);
    if (v == "none") {
        id.clear();
        return true;
    }
    // The paint parser is reused for its url() syntax; a plain colour parses too, but has no
    // reference and is turned down below.
    const auto p = parsePaint(v);
    const QString property = QLatin1String(name.data(), qsizetype(name.size()));
    if (!p || !p->reference) {
        notes.add(QStringLiteral("%1 values other than url() (ignored)").arg(property));
        return false;
    }
    // An empty id from a url() means that the target is not an element of this file. The note is
    // made, the id becomes empty and the value still counts as valid, so it replaces a reference
    // set earlier in the cascade.
    if (p->url.empty())
        notes.add(QStringLiteral("%1 references to other files (ignored)").arg(property));
    id = p->url;
    return true;
}

// Writes the paint after a successful parse, which is what lets the fill and stroke rows be marked
// inPlace.
bool applyPaint(Paint& paint, std::string_view v) {
    const auto p = parsePaint(v);
    if (!p)
        return false;
    paint = *p;
    return true;
}

// Sets colour and alpha together, since currentColor paints later read both (see resolvePaint and
// paintOpacity). Both branches write after the value is known to be good, so the row can be
// inPlace.
bool applyColour(Style& s, const Style& parent, std::string_view v) {
    if (equalsNoCase(v, "currentColor")) { // the parent's colour, as inherit
        s.colour = parent.colour;
        s.colourAlpha = parent.colourAlpha;
        return true;
    }
    const auto c = parseColour(v);
    if (!c)
        return false;
    s.colour = c->rgb;
    s.colourAlpha = c->alpha;
    return true;
}

// The keyword "square" corresponds to Projecting, the name the ai enumeration has for it.
bool applyCap(Style& s, std::string_view v) {
    if (v == "butt")
        s.cap = ai::LineCap::Butt;
    else if (v == "round")
        s.cap = ai::LineCap::Round;
    else if (v == "square")
        s.cap = ai::LineCap::Projecting;
    else
        return false;
    return true;
}

// "miter-clip" is accepted as a plain miter, so it does not fall back to an earlier join.
bool applyJoin(Style& s, std::string_view v) {
    if (v == "miter" || v == "miter-clip")
        s.join = ai::LineJoin::Miter;
    else if (v == "round")
        s.join = ai::LineJoin::Round;
    else if (v == "bevel")
        s.join = ai::LineJoin::Bevel;
    else
        return false;
    return true;
}

// "bolder" and "lighter" step from the parent's weight, not from one set earlier on this element:
// a parent at 400 gives 700 for bolder and 100 for lighter, a parent at 700 gives 900 and 400. A
// number must lie in 1..1000.
bool applyWeight(Style& s, const Style& parent, std::string_view v) {
    double w = 400;
    if (v == "bold")
        w = 700;
    else if (v == "bolder")
        w = parent.weight < 400 ? 400 : parent.weight < 600 ? 700 : 900;
    else if (v == "lighter")
        w = parent.weight < 600 ? 100 : parent.weight < 800 ? 400 : 700;
    else if (v != "normal" && (parseNumber(v, w) != NumberStatus::Ok || w < 1 || w > 1000))
        return false;
    // A fraction is cut off, so 450.5 is kept as 450. The range check has run by now, so the
    // result is at least 1.
    s.weight = static_cast<int>(w);
    // `bold` is derived from the weight; code that sets one must set the other, as the inherit
    // functions of font-weight and font do.
    s.bold = s.weight >= 600;
    return true;
}

// letter-spacing and word-spacing: normal or a length.
bool applySpacing(const Style& s, std::string_view v, const Viewport& vp, double& out) {
    // Negative lengths are accepted here, unlike for stroke-width. `out` may be a field of `s`,
    // since the font size is passed on by value.
    if (v == "normal") {
        out = 0;
        return true;
    }
    return parseLength(v, s.fontSize, vp, Axis::Other, out) == NumberStatus::Ok;
}

// The keywords of dominant-baseline and alignment-baseline, in the order of Baseline.
constexpr std::string_view kBaselineNames[] = {"alphabetic",  "middle",           "central",
                                               "hanging",     "text-before-edge", "text-after-edge",
                                               "ideographic", "mathematical"};

bool applyBaseline(Style& s, std::string_view v) {
    // Both keywords mean the default baseline and have no entry in kBaselineNames, so baselineName
    // writes them back as "alphabetic".
    if (v == "auto" || v == "baseline") {
        s.baseline = Baseline::Alphabetic;
        return true;
    }
    // Two alternative spellings are mapped to the names the table holds before the search.
    const std::string_view name = v == "text-top"      ? "text-before-edge"
                                  : v == "text-bottom" ? "text-after-edge"
                                                       : v;
    for (size_t i = 0; i < std::size(kBaselineNames); ++i)
        if (name == kBaselineNames[i]) {
            // The position in the table is the enumerator's value, so reordering either the names
            // or Baseline alone would silently change what a keyword means.
            s.baseline = static_cast<Baseline>(i);
            return true;
        }
    return false;
}

// Matches keywords and nothing else. The font shorthand relies on the false result to tell a
// stretch word from the size that ends its prefix.
bool applyStretch(Style& s, std::string_view v) {
    static const std::pair<std::string_view, int> keywords[] = {
        {"ultra-condensed", 50}, {"extra-condensed", 62}, {"condensed", 75},
        {"semi-condensed", 87},  {"normal", 100},         {"semi-expanded", 112},
        {"expanded", 125},       {"extra-expanded", 150}, {"ultra-expanded", 200}};
    for (const auto& [name, percent] : keywords)
        if (v == name) {
            s.stretch = percent;
            return true;
        }
    return false;
}

bool applyDecoration(Style& s, std::string_view v) {
    // The words gather as bits, so their order and repeats do not matter: "underline overline"
    // gives 1 | 2 = 3. An unknown word refuses the whole value before the style is changed.
    uint8_t bits = 0;
    size_t pos = 0;
    while (pos < v.size()) {
        // Without a further space, find gives npos and the min brings it down to the end of the
        // text. Two spaces in a row yield an empty word, which is passed over.
        const size_t end = std::min(v.find(' ', pos), v.size());
        const std::string_view word = v.substr(pos, end - pos);
        if (word == "underline")
            bits |= kUnderline;
        else if (word == "overline")
            bits |= kOverline;
        else if (word == "line-through")
            bits |= kLineThrough;
        else if (!word.empty() && word != "none")
            return false;
        // Steps over the space; after the last word this is one past the end, which the loop
        // condition catches.
        pos = end + 1;
    }
    // The lines of the parent's decoration go on under the child's own.
    s.decoration = bits | s.decoration;
    if (v == "none")
        s.decoration = 0;
    return true;
}

// The font shorthand: [style] [variant] [weight] [stretch] size[/line-height] family-list.
bool applyFontShorthand(Style& s, const Style& parent, std::string_view v, const Viewport& vp) {
    // Works on a copy and assigns it back once size and family are both there, so a shorthand that
    // breaks off half way changes nothing. The parts reset below fall back to their initial values
    // when the shorthand leaves them out, whatever was set before.
    Style out = s;
    out.italic = false;
    out.weight = 400;
    out.bold = false;
    out.stretch = 100;
    size_t pos = 0;
    // Style, variant, weight and stretch words may come in any order. The first word that is none
    // of these must be the size, and the rest of the text is then the family list. "italic 700
    // 12px/1.5 Arial, serif" gives italic, weight 700, size 12 and the family "Arial, serif".
    while (pos < v.size()) {
        while (pos < v.size() && v[pos] == ' ')
            ++pos;
        const size_t end = std::min(v.find(' ', pos), v.size());
        const std::string_view word = v.substr(pos, end - pos);
        if (word == "italic" || word == "oblique") {
            out.italic = true;
        } else if (word == "normal" || word == "small-caps") {
        } else if (applyWeight(out, parent, word) || applyStretch(out, word)) {
        } else {
            // The line height after the slash is dropped; without a slash, find gives npos and the
            // word is taken whole.
            const std::string_view size = word.substr(0, word.find('/'));
            if (!parseFontSize(size, parent, vp, out.fontSize))
                return false;
            // The family is required: a size with nothing after it makes the shorthand invalid.
            const std::string family(trimmed(v.substr(std::min(end, v.size()))));
            if (family.empty())
                return false;
            out.fontFamily = family;
            s = out;
            return true;
        }
        pos = end;
    }
    // The words ran out before a size was found, as with "bold" alone.
    return false;
}

bool applyAnchor(Style& s, std::string_view v) {
    if (v == "start")
        s.anchor = TextAnchor::Start;
    else if (v == "middle")
        s.anchor = TextAnchor::Middle;
    else if (v == "end")
        s.anchor = TextAnchor::End;
    else
        return false;
    return true;
}

// Stores an absolute shift in user units, positive for super and negative for sub. At a font size
// of 16, 50% gives 8, super about 5.33 and sub -3.2.
bool applyBaselineShift(Style& s, std::string_view v, const Viewport& vp) {
    double percent = 0;
    // Taken before parseLength, which would measure the percentage against the viewport.
    if (!v.empty() && v.back() == '%') {
        // A percentage is of the font size (the line height).
        if (parseNumber(v.substr(0, v.size() - 1), percent) != NumberStatus::Ok)
            return false;
        s.baselineShift = s.fontSize * percent / 100;
        return true;
    }
    if (v == "baseline")
        s.baselineShift = 0;
    else if (v == "super")
        s.baselineShift = s.fontSize / 3;
    else if (v == "sub")
        s.baselineShift = -s.fontSize / 5;
    else
        return parseLength(v, s.fontSize, vp, Axis::Other, s.baselineShift) == NumberStatus::Ok;
    return true;
}

// Read in both directions: the image-rendering row goes from keyword to value, imageRenderingName
// from value to keyword. A new mode needs an entry here to be parsed and written.
const std::pair<const char*, ImageRendering> kImageRenderings[] = {
    {"auto", ImageRendering::Auto},
    {"optimizeQuality", ImageRendering::OptimizeQuality},
    {"optimizeSpeed", ImageRendering::OptimizeSpeed},
    {"crisp-edges", ImageRendering::CrispEdges},
    {"pixelated", ImageRendering::Pixelated},
};
// A marker reference: none, or url(#id) (the id kept); false for anything else.
bool parseMarkerReference(std::string_view v, std::string& id) {
    if (v == "none") {
        id.clear();
        return true;
    }
    const auto p = parsePaint(v);
    // Stricter than applyReference: a url() without an id of this file is refused, so the marker
    // set before stays, and no note is made.
    if (!p || !p->reference || p->url.empty())
        return false;
    id = p->url;
    return true;
}

bool applyMarkers(Style& s, std::string_view v) {
    // Parsed into a local id first, so the three markers change together or not at all.
    std::string id;
    if (!parseMarkerReference(v, id))
        return false;
    s.markerStart = s.markerMid = s.markerEnd = id;
    return true;
}

// The keywords of the parts of a paint order, in the order of PaintLayer.
constexpr std::string_view kPaintLayerNames[] = {"fill", "stroke", "markers"};

// paint-order: normal, or fill, stroke and markers each at most once, in the order they are
// painted; those not named follow in their usual order.
bool applyPaintOrder(Style& s, std::string_view v) {
    if (v == "normal") {
        s.paintOrder = PaintOrder();
        return true;
    }
    // Starts from the usual order; the first `given` layers are those already named, the rest are
    // still waiting in their usual order. Moving named layers forward keeps all three present
    // exactly once.
    PaintOrder order;
    size_t given = 0;
    size_t pos = 0;
    while (true) {
        while (pos < v.size() && isSvgSpace(v[pos]))
            ++pos;
        if (pos >= v.size())
            break;
        size_t end = pos;
        while (end < v.size() && !isSvgSpace(v[end]))
            ++end;
        const std::string_view word = v.substr(pos, end - pos);
        pos = end;
        const auto* name =
            std::find(std::begin(kPaintLayerNames), std::end(kPaintLayerNames), word);
        if (name == std::end(kPaintLayerNames))
            return false;
        // The search begins behind the layers already placed, so a repeated word is not found and
        // makes the value invalid.
        const auto named = order.layers.begin() + std::ptrdiff_t(given);
        const auto at =
            std::find(named, order.layers.end(), PaintLayer(name - std::begin(kPaintLayerNames)));
        if (at == order.layers.end())
            return false;               // named twice
        // Brings the named layer to position `given` and shifts those between back by one. From
        // fill, stroke, markers, the word "stroke" gives stroke, fill, markers; "markers" after it
        // gives stroke, markers, fill.
        std::rotate(named, at, at + 1); // the rest keep their usual order behind it
        ++given;
    }
    // A value without any words is not a valid order.
    if (given == 0)
        return false;
    s.paintOrder = order;
    return true;
}

// The index of the keyword is the value of the BlendMode, so kBlendModeNames must keep the order
// of that enumeration.
bool applyBlend(Style& s, std::string_view v) {
    for (int i = 0; i < kBlendModeCount; ++i)
        if (v == kBlendModeNames[i]) {
            s.blend = BlendMode(i);
            return true;
        }
    return false;
}

// One row a property: how a declaration's value applies (false when the value is not valid;
// never "inherit"), and what "inherit" takes from the parent.
struct PropertyRow {
    // The name is compared exactly, so case matters, and it must be unique in the table because
    // propertyRow stops at the first match.
    std::string_view name;
    bool (*apply)(Style& s, const Style& parent, std::string_view v, const Viewport& vp,
                  Notes& notes);
    // May be null, as it is for filter; applyProperty then leaves the style alone on "inherit".
    void (*inherit)(Style& s, const Style& parent);
    // Whether apply changes the style only when the value is valid: then it needs no copy to
    // try the value on.
    bool inPlace = false;
};

// The table is laid out by hand: one row a property.
// clang-format off
// Each row's lambdas take every argument; a row uses those it needs.
#define RV_APPLY                                                                   \
    []([[maybe_unused]] Style& s, [[maybe_unused]] const Style& parent,            \
       [[maybe_unused]] std::string_view v, [[maybe_unused]] const Viewport& vp,   \
       [[maybe_unused]] Notes& notes) -> bool
// The lambda captures nothing, which is what lets it convert to the plain function pointer
// PropertyRow holds.
#define RV_INHERIT(field) [](Style& s, const Style& parent) { s.field = parent.field; }

// Supporting another property means adding a row here: applyProperty and isStyleProperty both work
// from this table. Several rows, such as direction, overflow and isolation, write the field before
// they report whether the value was valid. That is sound because they are not marked inPlace and
// work on a copy; marking them so would let an invalid value through.
const PropertyRow kProperties[] = {
    {"fill", RV_APPLY { return applyPaint(s.fill, v); }, RV_INHERIT(fill), true},
    {"stroke", RV_APPLY { return applyPaint(s.stroke, v); }, RV_INHERIT(stroke), true},
    {"color", RV_APPLY { return applyColour(s, parent, v); },
        [](Style& s, const Style& parent) {
            // Two fields make up this property, so RV_INHERIT, which copies one, is not enough.
            s.colour = parent.colour;
            s.colourAlpha = parent.colourAlpha;
        }},
    {"stop-color", RV_APPLY {
            const auto p = parsePaint(v);
            if (!p || p->reference || p->type == Paint::Type::None)
                return false;
            s.stopColour = *p;
            return true;
        }, RV_INHERIT(stopColour)},
    {"stop-opacity", RV_APPLY {
            const auto o = parseCoordinate(v, true, 1);
            if (!o)
                return false;
            s.stopOpacity = std::clamp(*o, 0.0, 1.0);
            return true;
        }, RV_INHERIT(stopOpacity)},
    {"fill-rule", RV_APPLY { return applyRule(s.fillRule, v); }, RV_INHERIT(fillRule)},
    {"opacity", RV_APPLY { return applyOpacity(s, "opacity", v, notes); }, RV_INHERIT(opacity)},
    {"fill-opacity", RV_APPLY { return applyOpacity(s, "fill-opacity", v, notes); },
        RV_INHERIT(fillOpacity)},
    {"stroke-opacity", RV_APPLY { return applyOpacity(s, "stroke-opacity", v, notes); },
        RV_INHERIT(strokeOpacity)},
    {"stroke-width", RV_APPLY {
            double w = 0;
            if (parseLength(v, s.fontSize, vp, Axis::Other, w) != NumberStatus::Ok || w < 0)
                return false;
            s.strokeWidth = w;
            return true;
        }, RV_INHERIT(strokeWidth)},
    {"stroke-linecap", RV_APPLY { return applyCap(s, v); }, RV_INHERIT(cap)},
    {"stroke-linejoin", RV_APPLY { return applyJoin(s, v); }, RV_INHERIT(join)},
    {"stroke-miterlimit", RV_APPLY {
            double m = 0;
            if (parseNumber(v, m) != NumberStatus::Ok || m < 1)
                return false;
            s.miterLimit = m;
            return true;
        }, RV_INHERIT(miterLimit)},
    {"stroke-dasharray", RV_APPLY {
            if (v == "none") {
                // An empty list is how a solid line is stored; "none" has to be caught before
                // parseDash, which accepts lengths only.
                s.dash.clear();
                return true;
            }
            return parseDash(v, s.fontSize, vp, s.dash);
        }, RV_INHERIT(dash)},
    {"stroke-dashoffset", RV_APPLY {
            return parseLength(v, s.fontSize, vp, Axis::Other, s.dashOffset) == NumberStatus::Ok;
        }, RV_INHERIT(dashOffset)},
    {"font-family", RV_APPLY {
            // The whole list: the first installed family is chosen when the text is made.
            const std::string family(trimmed(v));
            if (family.empty())
                return false;
            s.fontFamily = family;
            return true;
        }, RV_INHERIT(fontFamily)},
    {"font-size", RV_APPLY { return parseFontSize(v, parent, vp, s.fontSize); },
        RV_INHERIT(fontSize)},
    {"font-weight", RV_APPLY { return applyWeight(s, parent, v); },
        [](Style& s, const Style& parent) {
            // Weight and its derived flag are copied together so that they keep agreeing.
            s.bold = parent.bold;
            s.weight = parent.weight;
        }},
    {"font-style", RV_APPLY {
            s.italic = v == "italic" || v == "oblique";
            return true;
        }, RV_INHERIT(italic)},
    {"text-anchor", RV_APPLY { return applyAnchor(s, v); }, RV_INHERIT(anchor)},
    {"letter-spacing", RV_APPLY { return applySpacing(s, v, vp, s.letterSpacing); },
        RV_INHERIT(letterSpacing)},
    {"baseline-shift", RV_APPLY { return applyBaselineShift(s, v, vp); },
        RV_INHERIT(baselineShift)},
    {"display", RV_APPLY {
            s.display = v != "none";
            return true;
        }, RV_INHERIT(display)},
    {"visibility", RV_APPLY {
            s.visible = v == "visible";
            return true;
        }, RV_INHERIT(visible)},
    {"font", RV_APPLY { return applyFontShorthand(s, parent, v, vp); },
        [](Style& s, const Style& parent) {
            // Inherits the same six fields that applyFontShorthand sets or resets; a field added
            // to one belongs in the other.
            s.fontFamily = parent.fontFamily;
            s.fontSize = parent.fontSize;
            s.bold = parent.bold;
            s.weight = parent.weight;
            s.italic = parent.italic;
            s.stretch = parent.stretch;
        }},
    {"font-stretch", RV_APPLY { return applyStretch(s, v); }, RV_INHERIT(stretch)},
    {"word-spacing", RV_APPLY { return applySpacing(s, v, vp, s.wordSpacing); },
        RV_INHERIT(wordSpacing)},
    {"text-decoration", RV_APPLY { return applyDecoration(s, v); }, RV_INHERIT(decoration)},
    {"dominant-baseline", RV_APPLY { return applyBaseline(s, v); }, RV_INHERIT(baseline)},
    {"alignment-baseline", RV_APPLY { return applyBaseline(s, v); }, RV_INHERIT(baseline)},
    {"direction", RV_APPLY {
            s.rightToLeft = v == "rtl";
            return v == "rtl" || v == "ltr";
        }, RV_INHERIT(rightToLeft)},
    {"clip-path", RV_APPLY { return applyReference(s.clipPath, "clip-path", v, notes); }, RV_INHERIT(clipPath)},
    {"mask", RV_APPLY { return applyReference(s.mask, "mask", v, notes); }, RV_INHERIT(mask)},
    {"clip-rule", RV_APPLY { return applyRule(s.clipRule, v); }, RV_INHERIT(clipRule)},
    {"overflow", RV_APPLY {
            s.overflowShown = v == "visible" || v == "auto";
            return s.overflowShown || v == "hidden" || v == "scroll";
        }, RV_INHERIT(overflowShown)},
    {"mask-type", RV_APPLY {
            s.maskAlpha = v == "alpha";
            return v == "alpha" || v == "luminance";
        }, RV_INHERIT(maskAlpha)},
    {"image-rendering", RV_APPLY {
            for (const auto& [name, value] : kImageRenderings)
                if (v == name) {
                    s.imageRendering = value;
                    return true;
                }
            return false;
        }, RV_INHERIT(imageRendering)},
    {"filter", RV_APPLY { return applyReference(s.filter, "filter", v, notes); }, nullptr},
    {"marker-start", RV_APPLY { return parseMarkerReference(v, s.markerStart); },
        RV_INHERIT(markerStart)},
    {"marker-mid", RV_APPLY { return parseMarkerReference(v, s.markerMid); },
        RV_INHERIT(markerMid)},
    {"marker-end", RV_APPLY { return parseMarkerReference(v, s.markerEnd); },
        RV_INHERIT(markerEnd)},
    {"paint-order", RV_APPLY { return applyPaintOrder(s, v); }, RV_INHERIT(paintOrder)},
    {"mix-blend-mode", RV_APPLY { return applyBlend(s, v); }, RV_INHERIT(blend)},
    {"isolation", RV_APPLY {
            s.isolate = v == "isolate";
            return v == "isolate" || v == "auto";
        }, RV_INHERIT(isolate)},
    {"marker", RV_APPLY { return applyMarkers(s, v); },
        [](Style& s, const Style& parent) {
            // The shorthand covers three fields, each of which may differ in the parent, so they
            // are copied one by one.
            s.markerStart = parent.markerStart;
            s.markerMid = parent.markerMid;
            s.markerEnd = parent.markerEnd;
        }},
};

#undef RV_APPLY
#undef RV_INHERIT
// clang-format on

const PropertyRow* propertyRow(std::string_view name) {
    for (const PropertyRow& row : kProperties)
        if (row.name == name)
            return &row;
    return nullptr;
}

} // namespace

// Defined outside the unnamed namespace because the header declares it extern. The order has to
// match BlendMode, since applyBlend turns an index straight into a mode.
const std::string_view kBlendModeNames[kBlendModeCount] = {
    "normal",      "multiply",   "screen",     "darken",     "lighten",    "overlay",
    "color-dodge", "color-burn", "hard-light", "soft-light", "difference", "exclusion",
    "hue",         "saturation", "color",      "luminosity"};

// Writes the full order, not the shortest form: a value read from "stroke" comes back as "stroke
// fill markers", which applyPaintOrder reads to the same order.
std::string paintOrderText(const PaintOrder& order) {
    if (order.normal())
        return "normal";
    std::string text;
    for (PaintLayer layer : order.layers)
        text += (text.empty() ? "" : " ") + std::string(kPaintLayerNames[int(layer)]);
    return text;
}

bool isStyleProperty(std::string_view name) {
    // Built once, on the first call, from the property table, so the two cannot drift apart. The
    // set holds views of the names, which stay valid because they point at string literals.
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> all;
        for (const PropertyRow& row : kProperties)
            all.insert(row.name);
        return all;
    }();
    return names.count(name) != 0;
}

// The reverse of applyBaseline, with the enumerator as the index; a value beyond the table would
// read out of bounds.
std::string_view baselineName(Baseline baseline) {
    return kBaselineNames[static_cast<size_t>(baseline)];
}

// The returned text is a literal and needs no freeing. A value without an entry is written as
// "auto".
const char* imageRenderingName(ImageRendering rendering) {
    for (const auto& [name, value] : kImageRenderings)
        if (value == rendering)
            return name;
    return "auto";
}

// The set answers whether a kind was seen, the list keeps the order met. Both must grow together,
// or a kind would be listed twice or go missing.
void Notes::add(const QString& kind) {
    if (seen_.contains(kind))
        return;
    seen_.insert(kind);
    list_.append(kind);
}

// `value` is written on Ok and not otherwise, which lets callers pass a style field directly and
// keep its old content on failure.
NumberStatus parseLength(std::string_view text, double fontSize, const Viewport& vp, Axis axis,
                         double& value) {
    const std::string_view s = trimmed(text);
    size_t pos = 0;
    double v = 0;
    const NumberStatus status = scanNumber(s, pos, v);
    if (status != NumberStatus::Ok)
        return status;
    const std::string_view unit = s.substr(pos);
    // Zero stands for "no unit recognised" until a branch or the table sets it. The unit must
    // match in full and in lower case. With the default viewport of 816 by 1056, 10% is 81.6 along
    // X, 105.6 along Y and about 94.4 for Axis::Other, which uses the root mean square of the
    // sides.
    double factor = 0;
    if (unit.empty())
        factor = 1;
    else if (unit == "em")
        factor = fontSize;
    else if (unit == "ex")
        factor = fontSize / 2;
    else if (unit == "%")
        factor =
            (axis == Axis::X   ? vp.width
             : axis == Axis::Y ? vp.height
                               : std::sqrt((vp.width * vp.width + vp.height * vp.height) / 2)) /
            100;
    for (const auto& u : kUnits)
        if (unit == u.name)
            factor = u.factor;
    if (factor == 0)
        return NumberStatus::Missing;
    const double result = v * factor;
    // A finite number can still overflow when multiplied by its unit, so the product is checked as
    // well.
    if (!std::isfinite(result))
        return NumberStatus::NotFinite;
    value = result;
    return NumberStatus::Ok;
}

void applyProperty(Style& style, const Style& parent, std::string_view name, std::string_view value,
                   const Viewport& viewport, Notes& notes) {
    // Properties without meaning here (and attributes that are no properties) are taken as
    // they are: nothing changes.
    const PropertyRow* row = propertyRow(name);
    if (row == nullptr)
        return;
    // Trimming here spares the helpers from dealing with surrounding space when they compare
    // keywords.
    value = trimmed(value);
    // Handled before apply, so no helper sees "inherit" as a value. The parent's computed value is
    // copied, also for properties that are not inherited by default, such as opacity.
    if (value == "inherit") {
        if (row->inherit != nullptr)
            row->inherit(style, parent);
        return;
    }
    // Saves copying a whole Style, with its strings and dash list, for rows that leave the style
    // alone on failure.
    if (row->inPlace) {
        row->apply(style, parent, value, viewport, notes);
        return;
    }
    // The value is tried on a copy, so a helper may change fields before it finds the value
    // invalid. The notes are not copied: a note made while refusing a value is kept.
    Style attempt = style;
    if (row->apply(attempt, parent, value, viewport, notes))
        style = std::move(attempt); // an invalid value leaves the property as it was
}

Style inheritedPart(const Style& parent) {
    // Starts from a full copy and resets the exceptions, so a new field of Style is inherited
    // unless a line is added here. The initial values come from the member defaults in the header
    // and are not repeated.
    const Style initial;
    Style s = parent;
    s.display = initial.display;
    s.baselineShift = initial.baselineShift;
    s.opacity = initial.opacity;
    s.clipPath = initial.clipPath;
    s.mask = initial.mask;
    s.filter = initial.filter;
    s.maskAlpha = initial.maskAlpha;
    s.overflowShown = initial.overflowShown;
    s.blend = initial.blend;
    s.isolate = initial.isolate;
    s.stopColour = initial.stopColour;
    s.stopOpacity = initial.stopOpacity;
    return s;
}

Style computeStyle(const XmlNode& node, const Style& parent, const Viewport& viewport,
                   Notes& notes) {
    // Values are applied onto `s`, while `parent` stays unchanged throughout as the base for
    // "inherit", font sizes and relative weights.
    Style s = inheritedPart(parent);
    const std::string_view* css = nullptr;
    for (const auto& a : node.attributes) {
        // Attributes with a namespace are not presentation attributes and are passed over.
        if (a.ns != Ns::None)
            continue;
        // The style attribute is held back wherever it stands among the others, because its
        // declarations must come after those of the sheets.
        if (a.name == "style")
            css = &a.value;
        else if (a.name != "marker") // a shorthand of style sheets only, not an attribute
            applyProperty(s, parent, a.name, a.value, viewport, notes);
    }
    const std::vector<CssDeclaration> own =
        css != nullptr ? parseDeclarations(*css) : std::vector<CssDeclaration>{};
    // Two passes, ordinary declarations first and important ones second, with the sheets before
    // the style attribute in both. With "fill: red !important" in a sheet and "fill: blue" in the
    // style attribute, the first pass sets blue and the second sets red.
    for (const bool important : {false, true}) {
        // Later blocks overwrite earlier ones, so the result depends on the order in which
        // sheetRules gives them.
        for (const auto& block : node.sheetRules())
            for (const CssDeclaration& d : block->declarations)
                if (d.important == important)
                    applyProperty(s, parent, d.name, d.value, viewport, notes);
        for (const CssDeclaration& d : own)
            if (d.important == important)
                applyProperty(s, parent, d.name, d.value, viewport, notes);
    }
    return s;
}

// Looks at the type alone and leaves alpha out; currentColor takes the style's colour at the time
// of the call, not one stored when the paint was parsed.
std::optional<Rgb> resolvePaint(const Paint& paint, const Style& style) {
    switch (paint.type) {
    case Paint::Type::None:
        return std::nullopt;
    case Paint::Type::CurrentColour:
        return style.colour;
    case Paint::Type::Colour:
        return paint.rgb;
    }
    return std::nullopt;
}

double paintOpacity(const Style& style, PaintRole role) {
    const Paint& paint = role == PaintRole::Fill ? style.fill : style.stroke;
    // A currentColor paint takes its alpha from the color property, just as resolvePaint takes its
    // colour from there.
    const double own = paint.type == Paint::Type::CurrentColour ? style.colourAlpha : paint.alpha;
    return own * (role == PaintRole::Fill ? style.fillOpacity : style.strokeOpacity);
}

double paintAlpha(const Style& style, PaintRole role) {
    return paintOpacity(style, role) * style.opacity;
}

std::optional<Rgb> drawnPaint(const Style& style, PaintRole role) {
    // The element's opacity counts too, so an opacity of 0 gives no colour even for an opaque
    // paint.
    if (paintAlpha(style, role) <= 0)
        return std::nullopt;
    return resolvePaint(role == PaintRole::Fill ? style.fill : style.stroke, style);
}

} // namespace rvhost::svg
