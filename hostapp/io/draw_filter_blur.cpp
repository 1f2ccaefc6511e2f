// Filter primitives that move or spread pixels: Gaussian blur (three box blurs for the larger
// deviations, as SVG describes), offset, morphology, tiles, convolution and displacement.
#include <algorithm>
#include <cmath>
#include <vector>

#include "io/draw_filter.h"
#include "io/svg_limits.h"

namespace rvhost {

namespace {

using Channels = std::array<int, 4>;

// The order red, green, blue, alpha is relied on by index: convolveMatrix reads alpha as entry 3.
Channels channels(QRgb p) {
    return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

// One line of pixels (a row or a column) read into and written out of a buffer.
struct Line {
    // A reference, so what is written through at() lands in the picture itself.
    QImage& image;
    bool column;
    // The x of the line when `column` is set, otherwise its y.
    int index;
    int length() const { return column ? image.height() : image.width(); }
    QRgb* at(int i) const {
        return column ? reinterpret_cast<QRgb*>(image.scanLine(i)) + index
                      : reinterpret_cast<QRgb*>(image.scanLine(index)) + i;
    }
};

// A box of `size` pixels, from `before` pixels before each pixel on; outside is transparent.
void boxBlur(std::vector<QRgb>& line, std::vector<QRgb>& scratch, int size, int before) {
    const int n = int(line.size());
    // Running totals of the window, one per channel, so the cost of a pixel does not grow with the
    // box.
    std::array<int64_t, 4> sum{};
    // Brings a pixel into the totals (sign 1) or takes it out (sign -1). Positions off the line
    // add nothing, which is what makes the outside transparent.
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= n)
            return;
        const Channels c = channels(line[size_t(i)]);
        for (size_t k = 0; k < 4; ++k)
            sum[k] += sign * c[k];
    };
    // The window of pixel 0: with size 5 and before 2 it spans -2..2, of which only 0..2 exist.
    for (int i = -before; i < -before + size; ++i)
        add(i, 1);
    for (int i = 0; i < n; ++i) {
        // Divides by the full size even near the ends, so the line fades out there. Adding half
        // the size rounds to nearest: a sum of 510 over 5 pixels gives 512 / 5 = 102.
        auto mean = [&](size_t k) { return int((sum[k] + size / 2) / size); };
        scratch[size_t(i)] = qRgba(mean(0), mean(1), mean(2), mean(3));
        // Slides the window one pixel on: at i = 0 with size 5 and before 2, pixel -2 leaves and
        // pixel 3 enters. Both are read from `line`, which must keep its old values until the loop
        // ends; hence the separate output buffer.
        add(i - before, -1);
        add(i - before + size, 1);
    }
    // Leaves the result in `line`, so that passes can follow one another. Both buffers must have
    // the same length.
    line.swap(scratch);
}

// A true Gaussian kernel for small deviations.
void kernelBlur(std::vector<QRgb>& line, std::vector<QRgb>& scratch, double sigma) {
    // Three deviations each way hold nearly all of the curve: sigma 0.5 gives radius 2, a kernel
    // of five weights.
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        std::array<double, 4> sum{};
        for (int k = -radius; k <= radius; ++k) {
            // Weights that fall off the line are skipped but still count in `total`, so the ends
            // blend with transparency as they do in boxBlur.
            const int j = i + k;
            if (j < 0 || j >= n)
                continue;
            const Channels c = channels(line[size_t(j)]);
            for (size_t ch = 0; ch < 4; ++ch)
                sum[ch] += c[ch] * kernel[size_t(k + radius)];
        }
        // The weights are positive and the same for each channel, so a premultiplied colour that
        // was no larger than its alpha stays so after rounding.
        auto value = [&](size_t ch) {
            return std::clamp(int(std::lround(sum[ch] / total)), 0, 255);
        };
        scratch[size_t(i)] = qRgba(value(0), value(1), value(2), value(3));
    }
    line.swap(scratch);
}

// Copies the line out, blurs the copy and writes it back. sigma, in pixels, must be above zero
// because the kernel divides by it; gaussianBlur skips the axis otherwise.
void blurLine(const Line& l, double sigma) {
    std::vector<QRgb> line(size_t(l.length())), scratch(line.size());
    for (int i = 0; i < l.length(); ++i)
        line[size_t(i)] = *l.at(i);
    if (sigma < 2) {
        kernelBlur(line, scratch, sigma);
    } else {
        // Three boxes of d pixels approach the Gaussian; an even d shifts the first two half a
        // pixel each way and widens the third.
        const int d = std::min(int(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)),
                               2 * l.length() + 1);
        // Sigma 2.5 gives 4.70 + 0.5, so d = 5 and three centred boxes. The cap of 2 * length + 1
        // is odd too, and such a box already covers the whole line from each of its pixels.
        if (d % 2 == 1) {
            for (int pass = 0; pass < 3; ++pass)
                boxBlur(line, scratch, d, d / 2);
        } else {
            // Sigma 2 gives d = 4: the boxes span -2..1, then -1..2, then -2..2 with five pixels.
            // The half-pixel shifts of the first two cancel, so the picture does not drift.
            boxBlur(line, scratch, d, d / 2);
            boxBlur(line, scratch, d, d / 2 - 1);
            boxBlur(line, scratch, d + 1, d / 2);
        }
    }
    for (int i = 0; i < l.length(); ++i)
        *l.at(i) = line[size_t(i)];
}

} // namespace

