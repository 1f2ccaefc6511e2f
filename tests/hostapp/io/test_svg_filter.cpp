// Filter effects: blurs spread ink as far as their deviation says, offsets move it, composites
// and blends give the values of their formulas, the filter follows its art when the art moves
// and when the user space is scaled, huge regions stay within the picture limits, and what
// cannot be drawn is drawn unfiltered with a note.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "document/filter.h"
#include "draw_probes.h"
#include "io/draw_filter.h"
#include "io/renderer.h"
#include "io/svg_limits.h"

using namespace rvhost;
using namespace drawtest;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0),
    kMagenta(255, 0, 255);

// A filter over the whole page in sRGB, on a rectangle over the whole page.
std::string wholePage(const std::string& primitives) {
    return R"svg(<filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="100" height="100"
        color-interpolation-filters="sRGB">)svg" +
           primitives + R"svg(</filter><rect width="100" height="100" filter="url(#f)"/>)svg";
}

// Red on x 0..60 (A) and blue on x 40..100 (B), both opaque, then `last` on them.
std::string twoFloods(const std::string& last) {
    return wholePage(R"svg(<feFlood flood-color="red" width="60" result="a"/>
        <feFlood flood-color="blue" x="40" width="60" result="b"/>)svg" +
                     last);
}

ArtHandle firstArt(const Document& d) {
    ArtHandle layerGroup, art;
    d.layerArtGroup(d.layerAt(0), &layerGroup);
    d.firstChild(layerGroup, &art);
    return art;
}

int grey(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).red();
}

} // namespace

// A black square from 40 to 60 blurred by 1.5: the ink spreads about three deviations beyond
// its edges, half of it at the edge, along both axes; nothing is lost inside.
TEST(Filters, ABlurSpreadsInkByItsDeviation) {
    Document d;
    ASSERT_TRUE(open(page(R"svg(<filter id="b" x="-1" y="-1" width="3" height="3">
        <feGaussianBlur stdDeviation="1.5"/></filter>
        <rect x="40" y="40" width="20" height="20" filter="url(#b)"/>)svg"),
                     d)
                    .ok());
    for (const QImage& image : {painted(d), banded(d)}) {
        EXPECT_EQ(grey(image, 50, 50), 0);
        // Pixel 40 is half a pixel inside the edge: Φ(1/3) of the ink, over white.
        EXPECT_NEAR(grey(image, 40, 50), 94, 10);
        EXPECT_NEAR(grey(image, 50, 59), 94, 10);
        EXPECT_LT(grey(image, 37, 50), 250); // ink two deviations out
        EXPECT_LT(grey(image, 50, 62), 250);
        EXPECT_GE(grey(image, 34, 50), 253); // none beyond four
        EXPECT_LE(grey(image, 43, 50), 5);
    }
}

