// The filter pipeline: where the filter's picture lies, then each primitive in turn on the
// results it names, in its colour space and inside its subregion.
#include "io/draw_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "io/svg_limits.h"

namespace rvhost {

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

// Whole pixels around a rectangle of pixel coordinates.
QRect outerPixels(const QRectF& r) {
    // The tolerance absorbs rounding noise from the transforms: a right side at 20.0000004 still
    // ends at 20 instead of taking in another column of pixels.
    const double left = std::floor(r.left() + 1e-6), top = std::floor(r.top() + 1e-6);
    const double right = std::ceil(r.right() - 1e-6), bottom = std::ceil(r.bottom() - 1e-6);
    // Infinities and NaN have to be turned away before the conversions to int, which are undefined
    // for them. Callers see an empty rectangle.
    if (!finite(left) || !finite(top) || !finite(right) || !finite(bottom) || right <= left ||
        bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// Clears every pixel outside `area`.
void clearOutside(QImage& image, const QRect& area) {
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 below. A default
    // QRect has bottom -1, so an empty area clears the whole image.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y < area.top() || y > area.bottom()) {
            std::fill(row, row + image.width(), 0u);
            continue;
        }
        std::fill(row, row + std::clamp(area.left(), 0, image.width()), 0u);
        if (area.right() + 1 < image.width())
            std::fill(row + area.right() + 1, row + image.width(), 0u);
    }
}

// The sRGB transfer curve for 8-bit channels, decoding when `linear` is set and encoding
// otherwise. Level 128 decodes to 55 and 55 encodes back to 128, but the dark end loses steps:
// levels 1 to 6 all decode to 0. That is a reason to convert no more often than inSpace does.
std::array<uint8_t, 256> makeTable(bool linear) {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        const double v = linear
                             ? (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4))
                             : (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
        t[size_t(i)] = uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    }
    return t;
}

void convert(QImage& image, const std::array<uint8_t, 256>& table) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                continue;
            // The curve applies to plain colours, not to ones scaled by alpha, so each pixel is
            // unpremultiplied for the lookup and premultiplied again. Alpha itself is not
            // converted.
            const QRgb plain = qUnpremultiply(row[x]);
            row[x] = qPremultiply(qRgba(table[size_t(qRed(plain))], table[size_t(qGreen(plain))],
                                        table[size_t(qBlue(plain))], a));
        }
    }
}

// The inputs a primitive reads while the filter runs.
class Sources {
  public:
    // `region`: the filter region in pixels, reaching beyond the picture where the picture
    // holds only the part of it that shows.
    Sources(const Filter& filter, const QImage& source, const QRect& region,
            const PrimitiveContext& base)
        : filter_(filter), region_(region), base_(base), results_(filter.primitives.size()) {
        // The art comes in sRGB, and its subregion is the whole filter region, even the part
        // beyond the picture.
        graphic_ = FilterImage{source, region, false};
    }

    // Finds the picture an input names for the primitive at `index`. It reads only results stored
    // before that index, so the primitives must run in order, with set() called after each one.
    std::optional<FilterImage> input(const FilterInput& in, size_t index) {
        switch (in.kind) {
        case FilterInput::Kind::Previous:
            return index == 0 ? graphic_ : results_[index - 1];
        case FilterInput::Kind::SourceGraphic:
            return graphic_;
        case FilterInput::Kind::SourceAlpha:
            return alphaOf(graphic_);
        case FilterInput::Kind::BackgroundImage:
        case FilterInput::Kind::BackgroundAlpha:
            // No backdrop is at hand here, so both background inputs read as transparent.
            return FilterImage{emptyPixels(base_), region_, false};
        case FilterInput::Kind::FillPaint:
            return FilterImage{flood(filter_.fill, false, inRegion()), region_, false};
        case FilterInput::Kind::StrokePaint:
            return FilterImage{flood(filter_.stroke, false, inRegion()), region_, false};
        case FilterInput::Kind::Result:
            // A reference to the primitive itself or to a later one would find an image not yet
            // set, so it is treated like an input that names nothing: the previous result, or the
            // art for the first primitive.
            if (in.result >= 0 && size_t(in.result) < index)
                return results_[size_t(in.result)];
            return index == 0 ? graphic_ : results_[index - 1];
        }
        return std::nullopt;
    }

