// The attributes of each kind of filter primitive: one row an element.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "io/draw_filter.h"
#include "io/svg_limits.h"
#include "svg_colour.h"
#include "svg_css.h"
#include "svg_filter.h"
#include "svg_number.h"
#include "svg_style.h"

namespace rvhost::svg {

// Scales by the box's diagonal divided by the square root of 2, which equals the side for a
// square. A box of 300 by 400 gives sqrt(125000), about 353.6, so 0.1 becomes about 35.4.
double PrimitiveUnits::other(double v) const {
    if (!box)
        return v;
    return v * std::sqrt((bbox.width() * bbox.width() + bbox.height() * bbox.height()) / 2);
}

// The attribute is read first and then overwritten, so a declaration in style wins, and among
// several of the same name the last one does.
std::optional<std::string> primitiveProperty(const XmlNode& node, std::string_view name) {
    std::optional<std::string> found;
    if (const std::string_view* a = node.attribute(name))
        found = *a;
    if (const std::string_view* style = node.attribute("style"))
        for (const CssDeclaration& d : parseDeclarations(*style))
            if (d.name == name)
                found = d.value;
    return found;
}

// All or nothing: "1 2 x" gives an empty list, not two numbers, and callers cannot tell that from
// a missing attribute. They check the count instead.
std::vector<double> numberList(const std::string_view* text) {
    std::vector<double> out;
    if (text == nullptr)
        return out;
    size_t pos = 0;
    const std::string_view t(*text);
    for (;;) {
        skipSpaces(t, pos);
        if (pos >= t.size())
            return out;
        double v = 0;
        // Separators are skipped only between numbers, so a comma before the first is malformed.
        // One after the last is too, because a number must follow it.
        if (!out.empty())
            skipSeparators(t, pos);
        if (scanNumber(t, pos, v) != NumberStatus::Ok)
            return {};
        out.push_back(v);
    }
}

namespace {

// Text that does not parse is treated like a missing attribute, so one bad value does not stop the
// primitive from being drawn.
double numberOr(const XmlNode& node, const char* name, double fallback) {
    double v = 0;
    const std::string_view* text = node.attribute(name);
    return text != nullptr && parseNumber(*text, v) == NumberStatus::Ok ? v : fallback;
}

// One or two numbers ("x [y]"), the second the first when left out.
std::pair<double, double> numberPair(const XmlNode& node, const char* name, double fallback) {
    // "5" gives (5, 5) and "5 2" gives (5, 2); three or more numbers, or a malformed list, give
    // the fallback for both.
    const std::vector<double> v = numberList(node.attribute(name));
    if (v.empty() || v.size() > 2)
        return {fallback, fallback};
    return {v[0], v.size() > 1 ? v[1] : v[0]};
}

// Returns the word's position in names, which callers store as a mode or cast to an enum. The
// order of those tables is therefore part of their meaning: adding or moving a word shifts the
// stored values. Matching is case-sensitive after trimming.
template <size_t N>
int32_t keyword(const XmlNode& node, const char* name, const std::string_view (&names)[N],
                int32_t fallback) {
    const std::string_view* v = node.attribute(name);
    if (v == nullptr)
        return fallback;
    for (size_t i = 0; i < N; ++i)
        if (trimmed(*v) == names[i])
            return int32_t(i);
    return fallback;
}

// The opacity multiplies the colour's own alpha: alpha 0.5 with flood-opacity 0.5 gives 0.25. It
// applies to the fallback colour as well, when the colour is missing or unreadable. Pass null for
// opacityName when the property has no opacity partner.
QColor colourProperty(const XmlNode& node, const char* name, const char* opacityName,
                      QColor fallback) {
    QColor c = fallback;
    if (const std::optional<std::string> v = primitiveProperty(node, name))
        if (const std::optional<Rgba> rgba = parseColour(*v))
            c = QColor::fromRgbF(float(rgba->rgb.r), float(rgba->rgb.g), float(rgba->rgb.b),
                                 float(rgba->alpha));
    if (opacityName != nullptr)
        if (const std::optional<std::string> v = primitiveProperty(node, opacityName)) {
            double o = 1;
            if (parseNumber(*v, o) == NumberStatus::Ok)
                c.setAlphaF(float(c.alphaF() * std::clamp(o, 0.0, 1.0)));
        }
    return c;
}

using Reader = PrimitiveRead (*)(const XmlNode&, const PrimitiveUnits&, FilterPrimitive&);

// Negative deviations are raised to 0 before scaling. In box units the two axes scale separately,
// so 0.1 on a box of 200 by 50 gives 20 across and 5 down.
PrimitiveRead blur(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    const auto [x, y] = numberPair(n, "stdDeviation", 0);
    p.numbers = {u.width(std::max(0.0, x)), u.height(std::max(0.0, y))};
    return PrimitiveRead::Drawn;
}

PrimitiveRead offset(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    p.numbers = {u.width(numberOr(n, "dx", 0)), u.height(numberOr(n, "dy", 0))};
    return PrimitiveRead::Drawn;
}

PrimitiveRead dropShadowRead(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    const auto [x, y] = numberPair(n, "stdDeviation", 2);
    // Order: deviation x and y, then offset x and y. The first two match blur's layout.
    p.numbers = {u.width(std::max(0.0, x)), u.height(std::max(0.0, y)),
                 u.width(numberOr(n, "dx", 2)), u.height(numberOr(n, "dy", 2))};
    p.colour = colourProperty(n, "flood-color", "flood-opacity", Qt::black);
    return PrimitiveRead::Drawn;
}

PrimitiveRead floodRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    p.colour = colourProperty(n, "flood-color", "flood-opacity", Qt::black);
    return PrimitiveRead::Drawn;
}

// For kinds with no attributes of their own to read here. Merge inputs and the feImage target are
// filled in later by readFilter.
PrimitiveRead plain(const XmlNode&, const PrimitiveUnits&, FilterPrimitive&) {
    return PrimitiveRead::Drawn;
}

PrimitiveRead blendRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    // An unknown or missing mode takes the first entry of kBlendModeNames, and p.mode indexes that
    // same table.
    p.mode = keyword(n, "mode", kBlendModeNames, 0);
    return PrimitiveRead::Drawn;
}

