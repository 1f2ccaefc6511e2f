// Reading a label back: its parts, its tips, and its adaptation to the current settings.
#include "fixture.h"

#include "construction/structure.h"
#include "settings/figures.h"

namespace ctest {
namespace {

class Reader : public ConstructionTest {
  protected:
    // A finished label of two oblique arrows drawn with the current settings.
    void drawTwoArrows() {
        startLabel();
        addArrow({0, 0});
        addArrow({60, -30});
        lab.AngleHampe[0] = 45;
        lab.LongueurHampe[0] = 100;
        lab.AngleHampe[1] = 100;
        lab.LongueurHampe[1] = 90;
        ASSERT_EQ(drawLabel(), ai::kNoErr);
    }
    // Forgets the label under construction, as when another label was drawn since.
    void forget() { lab = zor::LabelState{}; }
    // A mouse-down on pole i at its point t of the way from its start to its second point.
    ai::Err readBack(ai::ArtHandle pole, double t = 0.5) {
        const std::vector<ai::RealPoint> points = anchors(pole);
        const ai::RealPoint at{points[0].h + t * (points[1].h - points[0].h),
                               points[0].v + t * (points[1].v - points[0].v)};
        ai::HitData hit;
        EXPECT_EQ(s.hitTest->HitTest(at, ai::kAllNoFillHitRequest, 4, &hit), ai::kNoErr);
        EXPECT_TRUE(hit.hit);
        EXPECT_EQ(hit.art, pole);
        ai::ToolMessage message;
        message.cursor = at;
        forget();
        return zor::RecuperationTraces(hit, &message);
    }
};

TEST_F(Reader, FindsThePartsAndTheTips) {
    set.Zoom = 150;
    drawTwoArrows();
    const zor::LabelState drawn = lab;
    ASSERT_EQ(readBack(drawn.AHHampe[0], 0.2), ai::kNoErr);
    EXPECT_EQ(lab.AHGroupe, drawn.AHGroupe);
    EXPECT_EQ(lab.AHTexte, drawn.AHTexte);
    EXPECT_EQ(lab.AHEtiquette, drawn.AHEtiquette);
    EXPECT_EQ(lab.AHGroupeTraits, drawn.AHGroupeTraits);
    EXPECT_EQ(lab.AHGroupePointes, drawn.AHGroupePointes);
    ASSERT_EQ(lab.NombrePointesMultiples, 2);
    // Arrows are numbered from the first child, the most recent arrow.
    EXPECT_EQ(lab.AHHampe[0], drawn.AHHampe[1]);
    EXPECT_EQ(lab.AHBout[0], drawn.AHBout[1]);
    EXPECT_TRUE(near(lab.Clic[0], {60, -30}));
    EXPECT_TRUE(near(lab.Clic[1], {0, 0}));
    EXPECT_EQ(lab.NumHampeAMod, 1);
    EXPECT_FALSE(lab.ModifierToutesHampes); // nearer the tip than the pole's far end
}

TEST_F(Reader, ClickNearerTheFarEndMovesTheWholeLabel) {
    drawTwoArrows();
    ASSERT_EQ(readBack(lab.AHHampe[1], 0.8), ai::kNoErr);
    EXPECT_EQ(lab.NumHampeAMod, 0);
    EXPECT_TRUE(lab.ModifierToutesHampes);
}

TEST_F(Reader, ShapeAddedAndRemoved) {
    set.Zoom = 100;
    set.NumeroEtiq = zor::kShapeNone;
    drawTwoArrows();
    ASSERT_EQ(children(lab.AHGroupe).size(), 3u);
    set.NumeroEtiq = zor::kShapeEllipse;
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    std::vector<ai::ArtHandle> parts = children(lab.AHGroupe);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1], lab.AHEtiquette);
    EXPECT_EQ(name(parts[1]), "Label");

    const ai::ArtHandle shape = lab.AHEtiquette;
    set.NumeroEtiq = zor::kShapeNone;
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    parts = children(lab.AHGroupe);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(name(parts[1]), "Poles");
    EXPECT_FALSE(s.art->ValidArt(shape, true));
}