TEST(Filters, DrawWhatTheFileSays) {
    const DrawCase cases[] = {
        {"an offset moves the art, within a region large enough",
         R"svg(<filter id="f" x="-1" y="-1" width="4" height="4"><feOffset dx="30" dy="10"/></filter>
           <rect x="20" y="20" width="20" height="20" fill="red" filter="url(#f)"/>)svg",
         {{30, 25, kWhite}, {60, 40, kRed}, {45, 45, kWhite}}},
        {"the default region (10 % around the box) cuts an offset off",
         R"svg(<filter id="f"><feOffset dx="10"/></filter>
           <rect x="20" y="20" width="20" height="20" fill="red" filter="url(#f)"/>)svg",
         {{25, 30, kWhite}, {35, 30, kRed}, {45, 30, kWhite}}},
        {"a drop shadow: the alpha blurred, offset, merged under the art",
         R"svg(<filter id="f" x="-1" y="-1" width="3" height="3">
             <feOffset in="SourceAlpha" dx="20" dy="20"/>
             <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>
           <rect x="20" y="20" width="30" height="30" fill="red" filter="url(#f)"/>)svg",
         {{30, 30, kRed}, {60, 60, kBlack}, {45, 45, kRed}, {30, 60, kWhite}}},
        {"feDropShadow: the alpha blurred, offset and flooded under the art",
         R"svg(<filter id="f" x="-1" y="-1" width="3" height="3" color-interpolation-filters="sRGB">
             <feDropShadow dx="20" dy="20" stdDeviation="0.5" flood-color="blue"/></filter>
           <rect x="20" y="20" width="30" height="30" fill="red" filter="url(#f)"/>)svg",
         {{30, 30, kRed}, {60, 60, kBlue}, {45, 45, kRed}, {30, 60, kWhite}}},
        {"a flood composited in the source recolours it",
         R"svg(<filter id="f"><feFlood flood-color="blue"/>
             <feComposite in2="SourceGraphic" operator="in"/></filter>
           <rect x="20" y="20" width="60" height="60" filter="url(#f)"/>)svg",
         {{50, 50, kBlue}, {10, 10, kWhite}}},
        {"primitive subregions in bounding-box units",
         R"svg(<filter id="f" primitiveUnits="objectBoundingBox" color-interpolation-filters="sRGB">
             <feFlood flood-color="red" x="0.5" width="0.5"/></filter>
           <rect x="20" y="20" width="60" height="60" filter="url(#f)"/>)svg",
         {{30, 50, kWhite}, {70, 50, kRed}}},
        {"saturate 0 leaves the luminance of red",
         wholePage(
             R"svg(<feFlood flood-color="red"/><feColorMatrix type="saturate" values="0"/>)svg"),
         {{50, 50, QColor(54, 54, 54)}}},
        {"a linear transfer halves red",
         wholePage(R"svg(<feFlood flood-color="white"/><feComponentTransfer>
             <feFuncR type="linear" slope="0.5"/></feComponentTransfer>)svg"),
         {{50, 50, QColor(128, 255, 255)}}},
        {"a flood in linearRGB comes back as given",
         R"svg(<filter id="f"><feFlood flood-color="#808080"/></filter>
           <rect width="100" height="100" filter="url(#f)"/>)svg",
         {{50, 50, QColor(128, 128, 128)}}},
        {"an empty filter shows nothing",
         R"svg(<filter id="f"/><rect width="100" height="100" fill="red" filter="url(#f)"/>)svg",
         {{50, 50, kWhite}}},
    };
    for (const DrawCase& c : cases)
        expectDrawn(c);
}

// Drawn where a clip lets only rows top..bottom show (as the canvas repaints a part of itself).
QImage paintedRows(const Document& d, int top, int bottom) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(0, top, 100, bottom - top);
    painter.setTransform(pageTransform(d, 1));
    renderDocument(painter, d, pageArea(d));
    return image;
}

// Only the part of the region that can reach what shows is worked on; what shows is the same.
TEST(Filters, DrawAlikeWhereOnlyAPartShows) {
    const std::string cases[] = {
        // A subregion's sides not given are the filter region's, not the part worked on.
        wholePage(R"svg(<feFlood flood-color="red" y="60"/>)svg"),
        wholePage(R"svg(<feFlood flood-color="red" y="60" result="f"/>
            <feOffset dy="-10"/><feGaussianBlur stdDeviation="3"/>)svg"),
    };
    for (const std::string& svg : cases) {
        SCOPED_TRACE(svg);
        Document d;
        ASSERT_TRUE(open(page(svg), d).ok());
        const QImage whole = painted(d);
        for (const auto& [top, bottom] : {std::pair{80, 100}, std::pair{40, 55}}) {
            const QImage part = paintedRows(d, top, bottom);
            EXPECT_EQ(part.copy(0, top, 100, bottom - top), whole.copy(0, top, 100, bottom - top))
                << top;
        }
    }
}

