// Clipping paths and masks: drawn only where they let art show, hit only there, following the
// art when it moves, and drawn alike after a save and a reopen, on one painter and in bands.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <string>

#include "document/clip_mask.h"
#include "draw_probes.h"
#include "io/art_copy.h"
#include "io/band_render.h"
#include "io/renderer.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

using namespace rvhost;

using namespace drawtest;

namespace {

// Half red is what red at half strength gives over the white page: red stays at 255, while green
// and blue come to 127.5, rounded up.
const QColor kRed(255, 0, 0), kWhite(255, 255, 255), kHalfRed(255, 128, 128);

// A group clipped by a disc round (50, 50) of radius 20: a red square over the page and a
// black line across it at y = 50.
const char* kClippedGroup = R"svg(<clipPath id="disc"><circle cx="50" cy="50" r="20"/></clipPath>
    <g clip-path="url(#disc)">
      <rect id="square" width="100" height="100" fill="red"/>
      <path id="line" d="M0 50 H100" stroke="black" stroke-width="2"/>
    </g>)svg";

// Takes a point in SVG coordinates and turns it round for the document, whose y goes up: (50, 10)
// is tested at (50, 90). This holds for pages 100 points high only. A hit test that fails as a
// call is recorded as a test failure, while one that finds nothing gives an empty handle.
ArtHandle hitAt(const Document& d, double x, double yDown, int32_t request) {
    ai::HitData hit;
    EXPECT_EQ(d.hitTest({x, 100 - yDown}, request, 2, &hit), ai::kNoErr);
    // The art is read only when the test reports a hit; otherwise the empty handle stands for
    // nothing found and compares unequal to the line.
    return hit.hit ? hit.art : ArtHandle{};
}

// The line's handle: the topmost child of the clipped group.
ArtHandle lineOf(const Document& d) {
    // Goes down from the layer's group to the clipped group and on to its first child. The results
    // are not checked, so this serves only documents made from kClippedGroup, where the line comes
    // after the square and so lies first.
    ArtHandle layerGroup, group, line;
    d.layerArtGroup(d.layerAt(0), &layerGroup);
    d.firstChild(layerGroup, &group);
    d.firstChild(group, &line);
    return line;
}

} // namespace

// The hover test and snapping find the clipped art only where it shows: inside the disc the
// line's outline and the square's inside, outside it nothing; after a save, and after the group
// moved 30 points to the right (the clip goes with it).
TEST(ClipPaths, ArtIsHitOnlyWhereItShows) {
    Document d;
    ASSERT_TRUE(open(page(kClippedGroup), d).ok());
    Document again;
    // The second document has been through a save and a reopen, and must answer each hit test as
    // the first one does.
    reopen(d, again);
    struct Case {
        double x, y; // SVG coordinates
        bool line, square;
    };
    // The disc reaches 20 from (50, 50). (45, 50) is 5 away and on the line; (35, 40) is about 18
    // away, inside the disc but 10 above the line, so only the square is there. (10, 50) and (90,
    // 50) lie on the line and (50, 10) on the square, yet all three are outside the disc.
    const Case before[] = {{45, 50, true, true},
                           {35, 40, false, true},
                           {10, 50, false, false},
                           {90, 50, false, false},
                           {50, 10, false, false}};
    for (const Document* doc : {&d, &again})
        for (const Case& c : before) {
            SCOPED_TRACE(testing::Message()
                         << (doc == &d ? "read " : "reopened ") << c.x << "," << c.y);
            // This request leaves fills out, so the inside of the square does not answer and a hit
            // on the line is told from one on the square.
            EXPECT_EQ(hitAt(*doc, c.x, c.y, ai::kAllNoFillHitRequest) == lineOf(*doc), c.line);
            // Here fills count as well, so any hit will do: the line or the square, whichever is
            // on top at the point.
            EXPECT_EQ(bool(hitAt(*doc, c.x, c.y, ai::kAllHitRequest)), c.line || c.square);
        }
    ArtHandle layerGroup, group;
    d.layerArtGroup(d.layerAt(0), &layerGroup);
    d.firstChild(layerGroup, &group);
    // The matrix only moves, by 30 in x, and it is applied to the group and not to the clip, whose
    // disc must end up round (80, 50) by itself.
    ASSERT_EQ(d.transformArt(group, {1, 0, 0, 1, 30, 0}, 1, ai::kTransformObjects), ai::kNoErr);
    // (75, 50) is 5 from the new centre. (45, 50), which was hit before the move, is now 35 away,
    // and (20, 50) is 60 away.
    const Case moved[] = {{75, 50, true, true}, {45, 50, false, false}, {20, 50, false, false}};
    for (const Case& c : moved) {
        SCOPED_TRACE(testing::Message() << "moved " << c.x << "," << c.y);
        EXPECT_EQ(hitAt(d, c.x, c.y, ai::kAllNoFillHitRequest) == lineOf(d), c.line);
        EXPECT_EQ(bool(hitAt(d, c.x, c.y, ai::kAllHitRequest)), c.line || c.square);
    }
    // The drawing has to agree with the hit tests: (80, 40) is 10 from the moved centre and off
    // the line, so the square's red shows there.
    expectProbes(painted(d), {{80, 40, kRed}, {45, 40, kWhite}, {20, 20, kWhite}});
}

