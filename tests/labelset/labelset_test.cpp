// The labels of a real document: finding them, renumbering them in place, and the parts list.
#include <QFile>

#include "construction/fixture.h"
#include "labelset/check.h"
#include "labelset/parts_list.h"
#include "labelset/renumber.h"

namespace ctest {
namespace {

// Draws labels through the inherited construction helpers and reads them back with findLabels, so
// the tests work on labels found in a document and not on LabelArt values filled in by hand.
class LabelSet : public ConstructionTest {
  protected:
    // A finished label whose pole leaves the tip at the angle given (90 points long).
    void drawLabel(zor::PointF tip, float angle, const char* value) {
        set.PtrTexteAuto = value;
        startLabel();
        addArrow(tip);
        lab.AngleHampe[0] = angle;
        lab.LongueurHampe[0] = 90;
        // Qualified, because the drawLabel declared here hides the inherited one. A failed ASSERT
        // leaves only this helper; the test that called it goes on.
        ASSERT_EQ(ConstructionTest::drawLabel(), ai::kNoErr);
    }
    std::vector<zor::LabelArt> labels() {
        std::vector<zor::LabelArt> found;
        // EXPECT, since ASSERT needs a function returning void. Each call searches the document
        // anew.
        EXPECT_EQ(zor::findLabels(s, "", "", &found), ai::kNoErr);
        return found;
    }
};

TEST_F(LabelSet, FindsLabelsInDrawingOrderWithTheirTips) {
    drawLabel({10, 10}, 45, "1");
    drawLabel({200, 10}, 135, "2");
    const std::vector<zor::LabelArt> found = labels();
    // ASSERT, because the lines below index found[1].
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].contents, "1");
    EXPECT_EQ(found[1].contents, "2");
    ASSERT_EQ(found[1].tips.size(), 1u);
    EXPECT_TRUE(near(found[1].tips[0], {200, 10}));
    EXPECT_FALSE(found[0].shape.isNull());
}

// A wider text widens the shape on the side away from the pole; the text keeps its style.
TEST_F(LabelSet, NewTextKeepsTheStyleAndTheSideOfThePole) {
    // At 45 degrees the label lies to the right of its tip, so its left edge must stay put; at 135
    // it lies to the left, and the right edge must.
    for (const float angle : {45.0f, 135.0f}) {
        SCOPED_TRACE(angle);
        drawLabel({100, 100}, angle, "9");
        // Nothing removes the first pass's label before the second pass, so back() relies on
        // drawing order to give the newest one.
        zor::LabelArt label = labels().back();
        const ai::RealRect box = bounds(label.shape);
        ai::TextRange range;
        ai::CharFeatures before, after;
        s.textFrame->GetTextRange(label.text, &range);
        s.textRange->GetCharFeatures(range, &before);
        // label.shape and label.text are measured again below without a new search, so they must
        // still name the label's art after this call.
        ASSERT_EQ(zor::retextLabel(s, label, "10"), ai::kNoErr);
        s.textFrame->GetTextRange(label.text, &range);
        s.textRange->GetCharFeatures(range, &after);
        EXPECT_EQ(after.fontSize, before.fontSize);
        EXPECT_EQ(after.fillColour, before.fillColour);
        const ai::RealRect wider = bounds(label.shape);
        // The extra 1 keeps a rounding difference from passing as a wider shape.
        EXPECT_GT(wider.right - wider.left, box.right - box.left + 1);
        if (angle < 90)
            EXPECT_NEAR(wider.left, box.left, 1e-3); // the pole arrives on the left
        else
            EXPECT_NEAR(wider.right, box.right, 1e-3);
        EXPECT_NEAR(wider.top, box.top, 1e-3);
        const ai::RealRect text = bounds(label.text);
        // The text stays centred while one edge is fixed: if the shape grows by 6 to the right,
        // the text's middle moves right by 3.
        EXPECT_NEAR((text.left + text.right) / 2, (wider.left + wider.right) / 2, 0.5);
    }
}

