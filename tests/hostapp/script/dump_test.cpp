// The structure of the document and preference parts of a dump.
#include <gtest/gtest.h>

#include "document/document.h"
#include "script/dump.h"

using namespace rvhost;

namespace {

// Builds a small document and a set of preferences in memory and compares their JSON dumps value
// by value. The first test goes from the layer through a group to its path and text, so it fixes
// the nesting as well as the names of the fields. The second fixes how a preference keeps its type
// beside its value, including text that is not UTF-8. Many comparisons take a whole JSON object,
// so an extra or missing key fails them too.
TEST(Dump, ArtTreeWithPathsTextsTagsAndStyles) {
    Document doc;
    ai::ArtHandle group, path, text;
    ASSERT_EQ(doc.newArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, {}, &group), ai::kNoErr);
    doc.setArtName(group, "Label");
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &path), ai::kNoErr);
    // The three points of each segment coincide, which makes the edges straight and the bounds
    // simply the extent of the two anchor points.
    doc.setSegments(path,
                    {{{10, 20}, {10, 20}, {10, 20}, true}, {{30, 40}, {30, 40}, {30, 40}, false}});
    doc.setPathClosed(path, true);
    doc.setTag(path, "lab", "1");
    ai::PathStyle style;
    style.fillPaint = true;
    // The colour has room for four components but RGB uses three, so the dump must leave out the
    // last one.
    style.fill = {ai::ColourKind::RGB, {1, 0.5f, 0.1f, 0}};
    style.strokePaint = false;
    style.width = 2;
    style.cap = ai::LineCap::Round;
    style.dash = {3, 1};
    doc.setPathStyle(path, style);
    // Placed at the bottom of the group, the text comes after the path in the dump: children are
    // listed from the topmost down.
    ASSERT_EQ(doc.newPointText(ai::PaintOrder::InsideOnBottom, group,
                               ai::TextOrientation::Horizontal, {5, 6}, &text),
              ai::kNoErr);
    doc.setTextContents(text, "Été 12");

    const QJsonObject d = dumpDocument(doc);
    const QJsonObject g = d["layers"][0]["art"][0].toObject();
    EXPECT_EQ(g["type"], "group");
    EXPECT_EQ(g["name"], "Label");
    const QJsonObject p = g["children"][0].toObject();
    EXPECT_EQ(p["type"], "path");
    EXPECT_EQ(p["closed"], true);
    EXPECT_EQ(p["tags"], QJsonObject({{"lab", "1"}}));
    EXPECT_EQ(p["segments"][1]["p"], QJsonArray({30, 40}));
    EXPECT_EQ(p["segments"][0]["out"], QJsonArray({10, 20}));
    EXPECT_EQ(p["segments"][1]["corner"], false);
    // The order is left, top, right, bottom with v growing upwards: h runs from 10 to 30 and v
    // from 20 to 40, which gives {10, 40, 30, 20}.
    EXPECT_EQ(p["bounds"], QJsonArray({10, 40, 30, 20}));
    const QJsonObject s = p["style"].toObject();
    // The components are stored as floats, and 0.1f widened to a double is not 0.1. The exact
    // comparison therefore needs the dump to write the short decimal.
    EXPECT_EQ(s["fill"], QJsonObject({{"kind", 5}, {"c", QJsonArray({1, 0.5, 0.1})}}));
    // An unpainted stroke is dumped as null, not as the colour left in the style.
    EXPECT_TRUE(s["stroke"].isNull());
    EXPECT_EQ(s["width"], 2);
    EXPECT_EQ(s["cap"], "round");
    EXPECT_EQ(s["dash"], QJsonArray({3, 1}));
    const QJsonObject t = g["children"][1].toObject();
    EXPECT_EQ(t["type"], "text");
    EXPECT_EQ(t["text"], "Été 12");
    EXPECT_EQ(t["anchor"], QJsonArray({5, 6}));
    // Neither the size nor the fill of the text was set above, so these two checks fix the
    // defaults for new point text.
    EXPECT_EQ(t["size"], 12);
    EXPECT_EQ(t["style"]["fill"], QJsonObject({{"kind", 0}, {"c", QJsonArray({1})}}));
    EXPECT_EQ(d["layers"][0]["current"], true);
}

TEST(Dump, PreferencesKeepTypeAndValue) {
    PreferenceSections sections;
    sections["QOREtiq"]["Corps"] = 12.5;
    // The type is spelled out because the dump reports it: 3 must come back as "int", where 12.5
    // above is "real".
    sections["QOREtiq"]["Forme"] = int32_t{3};
    sections["QOREtiq"]["Attache"] = true;
    sections["QOREtiq"]["Police"] = std::string("DejaVu Sans");
    // The byte 0x8e cannot stand on its own in UTF-8, which is what makes the dump treat this text
    // differently from the font name above.
    sections["QOREtiq"]["Texte"] = std::string("Caf\x8e"); // Mac OS Roman é
    const QJsonObject p = dumpPreferences(sections)["QOREtiq"].toObject();
    EXPECT_EQ(p["Corps"], QJsonObject({{"type", "real"}, {"value", 12.5}}));
    EXPECT_EQ(p["Forme"], QJsonObject({{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(p["Attache"], QJsonObject({{"type", "bool"}, {"value", true}}));
    EXPECT_EQ(p["Police"], QJsonObject({{"type", "string"}, {"value", "DejaVu Sans"}}));
    // Text that is not UTF-8 is shown decoded, together with the encoding used and the raw bytes
    // in base64, so the original can be recovered exactly. The plain string above has neither of
    // the extra keys.
    EXPECT_EQ(p["Texte"], QJsonObject({{"type", "string"},
                                       {"value", "Café"},
                                       {"encoding", "mac-roman"},
                                       {"base64", "Q2Fmjg=="}}));
}

} // namespace