// Each case is a name, the body of the SVG page and points in SVG coordinates with the colour
// expected there. Most cases fill far more than should show, so a white point means that something
// was cut off and not that nothing was drawn.
TEST(ClipPaths, DrawWhatTheFileSays) {
    // Where the points come from, in some of the cases: half a box of 60 starting at 20 ends at
    // 50, so 30 shows and 70 does not. A clip from 0 to 60 clipped by one from 40 to 100 leaves 40
    // to 60. Children of one clip path add up, so the lower left strip and the whole right strip
    // show, with the middle empty. Among the letter's points, 22 is in the left stem of the H, and
    // (40, 30) is between the stems above the bar.
    const DrawCase cases[] = {
        {"a clipped group",
         kClippedGroup,
         {{50, 40, kRed}, {50, 50, QColor(0, 0, 0)}, {20, 50, kWhite}, {50, 80, kWhite}}},
        {"bounding-box units on the element's own box",
         R"svg(<clipPath id="c" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/>
           </clipPath><rect x="20" y="20" width="60" height="60" fill="red" clip-path="url(#c)"/>)svg",
         {{30, 50, kRed}, {70, 50, kWhite}}},
        {"clip-rule evenodd leaves the hole out",
         R"svg(<clipPath id="c"><path clip-rule="evenodd" d="M20 20H80V80H20Z M40 40H60V60H40Z"/>
           </clipPath><rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         {{30, 30, kRed}, {50, 50, kWhite}}},
        {"the clip path's own transform",
         R"svg(<clipPath id="c" transform="translate(50 0)"><rect width="50" height="100"/></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         {{75, 50, kRed}, {25, 50, kWhite}}},
        {"a clip path clipped itself",
         R"svg(<clipPath id="b"><rect x="40" width="60" height="100"/></clipPath>
           <clipPath id="a" clip-path="url(#b)"><rect width="60" height="100"/></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#a)"/>)svg",
         {{50, 50, kRed}, {20, 50, kWhite}, {80, 50, kWhite}}},
        {"a child clipped by another clip, united with the rest",
         R"svg(<clipPath id="b"><rect y="50" width="100" height="50"/></clipPath>
           <clipPath id="a"><rect width="30" height="100" clip-path="url(#b)"/>
             <rect x="70" width="30" height="100"/></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#a)"/>)svg",
         {{15, 75, kRed}, {15, 25, kWhite}, {85, 25, kRed}, {50, 50, kWhite}}},
        {"a use and a text inside",
         R"svg(<defs><rect id="r" width="20" height="100"/></defs>
           <clipPath id="c"><use xlink:href="#r" x="80"/>
             <text x="10" y="80" font-family="DejaVu Sans" font-size="80">H</text></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         {{90, 50, kRed}, {22, 50, kRed}, {40, 30, kWhite}, {70, 50, kWhite}}},
        {"a nested viewport",
         R"svg(<svg x="20" y="20" width="30" height="30"><rect width="100" height="100" fill="red"/>
           </svg>)svg",
         {{30, 30, kRed}, {60, 60, kWhite}}},
        {"a nested viewport whose overflow shows",
         R"svg(<svg x="20" y="20" width="30" height="30" overflow="visible">
             <rect width="100" height="100" fill="red"/></svg>)svg",
         {{30, 30, kRed}, {60, 60, kRed}}},
        {"a symbol's viewport",
         R"svg(<symbol id="s"><rect width="100" height="100" fill="red"/></symbol>
           <use xlink:href="#s" x="50" y="50" width="20" height="20"/>)svg",
         {{60, 60, kRed}, {80, 80, kWhite}, {40, 40, kWhite}}},
        {"a layer's clip and opacity",
         R"svg(<clipPath id="c"><rect width="50" height="100"/></clipPath>
           <g inkscape:groupmode="layer" clip-path="url(#c)" opacity="0.5">
             <rect width="100" height="100" fill="red"/></g>)svg",
         {{25, 50, kHalfRed}, {75, 50, kWhite}}},
        {"a clip and an opacity away from the page's corner",
         R"svg(<clipPath id="c"><rect x="50" y="50" width="50" height="50"/></clipPath>
           <g clip-path="url(#c)" opacity="0.5"><rect width="100" height="100" fill="red"/></g>)svg",
         {{75, 75, kHalfRed}, {25, 75, kWhite}, {75, 25, kWhite}}},
        {"a symbol whose style shows its overflow",
         R"svg(<symbol id="s" style="overflow:visible"><rect width="100" height="100" fill="red"/>
           </symbol><use xlink:href="#s" x="50" y="50" width="20" height="20"/>)svg",
         {{60, 60, kRed}, {80, 80, kRed}, {40, 40, kWhite}}},
        {"a missing clip path leaves the art whole",
         R"svg(<rect width="100" height="100" fill="red" clip-path="url(#nothing)"/>)svg",
         {{10, 10, kRed}, {90, 90, kRed}}},
    };
    for (const DrawCase& c : cases)
        expectDrawn(c);
}