// A two-dimensional Gaussian splits into one along the rows and one along the columns, so each
// axis runs alone with its own deviation. A missing number counts as 0 and leaves its axis sharp.
// The whole picture is blurred, not just ctx.area.
QImage gaussianBlur(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    // Beyond the picture's own size a deviation spreads nothing further that shows.
    const double dx =
        std::min(p.numbers.size() > 0 ? p.numbers[0] * ctx.scaleX : 0, 4.0 * ctx.size.width());
    const double dy =
        std::min(p.numbers.size() > 1 ? p.numbers[1] * ctx.scaleY : 0, 4.0 * ctx.size.height());
    // A deep copy: the lines are rewritten in place and the input has to stay as it was.
    QImage out = in.copy();
    if (out.isNull())
        return out;
    if (dx > 0)
        for (int y = 0; y < out.height(); ++y)
            blurLine(Line{out, false, y}, dx);
    // Works on the rows' result, so the two passes combine.
    if (dy > 0)
        for (int x = 0; x < out.width(); ++x)
            blurLine(Line{out, true, x}, dy);
    return out;
}

QImage offsetImage(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    if (out.isNull() || in.isNull())
        return out;
    const double fx = p.numbers.size() > 0 ? p.numbers[0] * ctx.scaleX : 0;
    const double fy = p.numbers.size() > 1 ? p.numbers[1] * ctx.scaleY : 0;
    // A shift larger than the picture leaves nothing in view. Testing this, and for infinity and
    // NaN, on the doubles also keeps the rounding to int below within range.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::abs(fx) > out.width() ||
        std::abs(fy) > out.height())
        return out;
    // Shifts go by whole pixels, without resampling: 2.4 pixels become 2.
    const int dx = int(std::lround(fx)), dy = int(std::lround(fy));
    for (int y = 0; y < out.height(); ++y) {
        const int from = y - dy;
        if (from < 0 || from >= in.height())
            continue;
        const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(from));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The bounds keep both x and x - dx inside their pictures: at width 10, dx = 3 fills 3..9
        // from 0..6, and dx = -3 fills 0..6 from 3..9.
        for (int x = std::max(0, dx); x < std::min(out.width(), in.width() + dx); ++x)
            dst[x] = src[x - dx];
    }
    return out;
}

QImage dropShadow(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    QImage alpha = in.copy();
    if (alpha.isNull())
        return alpha;
    // Keeps only the coverage, as black pixels; the shadow's colour comes in at the end.
    for (int y = 0; y < alpha.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            row[x] = qRgba(0, 0, 0, qAlpha(row[x]));
    }
    // gaussianBlur and offsetImage both read numbers[0] and numbers[1], so a copy of the primitive
    // is given first the two deviations and then the two offsets, which stand third and fourth
    // here.
    FilterPrimitive part = p;
    part.numbers = {p.numbers.size() > 0 ? p.numbers[0] : 0,
                    p.numbers.size() > 1 ? p.numbers[1] : 0};
    const QImage blurred = gaussianBlur(part, alpha, ctx);
    part.numbers = {p.numbers.size() > 2 ? p.numbers[2] : 0,
                    p.numbers.size() > 3 ? p.numbers[3] : 0};
    QImage out = offsetImage(part, blurred, ctx);
    // Flooded in the primitive's own colour space, so it can be mixed directly with the input's
    // pixels.
    const QImage colour = flood(p.colour, p.linearRGB, ctx);
    if (out.isNull() || colour.isNull())
        return out;
    // The shadow in the flood colour, the input over it.
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* c = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x) {
            // `a` is the shadow's coverage and `over` the share the input lets through. A shade of
            // 200 at coverage 128 under a clear pixel gives 200 * 128 / 255 = 100; under an opaque
            // pixel it gives 0. The divisions round down, so the sum cannot pass 255.
            const int a = qAlpha(dst[x]), over = 255 - qAlpha(src[x]);
            auto mix = [&](int top, int shade) { return top + (shade * a / 255) * over / 255; };
            dst[x] = qRgba(mix(qRed(src[x]), qRed(c[x])), mix(qGreen(src[x]), qGreen(c[x])),
                           mix(qBlue(src[x]), qBlue(c[x])), mix(qAlpha(src[x]), qAlpha(c[x])));
        }
    }
    return out;
}

