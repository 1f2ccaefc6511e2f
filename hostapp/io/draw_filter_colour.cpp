// Filter primitives that work on each pixel's colour: flood, merge, blend, composite, colour
// matrix and component transfer.
#include <algorithm>
#include <cmath>

#include "io/draw_filter.h"

namespace rvhost {

namespace {

// A premultiplied pixel as four numbers 0..1.
struct Px {
    // The defaults are a clear pixel, which merge uses as its starting backdrop.
    double r = 0, g = 0, b = 0, a = 0;
};

Px read(QRgb p) {
    return {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, qAlpha(p) / 255.0};
}

// Colours are held down to alpha after rounding, so the pixel is valid premultiplied: r = 1 with a
// = 0.5 gives 128 for both.
QRgb write(Px p) {
    auto c = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const int a = c(p.a);
    return qRgba(std::min(c(p.r), a), std::min(c(p.g), a), std::min(c(p.b), a), a);
}

// Calls `f(x, y)` for each pixel of the area, giving what it returns to the output.
template <class F> QImage eachPixel(const PrimitiveContext& ctx, F f) {
    // Starts transparent, and only ctx.area is written, so the outside stays clear. The area has
    // to lie within the picture, as rows and columns are not checked.
    QImage out = emptyPixels(ctx);
    if (out.isNull())
        return out;
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x)
            dst[x] = f(x, y);
    }
    return out;
}

// A null picture, or a place past its right or bottom edge, reads as transparent. Negative places
// are not tested, so callers must pass none.
QRgb pixel(const QImage& image, int x, int y) {
    if (image.isNull() || x >= image.width() || y >= image.height())
        return 0;
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// One channel of a blend, from backdrop `cb` and source `cs`, both unpremultiplied and within
// 0..1. Modes not listed give the source, which is plain painting.
double separable(BlendMode mode, double cb, double cs) {
    switch (mode) {
    case BlendMode::Multiply:
        return cb * cs;
    case BlendMode::Screen:
        return cb + cs - cb * cs;
    // Overlay is hard light with the two layers' roles exchanged.
    case BlendMode::Overlay:
        return separable(BlendMode::HardLight, cs, cb);
    case BlendMode::Darken:
        return std::min(cb, cs);
    case BlendMode::Lighten:
        return std::max(cb, cs);
    // The order of the tests matters: a black backdrop stays black even under full source, and the
    // division is reached only with cs below 1. cb = 0.3 and cs = 0.5 give 0.6.
    case BlendMode::ColorDodge:
        return cb == 0 ? 0 : cs >= 1 ? 1 : std::min(1.0, cb / (1 - cs));
    // The mirror of dodge: a white backdrop stays white, and cs = 0 is settled before the
    // division. cb = 0.6 and cs = 0.8 give 1 - 0.4 / 0.8 = 0.5.
    case BlendMode::ColorBurn:
        return cb >= 1 ? 1 : cs <= 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs);
    // The source picks multiply or screen, stretched to the full range: cs = 0.75 screens with
    // 0.5, so cb = 0.4 gives 0.7.
    case BlendMode::HardLight:
        return cs <= 0.5 ? cb * 2 * cs : separable(BlendMode::Screen, cb, 2 * cs - 1);
    case BlendMode::SoftLight: {
        if (cs <= 0.5)
            return cb - (1 - 2 * cs) * cb * (1 - cb);
        // The two curves meet at cb = 0.25, where both give 0.5, so there is no step in the
        // result.
        const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (d - cb);
    }
    case BlendMode::Difference:
        return std::abs(cb - cs);
    case BlendMode::Exclusion:
        return cb + cs - 2 * cb * cs;
    default:
        return cs;
    }
}

struct Rgb {
    double r, g, b;
};

double lum(Rgb c) {
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// Brings a colour back into 0..1 by pulling its channels towards its luminosity, which stays the
// same. {1.2, 0.2, 0.2} has luminosity 0.5 and becomes {1, 0.286, 0.286}. With a luminosity within
// 0..1 neither divisor can be 0.
Rgb clipColour(Rgb c) {
    const double l = lum(c), n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    auto f = [&](double v) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
        return v;
    };
    return {f(c.r), f(c.g), f(c.b)};
}