// A mask scales the art's opacity, where a clip path only shows or hides. By luminance #808080
// counts as 128 / 255, about a half, so red over white comes out as kHalfRed.
TEST(Masks, ShowArtAsMuchAsTheirContent) {
    // Black has no luminance, so the alpha case would show nothing if the mask type were ignored.
    // Without a region of its own a mask covers the box of the art and a tenth more on each side:
    // the square from 10 to 40 gets 7 to 43 and the one from 60 to 90 gets 57 to 93, so a region
    // kept from the first would hide the second. A nested mask and a clip narrow the result
    // further: left half and lower half leave the lower left quarter.
    const DrawCase cases[] = {
        {"luminance: white shows, mid grey shows half",
         R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="100" height="100">
             <rect width="50" height="100" fill="white"/>
             <rect x="50" width="50" height="100" fill="#808080"/></mask>
           <rect width="100" height="100" fill="red" mask="url(#m)"/>)svg",
         {{25, 50, kRed}, {75, 50, kHalfRed}}},
        {"mask-type alpha: half transparent black shows half",
         R"svg(<mask id="m" mask-type="alpha"><rect width="100" height="100" fill-opacity="0.5"/>
           </mask><rect x="10" y="10" width="80" height="80" fill="red" mask="url(#m)"/>)svg",
         {{50, 50, kHalfRed}, {5, 5, kWhite}}},
        {"the region in user space cuts the content",
         R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="50" height="100">
             <rect width="100" height="100" fill="white"/></mask>
           <rect width="100" height="100" fill="red" mask="url(#m)"/>)svg",
         {{25, 50, kRed}, {75, 50, kWhite}}},
        {"bounding-box content units",
         R"svg(<mask id="m" maskContentUnits="objectBoundingBox">
             <rect width="0.5" height="1" fill="white"/></mask>
           <rect x="20" y="20" width="60" height="60" fill="red" mask="url(#m)"/>)svg",
         {{30, 50, kRed}, {70, 50, kWhite}}},
        {"one mask on two shapes, each with the region of its own box",
         R"svg(<mask id="m"><rect x="-100" y="-100" width="300" height="300" fill="white"/></mask>
           <rect x="10" y="10" width="30" height="30" fill="red" mask="url(#m)"/>
           <rect x="60" y="60" width="30" height="30" fill="red" mask="url(#m)"/>)svg",
         {{25, 25, kRed}, {75, 75, kRed}, {50, 50, kWhite}}},
        {"a mask inside a mask",
         R"svg(<mask id="inner" maskUnits="userSpaceOnUse" x="0" y="0" width="100" height="100">
             <rect y="50" width="100" height="50" fill="white"/></mask>
           <mask id="outer" maskUnits="userSpaceOnUse" x="0" y="0" width="100" height="100">
             <rect width="50" height="100" fill="white" mask="url(#inner)"/></mask>
           <rect width="100" height="100" fill="red" mask="url(#outer)"/>)svg",
         {{25, 75, kRed}, {25, 25, kWhite}, {75, 75, kWhite}}},
        {"a mask and a clip on one group",
         R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="100" height="100">
             <rect width="100" height="100" fill="#808080"/></mask>
           <clipPath id="c"><rect width="50" height="100"/></clipPath>
           <g mask="url(#m)" clip-path="url(#c)"><rect width="100" height="100" fill="red"/></g>)svg",
         {{25, 50, kHalfRed}, {75, 50, kWhite}}},
    };
    for (const DrawCase& c : cases)
        expectDrawn(c);
}