namespace {

// The smallest (erode) or largest channel values within `radius` pixels of each pixel of a line,
// each channel on its own, outside the line transparent black: running extremes over blocks of
// the window's size, so that the time is linear in the line's length whatever the radius.
void extremeLine(const Line& l, int radius, bool largest) {
    // The line gets `radius` transparent pixels at each end, so each window is complete and the
    // loops need no edge cases. It also means that eroding eats in from the picture's border.
    const int n = l.length(), size = 2 * radius + 1, padded = n + 2 * radius;
    std::vector<QRgb> line(size_t(padded), 0u), ahead(line.size()), behind(line.size());
    for (int i = 0; i < n; ++i)
        line[size_t(i + radius)] = *l.at(i);
    auto pick = [largest](QRgb a, QRgb b) {
        auto c = [&](int x, int y) { return largest ? std::max(x, y) : std::min(x, y); };
        return qRgba(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)),
                     c(qAlpha(a), qAlpha(b)));
    };
    // The extreme from the start of i's block up to i; it begins afresh at each multiple of the
    // window's size.
    for (int i = 0; i < padded; ++i)
        ahead[size_t(i)] =
            i % size == 0 ? line[size_t(i)] : pick(ahead[size_t(i - 1)], line[size_t(i)]);
    // The same from the other side: the extreme from i to the end of its block, or to the end of
    // the padded line.
    for (int i = padded - 1; i >= 0; --i)
        behind[size_t(i)] = (i + 1) % size == 0 || i == padded - 1
                                ? line[size_t(i)]
                                : pick(behind[size_t(i + 1)], line[size_t(i)]);
    // Pixel i's window is i..i + size - 1 in padded positions and touches at most two blocks. With
    // radius 1 and i = 1 it is 1..3: behind[1] covers 1 and 2, ahead[3] covers 3.
    for (int i = 0; i < n; ++i)
        *l.at(i) = pick(behind[size_t(i)], ahead[size_t(i + size - 1)]);
}

} // namespace

QImage morphology(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    const double rx = p.numbers.size() > 0 ? p.numbers[0] * ctx.scaleX : 0;
    // With one number given, the x radius, already in pixels, serves for both axes.
    const double ry = p.numbers.size() > 1 ? p.numbers[1] * ctx.scaleY : rx;
    QImage out = in.copy();
    // A radius that is zero, negative or NaN on either axis turns the effect off and passes the
    // input on unchanged.
    if (out.isNull() || !(rx > 0) || !(ry > 0))
        return out;
    const bool dilate = MorphologyOperator(p.mode) == MorphologyOperator::Dilate;
    // Capped at the picture's width, beyond which a window reaches nothing new. A radius such as
    // 0.3 rounds to 0, and the loop below then skips that axis alone.
    const int radiusX = int(std::lround(std::min(rx, double(out.width()))));
    const int radiusY = int(std::lround(std::min(ry, double(out.height()))));
    for (int y = 0; y < out.height() && radiusX > 0; ++y)
        extremeLine(Line{out, false, y}, radiusX, dilate);
    // Running over the rows' result makes the window a rectangle, since the extreme of the row
    // extremes is that of the whole block.
    for (int x = 0; x < out.width() && radiusY > 0; ++x)
        extremeLine(Line{out, true, x}, radiusY, dilate);
    return out;
}

QImage tile(const QImage& in, const QRect& inArea, const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    // Clipped to the picture so that wrapped positions always point at existing pixels.
    const QRect t = inArea & in.rect();
    if (out.isNull() || t.isEmpty())
        return out;
    // % keeps the sign of a negative operand, so `side` is added and the remainder taken again.
    // For v = 3, origin = 10, side = 4: -7 % 4 = -3, then 1, giving 11, two tiles to the right of
    // 3.
    auto wrap = [](int v, int origin, int side) {
        return origin + ((v - origin) % side + side) % side;
    };
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        const auto* src =
            reinterpret_cast<const QRgb*>(in.constScanLine(wrap(y, t.top(), t.height())));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x)
            dst[x] = src[wrap(x, t.left(), t.width())];
    }
    return out;
}