Rgb setLum(Rgb c, double l) {
    // The weights in lum add up to 1, so the same step on each channel changes the luminosity by
    // exactly that step.
    const double d = l - lum(c);
    return clipColour({c.r + d, c.g + d, c.b + d});
}

double sat(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

Rgb setSat(Rgb c, double s) {
    // The sorted pointers aim into the local copy `c`, so each new value lands on its own channel
    // whatever the order.
    double* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](double* a, double* b) { return *a < *b; });
    // The middle channel is worked out first, while the old extremes are still there: {0.2, 0.8,
    // 0.5} with s = 0.3 becomes {0, 0.3, 0.15}. A grey has no spread to divide by and becomes
    // black; setLum then restores its lightness.
    if (*v[2] > *v[0]) {
        *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
        *v[2] = s;
    } else {
        *v[1] = *v[2] = 0;
    }
    *v[0] = 0;
    return c;
}

Rgb nonSeparable(BlendMode mode, Rgb cb, Rgb cs) {
    switch (mode) {
    case BlendMode::Hue:
        return setLum(setSat(cs, sat(cb)), lum(cb));
    case BlendMode::Saturation:
        return setLum(setSat(cb, sat(cs)), lum(cb));
    case BlendMode::Color:
        return setLum(cs, lum(cb));
    // Any remaining mode keeps the backdrop's colour and takes the source's luminosity.
    default:
        return setLum(cb, lum(cs));
    }
}

} // namespace

QImage flood(const QColor& colour, bool linear, const PrimitiveContext& ctx) {
    QColor c = colour.toRgb();
    if (linear) {
        // toLinear works on pictures, so the colour goes through one of a single pixel.
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.setPixel(0, 0, qPremultiply(c.rgba()));
        toLinear(one);
        c = QColor::fromRgba(qUnpremultiply(one.pixel(0, 0)));
        // Puts the given alpha back, since only the colour is meant to change space.
        c.setAlphaF(colour.alphaF());
    }
    const QRgb value = qPremultiply(c.rgba());
    return eachPixel(ctx, [value](int, int) { return value; });
}

// Lays the pictures over each other in list order, the last on top. Two layers of alpha 0.5 give
// 0.5 + 0.5 * 0.5 = 0.75, and an empty list gives transparency. The pointers must not be null,
// though the pictures may be.
QImage merge(const std::vector<const QImage*>& in, const PrimitiveContext& ctx) {
    return eachPixel(ctx, [&](int x, int y) {
        Px out;
        for (const QImage* image : in) {
            const Px p = read(pixel(*image, x, y));
            out = {p.r + out.r * (1 - p.a), p.g + out.g * (1 - p.a), p.b + out.b * (1 - p.a),
                   p.a + out.a * (1 - p.a)};
        }
        return write(out);
    });
}

void blendColour(BlendMode mode, const double below[3], const double above[3], double out[3]) {
    const Rgb cb{below[0], below[1], below[2]}, cs{above[0], above[1], above[2]};
    // The call with one argument asks whether the mode works channel by channel; those with three
    // do the mixing.
    const Rgb mixed = separable(mode)
                          ? Rgb{separable(mode, cb.r, cs.r), separable(mode, cb.g, cs.g),
                                separable(mode, cb.b, cs.b)}
                          : nonSeparable(mode, cb, cs);
    out[0] = mixed.r;
    out[1] = mixed.g;
    out[2] = mixed.b;
}

QImage blend(BlendMode mode, const QImage& top, const QImage& bottom, const PrimitiveContext& ctx) {
    // Depends on the order of BlendMode: the modes from Hue on are taken as those that need all
    // three channels at once.
    const bool plain = mode < BlendMode::Hue;
    return eachPixel(ctx, [&](int x, int y) {
        const Px s = read(pixel(top, x, y)), b = read(pixel(bottom, x, y));
        const double as = s.a, ab = b.a;
        // Blend formulas need plain colours; a clear pixel has none and counts as black, which its
        // zero alpha then cancels.
        auto un = [](double c, double a) { return a > 0 ? c / a : 0.0; };
        const Rgb cs{un(s.r, as), un(s.g, as), un(s.b, as)};
        const Rgb cb{un(b.r, ab), un(b.g, ab), un(b.b, ab)};
        const Rgb mixed = plain ? Rgb{separable(mode, cb.r, cs.r), separable(mode, cb.g, cs.g),
                                      separable(mode, cb.b, cs.b)}
                                : nonSeparable(mode, cb, cs);
        // Adds the source where it is alone, the backdrop where it is alone, and the mixed colour
        // where both cover. With both alphas 0.5, a quarter of the pixel is the overlap and the
        // total alpha is 0.75.
        auto out = [&](double ps, double pb, double m) {
            return ps * (1 - ab) + pb * (1 - as) + as * ab * m;
        };
        return write({out(s.r, b.r, mixed.r), out(s.g, b.g, mixed.g), out(s.b, b.b, mixed.b),
                      as + ab - as * ab});
    });
}

