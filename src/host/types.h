// Value types shared by the plug-in and the host: points, rectangles, matrices, handles,
// path segments, colours and path styles.
//
// Artwork coordinates are document points (1/72 inch) with y upwards; angles run from +x
// towards +y. View coordinates are pixels of the document view with y downwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ai {

using Real = double;

struct RealPoint {
    Real h = 0; // x
    Real v = 0; // y
    friend bool operator==(const RealPoint&, const RealPoint&) = default;
};

// Artwork rectangle: top > bottom because y goes up.
struct RealRect {
    Real left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const RealRect&, const RealRect&) = default;
};

// View pixels, y downwards.
struct IntPoint {
    int32_t h = 0, v = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};
struct IntRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Affine matrix for row vectors: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct RealMatrix {
    Real a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const RealMatrix&, const RealMatrix&) = default;
};

// Generational handle: index into the host's table plus the generation the slot had when the
// handle was made. A disposed object bumps its slot's generation, so old handles fail the
// validity test and every call on them returns an error code instead of touching freed memory.
template <typename Tag> struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live object
    bool isNull() const { return generation == 0; }
    explicit operator bool() const { return !isNull(); }
    friend bool operator==(const Handle&, const Handle&) = default;
};

using ArtHandle = Handle<struct ArtTag>;
using LayerHandle = Handle<struct LayerTag>;
using PluginHandle = Handle<struct PluginTag>;
using ToolHandle = Handle<struct ToolTag>;
using MenuItemHandle = Handle<struct MenuItemTag>;
using MenuGroupHandle = Handle<struct MenuGroupTag>;
using NotifierHandle = Handle<struct NotifierTag>;
using AnnotatorHandle = Handle<struct AnnotatorTag>;
using PanelHandle = Handle<struct PanelTag>;
using FlyoutMenuHandle = Handle<struct FlyoutMenuTag>;
using DataFilterHandle = Handle<struct DataFilterTag>;
using ViewHandle = Handle<struct ViewTag>; // null means the current view
using FontHandle = Handle<struct FontTag>;
using DrawerHandle = Handle<struct DrawerTag>;

// Compound paths (one outline of several subpaths with holes), clipping groups (art shown only
// inside a clip) and images (placed pictures) are art of the drawings the host opens; the path,
// group and text calls answer kBadParameterErr for them unless a call says otherwise. The path
// calls that read (segment count, segments, closed, Bézier) read an image's frame as a closed
// path of four corner anchors, so that tools find pictures' edges as they find paths'.
enum class ArtType : int32_t {
    Unknown = 0,
    Group = 1,
    Path = 2,
    Text = 3,
    CompoundPath = 4,
    ClipGroup = 5,
    Image = 6,
};

// Where new art goes, relative to a prep art (a group for the Inside orders).
// A group lists its children topmost first: InsideOnTop makes the new art the first child,
// InsideOnBottom the last, Below makes it the next sibling of the prep art, Above the previous.
enum class PaintOrder : int32_t { Above = 1, Below = 2, InsideOnTop = 3, InsideOnBottom = 4 };

// Art attribute bits.
enum ArtAttr : uint32_t { kArtLocked = 0x1, kArtHidden = 0x2 };

// One anchor of a path: the control point of the curve arriving at p (in) and of the curve
// leaving p (out). A straight segment has out == p of its start and in == p of its end.
struct PathSegment {
    RealPoint p, in, out;
    bool corner = true;
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

// A cubic curve: p0 and p3 the ends, p1 and p2 the control points.
struct Bezier {
    RealPoint p0, p1, p2, p3;
    friend bool operator==(const Bezier&, const Bezier&) = default;
};

// Colour kinds of the host's colour record.
enum class ColourKind : int32_t { Gray = 0, Process = 1, RGB = 5, None = -1 };

// The host's colour record: components are fractions 0..1. Gray uses c[0]; process colour
// c[0..3] = cyan, magenta, yellow, black; RGB c[0..2] = red, green, blue.
struct Colour {
    ColourKind kind = ColourKind::Gray;
    float c[4] = {0, 0, 0, 0};
    friend bool operator==(const Colour&, const Colour&) = default;
};

// 16-bit RGB triple of the annotator drawer and layer colours.
struct RGBColour16 {
    uint16_t red = 0, green = 0, blue = 0;
    friend bool operator==(const RGBColour16&, const RGBColour16&) = default;
};

enum class LineCap : int32_t { Butt = 0, Round = 1, Projecting = 2 };
enum class LineJoin : int32_t { Miter = 0, Round = 1, Bevel = 2 };

struct PathStyle {
    bool fillPaint = false;
    Colour fill;
    bool strokePaint = true;
    Colour stroke;
    Real width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    Real miterLimit = 4;
    std::vector<Real> dash; // empty: solid
    Real dashOffset = 0;
    bool operator==(const PathStyle&) const = default;
};

} // namespace ai