PrimitiveRead compositeRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    static const std::string_view operators[] = {"over", "in",         "out",    "atop",
                                                 "xor",  "arithmetic", "lighter"};
    p.mode = keyword(n, "operator", operators, 0);
    // k1 to k4 are read whatever the operator is, so p.numbers has four entries for each
    // composite.
    p.numbers = {numberOr(n, "k1", 0), numberOr(n, "k2", 0), numberOr(n, "k3", 0),
                 numberOr(n, "k4", 0)};
    return PrimitiveRead::Drawn;
}

PrimitiveRead colourMatrixRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    static const std::string_view types[] = {"matrix", "saturate", "hueRotate", "luminanceToAlpha"};
    p.mode = keyword(n, "type", types, 0);
    p.values = numberList(n.attribute("values"));
    const auto type = ColourMatrixType(p.mode);
    // Values of the wrong count fall back to the type's default (the identity).
    if ((type == ColourMatrixType::Matrix && p.values.size() != 20) ||
        ((type == ColourMatrixType::Saturate || type == ColourMatrixType::HueRotate) &&
         p.values.size() != 1))
        p.values.clear();
    return PrimitiveRead::Drawn;
}

// Parameters of the other types are read too, with defaults that leave a channel unchanged (slope,
// amplitude and exponent 1, intercept and offset 0); f.type tells which of them count.
TransferFunction transferOf(const XmlNode& n) {
    static const std::string_view types[] = {"identity", "table", "discrete", "linear", "gamma"};
    TransferFunction f;
    f.type = TransferFunction::Type(keyword(n, "type", types, 0));
    f.values = numberList(n.attribute("tableValues"));
    f.slope = numberOr(n, "slope", 1);
    f.intercept = numberOr(n, "intercept", 0);
    f.amplitude = numberOr(n, "amplitude", 1);
    f.exponent = numberOr(n, "exponent", 1);
    f.offset = numberOr(n, "offset", 0);
    return f;
}

PrimitiveRead transferRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    static const std::string_view funcs[] = {"feFuncR", "feFuncG", "feFuncB", "feFuncA"};
    // The index k is the channel: 0 to 3 for red, green, blue and alpha. When a channel's function
    // is repeated, the last one wins; a channel without one keeps its default TransferFunction.
    for (const auto& c : n.children)
        for (size_t k = 0; k < 4; ++k)
            if (c->is(Ns::Svg, funcs[k]))
                p.transfer[k] = transferOf(*c);
    return PrimitiveRead::Drawn;
}