    void set(size_t index, FilterImage image) { results_[index] = std::move(image); }
    const FilterImage& last() const { return results_.empty() ? graphic_ : results_.back(); }

  private:
    // The region can reach past the picture, so the area to paint is cut to the pixels that exist.
    PrimitiveContext inRegion() const {
        PrimitiveContext ctx = base_;
        ctx.area = region_ & QRect(QPoint(0, 0), base_.size);
        return ctx;
    }

    static FilterImage alphaOf(const FilterImage& image) {
        FilterImage out = image;
        // Work on a copy, as the art is read again by later inputs. The black written here is the
        // same in sRGB and linear light, so a later conversion leaves it alone.
        out.pixels = image.pixels.copy();
        for (int y = 0; y < out.pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.pixels.scanLine(y));
            for (int x = 0; x < out.pixels.width(); ++x)
                row[x] = qRgba(0, 0, 0, qAlpha(row[x]));
        }
        return out;
    }

    const Filter& filter_;
    QRect region_;
    // Held by reference like the filter, so both must outlive this object.
    const PrimitiveContext& base_;
    FilterImage graphic_;
    std::vector<FilterImage> results_;
};

// The input in the colour space the primitive works in.
FilterImage inSpace(FilterImage image, bool linear) {
    if (image.linear == linear || image.pixels.isNull())
        return image;
    // The copy keeps the conversion away from the pixels Sources still holds, which a later
    // primitive may want in their own space.
    image.pixels = image.pixels.copy();
    if (linear)
        toLinear(image.pixels);
    else
        toSrgb(image.pixels);
    image.linear = linear;
    return image;
}

// The subregion: the sides given in user space, the others those of the inputs' subregions
// united (the filter region for a primitive without inputs), all within the region.
QRect subregion(const FilterPrimitive& p, const std::vector<FilterImage>& inputs,
                const QRect& region, const QTransform& userToPixels) {
    QRect fallback;
    for (const FilterImage& in : inputs)
        fallback = fallback.united(in.area);
    // A tile repeats its input over a larger area, so its default is the filter region rather than
    // the input's subregion.
    const bool takesInput = !inputs.empty() && p.type != FilterPrimitiveType::Tile;
    if (!takesInput || fallback.isEmpty())
        fallback = region;
    // With no side given, the pixels are used as they are, without a trip through user space that
    // could shift them by rounding.
    if (!std::any_of(p.given.begin(), p.given.end(), [](bool g) { return g; }))
        return fallback & region;
    // The default is taken to user space so that given and missing sides can be combined there. At
    // two pixels per unit, a default of 200 by 100 pixels at the origin is 100 by 50 units; with
    // only a width of 30 given, the result is 60 by 100 pixels.
    const QRectF user = userToPixels.inverted().mapRect(QRectF(fallback));
    const double x = p.given[0] ? p.subregion.x() : user.x();
    const double y = p.given[1] ? p.subregion.y() : user.y();
    const double w = p.given[2] ? p.subregion.width() : user.width();
    const double h = p.given[3] ? p.subregion.height() : user.height();
    // Written as negations so that NaN is caught as well. The empty area makes applyFilter store a
    // transparent result for the primitive.
    if (!(w > 0) || !(h > 0))
        return {};
    return outerPixels(userToPixels.mapRect(QRectF(x, y, w, h))) & region;
}

