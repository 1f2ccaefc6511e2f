// The SVG value parsers: path data, transforms, colours, lengths and the style cascade.
#include <gtest/gtest.h>

#include <cmath>

#include "io/svg_colour.h"
#include "io/svg_number.h"
#include "io/svg_path_data.h"
#include "io/svg_style.h"
#include "io/svg_transform.h"
#include "io/svg_xml.h"

using namespace rvhost::svg;
using ai::PathSegment;
using ai::RealPoint;

namespace {

// Anchors of every subpath, flattened, for compact expectations.
std::vector<RealPoint> anchors(const PathData& d) {
    // Subpath boundaries are lost in the flat list, so tests that care about them check
    // subpaths.size() separately.
    std::vector<RealPoint> out;
    for (const auto& s : d.subpaths)
        for (const auto& seg : s.segments)
            out.push_back(seg.p);
    return out;
}

// The tolerance is absolute and applies to h and v separately. These are EXPECTs, so a mismatch is
// recorded at the line in this helper and the calling test carries on.
void expectNear(RealPoint a, RealPoint b, double tol = 1e-9) {
    EXPECT_NEAR(a.h, b.h, tol);
    EXPECT_NEAR(a.v, b.v, tol);
}

} // namespace

// The table scans whole strings to pin where one number ends and the next begins. The checks after
// it pin the status returned when no usable number is there.
TEST(SvgNumber, ScansTheNumberGrammar) {
    struct Case {
        const char* text;
        std::vector<double> values;
    };
    // A second point or a sign starts a new number without a separator, so ".5.5" gives two halves
    // and "-1-2" gives -1 and -2. In "1em" the e has no digits after it, so it is not an exponent
    // and the scan yields 1. Underflow counts as success: "1e-400" reads as 0.
    const Case cases[] = {
        {"1e-3", {1e-3}},           {".5.5", {0.5, 0.5}}, {"-1-2", {-1, -2}},
        {"10,20 30", {10, 20, 30}}, {"+4.E2", {400}},     {"1em", {1}},
        {"0.1e+1-.2", {1, -0.2}},   {"1e-400", {0}},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        size_t pos = 0;
        std::vector<double> got;
        double v = 0;
        // scanNumber moves pos past what it read, and the loop ends on the first status other than
        // Ok, whether that is the end of the text or a unit such as "em".
        while (scanNumber(s, pos, v) == NumberStatus::Ok) {
            got.push_back(v);
            skipSeparators(s, pos);
        }
        EXPECT_EQ(got, c.values) << c.text;
    }
    double v = 0;
    // pos goes back to 0 before each scan so that the result does not depend on where the previous
    // one stopped.
    size_t pos = 0;
    EXPECT_EQ(scanNumber("nan", pos, v), NumberStatus::NotFinite);
    pos = 0;
    EXPECT_EQ(scanNumber("-Infinity", pos, v), NumberStatus::NotFinite);
    pos = 0;
    // Overflow is refused, unlike the underflow of "1e-400" in the table above.
    EXPECT_EQ(scanNumber("1e999", pos, v), NumberStatus::NotFinite);
    pos = 0;
    // A point with no digits on either side is a missing number, not zero.
    EXPECT_EQ(scanNumber(".", pos, v), NumberStatus::Missing);
}

// Each value must come back as the identical double, so the comparison has no tolerance. 5e-324 is
// the smallest positive double and must not collapse to zero on the way.
TEST(SvgNumber, WritesShortestExactText) {
    for (double d : {0.1, 1.0 / 3.0, 612.0, -1e-300, 123456.789e10, 5e-324}) {
        double back = 0;
        ASSERT_EQ(parseNumber(formatNumber(d), back), NumberStatus::Ok) << formatNumber(d);
        EXPECT_EQ(back, d);
    }
    EXPECT_EQ(formatNumber(0.5), "0.5");
    // The sign of a negative zero is dropped in the text. The two zeros compare equal, so a round
    // trip would not show this.
    EXPECT_EQ(formatNumber(-0.0), "0");
    // The digits are the shortest that identify the float. Widened to double, the same value would
    // need a longer tail of digits.
    EXPECT_EQ(formatFloat(0.862745f), "0.862745");
}

