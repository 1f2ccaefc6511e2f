// Paths filled straight into an image's pixels against the painter's own fill of the same path.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "io/coverage_fill.h"

using namespace rvhost;

namespace {

struct Difference {
    int largest = 0;
    int apart = 0;                // pixels more than 8 levels apart in a channel
    double ink = 0, otherInk = 0; // the colour's coverage summed over the pixels, in pixels
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.largest = std::max(d.largest, most);
            d.apart += most > 8 ? 1 : 0;
            d.ink += (255 - qGray(p)) / 255.0;
            d.otherInk += (255 - qGray(q)) / 255.0;
        }
    return d;
}

// The path filled by fillOnImage and by the painter on white images of `size` pixels at
// `ratio` device pixels a unit, through `transform`.
Difference fillBothWays(const QPainterPath& path, const QColor& colour, const QTransform& transform,
                        double ratio = 1, QSize size = {120, 90}) {
    QImage ours(size, QImage::Format_ARGB32_Premultiplied), theirs = ours;
    ours.setDevicePixelRatio(ratio);
    ours.fill(Qt::white);
    theirs = ours.copy();
    theirs.setDevicePixelRatio(ratio);
    {
        QPainter p(&ours);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(transform);
        EXPECT_TRUE(fillOnImage(p, path, colour));
    }
    {
        QPainter p(&theirs);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(transform);
        p.fillPath(path, colour);
    }
    return compare(ours, theirs);
}

QPainterPath star(Qt::FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule);
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF p(50 + 40 * std::cos(a), 45 - 40 * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

// Straight edges: the same pixels within the rounding of the painter's coverage.
TEST(CoverageFill, PolygonsGiveThePaintersPixels) {
    QPainterPath ring;
    ring.addRect(10.3, 10.6, 70.2, 50.1);
    ring.addRect(30.5, 20.25, 20, 20); // a hole by the even-odd rule, filled by the winding rule
    QPainterPath slanted;
    slanted.moveTo(-30, -10); // past the image's top and left edges
    slanted.lineTo(150, 40.5);
    slanted.lineTo(60.7, 130);
    struct Case {
        const char* name;
        QPainterPath path;
        QColor colour;
        QTransform transform;
        double ratio;
    } cases[] = {
        {"star, winding", star(Qt::WindingFill), QColor(200, 30, 30), {}, 1},
        {"star, even-odd", star(Qt::OddEvenFill), QColor(200, 30, 30), {}, 1},
        {"rings, even-odd",
         [&] {
             QPainterPath p = ring;
             p.setFillRule(Qt::OddEvenFill);
             return p;
         }(),
         QColor(20, 60, 200),
         {},
         1},
        {"rings, winding", ring, QColor(20, 60, 200), {}, 1},
        {"past the edges, translucent", slanted, QColor(0, 128, 0, 100), {}, 1},
        {"turned and scaled", star(Qt::WindingFill), QColor(0, 0, 0),
         QTransform().translate(60, 10).rotate(30).scale(0.8, 1.2), 1},
        {"two device pixels a unit", star(Qt::WindingFill), QColor(90, 0, 90), {}, 2},
    };
    for (const Case& c : cases) {
        const QSize size = c.ratio > 1 ? QSize(240, 180) : QSize(120, 90);
        const Difference d = fillBothWays(c.path, c.colour, c.transform, c.ratio, size);
        EXPECT_LE(d.largest, 3) << c.name;
        EXPECT_GT(d.ink, 100) << c.name; // something drawn
        EXPECT_NEAR(d.ink / d.otherInk, 1, 0.002) << c.name;
    }
}

// Curves are flattened apart from the painter's flattening: edges may move by a fraction of a
// pixel, the ink stays.
TEST(CoverageFill, CurvesCarryThePaintersInk) {
    QPainterPath blob;
    blob.moveTo(10, 45);
    blob.cubicTo(10, -20, 110, 10, 100, 50);
    blob.cubicTo(90, 90, 40, 60, 10, 45);
    QPainterPath disc;
    disc.addEllipse(QPointF(60, 45), 30.4, 20.7);
    for (const QPainterPath& path : {blob, disc}) {
        const Difference d = fillBothWays(path, QColor(10, 10, 10), {});
        EXPECT_NEAR(d.ink / d.otherInk, 1, 0.003);
    }
}

// Clips, opacities and devices it cannot write to are left to the painter.
TEST(CoverageFill, LeavesToThePainterWhatItCannotDraw) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    EXPECT_TRUE(fillsOnImage(p));
    p.setOpacity(0.5);
    EXPECT_FALSE(fillsOnImage(p));
    p.setOpacity(1);
    p.setClipRect(5, 5, 10, 10);
    EXPECT_FALSE(fillsOnImage(p));
    EXPECT_FALSE(fillOnImage(p, star(Qt::WindingFill), Qt::black));
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    EXPECT_FALSE(fillsOnImage(p));
    p.end();
    QImage rgb(40, 40, QImage::Format_RGB888);
    QPainter q(&rgb);
    q.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(fillsOnImage(q));
}

