// Filter primitives read from SVG (svg_filter_primitives.cpp): each primitive element's own
// attributes, with its lengths in the filter's user space.
#pragma once

#include <QRectF>
#include <map>
#include <string>

#include "document/filter.h"
#include "svg_style.h"
#include "svg_xml.h"

namespace rvhost::svg {

// How the lengths of primitives are given: user units, or fractions of the filtered art's
// bounding box (primitiveUnits="objectBoundingBox").
struct PrimitiveUnits {
    bool box = false;
    QRectF bbox;       // user space
    Viewport viewport; // percentages of user-space lengths
    double x(double v) const { return box ? bbox.x() + v * bbox.width() : v; }
    double y(double v) const { return box ? bbox.y() + v * bbox.height() : v; }
    double width(double v) const { return box ? v * bbox.width() : v; }
    double height(double v) const { return box ? v * bbox.height() : v; }
    // A length along no axis (a light's z).
    double other(double v) const;
};

enum class PrimitiveRead { Drawn, NotDrawn, NotPrimitive };

// A property of a primitive element: its style attribute's declaration, else its presentation
// attribute; null when it has neither.
std::optional<std::string> primitiveProperty(const XmlNode& node, std::string_view name);

// Reads the element as a filter primitive, its kind's attributes (not in, in2, result and the
// subregion, which svg_filter.cpp reads): NotDrawn for a primitive that is not drawn,
// NotPrimitive for an element that is none (descriptions among the primitives).
PrimitiveRead readPrimitive(const XmlNode& node, const PrimitiveUnits& units, FilterPrimitive& p);

// The numbers of a list attribute (commas or spaces); empty when it is missing or malformed.
std::vector<double> numberList(const std::string_view* text);

} // namespace rvhost::svg