TEST_F(Reader, ArrowheadsRemovedThenRecreatedAtThePolesStarts) {
    set.Zoom = 150;
    drawTwoArrows();
    const ai::ArtHandle group = lab.AHGroupe;
    set.Zoom = 0;
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    EXPECT_TRUE(near(lab.Clic[0], {60, -30})); // still read from the arrowheads
    EXPECT_EQ(children(group).size(), 3u);
    EXPECT_EQ(name(children(group).back()), "Poles");
    ASSERT_EQ(drawLabel(), ai::kNoErr); // the poles now start at the tips

    set.Zoom = 150;
    set.NumeroFleche = 1;
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    const std::vector<ai::ArtHandle> parts = children(group);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts.back(), lab.AHGroupePointes);
    EXPECT_EQ(name(parts.back()), "Arrows");
    EXPECT_EQ(children(lab.AHGroupePointes),
              (std::vector<ai::ArtHandle>{lab.AHBout[0], lab.AHBout[1]}));
    EXPECT_TRUE(near(lab.Clic[0], {60, -30}));
    EXPECT_TRUE(near(lab.Clic[1], {0, 0}));
    EXPECT_EQ(set.NbPtsFleche, 3); // the vector figure was loaded
    ASSERT_EQ(drawLabel(), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHBout[0])[1], {60, -30}));
}

TEST_F(Reader, PointTipIsTheMidpointOfSegmentsZeroAndTwo) {
    set.Zoom = 300;
    set.FlechesPoints = false;
    set.NumeroFleche = 2;
    zor::PointesParDefaut(2, s.realMath);
    drawTwoArrows();
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    EXPECT_TRUE(near(lab.Clic[0], {60, -30}));
    EXPECT_TRUE(near(lab.Clic[1], {0, 0}));
}

TEST_F(Reader, TipsFollowAFigureChangedSinceTheLabelWasDrawn) {
    set.Zoom = 150;
    drawTwoArrows();
    // Redrawn as vectors, then read back: the tip is no longer segment 0.
    set.NumeroFleche = 1;
    zor::PointesParDefaut(1, s.realMath);
    ASSERT_EQ(drawLabel(), ai::kNoErr);
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    EXPECT_TRUE(near(lab.Clic[0], {60, -30}));
    EXPECT_TRUE(near(lab.Clic[1], {0, 0}));
}

TEST_F(Reader, DamagedLabelsAreReadWithinBounds) {
    set.Zoom = 100;
    drawTwoArrows();
    // One arrowhead lost: it is made again, its tip at its pole's start.
    s.art->DisposeArt(lab.AHBout[0]);
    const ai::RealPoint start = anchors(lab.AHHampe[0])[0];
    ASSERT_EQ(readBack(lab.AHHampe[1]), ai::kNoErr);
    ASSERT_EQ(children(lab.AHGroupePointes).size(), 2u);
    EXPECT_EQ(children(lab.AHGroupePointes)[1], lab.AHBout[1]);
    EXPECT_TRUE(near(lab.Clic[1], start));

    // More poles than a label holds arrows: only the first ones are taken.
    for (int k = 0; k < 40; ++k) {
        ai::ArtHandle extra;
        s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, lab.AHGroupeTraits,
                      &extra);
    }
    ASSERT_EQ(readBack(lab.AHHampe[0]), ai::kNoErr);
    EXPECT_EQ(lab.NombrePointesMultiples, zor::kMaxArrows);
}

TEST_F(Reader, SomethingElseThanALabelIsRefused) {
    ai::ArtHandle loose;
    ASSERT_EQ(s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &loose),
              ai::kNoErr);
    ai::HitData hit;
    hit.hit = true;
    hit.art = loose;
    EXPECT_NE(zor::RecuperationTraces(hit, nullptr), ai::kNoErr);
    hit.art = {};
    EXPECT_NE(zor::RecuperationTraces(hit, nullptr), ai::kNoErr);
}

} // namespace
} // namespace ctest
