// Filter primitives that make pictures of their own: Perlin turbulence (the reference noise of
// SVG, so that a seed gives the same pattern as elsewhere) and lighting of the input's alpha as
// a surface.
#include <algorithm>
#include <array>
#include <cmath>

#include "io/draw_filter.h"

namespace rvhost {

namespace {

// Both entry points start from emptyPixels(), fill the pixels of ctx.area, and hand the picture
// back unfilled when the settings or input give nothing to draw. turbulence() builds one Noise
// from the seed, maps each pixel back to user space and lets turbulenceAt() sum octaves of
// noise2() for the four channels. lighting() stays in pixel space: it moves the light source
// there, takes a normal from the alpha through normalAt() and multiplies the light's colour by the
// reflected strength. Nothing is kept between calls; the noise tables are read-only once built.
constexpr int kSize = 0x100, kMask = 0xff, kPerlin = 0x1000;

// The lattice and gradients for one seed.
class Noise {
  public:
    // The order of random() calls is part of the result: gradients are drawn channel by channel, x
    // before y, and the shuffle goes on from the same sequence. Reordering any of it changes the
    // pattern a seed gives.
    explicit Noise(long seed) {
        seed = setupSeed(seed);
        int i = 0;
        for (int k = 0; k < 4; ++k)
            for (i = 0; i < kSize; ++i) {
                lattice_[size_t(i)] = i;
                // The remainder 0..511 becomes -256..255, so a component runs from -1 to just
                // under 1 before the vector is brought to unit length.
                for (int j = 0; j < 2; ++j)
                    gradient_[size_t(k)][size_t(i)][size_t(j)] =
                        double(((seed = random(seed)) % (kSize + kSize)) - kSize) / kSize;
                auto& g = gradient_[size_t(k)][size_t(i)];
                const double s = std::sqrt(g[0] * g[0] + g[1] * g[1]);
                // A gradient of (0, 0) has no direction and stays zero, which avoids a division by
                // zero.
                if (s > 0) {
                    g[0] /= s;
                    g[1] /= s;
                }
            }
        // i is still 256 from the loop above, so this swaps entries 255 down to 1, each with a
        // random one. The lattice stays a permutation of 0..255.
        while (--i) {
            const int k = lattice_[size_t(i)];
            const int j = int((seed = random(seed)) % kSize);
            lattice_[size_t(i)] = lattice_[size_t(j)];
            lattice_[size_t(j)] = k;
        }
        // Repeats the tables past 255 so that a sum of two indices needs no mask. The last two
        // rounds read entries 256 and 257, which the first two rounds have just written.
        for (i = 0; i < kSize + 2; ++i) {
            lattice_[size_t(kSize + i)] = lattice_[size_t(i)];
            for (int k = 0; k < 4; ++k)
                gradient_[size_t(k)][size_t(kSize + i)] = gradient_[size_t(k)][size_t(i)];
        }
    }

    struct Stitch {
        int width = 0, height = 0, wrapX = 0, wrapY = 0;
    };