// Masked art is hit only inside the mask's region.
TEST(Masks, ArtIsHitOnlyInsideTheRegion) {
    // Both the mask's content and the red square cover the whole page, so only the region, from x
    // = 0 to 50, can explain why 25 is hit and 75 is not.
    Document d;
    ASSERT_TRUE(
        open(page(R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="50" height="100">
            <rect width="100" height="100" fill="white"/></mask>
          <rect width="100" height="100" fill="red" mask="url(#m)"/>)svg"),
             d)
            .ok());
    EXPECT_TRUE(hitAt(d, 25, 50, ai::kAllHitRequest));
    EXPECT_FALSE(hitAt(d, 75, 50, ai::kAllHitRequest));
}

// References that cannot be followed leave the art unclipped and say so; cycles end.
TEST(ClipPaths, WhatCannotBeFollowedGetsANote) {
    // The body of a page and the note that reading it has to give.
    struct Case {
        const char* svg;
        const char* note;
    };
    // The two clip path cycles differ in where they close: on the clipPath element itself, or on a
    // child inside it. Both have to end and give the same note. In the last case only the <g> is
    // dropped; the rectangle beside it still clips, and as it covers the page the art stays whole
    // there too.
    const Case cases[] = {
        {R"svg(<rect width="100" height="100" fill="red" clip-path="url(#nothing)"/>)svg",
         "clipPath references to missing elements (ignored)"},
        {R"svg(<rect width="100" height="100" fill="red" clip-path="url(other.svg#c)"/>)svg",
         "clip-path references to other files (ignored)"},
        {R"svg(<rect width="100" height="100" fill="red" clip-path="inset(10px)"/>)svg",
         "clip-path values other than url() (ignored)"},
        {R"svg(<clipPath id="c" clip-path="url(#c)"><rect width="100" height="100"/></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         "clipPath elements that refer to themselves or nest too deep (ignored)"},
        {R"svg(<clipPath id="c"><rect width="100" height="100" clip-path="url(#c)"/></clipPath>
           <rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         "clipPath elements that refer to themselves or nest too deep (ignored)"},
        {R"svg(<mask id="m"><rect width="100" height="100" fill="white" mask="url(#m)"/></mask>
           <rect width="100" height="100" fill="red" mask="url(#m)"/>)svg",
         "mask elements that refer to themselves or nest too deep (ignored)"},
        {R"svg(<clipPath id="c"><g><rect width="10" height="10"/></g><rect width="100" height="100"/>
           </clipPath><rect width="100" height="100" fill="red" clip-path="url(#c)"/>)svg",
         "<g> inside clip paths (ignored)"},
    };
    // One probe serves all cases, as in each of them the middle of the page has to stay red in
    // spite of the reference that was ignored.
    for (const Case& c : cases)
        expectNoted(c.svg, c.note, {50, 50, kRed});
}

// A copy in another document keeps its clip, which moves with it.
TEST(ClipPaths, CopiesKeepTheirClip) {
    Document d, copy;
    ASSERT_TRUE(open(page(kClippedGroup), d).ok());
    // The copy goes into a new document, whose page has to be 100 points high for hitAt and the
    // probes to use the same coordinates as in the source.
    copy.setPageSize(100, 100);
    ArtHandle layerGroup, group, made;
    d.layerArtGroup(d.layerAt(0), &layerGroup);
    d.firstChild(layerGroup, &group);
    ASSERT_EQ(copyArt(d, group, copy, ai::PaintOrder::InsideOnTop, {}, &made), ai::kNoErr);
    // Only the copy is moved. Its disc goes to (80, 50), while the one in the source has to stay
    // at (50, 50); a clip shared by both and moved in place would fail one of the two probe sets
    // below.
    ASSERT_EQ(copy.transformArt(made, {1, 0, 0, 1, 30, 0}, 1, ai::kTransformObjects), ai::kNoErr);
    expectProbes(painted(copy), {{80, 40, kRed}, {45, 40, kWhite}});
    // In the source (80, 40) is more than 30 from the centre of the disc, so it is still white.
    expectProbes(painted(d), {{50, 40, kRed}, {80, 40, kWhite}});
    EXPECT_TRUE(hitAt(copy, 80, 40, ai::kAllHitRequest));
    EXPECT_FALSE(hitAt(copy, 45, 40, ai::kAllHitRequest));
}

// Each use of a clip path is read in its own place: all of them count against the limit of art
// a file may make, as expanded <use> elements do.
TEST(ClipPaths, UsesCountAgainstTheLimitOfArt) {
    // Builds a clip path of ten small rectangles and ten shapes that each use it. That makes 10
    // shapes and 10 * 10 clip rectangles, 110 objects, if every use counts, but only 20 if the
    // clip path were counted once.
    std::string clip = R"svg(<clipPath id="c">)svg", uses;
    for (int i = 0; i < 10; ++i) {
        clip += R"svg(<rect x=")svg" + std::to_string(i) + R"svg(" width="1" height="1"/>)svg";
        uses += R"svg(<rect transform="translate()svg" + std::to_string(i) +
                R"svg( 0)" width="10" height="10" clip-path="url(#c)"/>)svg";
    }
    clip += "</clipPath>";
    SvgReadOptions options;
    options.printNotes = false;
    // 60 lies between the two ways of counting, so the read fails only when the uses are counted
    // one by one.
    options.maxArt = 60;
    Document d;
    const IoResult r = readSvg(page(clip + uses), d, options);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QStringLiteral("more than 60 objects")))
        << r.message.toStdString();
    // The same file fits when the limit is above 110, which shows that the count was the only
    // reason for the refusal.
    options.maxArt = 200;
    EXPECT_TRUE(readSvg(page(clip + uses), d, options).ok());
}

// A clip's definitions are written inside the element before the art they clip, deeper than
// the art: a document nested as deep as a file holds, with a clip at the bottom, is refused by
// the save rather than written as a file that cannot be opened.
TEST(ClipPaths, ANestedClippedDocumentThatSavesAlsoOpens) {
    struct Case {
        int groups;
        bool saves; // root, layer, groups, path, then <defs>, <clipPath>, its path: 256 at most
    };
    // A single group makes the difference: with 251 the file has to save and open again, with 252
    // the save itself has to refuse. Both sides are needed, since a limit set too low in the
    // writer would pass the second case alone.
    const Case cases[] = {{251, true}, {252, false}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        Document d;
        ArtHandle group;
        d.layerArtGroup(d.layerAt(0), &group);
        // Each new group is put inside the one before: `group` is the parent that goes in and the
        // new child that comes out, so after the loop it is the innermost one.
        for (int i = 0; i < c.groups; ++i)
            ASSERT_EQ(d.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, group, &group),
                      ai::kNoErr);
        ArtHandle path;
        ASSERT_EQ(d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &path), 0);
        // Three corners in spite of the name. The shape does not matter here, only how deep it is
        // nested; the same points serve the art and the clip's content.
        const std::vector<ai::PathSegment> square{{{0, 0}, {0, 0}, {0, 0}, true},
                                                  {{9, 0}, {9, 0}, {9, 0}, true},
                                                  {{9, 9}, {9, 9}, {9, 9}, true}};
        d.setSegments(path, square);
        // The content of a clip is a small document of its own, with the outline on its first
        // layer. The shared pointer lets the clip hold on to it.
        auto content = std::make_shared<Document>();
        ArtHandle contentGroup, outline;
        content->layerArtGroup(content->layerAt(0), &contentGroup);
        content->newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, contentGroup, &outline);
        content->setSegments(outline, square);
        auto clip = std::make_shared<ClipPath>();
        // The clip carries its shape twice, as a plain area and as a document. The two differ
        // here, a square of 5 and the three corners above, which does no harm as nothing is drawn
        // or hit in this test.
        clip->area.addRect(0, 0, 5, 5);
        clip->content = content;
        ArtProps props;
        // The clip is first added to the document as a resource; the properties then hold what
        // addResource returned, and setting them ties the clip to the path.
        props.clip = d.addResource(clip);
        ASSERT_EQ(d.setArtProps(path, props), ai::kNoErr);
        const QString file = dir.filePath(QStringLiteral("nested%1.svg").arg(c.groups));
        const IoResult saved = saveSvg(d, file);
        EXPECT_EQ(saved.ok(), c.saves) << saved.message.toStdString();
        // After a refusal there is no file to open, so the rest applies only to the case that
        // saves.
        if (!saved.ok())
            continue;
        Document back;
        SvgReadOptions quiet;
        quiet.printNotes = false;
        const IoResult opened = openSvg(QString(file), back, quiet);
        EXPECT_TRUE(opened.ok()) << opened.message.toStdString();
    }
}

