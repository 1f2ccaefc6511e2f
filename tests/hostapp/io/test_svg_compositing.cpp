// How art is laid onto what is beneath it: paint order, blend modes and isolated groups, drawn
// from small files and probed (on pixels, in bands, recorded as a PDF records it, where art that
// blends is a picture of what it blends with, and after a save and a reopen).
#include <gtest/gtest.h>

#include "draw_probes.h"
#include "io/svg_reader.h"

using namespace rvhost;
using namespace drawtest;

// A wide stroke over a square's edge: where the fill comes after the stroke, the inner half of
// the stroke is covered. Probes at the middle of the inner half and the outer half of the left
// edge's stroke.
TEST(PaintOrder, TheFillCoversTheStrokeWhenPaintedAfterIt) {
    const std::string square =
        R"svg(<rect x="30" y="30" width="40" height="40" fill="#ff0000" stroke="#0000ff" )svg"
        R"svg(stroke-width="20")svg";
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Row {
        const char* what;
        std::string svg;
        QColor inner;
    };
    const Row rows[] = {
        {"normal", square + " paint-order=\"normal\"/>", blue},
        {"fill named first", square + " paint-order=\"fill\"/>", blue},
        {"stroke first", square + " paint-order=\"stroke\"/>", red},
        {"markers first, stroke then fill", square + " style=\"paint-order: markers stroke\"/>",
         red},
        {"from a sheet", "<style>rect { paint-order: stroke fill markers }</style>" + square + "/>",
         red},
        {"inherited from a group", "<g paint-order=\"stroke\">" + square + "/></g>", red},
        {"the element's own normal wins",
         "<g paint-order=\"stroke\">" + square + " paint-order=\"normal\"/></g>", blue},
        {"a value named twice is ignored", square + " paint-order=\"stroke stroke\"/>", blue},
        {"an unknown word is ignored",
         "<g paint-order=\"stroke\">" + square + " paint-order=\"stroke glow\"/></g>", red},
    };
    for (const Row& row : rows)
        expectDrawn({row.what, row.svg, {{35, 50, row.inner}, {25, 50, blue}, {50, 50, red}}});
}

TEST(PaintOrder, AppliesToTextsAndMarkers) {
    // A stroke wider than the stem of the I: in the usual order it covers the stem's middle.
    const std::string text =
        R"svg(<text x="40" y="80" font-family="DejaVu Sans" font-size="80" )svg"
        R"svg(fill="#ff0000" stroke="#0000ff" stroke-width="12")svg";
    expectDrawn({"text, normal", text + ">I</text>", {{51, 50, QColor(0, 0, 255)}}});
    expectDrawn(
        {"text, stroke first", text + " paint-order=\"stroke\">I</text>", {{51, 50, Qt::red}}});
    // A marker drawn before the stroke goes under it.
    const std::string marked =
        R"svg(<marker id="m" markerUnits="userSpaceOnUse" markerWidth="20" markerHeight="20" )svg"
        R"svg(refX="10" refY="10"><rect width="20" height="20" fill="#00ff00"/></marker>)svg"
        R"svg(<path d="M20 50 H80" stroke="#0000ff" stroke-width="10" marker-start="url(#m)")svg";
    expectDrawn({"markers last", marked + "/>", {{20, 50, QColor(0, 255, 0)}}});
    expectDrawn({"markers first",
                 marked + " paint-order=\"markers\"/>",
                 {{20, 50, QColor(0, 0, 255)}, {20, 42, QColor(0, 255, 0)}}});
}