    // Blends the pulls of the four surrounding lattice gradients. At whole coordinates the result
    // is 0, because the offset to the nearest corner is zero and the other corners have no weight.
    double noise2(int channel, double vx, double vy, const Stitch* stitch) const {
        // The offset keeps t positive for coordinates above -4096, so that int() rounds down. For
        // vx = -0.25, t is 4095.75: the cell is 255, its neighbour 0, rx0 is 0.75 and rx1 is
        // -0.25.
        double t = vx + kPerlin;
        int bx0 = int(t) & kMask, bx1 = (bx0 + 1) & kMask;
        const double rx0 = t - int(t), rx1 = rx0 - 1;
        t = vy + kPerlin;
        int by0 = int(t) & kMask, by1 = (by0 + 1) & kMask;
        const double ry0 = t - int(t), ry1 = ry0 - 1;
        if (stitch != nullptr) {
            if (bx0 >= stitch->wrapX)
                bx0 -= stitch->width;
            if (bx1 >= stitch->wrapX)
                bx1 -= stitch->width;
            if (by0 >= stitch->wrapY)
                by0 -= stitch->height;
            if (by1 >= stitch->wrapY)
                by1 -= stitch->height;
        }
        bx0 &= kMask, bx1 &= kMask, by0 &= kMask, by1 &= kMask;
        const int i = lattice_[size_t(bx0)], j = lattice_[size_t(bx1)];
        const auto& g = gradient_[size_t(channel)];
        auto dot = [&](int b, double rx, double ry) {
            return rx * g[size_t(b)][0] + ry * g[size_t(b)][1];
        };
        // The weights have zero slope at both ends, so neighbouring cells meet without a crease. A
        // fraction of 0.25 gives 0.15625.
        const double sx = rx0 * rx0 * (3 - 2 * rx0), sy = ry0 * ry0 * (3 - 2 * ry0);
        auto lerp = [](double f, double a, double b) { return a + f * (b - a); };
        // i and by0 are at most 255 each, so their sum stays inside the doubled lattice.
        const double a = lerp(sx, dot(lattice_[size_t(i + by0)], rx0, ry0),
                              dot(lattice_[size_t(j + by0)], rx1, ry0));
        const double b = lerp(sx, dot(lattice_[size_t(i + by1)], rx0, ry1),
                              dot(lattice_[size_t(j + by1)], rx1, ry1));
        return lerp(sy, a, b);
    }

  private:
    // Brings the seed into 1..kRandM - 1, the range random() needs: 0 becomes 1 and -5 becomes 6.
    static long setupSeed(long seed) {
        if (seed <= 0)
            seed = -(seed % (kRandM - 1)) + 1;
        if (seed > kRandM - 1)
            seed = kRandM - 1;
        return seed;
    }
    // Computes kRandA * seed modulo kRandM without the full product, which would overflow a 32-bit
    // long. It works because kRandM equals kRandA * kRandQ + kRandR.
    static long random(long seed) {
        long result = kRandA * (seed % kRandQ) - kRandR * (seed / kRandQ);
        if (result <= 0)
            result += kRandM;
        return result;
    }
    static constexpr long kRandM = 2147483647, kRandA = 16807, kRandQ = 127773, kRandR = 2836;
    std::array<int, kSize + kSize + 2> lattice_{};
    std::array<std::array<std::array<double, 2>, kSize + kSize + 2>, 4> gradient_{};
};

struct TurbulenceSettings {
    double baseX = 0, baseY = 0;
    int octaves = 1;
    bool fractal = false;
    bool stitch = false;
    QRectF tile; // user space
};

// The settings come by value because the base frequencies may be adjusted below; the caller passes
// the same ones for the next pixel.
double turbulenceAt(const Noise& noise, int channel, QPointF point, TurbulenceSettings s) {
    Noise::Stitch stitch;
    const Noise::Stitch* stitching = nullptr;
    if (s.stitch) {
        auto adjust = [](double base, double side) {
            if (base == 0)
                return base;
            // Picks the nearer frequency, by ratio, that fits a whole number of cells into the
            // side. With base 0.033 and side 100 the choices are 0.03 and 0.04; 1.1 is less than
            // 1.21, so 0.03 is taken. When lo is 0 the first ratio is infinite and hi is taken.
            const double lo = std::floor(side * base) / side, hi = std::ceil(side * base) / side;
            return base / lo < hi / base ? lo : hi;
        };
        s.baseX = adjust(s.baseX, s.tile.width());
        s.baseY = adjust(s.baseY, s.tile.height());
        stitch.width = int(s.tile.width() * s.baseX + 0.5);
        stitch.wrapX = int(s.tile.x() * s.baseX + kPerlin + stitch.width);
        stitch.height = int(s.tile.height() * s.baseY + 0.5);
        stitch.wrapY = int(s.tile.y() * s.baseY + kPerlin + stitch.height);
        stitching = &stitch;
    }
    double sum = 0, vx = point.x() * s.baseX, vy = point.y() * s.baseY, ratio = 1;
    for (int octave = 0; octave < s.octaves; ++octave) {
        const double n = noise.noise2(channel, vx, vy, stitching);
        // Each octave has twice the frequency and half the weight of the one before. Values 0.5
        // and -0.4 sum to 0.3 as fractal noise and to 0.7 with absolute values.
        sum += (s.fractal ? n : std::abs(n)) / ratio;
        vx *= 2, vy *= 2, ratio *= 2;
        if (stitching != nullptr) {
            stitch.width *= 2;
            stitch.wrapX = 2 * stitch.wrapX - kPerlin;
            stitch.height *= 2;
            stitch.wrapY = 2 * stitch.wrapY - kPerlin;
        }
    }
    return sum;
}

} // namespace

QImage turbulence(const FilterPrimitive& p, const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    if (out.isNull())
        return out;
    auto number = [&p](size_t i, double fallback) {
        return i < p.numbers.size() ? p.numbers[i] : fallback;
    };
    TurbulenceSettings s;
    s.baseX = number(0, 0);
    s.baseY = number(1, s.baseX);
    // Octaves beyond about 24 add nothing an 8-bit channel shows.
    s.octaves = int(std::clamp(number(2, 1), 0.0, 24.0));
    s.fractal = TurbulenceType(p.mode) == TurbulenceType::FractalNoise;
    s.stitch = p.stitchTiles;
    const QTransform toUser = ctx.userToPixels.inverted();
    s.tile = toUser.mapRect(QRectF(ctx.area));
    // Written as negated comparisons so that NaN is turned away along with negative frequencies.
    if (!(s.baseX >= 0) || !(s.baseY >= 0))
        return out;
    // Fractions are cut towards zero, and the clamp makes the conversion fit a 32-bit long.
    const Noise noise(long(std::clamp(std::trunc(number(3, 0)), -2147483647.0, 2147483647.0)));
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x) {
            const QPointF point = toUser.map(QPointF(x, y));
            std::array<int, 4> c{};
            for (int ch = 0; ch < 4; ++ch) {
                const double v = turbulenceAt(noise, ch, point, s);
                // Fractal sums are signed, so 0 lands mid-range at 127 and 0.5 at 191; the other
                // type starts at 0, and 0.5 gives 127.
                const double scaled = s.fractal ? (v * 255 + 255) / 2 : v * 255;
                c[size_t(ch)] = std::clamp(int(scaled), 0, 255);
            }
            dst[x] = qPremultiply(qRgba(c[0], c[1], c[2], c[3]));
        }
    }
    return out;
}

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
    Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
    double dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
    // A zero vector comes back unchanged, so callers get zero dot products instead of NaN.
    Vec unit() const {
        const double l = std::sqrt(dot(*this));
        return l > 0 ? Vec{x / l, y / l, z / l} : *this;
    }
};