// Each operator on two opaque floods: where only A is, where both are, where only B is.
TEST(Filters, CompositeAndBlendGiveTheirFormulas) {
    struct Case {
        const char* primitive;
        QColor onlyA, both, onlyB;
    };
    const Case cases[] = {
        {R"(<feComposite in="a" in2="b" operator="over"/>)", kRed, kRed, kBlue},
        {R"(<feComposite in="a" in2="b" operator="in"/>)", kWhite, kRed, kWhite},
        {R"(<feComposite in="a" in2="b" operator="out"/>)", kRed, kWhite, kWhite},
        {R"(<feComposite in="a" in2="b" operator="atop"/>)", kWhite, kRed, kBlue},
        {R"(<feComposite in="a" in2="b" operator="xor"/>)", kRed, kWhite, kBlue},
        {R"(<feComposite in="a" in2="b" operator="arithmetic" k2="0.5" k3="0.5"/>)",
         QColor(255, 128, 128), QColor(128, 0, 128), QColor(128, 128, 255)},
        {R"(<feComposite in="a" in2="b" operator="arithmetic" k1="1"/>)", kWhite, kBlack, kWhite},
        {R"(<feBlend in="a" in2="b" mode="normal"/>)", kRed, kRed, kBlue},
        {R"(<feBlend in="a" in2="b" mode="multiply"/>)", kRed, kBlack, kBlue},
        {R"(<feBlend in="a" in2="b" mode="screen"/>)", kRed, kMagenta, kBlue},
        {R"(<feBlend in="a" in2="b" mode="darken"/>)", kRed, kBlack, kBlue},
        {R"(<feBlend in="a" in2="b" mode="lighten"/>)", kRed, kMagenta, kBlue},
        {R"(<feBlend in="a" in2="b" mode="difference"/>)", kRed, kMagenta, kBlue},
        {R"(<feBlend in="a" in2="b" mode="luminosity"/>)", kRed, QColor(54, 54, 255), kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primitive);
        Document d;
        ASSERT_TRUE(open(page(twoFloods(c.primitive)), d).ok());
        expectProbes(painted(d), {{20, 50, c.onlyA}, {50, 50, c.both}, {80, 50, c.onlyB}});
    }
}

// The filter's user space is the art's: moved with the art, scaled with a viewBox (lengths in
// user units), and kept through a save and a reopen of the moved art.
TEST(Filters, FollowTheirArt) {
    const char* shadow = R"svg(<filter id="f" x="-1" y="-1" width="4" height="4">
        <feOffset dx="10" dy="10"/></filter>
        <rect x="10" y="10" width="10" height="10" fill="red" filter="url(#f)"/>)svg";
    Document d;
    ASSERT_TRUE(open(page(shadow), d).ok());
    expectProbes(painted(d), {{25, 25, kRed}, {55, 25, kWhite}});
    ASSERT_EQ(d.transformArt(firstArt(d), {1, 0, 0, 1, 30, 0}, 1, ai::kTransformObjects),
              ai::kNoErr);
    {
        SCOPED_TRACE("moved");
        expectProbes(painted(d), {{55, 25, kRed}, {25, 25, kWhite}});
    }
    Document again;
    reopen(d, again);
    {
        SCOPED_TRACE("moved, saved and reopened");
        expectProbes(painted(again), {{55, 25, kRed}, {25, 25, kWhite}});
    }

    // Two points a user unit: the offset and the blur are twice as long on the page.
    Document scaled;
    ASSERT_TRUE(open(QByteArray(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="100pt" viewBox="0 0 50 50">)svg") +
                         QByteArray(shadow) + "</svg>",
                     scaled)
                    .ok());
    expectProbes(painted(scaled), {{50, 50, kRed}, {35, 35, kWhite}, {65, 65, kWhite}});
    Document reopened;
    reopen(scaled, reopened);
    expectProbes(painted(reopened), {{50, 50, kRed}, {35, 35, kWhite}, {65, 65, kWhite}});

    // A clipped leaf keeps its filter in its own space through a save: a blur of 2 user units.
    Document clipped;
    ASSERT_TRUE(open(QByteArray(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100pt"
        height="100pt" viewBox="0 0 50 50"><clipPath id="c"><rect width="30" height="50"/></clipPath>
        <filter id="b"><feGaussianBlur stdDeviation="2"/></filter>
        <rect x="10" y="10" width="30" height="30" filter="url(#b)" clip-path="url(#c)"/></svg>)svg"),
                     clipped)
                    .ok());
    Document clippedAgain;
    reopen(clipped, clippedAgain);
    EXPECT_EQ(painted(clippedAgain), painted(clipped));
    EXPECT_NEAR(grey(painted(clipped), 20, 50), 128, 20); // at the blurred edge
    EXPECT_EQ(grey(painted(clipped), 70, 50), 255);       // clipped off
}