// Every mode over an opaque backdrop gives the colour rsvg-convert and Inkscape both give; beside
// the backdrop the art shows as it is (the document's art blends only with art).
TEST(BlendModes, EachModeMixesAsTheStandardSays) {
    struct Row {
        const char* mode;
        QColor mixed;
    };
    const Row rows[] = {
        {"normal", QColor(224, 160, 32)},       {"multiply", QColor(42, 80, 24)},
        {"screen", QColor(230, 208, 200)},      {"overlay", QColor(84, 160, 145)},
        {"darken", QColor(48, 128, 32)},        {"lighten", QColor(224, 160, 192)},
        {"color-dodge", QColor(255, 255, 220)}, {"color-burn", QColor(19, 52, 0)},
        {"hard-light", QColor(205, 160, 48)},   {"soft-light", QColor(95, 141, 157)},
        {"difference", QColor(176, 32, 160)},   {"exclusion", QColor(188, 127, 176)},
        {"hue", QColor(155, 107, 11)},          {"saturation", QColor(27, 134, 219)},
        {"color", QColor(160, 107, 0)},         {"luminosity", QColor(102, 182, 247)},
    };
    for (const Row& row : rows)
        expectDrawn({row.mode,
                     std::string(R"svg(<rect width="50" height="100" fill="#3080c0"/>)svg") +
                         R"svg(<rect x="20" y="20" width="60" height="60" fill="#e0a020" )svg" +
                         "style=\"mix-blend-mode:" + row.mode + "\"/>",
                     {{35, 50, row.mixed}, {65, 50, QColor(224, 160, 32)}, {10, 50, 0x3080c0}}});
}

// A group that blends mixes its drawing as a whole: its own art overlaps without blending.
TEST(BlendModes, AGroupBlendsAsOnePicture) {
    expectDrawn(
        {"group",
         R"svg(<rect width="100" height="100" fill="#ffffff"/>)svg"
         R"svg(<g style="mix-blend-mode:difference"><rect width="60" height="100" )svg"
         R"svg(fill="#ff0000"/><rect x="40" width="60" height="100" fill="#00ff00"/></g>)svg",
         {{20, 50, QColor(0, 255, 255)}, {50, 50, QColor(255, 0, 255)}}});
}

// White then a magenta square blending by difference over a green page: inside an isolated
// group the square blends with the white and, beside it, with nothing; otherwise it blends with
// the green too.
TEST(BlendModes, AnIsolatedGroupKeepsTheBlendingInside) {
    const QColor green(32, 160, 64), magenta(192, 32, 128);
    const QColor onWhite(63, 223, 127), onGreen(160, 128, 64);
    struct Row {
        const char* what;
        std::string open;
        QColor inside, beside;
        const char* close = "</g>";
    };
    const Row rows[] = {
        {"not isolated", "<g>", onWhite, onGreen},
        {"isolation: isolate", R"svg(<g style="isolation:isolate">)svg", onWhite, magenta},
        {"an opacity isolates", R"svg(<g opacity="0.999">)svg", onWhite, magenta},
        {"a clip isolates",
         R"svg(<clipPath id="c"><rect width="100" height="100"/></clipPath><g clip-path="url(#c)">)svg",
         onWhite, magenta},
        // Then the group's picture multiplies the green.
        {"a group that blends isolates its own art", R"svg(<g style="mix-blend-mode:multiply">)svg",
         QColor(8, 140, 32), QColor(24, 20, 32)},
        // A viewport clips what lies outside it but keeps nothing inside.
        {"a nested viewport does not isolate", R"svg(<svg width="100" height="100">)svg", onWhite,
         onGreen, "</svg>"},
    };
    for (const Row& row : rows)
        expectDrawn({row.what,
                     R"svg(<rect width="100" height="100" fill="#20a040"/>)svg" + row.open +
                         R"svg(<rect x="10" y="10" width="40" height="80" fill="#ffffff"/>)svg"
                         R"svg(<rect x="30" y="30" width="60" height="40" fill="#c02080" )svg"
                         R"svg(style="mix-blend-mode:difference"/>)svg" +
                         row.close,
                     {{40, 50, row.inside}, {70, 50, row.beside}, {5, 5, green}}});
}

TEST(BlendModes, OnlyWhatIsStillDrawnDifferentlyGetsANote) {
    SvgReadOptions quiet;
    quiet.printNotes = false;
    Document d;
    const IoResult r = readSvg(
        page(
            R"svg(<g style="isolation:isolate"><rect width="10" height="10" paint-order="stroke" )svg"
            R"svg(style="mix-blend-mode:screen"/></g>)svg"
            R"svg(<text paint-order="stroke">a<tspan paint-order="normal">b</tspan></text>)svg"),
        d, quiet);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.notes.join("; ").toStdString(),
              "paint-order of part of a text (drawn in the text's)");
}
