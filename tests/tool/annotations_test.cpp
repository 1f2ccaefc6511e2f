// The annotations drawn while the tool is selected: the next text beside the cursor in the
// smart-guide colour and the mark of what lies under the cursor in the layer's colour.
#include "construction/panel_fields.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

using rvhost::DrawOp;
using rvhost::DrawOpKind;

// Moves the cursor over known artwork and checks the drawing operations the host recorded, in
// artwork coordinates turned into view coordinates. The fixture starts the host, turns smart
// guides on and keeps the current layer's colour; hover moves, flushes and returns the recorded
// operations. The tests then pick out one kind of operation with opsOf, which keeps the order, so
// back() gives the last setting made.
std::vector<DrawOp> opsOf(const std::vector<DrawOp>& ops, DrawOpKind kind) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops) {
        if (op.kind == kind)
            out.push_back(op);
    }
    return out;
}

class AnnotationTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        startHost();
        host->setSmartGuides(true);
        ai::LayerHandle layer;
        s->layer->GetCurrentLayer(&layer);
        s->layer->GetLayerColour(layer, &layerColour);
    }

    std::vector<DrawOp> hover(double x, double y) {
        EXPECT_EQ(move(x, y), ai::kNoErr);
        // The flush has to come before the read, so that the drawing for this move is in the
        // recording. The list is returned by value, so a later hover does not change an earlier
        // result.
        host->flushAnnotations();
        return recording().annotations;
    }

    ai::IntPoint view(ai::RealPoint p) {
        ai::IntPoint v;
        s->documentView->ArtworkPointToViewPoint({}, p, &v);
        return v;
    }

    ai::RGBColour16 layerColour;
};

TEST_F(AnnotationTest, TheNextTextFollowsTheCursorInTheSmartGuideColour) {
    setPanelField(zor::kFieldTextBefore, "N°");
    setPanelField(zor::kFieldTextAuto, "7");
    setPanelField(zor::kFieldTextAfter, "b");
    const std::vector<DrawOp> ops = hover(300, 400);
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, DrawOpKind::Colour);
    EXPECT_EQ(ops[0].colour, (ai::RGBColour16{65535, 0, 65535}));
    EXPECT_EQ(ops[1].kind, DrawOpKind::FontPreset);
    const std::vector<DrawOp> texts = opsOf(ops, DrawOpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "N°7b");
    const ai::IntPoint c = view({300, 400});
    // The box starts 12 to the right of the cursor and is 100 wide and 12 high. With the cursor at
    // view point (50, 60) it runs from (62, 52) to (162, 64).
    EXPECT_EQ(texts[0].rect, (ai::IntRect{c.h + 12, c.v - 8, c.h + 112, c.v + 4}));
    EXPECT_EQ(texts[0].horizontal, ai::DrawerAlign::Near);
    EXPECT_EQ(texts[0].vertical, ai::DrawerAlign::Centre);
}

TEST_F(AnnotationTest, AFreeTextOf255CharactersOrMoreIsNotShown) {
    // Makes the free text field the source of the text, in place of the before, auto and after
    // fields.
    set.FlagAuto = false;
    setPanelField(zor::kFieldFreeText, std::string(254, 'x'));
    EXPECT_EQ(opsOf(hover(300, 400), DrawOpKind::Text).size(), 1u);
    setPanelField(zor::kFieldFreeText, std::string(255, 'x'));
    EXPECT_TRUE(opsOf(hover(300, 400), DrawOpKind::Text).empty());
}

TEST_F(AnnotationTest, MarksOfPointsSegmentsAndCurves) {
    addPath({{100, 100}, {200, 100}, {260, 160}});
    // Each segment gives its point, then the incoming and the outgoing handle. The path is closed,
    // so two segments make two curves.
    const ai::PathSegment c0{{100, 400}, {60, 360}, {140, 440}};
    const ai::PathSegment c1{{250, 400}, {250, 480}, {250, 320}};
    addSegments({c0, c1}, true);

    // One unit off the corner in both directions still marks the point itself, with a 4 by 4
    // outline centred on it.
    std::vector<DrawOp> ops = hover(101, 99);
    std::vector<DrawOp> rects = opsOf(ops, DrawOpKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    const ai::IntPoint p = view({100, 100});
    EXPECT_EQ(rects[0].rect, (ai::IntRect{p.h - 2, p.v - 2, p.h + 2, p.v + 2}));
    EXPECT_FALSE(rects[0].fill);
    EXPECT_EQ(opsOf(ops, DrawOpKind::Colour).back().colour, layerColour);

    ops = hover(150, 101);
    ASSERT_EQ(opsOf(ops, DrawOpKind::Line).size(), 1u);
    EXPECT_EQ(opsOf(ops, DrawOpKind::LineWidth).back().width, 3) << "horizontal";
    EXPECT_EQ(opsOf(ops, DrawOpKind::Line)[0].a, view({100, 100}));
    EXPECT_EQ(opsOf(ops, DrawOpKind::Line)[0].b, view({200, 100}));
    ops = hover(230, 130);
    EXPECT_EQ(opsOf(ops, DrawOpKind::LineWidth).back().width, 2) << "oblique";

    // At the half-way parameter x is (100 + 3*140 + 3*250 + 250) / 8 = 190 and y is (400 + 3*440 +
    // 3*480 + 400) / 8 = 445.
    ops = hover(190, 445); // the middle of the first curve
    ASSERT_TRUE(lab.SurBezier);
    const std::vector<DrawOp> runs = opsOf(ops, DrawOpKind::BezierRun);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].closed);
    ASSERT_EQ(runs[0].curves.size(), 2u) << "the closing segment too";
    EXPECT_EQ(runs[0].a, view({100, 400}));
    // The closing curve leaves by the second segment's outgoing handle and arrives by the first
    // segment's incoming one.
    EXPECT_EQ(runs[0].curves[1].c1, view({250, 320}));
    EXPECT_EQ(runs[0].curves[1].c2, view({60, 360}));
    EXPECT_EQ(runs[0].curves[1].p, view({100, 400}));
}

TEST_F(AnnotationTest, NothingIsDrawnWithSmartGuidesOff) {
    addPath({{100, 100}, {200, 100}});
    host->setSmartGuides(false);
    // Checked over a segment and over empty artwork, so neither the mark nor the next text may
    // appear.
    EXPECT_TRUE(hover(150, 100).empty());
    EXPECT_TRUE(hover(300, 400).empty());
}

TEST_F(AnnotationTest, NothingIsDrawnOnceTheToolIsDeselected) {
    // Proves that something was drawn beforehand; without it the empty recording at the end would
    // show nothing about deselecting.
    EXPECT_FALSE(hover(300, 400).empty());
    ASSERT_EQ(host->selectTool("Adobe Select Tool"), ai::kNoErr);
    host->flushAnnotations();
    EXPECT_TRUE(recording().annotations.empty());
}

} // namespace
} // namespace tooltest