TEST(SvgPathData, ReadsEveryLineCommandWithRepeats) {
    struct Case {
        const char* d;
        std::vector<RealPoint> points;
        bool closed;
    };
    // Extra pairs after a moveto are linetos with the same relativity: "m10 20 10 10 10 0" goes to
    // 10,20, then +10,+10 to 20,30, then +10,+0 to 30,30. H and V change one coordinate and keep
    // the other from the current point.
    const Case cases[] = {
        {"M10 20 L30 40", {{10, 20}, {30, 40}}, false},
        {"m10 20 10 10 10 0", {{10, 20}, {20, 30}, {30, 30}}, false},
        {"M0,0H10V10h-5v5", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}}, false},
        {"M0 0L10 0L10 10z", {{0, 0}, {10, 0}, {10, 10}}, true},
        {"M0 0L10 0L10 10L0 0Z", {{0, 0}, {10, 0}, {10, 10}}, true}, // closing anchor merged
        {"M.5.5l-1-2", {{0.5, 0.5}, {-0.5, -1.5}}, false},
        {"M1e1 0l1e-3 1E1", {{10, 0}, {10.001, 10}}, false},
    };
    for (const auto& c : cases) {
        const PathData d = parsePathData(c.d);
        EXPECT_TRUE(d.complete) << c.d;
        // The size checks here are ASSERTs because the lines after them index into the vectors.
        ASSERT_EQ(d.subpaths.size(), 1u) << c.d;
        EXPECT_EQ(d.subpaths[0].closed, c.closed) << c.d;
        const auto got = anchors(d);
        ASSERT_EQ(got.size(), c.points.size()) << c.d;
        for (size_t i = 0; i < got.size(); ++i)
            expectNear(got[i], c.points[i]);
    }
}

// A segment's out handle is the first control point of the curve leaving it, and the next
// segment's in handle is the second. The expected values follow from the reflection and
// degree-raising rules worked out below.
TEST(SvgPathData, CurvesBecomeCubicsWithHandles) {
    // C, then S reflecting the previous second control point.
    PathData d = parsePathData("M0 0 C0 10 10 10 10 0 S20 -10 20 0");
    ASSERT_EQ(d.subpaths.size(), 1u);
    auto& s = d.subpaths[0].segments;
    ASSERT_EQ(s.size(), 3u);
    // S mirrors the previous second control point 10,10 about the current point 10,0, which gives
    // 2*10-10, 2*0-10 = 10,-10 for s[1].out.
    expectNear(s[0].out, {0, 10});
    expectNear(s[1].in, {10, 10});
    expectNear(s[1].out, {10, -10}); // reflection
    expectNear(s[2].in, {20, -10});
    EXPECT_FALSE(s[1].corner); // opposite, in-line handles: smooth
    EXPECT_TRUE(s[0].corner);

    // Q raised to a cubic, then T reflecting the quadratic control point.
    d = parsePathData("M0 0 Q15 30 30 0 T60 0");
    auto& q = d.subpaths[0].segments;
    ASSERT_EQ(q.size(), 3u);
    // Raising the degree puts each handle two thirds of the way from its end point to the
    // quadratic control point: 2/3 of 15,30 is 10,20. T mirrors 15,30 about 30,0 to 45,-30, and
    // two thirds of the way there from 30,0 is 40,-20.
    expectNear(q[0].out, {10, 20});
    expectNear(q[1].in, {20, 20});
    expectNear(q[1].out, {40, -20});
    expectNear(q[2].in, {50, -20});

    // s relative after a non-curve: the first control point is the current point.
    d = parsePathData("M10 10 l10 0 s10 10 10 0");
    // The line ends at 20,10, so the handle there lies on its anchor, and the relative end point
    // 10,0 lands on 30,10.
    expectNear(d.subpaths[0].segments[1].out, {20, 10});
    expectNear(d.subpaths[0].segments[2].p, {30, 10});
}