namespace {

// The path stroked by strokeOnImage and by the painter, on white images.
Difference strokeBothWays(const QPainterPath& path, const QPen& pen, double scale = 1) {
    QImage ours(160, 120, QImage::Format_ARGB32_Premultiplied);
    ours.fill(Qt::white);
    QImage theirs = ours.copy();
    {
        QPainter p(&ours);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        EXPECT_TRUE(strokeOnImage(p, path, pen));
    }
    {
        QPainter p(&theirs);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.strokePath(path, pen);
    }
    return compare(ours, theirs);
}

} // namespace

// Joins and caps of every kind, on lines with sharp and shallow turns, open and closed, and a
// curve: the painter's ink, and its pixels where the outline is made of lines.
TEST(CoverageFill, StrokesCarryThePaintersInk) {
    QPainterPath zigzag; // a turn past a miter limit of 4, a right angle, a shallow bend
    zigzag.moveTo(20, 100);
    zigzag.lineTo(40, 20);
    zigzag.lineTo(50, 100);
    zigzag.lineTo(130, 100);
    zigzag.lineTo(150, 90);
    QPainterPath closed;
    closed.addRect(30.5, 30.25, 90, 50);
    QPainterPath backAndForth; // closed: its joins turn right back
    backAndForth.moveTo(20, 60);
    backAndForth.lineTo(140, 70);
    backAndForth.closeSubpath();
    QPainterPath curve;
    curve.moveTo(20, 60);
    curve.cubicTo(40, -20, 120, 140, 140, 40);
    struct Case {
        const char* name;
        QPainterPath path;
        Qt::PenJoinStyle join;
        Qt::PenCapStyle cap;
        double width;
        bool linesOnly; // false: the painter flattens curves its own way, edges move
    } cases[] = {
        {"miter, flat caps", zigzag, Qt::SvgMiterJoin, Qt::FlatCap, 6, true},
        {"bevel, square caps", zigzag, Qt::BevelJoin, Qt::SquareCap, 6, true},
        {"round joins and caps", zigzag, Qt::RoundJoin, Qt::RoundCap, 6, false},
        {"closed, miter", closed, Qt::SvgMiterJoin, Qt::FlatCap, 5, true},
        {"there and back, round joins", backAndForth, Qt::RoundJoin, Qt::FlatCap, 8, false},
        {"thin curve", curve, Qt::SvgMiterJoin, Qt::FlatCap, 1.6, false},
        {"wide curve, round caps", curve, Qt::RoundJoin, Qt::RoundCap, 9, false},
    };
    for (const Case& c : cases) {
        for (const double scale : {1.0, 0.7}) {
            QPen pen(QColor(30, 30, 120), c.width);
            pen.setJoinStyle(c.join);
            pen.setCapStyle(c.cap);
            pen.setMiterLimit(4);
            const Difference d = strokeBothWays(c.path, pen, scale);
            EXPECT_GT(d.ink, 50) << c.name;
            // The painter's thin curves come out about 1 % light (ThinCurvedStrokesCarryTheir-
            // WholeInk holds ours to the exact ink).
            EXPECT_NEAR(d.ink / d.otherInk, 1, 0.015) << c.name << " at " << scale;
            // The painter's inner joins go round the vertex, counting a corner pixel twice.
            if (c.linesOnly) {
                EXPECT_LE(d.apart, 4) << c.name << " at " << scale;
            }
        }
    }
}

// Hairlines that cross themselves count the pixels they cover twice once: an X of hairlines drawn
// eight times over carries the ink of one X, the ink of its two lines less where they meet; a
// hairline that never crosses itself keeps the cells' exact ink.
TEST(CoverageFill, HairlinesCrossingThemselvesCountOverlapsOnce) {
    const auto inkOf = [](const QPainterPath& path, double width) {
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        EXPECT_TRUE(strokeOnImage(p, path, QPen(Qt::black, width)));
        p.end();
        double ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += (255 - qGray(image.pixel(x, y))) / 255.0;
        return ink;
    };
    const auto addX = [](QPainterPath& path) {
        path.moveTo(20.3, 10.2);
        path.lineTo(140.7, 110.1);
        path.moveTo(20.3, 110.1);
        path.lineTo(140.7, 10.2);
    };
    QPainterPath once, eightTimes, zigzag;
    addX(once);
    for (int i = 0; i < 8; ++i)
        addX(eightTimes);
    const double width = 0.2, length = std::hypot(120.4, 99.9);
    EXPECT_NEAR(inkOf(once, width) / (2 * length * width), 1, 0.03);
    EXPECT_NEAR(inkOf(eightTimes, width) / inkOf(once, width), 1, 0.03);
    zigzag.moveTo(10, 60);
    for (int i = 1; i <= 14; ++i)
        zigzag.lineTo(10 + 10 * i, i % 2 ? 20.5 : 100.5);
    double zigzagLength = 0;
    for (int i = 1; i < zigzag.elementCount(); ++i)
        zigzagLength += QLineF(zigzag.elementAt(i - 1), zigzag.elementAt(i)).length();
    EXPECT_NEAR(inkOf(zigzag, width) / (zigzagLength * width), 1, 0.02);
}