// A shape with a filter and a clip, in a file of pixels (not points): after a save and a reopen
// the filter still runs before the clip, in the shape's own space.
TEST(ClipPaths, AFilteredClippedShapeStaysAsItWasThroughASave) {
    const QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
        <filter id="f"><feGaussianBlur stdDeviation="8"/></filter>
        <clipPath id="c"><rect x="10" y="10" width="70" height="100"/></clipPath>
        <rect x="30" y="30" width="60" height="60" fill="red" clip-path="url(#c)"
          style="filter:url(#f)"/></svg>)svg";
    // Both documents are painted and compared pixel by pixel. The clip ends at x = 80 while the
    // shape goes on to 90, and the blur softens the shape's edges; were the order turned round,
    // the cut at 80 would be blurred as well.
    Document first, second;
    ASSERT_TRUE(drawtest::open(svg, first).ok());
    drawtest::reopen(first, second);
    const QImage before = drawtest::painted(first), after = drawtest::painted(second);
    // The loops below take their bounds from the first image and read both, so the sizes must
    // agree before they run.
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    // A pixel counts once if its red or its green is more than 3 levels off; smaller differences
    // are let through as rounding. Blue is not compared, since in red on white it goes along with
    // green.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += std::abs(qRed(before.pixel(x, y)) - qRed(after.pixel(x, y))) > 3 ||
                         std::abs(qGreen(before.pixel(x, y)) - qGreen(after.pixel(x, y))) > 3;
    // Two images that had both lost the filter would be equal too, so the line below also asks for
    // blur in the first one. It looks at (25, 60) in the file's pixels; a pixel is 0.75 points, so
    // this is (18, 45) in the image, left of the shape's edge at 30 but right of the clip's at 10.
    EXPECT_EQ(differing, 0);
    // The blur spreads beyond the shape's left edge, inside the clip.
    EXPECT_LT(qGreen(before.pixel(int(25 * 0.75), int(60 * 0.75))), 250);
}