QImage runPrimitive(const FilterPrimitive& p, const std::vector<FilterImage>& in,
                    const PrimitiveContext& ctx) {
    // Stands in for an input that is not there, so that `first` and `second` can be references in
    // every case.
    static const QImage none;
    const QImage& first = in.empty() ? none : in[0].pixels;
    const QImage& second = in.size() > 1 ? in[1].pixels : none;
    switch (p.type) {
    case FilterPrimitiveType::Blur:
        return gaussianBlur(p, first, ctx);
    case FilterPrimitiveType::Offset:
        return offsetImage(p, first, ctx);
    case FilterPrimitiveType::Flood:
        return flood(p.colour, p.linearRGB, ctx);
    case FilterPrimitiveType::Merge: {
        // The pointers lead into `in`, in the order of the merge nodes, and are used only while
        // `in` is alive.
        std::vector<const QImage*> all;
        for (const FilterImage& image : in)
            all.push_back(&image.pixels);
        return merge(all, ctx);
    }
    case FilterPrimitiveType::Blend:
        return blend(BlendMode(p.mode), first, second, ctx);
    case FilterPrimitiveType::Composite:
        return composite(p, first, second, ctx);
    case FilterPrimitiveType::ColourMatrix:
        return colourMatrix(p, first, ctx);
    case FilterPrimitiveType::ComponentTransfer:
        return componentTransfer(p, first, ctx);
    case FilterPrimitiveType::Morphology:
        return morphology(p, first, ctx);
    case FilterPrimitiveType::Tile:
        // The tile's size is the input's subregion, which the pixels alone do not tell, so the
        // area is passed along.
        return in.empty() ? emptyPixels(ctx) : tile(first, in[0].area, ctx);
    case FilterPrimitiveType::Image:
        return filterPicture(p, ctx);
    case FilterPrimitiveType::Turbulence:
        return turbulence(p, ctx);
    case FilterPrimitiveType::ConvolveMatrix:
        return convolveMatrix(p, first, ctx);
    case FilterPrimitiveType::DisplacementMap:
        return displacementMap(p, first, second, ctx);
    case FilterPrimitiveType::DiffuseLighting:
    case FilterPrimitiveType::SpecularLighting:
        return lighting(p, first, p.linearRGB, ctx);
    case FilterPrimitiveType::DropShadow:
        return dropShadow(p, first, ctx);
    }
    return emptyPixels(ctx);
}

// How many inputs a primitive reads: in, in2, or its merge nodes'.
size_t inputCount(const FilterPrimitive& p) {
    switch (p.type) {
    case FilterPrimitiveType::Flood:
    case FilterPrimitiveType::Image:
    case FilterPrimitiveType::Turbulence:
        return 0;
    case FilterPrimitiveType::Blend:
    case FilterPrimitiveType::Composite:
    case FilterPrimitiveType::DisplacementMap:
        return 2;
    case FilterPrimitiveType::Merge:
        // May be zero, in which case the merge runs on an empty list.
        return p.inputs.size();
    default:
        return 1;
    }
}

} // namespace

void toLinear(QImage& image) {
    // Built on the first call and kept; the language makes this initialisation happen once even
    // with several threads.
    static const std::array<uint8_t, 256> table = makeTable(true);
    convert(image, table);
}

void toSrgb(QImage& image) {
    static const std::array<uint8_t, 256> table = makeTable(false);
    convert(image, table);
}

QImage emptyPixels(const PrimitiveContext& ctx) {
    QImage image(ctx.size, QImage::Format_ARGB32_Premultiplied);
    // The image is null when the size is empty or memory runs out. It is passed on as null, and
    // applyFilter gives up on it.
    if (!image.isNull())
        image.fill(0);
    return image;
}

namespace {

// How far, in user units, the result of the filter at a point may come from (blurs, offsets,
// kernels); infinite when from anywhere (tiles). `pixel`: a pixel's size in user units.
double reachOf(const Filter& filter, double pixel) {
    // Numbers that are missing count as zero, and signs are dropped because an offset reaches
    // equally far either way.
    auto number = [](const FilterPrimitive& p, size_t i) {
        return i < p.numbers.size() ? std::abs(p.numbers[i]) : 0.0;
    };
    // The reaches are added up because primitives can feed one another, which makes the sum an
    // upper bound for any chain. With pixels of 0.5 units, a blur of 4 and an offset of 10, it is
    // 1 + 13.5 + 10.5 = 25 units.
    double reach = 2 * pixel;
    for (const FilterPrimitive& p : filter.primitives) {
        switch (p.type) {
        case FilterPrimitiveType::Blur:
            // A Gaussian has nearly all its weight within three deviations. The larger of the two
            // numbers serves both directions, and the extra pixels cover rounding.
            reach += 3 * std::max(number(p, 0), number(p, 1)) + 3 * pixel;
            break;
        case FilterPrimitiveType::DropShadow:
            reach += 3 * std::max(number(p, 0), number(p, 1)) +
                     std::max(number(p, 2), number(p, 3)) + 4 * pixel;
            break;
        case FilterPrimitiveType::Offset:
        case FilterPrimitiveType::Morphology:
            reach += std::max(number(p, 0), number(p, 1)) + pixel;
            break;
        case FilterPrimitiveType::ConvolveMatrix:
            // The kernel's order counts pixels, not user units, so it is scaled by the pixel's
            // size.
            reach += std::max(p.orderX, p.orderY) * pixel;
            break;
        case FilterPrimitiveType::DisplacementMap:
            // A displacement is the scale times a channel value less one half, so it moves a point
            // by half the scale at most.
            reach += number(p, 0) / 2 + pixel;
            break;
        case FilterPrimitiveType::DiffuseLighting:
        case FilterPrimitiveType::SpecularLighting:
            reach += 2 * pixel;
            break;
        case FilterPrimitiveType::Tile:
            // An infinite reach makes filterCanvas keep the whole region instead of cropping it to
            // what shows.
            return std::numeric_limits<double>::infinity();
        default:
            break;
        }
    }
    return reach;
}

} // namespace