TEST(SvgPathData, ArcsBecomeQuarterTurnCubics) {
    // A half circle of radius 10 from (0,0) to (20,0): two cubics through (10,-10) or (10,10).
    for (const auto& [d, midY] :
         {std::pair{"M0 0 A10 10 0 0 1 20 0", -10.0}, std::pair{"M0 0 A10 10 0 0 0 20 0", 10.0}}) {
        const PathData p = parsePathData(d);
        const auto pts = anchors(p);
        // Three anchors are the start plus the ends of two quarter turns. The sweep flag alone
        // decides which side the middle one falls on.
        ASSERT_EQ(pts.size(), 3u) << d;
        expectNear(pts[1], {10, midY}, 1e-9);
        expectNear(pts[2], {20, 0});
    }
    // Radii too small are scaled up; flags may be written without separators.
    PathData p = parsePathData("M0 0a1 1 0 1120 0");
    // "1120 0" reads as the flags 1 and 1 and then the end point 20,0. The end points are 20
    // apart, so a radius of 1 cannot span them and has to grow to 10.
    ASSERT_TRUE(p.complete);
    expectNear(anchors(p).back(), {20, 0});
    // A large-arc full ellipse quarter count: 270 degrees takes three pieces.
    p = parsePathData("M10 0 A10 10 0 1 1 0 -10");
    EXPECT_EQ(anchors(p).size(), 4u);
    // Zero radius: a straight line.
    p = parsePathData("M0 0 A0 5 0 0 1 10 10");
    ASSERT_EQ(p.subpaths[0].segments.size(), 2u);
    // A handle equal to its own anchor is how a straight piece is represented.
    EXPECT_EQ(p.subpaths[0].segments[0].out, (RealPoint{0, 0}));
}

// Parsing stops at the first error and does not resume: the half pair "20 x" adds no point, and
// the valid L30 30 after it is not read.
TEST(SvgPathData, ErrorsKeepWhatCameBefore) {
    PathData d = parsePathData("M0 0 L10 10 L20 x L30 30");
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(anchors(d).size(), 2u);
    // Path data has to begin with a moveto, so nothing is kept here.
    d = parsePathData("L10 10");
    EXPECT_FALSE(d.complete);
    EXPECT_TRUE(d.subpaths.empty());
    d = parsePathData("M0 0 L nan 3");
    // Non-finite numbers, whether spelt out or overflowing, raise their own flag beside complete,
    // so a caller can tell them from a plain syntax error.
    EXPECT_TRUE(d.notFinite);
    d = parsePathData("M0 0 L 1e999 3");
    EXPECT_TRUE(d.notFinite);
    // Two subpaths; the bare moveto is dropped; after z a line starts at the old start.
    d = parsePathData("M0 0 L1 1 M5 5 M0 0 L2 0 Z L0 5");
    ASSERT_EQ(d.subpaths.size(), 3u);
    expectNear(d.subpaths[2].segments[0].p, {0, 0});
}

// Points are compared exactly, which holds because coordinates are written in a form that reads
// back to the same double, 1/3 included. The count must stay at three when closed too, so the
// closing piece must not return as a fourth anchor.
TEST(SvgPathData, WritesWhatItReads) {
    std::vector<PathSegment> segs = {
        {{0.1, 1.0 / 3}, {0.1, 1.0 / 3}, {5, 7}, true},
        {{10, 0}, {8, -2}, {12, 2}, false},
        {{10, 10}, {10, 10}, {10, 10}, true},
    };
    for (bool closed : {false, true}) {
        const PathData d = parsePathData(writePathData(segs, closed));
        ASSERT_EQ(d.subpaths.size(), 1u);
        EXPECT_EQ(d.subpaths[0].closed, closed);
        ASSERT_EQ(d.subpaths[0].segments.size(), segs.size());
        for (size_t i = 0; i < segs.size(); ++i) {
            EXPECT_EQ(d.subpaths[0].segments[i].p, segs[i].p);
            EXPECT_EQ(d.subpaths[0].segments[i].out, segs[i].out);
        }
    }
}

