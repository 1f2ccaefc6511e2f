// Art disposed of or locked behind the plug-in's back while it holds handles to it: an undo in
// the middle of a label of several arrows, a label's text deleted before its pole is dragged,
// the layer locked between two clicks, the labels' layer deleted. Nothing crashes, and the next
// label is drawn whole.
#include <QJsonArray>

#include <cmath>

#include "document/document.h"
#include "robust_fixture.h"

using namespace robust;

namespace {

constexpr int32_t kCommand = 0x100;

} // namespace

class StaleArt : public RobustTest {
  protected:
    void SetUp() override {
        RobustTest::SetUp();
        ASSERT_EQ(host->selectTool("Rovavu Tool"), ai::kNoErr);
    }
    rvhost::Document& doc() { return host->document(); }

    void click(double x, double y, int32_t mods = 0) {
        host->trackCursor({x, y}, mods);
        host->mouseDown({x, y}, mods);
        host->advanceClock(0.05);
        host->mouseUp({x, y}, mods);
        host->advanceClock(0.3);
    }
    void drawLabel(ai::RealPoint tip, ai::RealPoint end, int32_t mods = 0) {
        host->trackCursor(tip, mods);
        host->mouseDown(tip, mods);
        host->advanceClock(0.2);
        host->mouseDrag(end, mods);
        host->mouseUp(end, mods);
        host->advanceClock(0.3);
    }

    // The groups of every layer that hold a text: the labels.
    std::vector<rvhost::ArtHandle> labels() {
        std::vector<rvhost::ArtHandle> found;
        for (int32_t i = 0; i < doc().layerCount(); ++i) {
            rvhost::ArtHandle group;
            doc().layerArtGroup(doc().layerAt(i), &group);
            rvhost::ArtHandle art;
            for (doc().firstChild(group, &art); art; doc().nextSibling(art, &art))
                if (textOf(art))
                    found.push_back(art);
        }
        return found;
    }
    rvhost::ArtHandle textOf(rvhost::ArtHandle group) {
        ai::ArtType type{};
        if (doc().artType(group, &type) != ai::kNoErr || type != ai::ArtType::Group)
            return {};
        rvhost::ArtHandle child;
        for (doc().firstChild(group, &child); child; doc().nextSibling(child, &child)) {
            if (doc().artType(child, &type) == ai::kNoErr && type == ai::ArtType::Text)
                return child;
        }
        return {};
    }

    // One more label than before, whose numbers are all finite.
    void expectNewLabel(std::size_t before) {
        EXPECT_EQ(labels().size(), before + 1);
        EXPECT_TRUE(badNumbers(dump()["document"]).isEmpty())
            << badNumbers(dump()["document"]).join("\n").toStdString();
    }
};

TEST_F(StaleArt, UndoInTheMiddleOfALabelOfSeveralArrows) {
    const auto before = doc().snapshot();
    click(100, 100);
    click(150, 80);
    doc().restore(*before); // the arrows drawn so far are gone
    click(60, 60);
    drawLabel({200, 90}, {260, 200});
    expectNewLabel(0);
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(1);
}

TEST_F(StaleArt, CommandDragOfALabelWhoseTextIsGone) {
    drawLabel({100, 100}, {200, 160});
    ASSERT_EQ(labels().size(), 1u);
    const rvhost::ArtHandle label = labels().front();
    ASSERT_EQ(doc().disposeArt(textOf(label)), ai::kNoErr);
    drawLabel({200, 160}, {240, 220}, kCommand);
    drawLabel({180, 148}, {40, 30}, kCommand);
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(labels().size() - 1);
}

TEST_F(StaleArt, LayerLockedBetweenTwoClicks) {
    click(100, 100);
    ASSERT_EQ(doc().setLayerEditable(doc().currentLayer(), false), ai::kNoErr);
    click(150, 80);
    drawLabel({200, 90}, {260, 200});
    ASSERT_EQ(doc().setLayerEditable(doc().currentLayer(), true), ai::kNoErr);
    const std::size_t before = labels().size();
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(before);
}

TEST_F(StaleArt, LabelsLayerDeleted) {
    drawLabel({100, 100}, {200, 160});
    ASSERT_EQ(labels().size(), 1u);
    rvhost::LayerHandle labelsLayer;
    ASSERT_EQ(doc().layerOfArt(labels().front(), &labelsLayer), ai::kNoErr);
    if (doc().layerCount() == 1) {
        rvhost::LayerHandle other;
        ASSERT_EQ(doc().insertLayer({}, ai::PaintOrder::Below, &other), ai::kNoErr);
    }
    ASSERT_EQ(doc().deleteLayer(labelsLayer), ai::kNoErr);
    ASSERT_EQ(labels().size(), 0u);
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(0);
    // And once more while a label of several arrows is being collected.
    click(50, 50);
    ASSERT_EQ(doc().layerOfArt(labels().front(), &labelsLayer), ai::kNoErr);
    if (doc().layerCount() == 1) {
        rvhost::LayerHandle other;
        ASSERT_EQ(doc().insertLayer({}, ai::PaintOrder::Below, &other), ai::kNoErr);
    }
    ASSERT_EQ(doc().deleteLayer(labelsLayer), ai::kNoErr);
    click(80, 40);
    drawLabel({120, 60}, {200, 120});
    expectNewLabel(0);
}

// The art goes in the middle of a gesture: between the press and the drag, or while a label
// taken over by a click on its pole is dragged.
TEST_F(StaleArt, ArtGoneDuringAGesture) {
    const auto empty = doc().snapshot();
    host->trackCursor({100, 100}, 0);
    host->mouseDown({100, 100}, 0);
    host->advanceClock(0.2);
    doc().restore(*empty);
    host->mouseDrag({200, 160}, 0);
    host->mouseUp({200, 160}, 0);
    host->advanceClock(0.3);
    const std::size_t before = labels().size();
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(before);

    // Take the finished label over by its pole, then delete its layer mid-drag.
    host->trackCursor({330, 340}, 0);
    host->mouseDown({330, 340}, 0);
    host->advanceClock(0.2);
    rvhost::LayerHandle layer;
    ASSERT_EQ(doc().layerOfArt(labels().back(), &layer), ai::kNoErr);
    rvhost::LayerHandle other;
    ASSERT_EQ(doc().insertLayer({}, ai::PaintOrder::Below, &other), ai::kNoErr);
    ASSERT_EQ(doc().deleteLayer(layer), ai::kNoErr);
    host->mouseDrag({100, 380}, 0);
    host->mouseUp({100, 380}, 0);
    host->advanceClock(0.3);
    const std::size_t left = labels().size();
    drawLabel({50, 50}, {120, 90});
    expectNewLabel(left);
}

// A finished label undone and redone under the cursor: the hover and the take-over by the pole
// meet handles that went away and came back.
TEST_F(StaleArt, LabelUndoneAndRedoneUnderTheCursor) {
    const auto empty = doc().snapshot();
    drawLabel({100, 100}, {200, 160});
    const auto drawn = doc().snapshot();
    host->trackCursor({150, 130}, 0);
    doc().restore(*empty);
    drawLabel({150, 130}, {100, 200});
    expectNewLabel(0);
    doc().restore(*drawn);
    host->trackCursor({150, 130}, 0);
    host->mouseDown({150, 130}, 0);
    host->advanceClock(0.2);
    host->mouseDrag({60, 40}, 0);
    host->mouseUp({60, 40}, 0);
    host->advanceClock(0.3);
    const std::size_t before = labels().size();
    drawLabel({300, 300}, {360, 380});
    expectNewLabel(before);
}
