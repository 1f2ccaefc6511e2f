// Filter effects on pixels: the filter region of a piece of art drawn into a picture of its own
// (the source graphic), each primitive run on premultiplied pixels of that picture's size, the
// last result drawn where the region lies on the device. The pixels of the picture are the
// filter's user space scaled (no turn or skew), so lengths in user units become pixel counts
// along each axis; what remains of the device's transform is applied when the result is drawn.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

#include "document/compositing.h"
#include "document/filter.h"

namespace rvhost {

struct DrawnArt;

// The numbers FilterPrimitive::mode holds for each kind (blend modes: see compositing.h).
enum class CompositeOperator : int32_t { Over, In, Out, Atop, Xor, Arithmetic, Lighter };
enum class ColourMatrixType : int32_t { Matrix, Saturate, HueRotate, LuminanceToAlpha };
enum class MorphologyOperator : int32_t { Erode, Dilate };
enum class EdgeMode : int32_t { None, Duplicate, Wrap };
enum class TurbulenceType : int32_t { FractalNoise, Turbulence };

// A filter as a layer applies it: the resource, where its user space lies in artwork
// coordinates, and the art of its feImage primitives read out of their documents (one list per
// primitive, empty for the others).
struct FilterDrawing {
    std::shared_ptr<const Filter> filter;
    QTransform userToArtwork;
    std::vector<std::vector<DrawnArt>> images;
};

// Where the filter's picture lies: its size in pixels, user space to its pixels, and its pixels
// to the device. Null size: nothing of the filter can show.
struct FilterCanvas {
    QSize size;
    QTransform userToPixels;
    QTransform artworkToPixels;
    QTransform pixelsToDevice;
};

// The picture for `filter` under a painter whose transform is `artworkToDevice`, at most
// `density` pixels a device unit (1 on pixels, less for PDF) and kMaxFilterPixels in all.
// `shown`, in device units, is what the device shows (null: everything): the picture covers
// only the part of the region whose result can reach it.
FilterCanvas filterCanvas(const FilterDrawing& filter, const QTransform& artworkToDevice,
                          double density, const QRectF& shown = QRectF());

// Runs the filter on `source` (the art drawn on the canvas's picture) and gives the result,
// the same size. Never throws: a picture that cannot be made leaves nothing.
QImage applyFilter(const FilterDrawing& filter, const FilterCanvas& canvas, const QImage& source,
                   QPainter::RenderHints hints);

// The pixels of one result while a filter runs: premultiplied ARGB (QImage's
// Format_ARGB32_Premultiplied), in linearRGB or sRGB, transparent outside `area`.
struct FilterImage {
    QImage pixels;
    QRect area;
    bool linear = false;
};

// What a primitive needs besides its inputs: its subregion in pixels, the user space's scale
// (pixels a user unit along x and y) and where the user space lies.
struct PrimitiveContext {
    QRect area;
    double scaleX = 1, scaleY = 1;
    QTransform userToPixels;
    QSize size;
    const FilterDrawing* drawing = nullptr;
    size_t index = 0; // of the primitive in the filter
    QPainter::RenderHints hints;
};

// An empty (transparent) picture of the context's size; null when it cannot be made.
QImage emptyPixels(const PrimitiveContext& ctx);

// The primitives, each on inputs already in the primitive's colour space (draw_filter_*.cpp).
// Each gives a picture of the context's size (null when it cannot be made).
QImage gaussianBlur(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage offsetImage(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
// feDropShadow: the input's alpha blurred, offset and flooded, the input over it.
QImage dropShadow(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage morphology(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage tile(const QImage& in, const QRect& inArea, const PrimitiveContext& ctx);
QImage convolveMatrix(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage displacementMap(const FilterPrimitive& p, const QImage& in, const QImage& map,
                       const PrimitiveContext& ctx);
QImage flood(const QColor& colour, bool linear, const PrimitiveContext& ctx);
QImage merge(const std::vector<const QImage*>& in, const PrimitiveContext& ctx);
QImage blend(BlendMode mode, const QImage& top, const QImage& bottom, const PrimitiveContext& ctx);
// The colour a blend mode mixes of a backdrop colour and a source colour (red, green, blue,
// 0..1, not premultiplied).
void blendColour(BlendMode mode, const double below[3], const double above[3], double out[3]);
QImage composite(const FilterPrimitive& p, const QImage& a, const QImage& b,
                 const PrimitiveContext& ctx);
QImage colourMatrix(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage componentTransfer(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx);
QImage turbulence(const FilterPrimitive& p, const PrimitiveContext& ctx);
QImage lighting(const FilterPrimitive& p, const QImage& in, bool linear,
                const PrimitiveContext& ctx);
QImage filterPicture(const FilterPrimitive& p, const PrimitiveContext& ctx);

// sRGB <-> linearRGB on premultiplied pixels, in place.
void toLinear(QImage& image);
void toSrgb(QImage& image);

} // namespace rvhost