QImage composite(const FilterPrimitive& p, const QImage& a, const QImage& b,
                 const PrimitiveContext& ctx) {
    const auto op = CompositeOperator(p.mode);
    // Coefficients not given count as 0.
    auto k = [&p](size_t i) { return i < p.numbers.size() ? p.numbers[i] : 0.0; };
    return eachPixel(ctx, [&](int x, int y) {
        const Px s = read(pixel(a, x, y)), d = read(pixel(b, x, y));
        // How much of each the result takes, premultiplied: fa * A + fb * B.
        double fa = 1, fb = 0;
        switch (op) {
        case CompositeOperator::Over:
            fb = 1 - s.a;
            break;
        case CompositeOperator::In:
            fa = d.a;
            break;
        case CompositeOperator::Out:
            fa = 1 - d.a;
            break;
        case CompositeOperator::Atop:
            fa = d.a;
            fb = 1 - s.a;
            break;
        case CompositeOperator::Xor:
            fa = 1 - d.a;
            fb = 1 - s.a;
            break;
        // The plain sum can pass 1; write() clamps it.
        case CompositeOperator::Lighter:
            fb = 1;
            break;
        // Works on each channel by itself, so it cannot be put as fa and fb. Alpha comes first
        // because it is the ceiling for the colours. With coefficients 0, 0.5, 0.5, 0 the inputs 1
        // and 0.5 give 0.75.
        case CompositeOperator::Arithmetic: {
            auto f = [&](double i1, double i2) {
                return k(0) * i1 * i2 + k(1) * i1 + k(2) * i2 + k(3);
            };
            const double alpha = std::clamp(f(s.a, d.a), 0.0, 1.0);
            auto c = [&](double i1, double i2) { return std::clamp(f(i1, i2), 0.0, alpha); };
            return write({c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), alpha});
        }
        }
        return write(
            {fa * s.r + fb * d.r, fa * s.g + fb * d.g, fa * s.b + fb * d.b, fa * s.a + fb * d.a});
    });
}