// The surface normal at (x, y) from the alpha around it (Sobel, with one-sided differences at
// the edges of the area).
Vec normalAt(const QImage& in, const QRect& area, int x, int y, double surfaceScale) {
    auto alpha = [&](int px, int py) {
        return qAlpha(reinterpret_cast<const QRgb*>(in.constScanLine(py))[px]) / 255.0;
    };
    // Neighbours are held inside the area, so pixels outside it are not read. At an edge the span
    // shrinks from 2 to 1.
    const int left = std::max(x - 1, area.left()), right = std::min(x + 1, area.right());
    const int top = std::max(y - 1, area.top()), bottom = std::min(y + 1, area.bottom());
    double nx = 0, ny = 0, wx = 0, wy = 0;
    for (int py = top; py <= bottom; ++py) {
        const double w = py == y ? 2 : 1;
        nx += w * (alpha(right, py) - alpha(left, py));
        wx += w;
    }
    for (int px = left; px <= right; ++px) {
        const double w = px == x ? 2 : 1;
        ny += w * (alpha(px, bottom) - alpha(px, top));
        wy += w;
    }
    const double spanX = right - left, spanY = bottom - top;
    // Dividing by the weights and the span makes edge slopes comparable with inner ones. Inside,
    // wx is 4 and spanX 2, giving a factor of -surfaceScale / 4; in a corner it is -surfaceScale *
    // 2 / 3. An area one pixel wide has no slope across.
    nx = spanX > 0 ? -surfaceScale * 2 / (wx * spanX) * nx : 0;
    ny = spanY > 0 ? -surfaceScale * 2 / (wy * spanY) * ny : 0;
    return Vec{nx, ny, 1}.unit();
}

} // namespace

