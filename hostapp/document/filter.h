// Filter effects, as documents keep them: a resource that art refers to through its properties
// (ArtProps::filter), a chain of primitives that turn the art's own drawing (and the results of
// earlier primitives) into what shows. Everything is in the filter's user space, which `space`
// takes to content coordinates; the art's placement (ArtProps::placement) takes those to the
// page, so the filter moves with the art. Units are resolved on reading: bounding-box fractions
// are numbers of the user space by then.
#pragma once

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/resources.h"

namespace rvhost {

class Document;
class Picture;

enum class FilterPrimitiveType : int32_t {
    Blur,
    Offset,
    Flood,
    Merge,
    Blend,
    Composite,
    ColourMatrix,
    ComponentTransfer,
    Morphology,
    Tile,
    Image,
    Turbulence,
    ConvolveMatrix,
    DisplacementMap,
    DiffuseLighting,
    SpecularLighting,
    DropShadow,
};

// Where a primitive takes an image from.
struct FilterInput {
    enum class Kind : int32_t {
        Previous, // the result of the primitive before (the art itself for the first)
        SourceGraphic,
        SourceAlpha,
        BackgroundImage, // not kept while drawing: transparent
        BackgroundAlpha,
        FillPaint, // the art's fill colour over the whole region
        StrokePaint,
        Result, // a named result of an earlier primitive
    };
    Kind kind = Kind::Previous;
    int result = -1; // Result: the number of the primitive that made it
};

// One channel's function of feComponentTransfer.
struct TransferFunction {
    enum class Type : int32_t { Identity, Table, Discrete, Linear, Gamma };
    Type type = Type::Identity;
    std::vector<double> values; // tableValues
    double slope = 1, intercept = 0, amplitude = 1, exponent = 1, offset = 0;
};

// The light of feDiffuseLighting and feSpecularLighting, in user space.
struct LightSource {
    enum class Type : int32_t { None, Distant, Point, Spot };
    Type type = Type::None;
    double azimuth = 0, elevation = 0;       // Distant, degrees
    double x = 0, y = 0, z = 0;              // Point, Spot
    double atX = 0, atY = 0, atZ = 0;        // Spot: where it points
    double spotExponent = 1, coneAngle = -1; // Spot; coneAngle < 0: no cone
};

struct FilterPrimitive {
    FilterPrimitiveType type = FilterPrimitiveType::Flood;
    // in, in2 (Blend, Composite, DisplacementMap), or every feMergeNode's.
    std::vector<FilterInput> inputs;
    // The primitive subregion in user space; the sides not given come from the inputs' (or
    // the filter region for primitives without inputs).
    QRectF subregion;
    std::array<bool, 4> given = {false, false, false, false}; // x, y, width, height
    bool linearRGB = true;                                    // color-interpolation-filters
    // The kind's choice: blend mode, composite operator, colour matrix type, morphology
    // operator, edge mode, turbulence type; see draw_filter.h for the numbers.
    int32_t mode = 0;
    // The kind's numbers, in user space where they are lengths: stdDeviation x y; dx dy;
    // k1..k4; radius x y; baseFrequency x y, numOctaves, seed; scale; surfaceScale, constant,
    // specularExponent.
    std::vector<double> numbers;
    // ColourMatrix values; ConvolveMatrix kernel (orderX * orderY, rows first).
    std::vector<double> values;
    // ConvolveMatrix: order x y, target x y, divisor, bias, preserveAlpha.
    int32_t orderX = 3, orderY = 3, targetX = 1, targetY = 1;
    double divisor = 0, bias = 0;
    bool preserveAlpha = false;
    // DisplacementMap: the channels (0 R, 1 G, 2 B, 3 A) read for x and y.
    int32_t xChannel = 3, yChannel = 3;
    // Flood colour with its opacity; lighting colour.
    QColor colour = Qt::black;
    std::array<TransferFunction, 4> transfer; // R, G, B, A
    LightSource light;
    // Image: an element of the file drawn in the user space (content coordinates of `art`),
    // or a picture placed in the subregion.
    std::shared_ptr<const Document> art;
    std::shared_ptr<const Picture> picture;
    bool stitchTiles = false;
};

class Filter : public Resource {
  public:
    // User space to content coordinates.
    QTransform space;
    // The filter region in user space.
    QRectF region;
    std::vector<FilterPrimitive> primitives;
    // The paints FillPaint and StrokePaint stand for (transparent when not colours).
    QColor fill = Qt::transparent, stroke = Qt::transparent;
    // The viewport the user space had, which percentages were of: kept so that a saved file
    // gives the filter the same one.
    QSizeF viewport;

    ResourceKind kind() const override { return ResourceKind::Filter; }
};

} // namespace rvhost