namespace {

// A pixel of `in` at (x, y) by the edge mode: the nearest edge pixel, the other side's, or
// transparent.
QRgb edgePixel(const QImage& in, const QRect& area, int x, int y, EdgeMode mode) {
    if (!area.contains(x, y)) {
        switch (mode) {
        case EdgeMode::None:
            return 0;
        case EdgeMode::Duplicate:
            // For an area of 0..9, x = -1 becomes 0 here and 9 under Wrap.
            x = std::clamp(x, area.left(), area.right());
            y = std::clamp(y, area.top(), area.bottom());
            break;
        case EdgeMode::Wrap:
            x = area.left() + ((x - area.left()) % area.width() + area.width()) % area.width();
            y = area.top() + ((y - area.top()) % area.height() + area.height()) % area.height();
            break;
        }
    }
    return reinterpret_cast<const QRgb*>(in.constScanLine(y))[x];
}

} // namespace

QImage convolveMatrix(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    const int ox = p.orderX, oy = p.orderY;
    // An order out of range, or a kernel whose number of values is not orderX * orderY, gives a
    // transparent picture; this also guards the index into p.values below.
    if (out.isNull() || in.isNull() || ox < 1 || oy < 1 || ox > svg::kMaxConvolveOrder ||
        oy > svg::kMaxConvolveOrder || p.values.size() != size_t(ox * oy))
        return out;
    double divisor = p.divisor;
    // A divisor of 0 stands for the kernel's sum, so nine ones give an average. Kernels that sum
    // to 0, as edge detectors do, are divided by 1.
    if (divisor == 0) {
        for (double k : p.values)
            divisor += k;
        if (divisor == 0)
            divisor = 1;
    }
    const EdgeMode edge = EdgeMode(p.mode);
    const QRect area = ctx.area;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            std::array<double, 4> sum{};
            for (int j = 0; j < oy; ++j)
                for (int i = 0; i < ox; ++i) {
                    // The target is the kernel cell that lies on (x, y): with order 3 and target 1
                    // the columns x - 1..x + 1 are read.
                    QRgb s = edgePixel(in, area, x - p.targetX + i, y - p.targetY + j, edge);
                    if (p.preserveAlpha)
                        s = qUnpremultiply(s);
                    // The kernel is applied turned by 180 degrees, as a convolution is: in a 3 x 3
                    // kernel the top left pixel takes values[8].
                    const double k = p.values[size_t((oy - 1 - j) * ox + (ox - 1 - i))];
                    const Channels c = channels(s);
                    for (size_t ch = 0; ch < 4; ++ch)
                        sum[ch] += c[ch] * k;
                }
            const int alpha =
                p.preserveAlpha
                    ? qAlpha(reinterpret_cast<const QRgb*>(in.constScanLine(y))[x])
                    : std::clamp(int(std::lround(sum[3] / divisor + p.bias * 255)), 0, 255);
            // The bias is a fraction of full scale, hence the 255. Without preserveAlpha the sums
            // are premultiplied and must not exceed the new alpha; with it they are plain colours,
            // premultiplied again below by the input's alpha.
            auto colour = [&](size_t ch) {
                const int v = int(std::lround(sum[ch] / divisor + p.bias * 255));
                return std::clamp(v, 0, p.preserveAlpha ? 255 : alpha);
            };
            const QRgb v = qRgba(colour(0), colour(1), colour(2), alpha);
            dst[x] = p.preserveAlpha ? qPremultiply(v) : v;
        }
    }
    return out;
}

QImage displacementMap(const FilterPrimitive& p, const QImage& in, const QImage& map,
                       const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    if (out.isNull() || in.isNull() || map.isNull())
        return out;
    const double scale = p.numbers.empty() ? 0 : p.numbers[0];
    const double sx = scale * ctx.scaleX, sy = scale * ctx.scaleY;
    auto channel = [](QRgb v, int32_t c) {
        switch (c) {
        case 0:
            return qRed(v);
        case 1:
            return qGreen(v);
        case 2:
            return qBlue(v);
        default:
            return qAlpha(v);
        }
    };
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(map.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x) {
            // The map's plain colours steer the shift, so its transparency does not weaken them. A
            // clear map pixel reads as 0 and shifts by the full negative half.
            const QRgb d = qUnpremultiply(m[x]);
            // A channel of 255 moves the reading point by +sx / 2 and 0 by -sx / 2: at sx = 20
            // that is 10 pixels right or left. This is where the colour is fetched from, so the
            // picture seems to move the other way.
            const double fx = std::floor(x + sx * (channel(d, p.xChannel) / 255.0 - 0.5));
            const double fy = std::floor(y + sy * (channel(d, p.yChannel) / 255.0 - 0.5));
            // Written as !(>= 0) so that NaN is caught too, and tested before the cast to int.
            // Points outside the input leave the pixel transparent.
            if (!(fx >= 0) || !(fy >= 0) || fx >= in.width() || fy >= in.height())
                continue;
            dst[x] = reinterpret_cast<const QRgb*>(in.constScanLine(int(fy)))[int(fx)];
        }
    }
    return out;
}

} // namespace rvhost
