// The style cascade of the SVG reader: presentation attributes and style properties, inherited
// from the parent element, in SVG user units.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "document/compositing.h"
#include "document/kinds/image_body.h"
#include "document/kinds/path_body.h"
#include "document/text_style.h"
#include "host/types.h"
#include "svg_colour.h"
#include "svg_number.h"

namespace rvhost::svg {

struct XmlNode;

// Things the reader met but cannot represent: each kind once, in the order met.
class Notes {
  public:
    void add(const QString& kind);
    const QStringList& list() const { return list_; }

  private:
    QStringList list_;
    QSet<QString> seen_;
};

// The size percentages refer to, in user units.
struct Viewport {
    double width = 816, height = 1056;
};

enum class Axis { X, Y, Other };

// A length with an optional unit (px, pt, pc, mm, cm, in, em, ex, %) in user units.
NumberStatus parseLength(std::string_view text, double fontSize, const Viewport& viewport,
                         Axis axis, double& value);

enum class TextAnchor { Start, Middle, End };

// The keywords of the blend modes, in the order of BlendMode.
extern const std::string_view kBlendModeNames[kBlendModeCount];
// A paint-order value: normal, or the three parts in their order.
std::string paintOrderText(const PaintOrder& order);

// The keyword of dominant-baseline for a baseline.
std::string_view baselineName(Baseline baseline);

// The lines text-decoration draws.
enum TextDecoration : uint8_t { kUnderline = 1, kOverline = 2, kLineThrough = 4 };

struct Style {
    // Inherited.
    Paint fill{Paint::Type::Colour, {0, 0, 0}, 1, false, {}};
    Paint stroke{};
    Rgb colour{0, 0, 0}; // the color property, which currentColor stands for
    double colourAlpha = 1;
    double fillOpacity = 1, strokeOpacity = 1; // 0..1
    double strokeWidth = 1;
    ai::LineCap cap = ai::LineCap::Butt;
    ai::LineJoin join = ai::LineJoin::Miter;
    double miterLimit = 4;
    std::vector<double> dash;
    double dashOffset = 0;
    std::string fontFamily = "sans-serif";
    double fontSize = 16;
    bool bold = false;
    bool italic = false;
    TextAnchor anchor = TextAnchor::Start;
    double letterSpacing = 0;
    int weight = 400;  // 1..1000; bold follows it (600 and above)
    int stretch = 100; // font-stretch as a percentage of the normal width
    double wordSpacing = 0;
    uint8_t decoration = 0;   // TextDecoration bits; drawn over the children's text too
    bool rightToLeft = false; // direction: rtl
    Baseline baseline = Baseline::Alphabetic;
    bool visible = true;
    FillRule fillRule = FillRule::NonZero;
    ImageRendering imageRendering = ImageRendering::Auto;
    // The ids of the markers at the start, the middle vertices and the end (empty: none).
    std::string markerStart, markerMid, markerEnd;
    PaintOrder paintOrder;
    // Not inherited.
    bool display = true;
    double baselineShift = 0;
    double opacity = 1; // 0..1
    // What clip-path and mask name: the id, without its '#'; empty for none.
    std::string clipPath, mask;
    // What filter names (the id); empty for none.
    std::string filter;
    bool maskAlpha = false;              // mask-type: alpha
    bool overflowShown = false;          // overflow: visible or auto (a viewport does not clip)
    BlendMode blend = BlendMode::Normal; // mix-blend-mode
    bool isolate = false;                // isolation: isolate
    // A gradient stop's colour (a colour or currentColor) and opacity.
    Paint stopColour{Paint::Type::Colour, {0, 0, 0}, 1, false, {}};
    double stopOpacity = 1;
    // Inherited.
    FillRule clipRule = FillRule::NonZero;
    friend bool operator==(const Style&, const Style&) = default;
};

// What an element inherits of `parent`: the style with the properties that are not inherited at
// their initial values.
Style inheritedPart(const Style& parent);

// The style of an element whose parent has `parent`: the parent's inherited properties, then, each
// winning over the ones before, the element's presentation attributes, the style sheet rules
// that match it (XmlNode::sheetRules, see svg_css.h), its style attribute, the sheets' !important
// declarations and the style attribute's !important declarations.
Style computeStyle(const XmlNode& node, const Style& parent, const Viewport& viewport,
                   Notes& notes);

// Whether the cascade above reads the property (the others have no effect on the document).
bool isStyleProperty(std::string_view name);

// One property (a presentation attribute or a style declaration); unknown names are ignored.
void applyProperty(Style& style, const Style& parent, std::string_view name, std::string_view value,
                   const Viewport& viewport, Notes& notes);

// The keyword of an image-rendering value, as the property is written.
const char* imageRenderingName(ImageRendering rendering);

// The colour a paint stands for (currentColor resolved); no value for none.
std::optional<Rgb> resolvePaint(const Paint& paint, const Style& style);

enum class PaintRole { Fill, Stroke };

// The alpha an element's fill or stroke is drawn with: the colour's own alpha times fill-opacity
// or stroke-opacity and the element's opacity.
double paintAlpha(const Style& style, PaintRole role);
// The same without the element's opacity, which the art carries as a whole.
double paintOpacity(const Style& style, PaintRole role);

// The colour an element's fill or stroke is drawn in; no value when it is none or fully
// transparent.
std::optional<Rgb> drawnPaint(const Style& style, PaintRole role);

} // namespace rvhost::svg