QImage lighting(const FilterPrimitive& p, const QImage& in, bool linear,
                const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    if (out.isNull() || in.isNull() || p.light.type == LightSource::Type::None)
        return out;
    auto number = [&p](size_t i, double fallback) {
        return i < p.numbers.size() ? p.numbers[i] : fallback;
    };
    const bool specular = p.type == FilterPrimitiveType::SpecularLighting;
    const double surfaceScale = number(0, 1), constant = number(1, 1), exponent = number(2, 1);
    QColor colour = p.colour.toRgb();
    if (linear) {
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        // The colour goes through toLinear() as a one-pixel picture. Full alpha is forced because
        // the format is premultiplied and a lower alpha would not match the unscaled channels.
        one.setPixel(0, 0, colour.rgba() | 0xff000000u);
        toLinear(one);
        colour = QColor::fromRgba(one.pixel(0, 0));
    }
    const Vec light{colour.redF(), colour.greenF(), colour.blueF()};
    const LightSource& l = p.light;
    // Heights have no axis of their own in the transform, so they take the geometric mean of both
    // scales: 2 and 8 give 4.
    const double zScale = std::sqrt(ctx.scaleX * ctx.scaleY);
    const QPointF at = ctx.userToPixels.map(QPointF(l.x, l.y));
    const Vec position{at.x(), at.y(), l.z * zScale};
    const QPointF to = ctx.userToPixels.map(QPointF(l.atX, l.atY));
    const Vec spot = (Vec{to.x(), to.y(), l.atZ * zScale} - position).unit();
    const double az = l.azimuth * M_PI / 180, el = l.elevation * M_PI / 180;
    const Vec distant{std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el)};
    // -2 lies below any cosine, so a negative cone angle means no cut-off.
    const double cone = l.coneAngle >= 0 ? std::cos(l.coneAngle * M_PI / 180) : -2;
    for (int y = ctx.area.top(); y <= ctx.area.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = ctx.area.left(); x <= ctx.area.right(); ++x) {
            const double z = surfaceScale *
                             qAlpha(reinterpret_cast<const QRgb*>(in.constScanLine(y))[x]) / 255.0;
            const Vec toLight = l.type == LightSource::Type::Distant
                                    ? distant
                                    : (position - Vec{double(x), double(y), z}).unit();
            double strength = 1;
            if (l.type == LightSource::Type::Spot) {
                const double minusLS = -toLight.dot(spot);
                // minusLS is the cosine between the spot's axis and the ray to this pixel. Points
                // behind the light get nothing, which also keeps negative bases out of pow().
                strength = minusLS < cone || minusLS <= 0 ? 0 : std::pow(minusLS, l.spotExponent);
            }
            const Vec n = normalAt(in, ctx.area, x, y, surfaceScale);
            // Specular light compares the normal with the direction halfway between the light and
            // a viewer straight above; diffuse light compares it with the light itself. Negative
            // cosines count as 0.
            const double factor =
                specular
                    ? constant *
                          std::pow(std::max(0.0, n.dot((toLight + Vec{0, 0, 1}).unit())), exponent)
                    : constant * std::max(0.0, n.dot(toLight));
            auto c = [&](double v) {
                return std::clamp(int(std::lround(v * factor * strength * 255)), 0, 255);
            };
            // With white light and a product of 0.5 each channel is 128. Taking the largest as
            // alpha keeps every channel within it, as premultiplied pixels require; diffuse
            // results are opaque even where unlit.
            const int r = c(light.x), g = c(light.y), b = c(light.z);
            // The specular light's alpha is its brightest channel: the colour as it is is
            // premultiplied already, as other programs take it.
            const int a = specular ? std::max({r, g, b}) : 255;
            dst[x] = qRgba(r, g, b, a);
        }
    }
    return out;
}

} // namespace rvhost