TEST(SvgTransform, ParsesListsInOrder) {
    struct Case {
        const char* text;
        RealPoint in, out;
    };
    // For rotate with a centre, 20,10 is 10,0 from the centre, turns to 0,10 and ends at 10,20.
    // The matrix takes its values column by column: x = 1*1 + 3*1 + 5 = 9 and y = 2*1 + 4*1 + 6 =
    // 12. An empty list is the identity, not an error.
    const Case cases[] = {
        {"translate(10 20)", {1, 1}, {11, 21}},
        {"translate(10)", {1, 1}, {11, 1}},
        {"scale(2)", {1, 3}, {2, 6}},
        {"scale(2,-1)", {1, 3}, {2, -3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {20, 10}, {10, 20}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
        {"translate(10,0) scale(2)", {1, 1}, {12, 2}}, // the rightmost applies first
        {" scale(2) , translate(10 0) ", {1, 1}, {22, 2}},
        {"", {3, 4}, {3, 4}},
    };
    for (const auto& c : cases) {
        const auto m = parseTransform(c.text);
        ASSERT_TRUE(m.has_value()) << c.text;
        const QPointF p = m->map(QPointF(c.in.h, c.in.v));
        EXPECT_NEAR(p.x(), c.out.h, 1e-9) << c.text;
        EXPECT_NEAR(p.y(), c.out.v, 1e-9) << c.text;
    }
    // Argument counts are strict: rotate takes one or three, matrix six. In the last entry both
    // scales are finite by themselves, but their product overflows, so the combined matrix is
    // checked as well.
    for (const char* bad : {"translate(1 2", "rotate(1 2)", "matrix(1 2 3)", "scale(nan)",
                            "wobble(3)", "scale(1e300) scale(1e300)"})
        EXPECT_FALSE(parseTransform(bad).has_value()) << bad;
    // The mean is geometric, sqrt(2*8) = 4, where an arithmetic one would give 5.
    EXPECT_DOUBLE_EQ(meanScale(*parseTransform("scale(2 8)")), 4);
}

TEST(SvgColour, ParsesEveryForm) {
    struct Case {
        const char* text;
        double r, g, b, alpha;
    };
    const double c80 = 128 / 255.0;
    // Short hex doubles its digits, so the alpha 8 in "#F008" is 0x88 = 136. Channels and alpha
    // out of range are clamped, not refused, while hue wraps, so -120 is 240, blue. Fractional
    // channels are not rounded to bytes: 12.75/255 is 0.05.
    const Case cases[] = {
        {"#f00", 1, 0, 0, 1},
        {"#F008", 1, 0, 0, 136 / 255.0},
        {"#00FF80", 0, 1, c80, 1},
        {"#00ff8040", 0, 1, c80, 64 / 255.0},
        {"rgb(255, 0, 51)", 1, 0, 0.2, 1},
        {"rgb(100%,50%,0%)", 1, 0.5, 0, 1},
        {"rgb(300,-5,0)", 1, 0, 0, 1},
        {"rgb(255 0 51)", 1, 0, 0.2, 1},
        {"rgb(255 0 51 / 0.5)", 1, 0, 0.2, 0.5},
        {"rgb(255 0 51/25%)", 1, 0, 0.2, 0.25},
        {"rgba(255, 0, 51, 0.5)", 1, 0, 0.2, 0.5},
        {"RGBA(0,0,255,2)", 0, 0, 1, 1},
        {"rgba(0 0 255)", 0, 0, 1, 1},
        {"rgb(0, 0, 255, 50%)", 0, 0, 1, 0.5},
        {"rgb(12.75, 25.5, 255)", 0.05, 0.1, 1, 1},
        {"hsl(0, 100%, 50%)", 1, 0, 0, 1},
        {"hsl(120, 100%, 25%)", 0, 0.5, 0, 1},
        {"hsl(240deg 100% 50%)", 0, 0, 1, 1},
        {"hsl(0.5turn, 100%, 50%)", 0, 1, 1, 1},
        {"hsl(-120, 100%, 50%)", 0, 0, 1, 1},
        {"hsla(60, 100%, 50%, 0.3)", 1, 1, 0, 0.3},
        {"hsl(0 0% 100% / 10%)", 1, 1, 1, 0.1},
        {"navy", 0, 0, c80, 1},
        {"CornflowerBlue", 100 / 255.0, 149 / 255.0, 237 / 255.0, 1},
        {"rebeccapurple", 102 / 255.0, 51 / 255.0, 153 / 255.0, 1},
        {" white ", 1, 1, 1, 1},
        {"transparent", 0, 0, 0, 0},
        {"Transparent", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto rgba = parseColour(c.text);
        ASSERT_TRUE(rgba.has_value()) << c.text;
        EXPECT_NEAR(rgba->rgb.r, c.r, 1e-12) << c.text;
        EXPECT_NEAR(rgba->rgb.g, c.g, 1e-12) << c.text;
        EXPECT_NEAR(rgba->rgb.b, c.b, 1e-12) << c.text;
        EXPECT_NEAR(rgba->alpha, c.alpha, 1e-12) << c.text;
    }
    // Commas and spaces cannot be mixed, and alpha in the space form needs a slash, so "rgb(1 2 3
    // 4)" fails. currentColor fails here because it has no value of its own; parsePaint accepts
    // it.
    for (const char* bad : {"#ff",
                            "#gggggg",
                            "#12345",
                            "#1234567",
                            "#123456789abc",
                            "rgb(1,2)",
                            "rgb(1,2,3,4,5)",
                            "rgb(1 2 3 4)",
                            "rgb(1, 2 3)",
                            "rgb(1 2 / 3)",
                            "rgb(1,2,3",
                            "rgb(1deg,2,3)",
                            "rgb()",
                            "hsl(1, 2, 3",
                            "hsl(1rad%, 2%, 3%)",
                            "cmyk(1,2,3,4)",
                            "nosuchcolour",
                            "",
                            "currentColor",
                            "red blue",
                            "rgb(nan,0,0)"})
        EXPECT_FALSE(parseColour(bad).has_value()) << bad;
}

TEST(SvgColour, PaintsWithFallbacks) {
    struct Case {
        const char* text;
        Paint::Type type;
        bool reference;
        double alpha;
    };
    // For a url, reference is set and type holds the fallback. Without a fallback the type is
    // None, so reference is what distinguishes "url(#g)" from a plain "none".
    const Case cases[] = {
        {"none", Paint::Type::None, false, 1},
        {"NONE", Paint::Type::None, false, 1},
        {"currentColor", Paint::Type::CurrentColour, false, 1},
        {"currentcolor", Paint::Type::CurrentColour, false, 1},
        {"#0008", Paint::Type::Colour, false, 136 / 255.0},
        {"url(#g)", Paint::Type::None, true, 1},
        {"url(#g) red", Paint::Type::Colour, true, 1},
        {"url( \"#g\" ) rgba(0,0,0,0.5)", Paint::Type::Colour, true, 0.5},
        {"url(#g) none", Paint::Type::None, true, 1},
        {"url(#g) currentColor", Paint::Type::CurrentColour, true, 1},
    };
    for (const auto& c : cases) {
        const auto p = parsePaint(c.text);
        ASSERT_TRUE(p.has_value()) << c.text;
        EXPECT_EQ(p->type, c.type) << c.text;
        EXPECT_EQ(p->reference, c.reference) << c.text;
        EXPECT_DOUBLE_EQ(p->alpha, c.alpha) << c.text;
    }
    // A bad fallback spoils the whole paint. "inherit" is no paint either: computeStyle has to
    // deal with it before a value gets this far.
    for (const char* bad : {"url(#g", "url(#g) nosuchcolour", "blue url(#g)", "inherit"})
        EXPECT_FALSE(parsePaint(bad).has_value()) << bad;
}

TEST(SvgStyle, LengthsInEveryUnit) {
    // The sides differ so that the percentage cases show which one was used: 50% is 100 along X
    // and 50 along Y. The 10 passed to parseLength is the font size, which makes 2em 20.
    const Viewport vp{200, 100};
    struct Case {
        const char* text;
        Axis axis;
        double value;
    };
    const Case cases[] = {{"3", Axis::Other, 3},       {"3px", Axis::Other, 3},
                          {"72pt", Axis::Other, 96},   {"1in", Axis::Other, 96},
                          {"25.4mm", Axis::Other, 96}, {"2.54cm", Axis::Other, 96},
                          {"1pc", Axis::Other, 16},    {"2em", Axis::Other, 20},
                          {"50%", Axis::X, 100},       {"50%", Axis::Y, 50}};
    for (const auto& c : cases) {
        double v = 0;
        ASSERT_EQ(parseLength(c.text, 10, vp, c.axis, v), NumberStatus::Ok) << c.text;
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
    double v = 0;
    // An unknown unit fails the whole length instead of falling back to a bare 3.
    EXPECT_EQ(parseLength("3furlongs", 10, vp, Axis::Other, v), NumberStatus::Missing);
}

TEST(SvgStyle, CascadeOfAttributesAndStyleProperties) {
    const auto doc = readXml(R"(<svg xmlns="http://www.w3.org/2000/svg">
        <g fill="red" stroke="blue" stroke-width="3" font-size="20" style="color:#00ff00">
          <path id="a" style="fill: currentColor; stroke-width: 2 !important /* note */"
                stroke-linecap="round" stroke-dasharray="1,2,3"/>
          <path id="b" fill="inherit" stroke="none" display="none" stroke-width="-1"/>
          <text id="c" font-size="larger" font-weight="bold" text-anchor="middle"
                font-family="'DejaVu Serif', serif" opacity="0.5">x</text>
        </g></svg>)");
    ASSERT_TRUE(doc.root) << doc.error.toStdString();
    // One Notes object is passed to every computeStyle call below, so the last check covers the
    // root, the group and its three children together.
    Notes notes;
    const Viewport vp;
    const Style root = computeStyle(*doc.root, Style{}, vp, notes);
    // Whitespace between elements does not appear among the children, so index 0 is the group here
    // and the path "a" inside it.
    const XmlNode& g = *doc.root->children[0];
    const Style gs = computeStyle(g, root, vp, notes);
    EXPECT_EQ(gs.fill.rgb, (Rgb{1, 0, 0}));
    const Style a = computeStyle(*g.children[0], gs, vp, notes);
    // currentColor stays symbolic in the style until resolvePaint looks up the colour. Here that
    // is the green which "a" inherits from the group's style attribute, not the group's red fill.
    EXPECT_EQ(resolvePaint(a.fill, a), (Rgb{0, 1, 0}));
    EXPECT_EQ(a.stroke.rgb, (Rgb{0, 0, 1}));
    // The style property wins over the inherited 3, and neither "!important" nor the CSS comment
    // after it spoils the value.
    EXPECT_EQ(a.strokeWidth, 2);
    EXPECT_EQ(a.cap, ai::LineCap::Round);
    // A dash list with an odd count is repeated once, so that dashes and gaps pair up: 1,2,3
    // becomes six entries.
    EXPECT_EQ(a.dash, (std::vector<double>{1, 2, 3, 1, 2, 3}));
    const Style b = computeStyle(*g.children[1], gs, vp, notes);
    EXPECT_EQ(b.fill.rgb, (Rgb{1, 0, 0}));
    EXPECT_EQ(b.stroke.type, Paint::Type::None);
    EXPECT_FALSE(b.display);
    EXPECT_EQ(b.strokeWidth, 3); // invalid value ignored
    const Style c = computeStyle(*g.children[2], gs, vp, notes);
    // "larger" multiplies the parent's size by 1.2: 20 becomes 24.
    EXPECT_DOUBLE_EQ(c.fontSize, 24);
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.anchor, TextAnchor::Middle);
    EXPECT_EQ(c.fontFamily, "'DejaVu Serif', serif"); // the list, chosen from when drawn
    // Opacities are drawn: nothing to note.
    EXPECT_FALSE(notes.list().join(' ').contains(QStringLiteral("opacity")));
}