namespace {

// The 5 x 4 matrix a colour matrix primitive applies to unpremultiplied colours (rows R G B A).
std::array<double, 20> colourMatrixOf(const FilterPrimitive& p) {
    // Starts as the identity, which is what remains when a Matrix does not bring exactly 20
    // values.
    std::array<double, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    const auto type = ColourMatrixType(p.mode);
    if (type == ColourMatrixType::Matrix) {
        if (p.values.size() == 20)
            std::copy(p.values.begin(), p.values.end(), m.begin());
        return m;
    }
    // The colour rows are zero, so the result is black with the luminance as its alpha; the
    // input's own alpha has no part in it.
    if (type == ColourMatrixType::LuminanceToAlpha) {
        m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
        return m;
    }
    double a00, a01, a02, a10, a11, a12, a20, a21, a22;
    // At s = 1 the matrix is the identity (0.213 + 0.787 = 1, the rest 0). At s = 0 the three rows
    // are equal and give grey. Each row adds up to 1, so greys do not change.
    if (type == ColourMatrixType::Saturate) {
        const double s = p.values.empty() ? 1 : p.values[0];
        a00 = 0.213 + 0.787 * s, a01 = 0.715 - 0.715 * s, a02 = 0.072 - 0.072 * s;
        a10 = 0.213 - 0.213 * s, a11 = 0.715 + 0.285 * s, a12 = 0.072 - 0.072 * s;
        a20 = 0.213 - 0.213 * s, a21 = 0.715 - 0.715 * s, a22 = 0.072 + 0.928 * s;
    } else {
        // Degrees to radians. A missing angle is 0, where c = 1 and s = 0 reduce the rows below to
        // the identity.
        const double h = (p.values.empty() ? 0 : p.values[0]) * M_PI / 180;
        const double c = std::cos(h), s = std::sin(h);
        a00 = 0.213 + c * 0.787 - s * 0.213, a01 = 0.715 - c * 0.715 - s * 0.715,
        a02 = 0.072 - c * 0.072 + s * 0.928;
        a10 = 0.213 - c * 0.213 + s * 0.143, a11 = 0.715 + c * 0.285 + s * 0.140,
        a12 = 0.072 - c * 0.072 - s * 0.283;
        a20 = 0.213 - c * 0.213 - s * 0.787, a21 = 0.715 - c * 0.715 + s * 0.715,
        a22 = 0.072 + c * 0.928 + s * 0.072;
    }
    m = {a00, a01, a02, 0, 0, a10, a11, a12, 0, 0, a20, a21, a22, 0, 0, 0, 0, 0, 1, 0};
    return m;
}

// Maps one channel, which must come in within 0..1 because it picks the table entries. The result
// may leave that range; eachColour clamps it.
double transfer(const TransferFunction& f, double c) {
    const size_t n = f.values.size();
    switch (f.type) {
    case TransferFunction::Type::Identity:
        return c;
    case TransferFunction::Type::Table: {
        if (n == 0)
            return c;
        if (n == 1)
            return f.values[0];
        const double pos = c * double(n - 1);
        // Held at n - 2 so that c = 1 ends the last segment instead of reading past the table.
        // Values {0, 1, 0} at c = 0.75 give pos 1.5, k = 1 and 0.5.
        const size_t k = std::min(size_t(pos), n - 2);
        return f.values[k] + (pos - double(k)) * (f.values[k + 1] - f.values[k]);
    }
    case TransferFunction::Type::Discrete:
        // Cuts 0..1 into n equal steps: with two values 0.6 picks the second, and the cap lets c =
        // 1 pick it too.
        return n == 0 ? c : f.values[std::min(size_t(c * double(n)), n - 1)];
    case TransferFunction::Type::Linear:
        return f.slope * c + f.intercept;
    case TransferFunction::Type::Gamma:
        return f.amplitude * std::pow(c, f.exponent) + f.offset;
    }
    return c;
}

// Runs `f` on each pixel's unpremultiplied colour (0..1, r g b a).
template <class F> QImage eachColour(const QImage& in, const PrimitiveContext& ctx, F f) {
    return eachPixel(ctx, [&](int x, int y) {
        // Clear pixels reach `f` as four zeros and are not skipped, so a matrix offset or an
        // intercept can make them visible.
        const QRgb v = qUnpremultiply(pixel(in, x, y));
        std::array<double, 4> c{qRed(v) / 255.0, qGreen(v) / 255.0, qBlue(v) / 255.0,
                                qAlpha(v) / 255.0};
        c = f(c);
        auto q = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        return qPremultiply(qRgba(q(c[0]), q(c[1]), q(c[2]), q(c[3])));
    });
}

} // namespace

QImage colourMatrix(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    const std::array<double, 20> m = colourMatrixOf(p);
    return eachColour(in, ctx, [&m](const std::array<double, 4>& c) {
        std::array<double, 4> out{};
        // The fifth column is a constant added on the 0..1 scale, not multiplied by any channel.
        for (size_t row = 0; row < 4; ++row)
            out[row] = m[row * 5] * c[0] + m[row * 5 + 1] * c[1] + m[row * 5 + 2] * c[2] +
                       m[row * 5 + 3] * c[3] + m[row * 5 + 4];
        return out;
    });
}

QImage componentTransfer(const FilterPrimitive& p, const QImage& in, const PrimitiveContext& ctx) {
    return eachColour(in, ctx, [&p](const std::array<double, 4>& c) {
        std::array<double, 4> out{};
        // The functions in p.transfer stand in the same order as the channels: red, green, blue,
        // alpha.
        for (size_t k = 0; k < 4; ++k)
            out[k] = transfer(p.transfer[k], std::clamp(c[k], 0.0, 1.0));
        return out;
    });
}

} // namespace rvhost