// Moving filtered art repaints what its filter paints: the offset shadow's new place too.
TEST(Filters, MovingArtRepaintsWhatItsFilterPaints) {
    struct Areas : DocumentObserver {
        std::vector<ai::RealRect> areas;
        void artChanged(const ai::RealRect& area) override { areas.push_back(area); }
    } seen;
    Document d;
    ASSERT_TRUE(open(page(R"svg(<filter id="f" x="-1" y="-1" width="4" height="4">
        <feOffset dx="20"/></filter>
        <rect x="10" y="10" width="10" height="10" fill="red" filter="url(#f)"/>)svg"),
                     d)
                    .ok());
    d.addObserver(&seen);
    ASSERT_EQ(d.transformArt(firstArt(d), {1, 0, 0, 1, 50, -50}, 1, ai::kTransformObjects),
              ai::kNoErr);
    d.removeObserver(&seen);
    // The shadow moved to x 80..90, y 30..40 (artwork coordinates, y upwards).
    bool covered = false;
    for (const ai::RealRect& a : seen.areas)
        covered = covered || (a.left <= 80 && a.right >= 90 && a.bottom <= 30 && a.top >= 40);
    EXPECT_TRUE(covered);
    expectProbes(painted(d), {{85, 65, kRed}, {35, 15, kWhite}});
}

// A region of ten million points a side is worked on at a density its pixels fit in; the art
// still shows where it is.
TEST(Filters, AHugeRegionStaysWithinThePictureLimits) {
    Document d;
    ASSERT_TRUE(open(page(R"svg(<filter id="f" filterUnits="userSpaceOnUse" x="-5e6" y="-5e6"
        width="1e7" height="1e7"><feGaussianBlur stdDeviation="0.001"/></filter>
        <rect x="20" y="20" width="60" height="60" fill="red" filter="url(#f)"/>)svg"),
                     d)
                    .ok());
    ArtProps props;
    d.artProps(firstArt(d), &props);
    const auto filter = std::dynamic_pointer_cast<const Filter>(d.resource(props.filter));
    ASSERT_TRUE(filter);
    FilterDrawing drawing;
    drawing.filter = filter;
    drawing.userToArtwork = filter->space;
    const FilterCanvas canvas = filterCanvas(drawing, pageTransform(d, 4), 1);
    EXPECT_LE(qint64(canvas.size.width()) * canvas.size.height(), svg::kMaxFilterPixels);
    EXPECT_GT(canvas.size.width(), 0);
    // Drawn at a fraction of a pixel a point, the art comes out as a smear of its colour or
    // nothing, never a crash; the rest of the page stays white.
    const QImage image = painted(d);
    EXPECT_EQ(image.pixelColor(5, 5), kWhite);
}

TEST(Filters, WhatIsDrawnDifferentlyGetsANote) {
    struct Case {
        const char* svg;
        const char* note;
    };
    const Case cases[] = {
        {R"svg(<filter id="f"><feFutureEffect/></filter>
           <rect width="100" height="100" fill="red" filter="url(#f)"/>)svg",
         "<feFutureEffect> filter primitives (drawn unfiltered)"},
        {R"svg(<filter id="f"><feConvolveMatrix order="40" kernelMatrix="1"/></filter>
           <rect width="100" height="100" fill="red" filter="url(#f)"/>)svg",
         "<feConvolveMatrix> filter primitives (drawn unfiltered)"},
        {R"svg(<rect width="100" height="100" fill="red" filter="url(#nothing)"/>)svg",
         "filter references to missing elements (drawn unfiltered)"},
        {R"svg(<filter id="f"><feMerge><feMergeNode in="BackgroundImage"/>
           <feMergeNode in="SourceGraphic"/></feMerge></filter>
           <rect width="100" height="100" fill="red" filter="url(#f)"/>)svg",
         "BackgroundImage and BackgroundAlpha filter inputs (drawn transparent)"},
        {R"svg(<filter id="f"><feImage xlink:href="#r"/></filter>
           <rect id="r" width="100" height="100" fill="red" filter="url(#f)"/>)svg",
         "filters that draw themselves (drawn unfiltered)"},
    };
    for (const Case& c : cases)
        expectNoted(c.svg, c.note, {50, 50, kRed});
}