// Three labels carry two values, so partRows gives two rows: "1", then one "2" for both labels
// that share it.
TEST_F(LabelSet, DescriptionsFollowTheirValueAndWriteAsCsv) {
    drawLabel({10, 10}, 45, "1");
    drawLabel({200, 10}, 135, "2");
    drawLabel({10, 200}, 45, "2");
    std::vector<zor::LabelArt> found = labels();
    ASSERT_EQ(zor::storePartDescription(s, found, {"2", "Nut, \"M6\""}), ai::kNoErr);
    const std::vector<zor::PartRow> rows = zor::partRows(s, found);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "");
    EXPECT_EQ(rows[1].description, "Nut, \"M6\"");
    // found[2] is the second label with the value 2, so its tag shows that storing does not stop
    // at the first match.
    std::string stored;
    EXPECT_EQ(
        s.tag->GetTag(found[2].group, zor::kTagPartDescription, ai::TagSuite::kStringType, &stored),
        ai::kNoErr);
    EXPECT_EQ(stored, "Nut, \"M6\"");
    // A description holding a comma or quotes is quoted and its inner quotes doubled; an empty one
    // leaves nothing after the comma. The last row ends in \r\n too.
    EXPECT_EQ(zor::partsListCsv(rows), "Value,Description\r\n1,\r\n2,\"Nut, \"\"M6\"\"\"\r\n");

    const QString file = dir_.filePath("parts.csv");
    EXPECT_EQ(zor::writePartsListCsv(rows, file.toStdString()), "");
    QFile written(file);
    // Opened without the Text flag, so the \r\n line ends are compared as written.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), zor::partsListCsv(rows));
    // The result is the reason for a failure, empty on success. A missing folder is not created.
    EXPECT_NE(zor::writePartsListCsv(rows, dir_.filePath("no/such/folder/p.csv").toStdString()),
              "");
    EXPECT_NE(zor::writePartsListCsv(rows, ""), "");

    // An empty description removes the tag.
    ASSERT_EQ(zor::storePartDescription(s, found, {"2", ""}), ai::kNoErr);
    EXPECT_EQ(
        s.tag->GetTag(found[2].group, zor::kTagPartDescription, ai::TagSuite::kStringType, nullptr),
        ai::kNotFoundErr);
}

TEST_F(LabelSet, PartsListGoesOnItsOwnLayerAndReplacesTheOldTable) {
    drawLabel({10, 10}, 45, "1");
    // The table is built from these rows alone: no label in the document has the value 2.
    const std::vector<zor::PartRow> rows = {{"1", "Wheel"}, {"2", "Saddle"}};
    ASSERT_EQ(zor::placePartsList(s, rows, zor::TableCorner::TopLeft), ai::kNoErr);
    ASSERT_EQ(zor::placePartsList(s, rows, zor::TableCorner::BottomRight), ai::kNoErr);
    ai::LayerHandle layer;
    ASSERT_EQ(s.layer->GetNthLayer(0, &layer), ai::kNoErr);
    std::string title;
    s.layer->GetLayerTitle(layer, &title);
    EXPECT_EQ(title, zor::kPartsListLayer);
    const std::vector<ai::ArtHandle> tables = layerArt(layer);
    // One group: the second call replaced the first call's table although the corner differs, and
    // the label drawn above is not on this layer.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(name(tables[0]), zor::kPartsListGroup);
    // Four texts and the frame's lines: three across, three down.
    EXPECT_EQ(children(tables[0]).size(), 10u);

    // With the layer locked the call is refused and the table already there stays.
    s.layer->SetLayerEditable(layer, false);
    EXPECT_EQ(zor::placePartsList(s, rows, zor::TableCorner::TopLeft), ai::kLockedErr);
    EXPECT_EQ(layerArt(layer).size(), 1u);
}

// Nothing but the label is drawn, so its tip lies on no other art. The label's own pole and shape
// must not count as art under the tip, or the list would be empty.
TEST_F(LabelSet, CheckFindsTipsOffTheArt) {
    drawLabel({10, 10}, 45, "1");
    const std::vector<zor::LabelArt> found = labels();
    const std::vector<zor::CheckEntry> entries = zor::checkLabels(s, found, 4, 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, zor::CheckKind::TipOffArt);
    EXPECT_EQ(entries[0].text, "Tip on no art: 1");
}

} // namespace
} // namespace ctest