PrimitiveRead morphologyRead(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    static const std::string_view operators[] = {"erode", "dilate"};
    p.mode = keyword(n, "operator", operators, 0);
    const auto [x, y] = numberPair(n, "radius", 0);
    // A negative radius is passed on as it is, where blur raises its deviations to 0.
    p.numbers = {u.width(x), u.height(y)};
    return PrimitiveRead::Drawn;
}

PrimitiveRead turbulenceRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    static const std::string_view types[] = {"fractalNoise", "turbulence"};
    // The default is index 1, turbulence, not the first word of the table as in most of the other
    // readers.
    p.mode = keyword(n, "type", types, 1);
    const auto [fx, fy] = numberPair(n, "baseFrequency", 0);
    // Order: frequency x and y, octaves, seed. The frequencies are not lengths and are not scaled
    // by the primitive units.
    p.numbers = {fx, fy, numberOr(n, "numOctaves", 1), numberOr(n, "seed", 0)};
    const std::string_view* stitch = n.attribute("stitchTiles");
    p.stitchTiles = stitch != nullptr && trimmed(*stitch) == "stitch";
    return PrimitiveRead::Drawn;
}

PrimitiveRead convolveRead(const XmlNode& n, const PrimitiveUnits&, FilterPrimitive& p) {
    const auto [ox, oy] = numberPair(n, "order", 3);
    // Both orders must be whole and within 1 to the limit before the casts and the product below,
    // which this keeps small. The negated comparisons also turn away NaN.
    if (!(ox >= 1) || !(oy >= 1) || ox > kMaxConvolveOrder || oy > kMaxConvolveOrder ||
        ox != std::floor(ox) || oy != std::floor(oy))
        return PrimitiveRead::NotDrawn;
    p.orderX = int32_t(ox);
    p.orderY = int32_t(oy);
    p.values = numberList(n.attribute("kernelMatrix"));
    // The kernel needs exactly one value per cell: order "3" makes 3 by 3 and takes 9, order "3 2"
    // takes 6. A malformed list is empty and fails here too.
    if (p.values.size() != size_t(p.orderX * p.orderY))
        return PrimitiveRead::NotDrawn;
    p.divisor = numberOr(n, "divisor", 0);
    p.bias = numberOr(n, "bias", 0);
    // The default target is the middle cell by integer division: order 3 gives 1, order 4 gives 2.
    const double tx = numberOr(n, "targetX", p.orderX / 2);
    const double ty = numberOr(n, "targetY", p.orderY / 2);
    // Tested as doubles, before the casts, so a huge value cannot overflow int32_t. A fraction
    // inside the range is cut off: 2.9 with order 3 becomes 2.
    if (!(tx >= 0) || tx >= p.orderX || !(ty >= 0) || ty >= p.orderY)
        return PrimitiveRead::NotDrawn;
    p.targetX = int32_t(tx);
    p.targetY = int32_t(ty);
    if (p.targetX < 0 || p.targetX >= p.orderX || p.targetY < 0 || p.targetY >= p.orderY)
        return PrimitiveRead::NotDrawn;
    static const std::string_view edges[] = {"none", "duplicate", "wrap"};
    p.mode = keyword(n, "edgeMode", edges, int32_t(EdgeMode::Duplicate));
    const std::string_view* preserve = n.attribute("preserveAlpha");
    p.preserveAlpha = preserve != nullptr && trimmed(*preserve) == "true";
    return PrimitiveRead::Drawn;
}

PrimitiveRead displacementRead(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    static const std::string_view channels[] = {"R", "G", "B", "A"};
    // One scale serves both directions, so in box units it follows the box's width alone.
    p.numbers = {u.width(numberOr(n, "scale", 0))};
    // The default, index 3, is the alpha channel.
    p.xChannel = keyword(n, "xChannelSelector", channels, 3);
    p.yChannel = keyword(n, "yChannelSelector", channels, 3);
    return PrimitiveRead::Drawn;
}