// Chooses the pixel grid the filter runs on and the transforms into and out of it. The region is
// first cropped to what can affect `shown`, then the density is lowered if too many pixels remain,
// and last the grid is moved to start at (0, 0). The early returns hand back the canvas as it was
// constructed.
FilterCanvas filterCanvas(const FilterDrawing& drawing, const QTransform& artworkToDevice,
                          double density, const QRectF& shown) {
    FilterCanvas canvas;
    if (!drawing.filter)
        return canvas;
    QRectF region = drawing.filter->region;
    const QTransform userToDevice = drawing.userToArtwork * artworkToDevice;
    // The length of a user unit along each axis in pixels, whatever the rotation: a scale of 2
    // turned by 30 degrees gives m11 = 1.73 and m12 = 1, so 2 at density 1.
    double sx = std::hypot(userToDevice.m11(), userToDevice.m12()) * density;
    double sy = std::hypot(userToDevice.m21(), userToDevice.m22()) * density;
    if (!finite(sx) || !finite(sy) || !(sx > 0) || !(sy > 0) || !(region.width() > 0) ||
        !(region.height() > 0))
        return canvas;
    // Only what can reach the part of the device that shows is worked on.
    bool invertible = false;
    const QTransform toUser = userToDevice.inverted(&invertible);
    // The smaller scale gives the larger pixel in user units, so the reach is not underestimated
    // when the axes differ.
    const double reach = reachOf(*drawing.filter, 1 / std::min(sx, sy));
    // A null `shown` means no cropping, and without an inverse the visible part cannot be brought
    // into user space.
    if (!shown.isNull() && invertible && finite(reach)) {
        region &= toUser.mapRect(shown).adjusted(-reach, -reach, reach, reach);
        if (!(region.width() > 0) || !(region.height() > 0))
            return canvas;
    }
    // A region too large for its pixels is worked on at a lower density.
    const double pixels = region.width() * sx * region.height() * sy;
    // Each primitive passes over the pixels anew, so the work allowed is shared among them and the
    // pixel limit shrinks as the filter grows longer.
    const double most =
        std::min(double(svg::kMaxFilterPixels),
                 double(svg::kMaxFilterWork) / double(drawing.filter->primitives.size() + 2));
    // The factor applies to both sides, so the pixel count falls with its square: four times too
    // many pixels give 0.5. The side limits then catch long, thin regions whose area alone would
    // pass.
    double fit = pixels > most ? std::sqrt(most / pixels) : 1;
    fit = std::min({fit, double(svg::kMaxFilterSide) / (region.width() * sx),
                    double(svg::kMaxFilterSide) / (region.height() * sy)});
    sx *= fit;
    sy *= fit;
    // An upright user space at the device's density lands on the device's own pixels.
    const bool upright = userToDevice.m12() == 0 && userToDevice.m21() == 0 &&
                         userToDevice.m11() > 0 && userToDevice.m22() > 0 && density == 1 &&
                         fit == 1;
    // The upright case keeps the translation, so that the grid falls on whole device pixels.
    // Otherwise only the scale is used, and rotation, skew and position are left to
    // pixelsToDevice.
    const QTransform scaled = upright ? userToDevice : QTransform::fromScale(sx, sy);
    const QRect inPixels = outerPixels(scaled.mapRect(region));
    if (inPixels.isEmpty())
        return canvas;
    canvas.userToPixels = scaled * QTransform::fromTranslate(-inPixels.x(), -inPixels.y());
    // Qt applies the left factor first: from pixels back to user space, then to the device. In the
    // upright case this comes down to a shift by the corner of inPixels.
    canvas.pixelsToDevice = canvas.userToPixels.inverted() * userToDevice;
    canvas.artworkToPixels = drawing.userToArtwork.inverted() * canvas.userToPixels;
    // Rounding outwards can add a pixel after the fit: a side exactly at the limit that starts on
    // a fraction touches one more column.
    canvas.size = QSize(std::min(inPixels.width(), svg::kMaxFilterSide),
                        std::min(inPixels.height(), svg::kMaxFilterSide));
    return canvas;
}

// Runs the primitives in order and returns the last result in sRGB. The source must have exactly
// the canvas's size. A null image means that the filter could not be run, whereas a transparent
// one is a proper result.
QImage applyFilter(const FilterDrawing& drawing, const FilterCanvas& canvas, const QImage& source,
                   QPainter::RenderHints hints) {
    if (!drawing.filter || source.size() != canvas.size)
        return {};
    const Filter& filter = *drawing.filter;
    const QRect whole(QPoint(0, 0), canvas.size);
    // A filter without primitives leaves nothing of the art.
    if (filter.primitives.empty()) {
        QImage none(canvas.size, QImage::Format_ARGB32_Premultiplied);
        none.fill(0);
        return none;
    }
    PrimitiveContext base;
    base.size = canvas.size;
    base.userToPixels = canvas.userToPixels;
    base.scaleX = std::hypot(canvas.userToPixels.m11(), canvas.userToPixels.m12());
    base.scaleY = std::hypot(canvas.userToPixels.m21(), canvas.userToPixels.m22());
    base.drawing = &drawing;
    base.hints = hints;
    // Taken from the filter's full region, not the cropped one, so default subregions keep their
    // true extent even where they lie beyond the canvas.
    const QRect region = outerPixels(canvas.userToPixels.mapRect(filter.region));
    Sources sources(filter, source, region, base);
    for (size_t i = 0; i < filter.primitives.size(); ++i) {
        const FilterPrimitive& p = filter.primitives[i];
        std::vector<FilterImage> in;
        for (size_t k = 0; k < inputCount(p); ++k) {
            // An input the primitive needs but does not list is looked up as a default
            // FilterInput.
            const FilterInput from = k < p.inputs.size() ? p.inputs[k] : FilterInput();
            if (std::optional<FilterImage> image = sources.input(from, i))
                in.push_back(inSpace(std::move(*image), p.linearRGB));
        }
        PrimitiveContext ctx = base;
        ctx.index = i;
        const QRect area = subregion(p, in, region, canvas.userToPixels);
        // Two areas are kept: the one cut to the canvas limits the pixels worked on, while the
        // uncut one is stored with the result, because later default subregions and the size of a
        // tile depend on it.
        ctx.area = area & whole;
        // Pictures and art come in sRGB, as the art itself does.
        const bool linear = p.linearRGB && p.type != FilterPrimitiveType::Image;
        // An empty area skips the primitive but still stores a picture, so that later references
        // by index find one.
        FilterImage out{ctx.area.isEmpty() ? emptyPixels(ctx) : runPrimitive(p, in, ctx), area,
                        linear};
        if (out.pixels.isNull())
            return {};
        // A primitive may write beyond its subregion; whatever reads the result must find
        // transparent pixels there.
        clearOutside(out.pixels, ctx.area);
        sources.set(i, std::move(out));
    }
    // Only the last primitive's result leaves the filter; an earlier one counts only if a later
    // primitive reads it. It goes back to sRGB because that is what the art is drawn in.
    FilterImage result = inSpace(sources.last(), false);
    return result.pixels;
}

} // namespace rvhost