// Without a light element among the children, the LightSource is returned as constructed.
LightSource lightOf(const XmlNode& n, const PrimitiveUnits& u) {
    LightSource l;
    for (const auto& c : n.children) {
        if (c->is(Ns::Svg, "feDistantLight")) {
            l.type = LightSource::Type::Distant;
            l.azimuth = numberOr(*c, "azimuth", 0);
            l.elevation = numberOr(*c, "elevation", 0);
        } else if (c->is(Ns::Svg, "fePointLight") || c->is(Ns::Svg, "feSpotLight")) {
            const bool spot = c->name == "feSpotLight";
            l.type = spot ? LightSource::Type::Spot : LightSource::Type::Point;
            // Point and spot lights share this code; a point light gets target and cone values
            // too, and l.type tells whether they matter. In box units the missing coordinates are
            // not 0 in user space: x and y default to the box's corner.
            l.x = u.x(numberOr(*c, "x", 0));
            l.y = u.y(numberOr(*c, "y", 0));
            l.z = u.other(numberOr(*c, "z", 0));
            l.atX = u.x(numberOr(*c, "pointsAtX", 0));
            l.atY = u.y(numberOr(*c, "pointsAtY", 0));
            l.atZ = u.other(numberOr(*c, "pointsAtZ", 0));
            l.spotExponent = numberOr(*c, "specularExponent", 1);
            const std::string_view* cone = c->attribute("limitingConeAngle");
            // -1 marks a light without a cone, which no given angle can produce because the sign
            // is dropped: "-30" is read as 30. An attribute that is there but unreadable gives 90.
            l.coneAngle = cone != nullptr ? std::abs(numberOr(*c, "limitingConeAngle", 90)) : -1;
        } else {
            // Descriptions and other children are passed over, so they do not reach the break that
            // ends the search.
            continue;
        }
        break; // the first light counts
    }
    return l;
}

PrimitiveRead lightingRead(const XmlNode& n, const PrimitiveUnits& u, FilterPrimitive& p) {
    // Relies on readPrimitive having set p.type before it calls the row's reader, since both
    // lighting elements share this function.
    const bool specular = p.type == FilterPrimitiveType::SpecularLighting;
    // Order: surface scale, the constant of the kind at hand, exponent. The exponent is filled in
    // for diffuse lighting as well, so the layout is the same for both.
    p.numbers = {numberOr(n, "surfaceScale", 1),
                 numberOr(n, specular ? "specularConstant" : "diffuseConstant", 1),
                 numberOr(n, "specularExponent", 1)};
    p.colour = colourProperty(n, "lighting-color", nullptr, Qt::white);
    p.light = lightOf(n, u);
    return PrimitiveRead::Drawn;
}

struct Row {
    std::string_view name;
    FilterPrimitiveType type;
    Reader read;
};

// Supporting another primitive takes a row here plus its reader. An element name without a row is
// reported as NotDrawn.
const Row kRows[] = {
    {"feGaussianBlur", FilterPrimitiveType::Blur, blur},
    {"feOffset", FilterPrimitiveType::Offset, offset},
    {"feFlood", FilterPrimitiveType::Flood, floodRead},
    {"feMerge", FilterPrimitiveType::Merge, plain},
    {"feBlend", FilterPrimitiveType::Blend, blendRead},
    {"feComposite", FilterPrimitiveType::Composite, compositeRead},
    {"feColorMatrix", FilterPrimitiveType::ColourMatrix, colourMatrixRead},
    {"feComponentTransfer", FilterPrimitiveType::ComponentTransfer, transferRead},
    {"feMorphology", FilterPrimitiveType::Morphology, morphologyRead},
    {"feTile", FilterPrimitiveType::Tile, plain},
    {"feImage", FilterPrimitiveType::Image, plain},
    {"feTurbulence", FilterPrimitiveType::Turbulence, turbulenceRead},
    {"feConvolveMatrix", FilterPrimitiveType::ConvolveMatrix, convolveRead},
    {"feDisplacementMap", FilterPrimitiveType::DisplacementMap, displacementRead},
    {"feDiffuseLighting", FilterPrimitiveType::DiffuseLighting, lightingRead},
    {"feSpecularLighting", FilterPrimitiveType::SpecularLighting, lightingRead},
    {"feDropShadow", FilterPrimitiveType::DropShadow, dropShadowRead},
};

} // namespace

PrimitiveRead readPrimitive(const XmlNode& node, const PrimitiveUnits& units, FilterPrimitive& p) {
    // Elements of other namespaces or without the "fe" prefix, such as desc, are passed over by
    // readFilter without harm to the filter.
    if (node.ns != Ns::Svg || node.name.size() < 2 || node.name.compare(0, 2, "fe") != 0)
        return PrimitiveRead::NotPrimitive;
    for (const Row& row : kRows)
        if (node.name == row.name) {
            // Set before the reader runs, because lightingRead looks at it.
            p.type = row.type;
            return row.read(node, units, p);
        }
    // An "fe" element without a row, for instance an feFuncR placed directly in the filter, makes
    // readFilter give up the filter rather than skip a step.
    return PrimitiveRead::NotDrawn;
}

} // namespace rvhost::svg
