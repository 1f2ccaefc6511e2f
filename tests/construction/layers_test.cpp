// The label's groups: the layer they go on, their names and order, the per-arrow paths.
#include "fixture.h"

#include "construction/structure.h"

namespace ctest {
namespace {

std::string layerTitle(ai::Suites& s, ai::LayerHandle layer) {
    std::string title;
    s.layer->GetLayerTitle(layer, &title);
    return title;
}

// Children are listed topmost first, so the text lies over the shape, the shape over the poles and
// the poles over the arrowheads. The four parts are in place before anything is drawn; addArrow
// fills only the two inner groups.
TEST_F(ConstructionTest, LabelArtStructure) {
    set.Zoom = 150;
    startLabel();
    addArrow({0, 0});
    addArrow({10, 10});
    const std::vector<ai::ArtHandle> top = layerArt(currentLayer());
    // The fixture turns the separate layer off, so the label group lands on the current layer as
    // its one piece of art.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], lab.AHGroupe);
    EXPECT_EQ(name(lab.AHGroupe), "Label (rectangle)");

    const std::vector<ai::ArtHandle> parts = children(lab.AHGroupe);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], lab.AHTexte);
    EXPECT_EQ(parts[1], lab.AHEtiquette);
    EXPECT_EQ(name(parts[1]), "Label");
    EXPECT_EQ(parts[2], lab.AHGroupeTraits);
    EXPECT_EQ(name(parts[2]), "Poles");
    EXPECT_EQ(parts[3], lab.AHGroupePointes);
    EXPECT_EQ(name(parts[3]), "Arrows");

    // The most recent arrow is the first child of both groups.
    EXPECT_EQ(children(lab.AHGroupeTraits),
              (std::vector<ai::ArtHandle>{lab.AHHampe[1], lab.AHHampe[0]}));
    EXPECT_EQ(children(lab.AHGroupePointes),
              (std::vector<ai::ArtHandle>{lab.AHBout[1], lab.AHBout[0]}));
    EXPECT_TRUE(hasTag(lab.AHHampe[0], zor::kTagPole));
    EXPECT_TRUE(hasTag(lab.AHBout[0], zor::kTagTipFirst));
}

// With arrowheads chosen, figures 0 and 3 get the first tag and figures 1 and 2 the second. With
// points chosen the figure number doesn't matter and the tag is the centre one.
TEST_F(ConstructionTest, ArrowheadTagsAtCreation) {
    struct Case {
        bool arrowheads;
        int figure;
        const char* tag;
    };
    for (const Case c : {Case{true, 0, zor::kTagTipFirst}, Case{true, 1, zor::kTagTipSecond},
                         Case{true, 2, zor::kTagTipSecond}, Case{true, 3, zor::kTagTipFirst},
                         Case{false, 0, zor::kTagTipCentre}, Case{false, 3, zor::kTagTipCentre}}) {
        set.FlechesPoints = c.arrowheads;
        set.NumeroFleche = c.figure;
        startLabel();
        const int i = addArrow({0, 0});
        EXPECT_TRUE(hasTag(lab.AHBout[i], c.tag)) << c.arrowheads << " " << c.figure;
        for (const char* other : {zor::kTagTipFirst, zor::kTagTipSecond, zor::kTagTipCentre}) {
            // This compares pointers, not text, which works because the table and this list take
            // their values from the same constants. The check makes the three tags exclusive: a
            // tip carries exactly one of them.
            if (other != c.tag) {
                EXPECT_FALSE(hasTag(lab.AHBout[i], other)) << c.figure << " " << other;
            }
        }
    }
}

// The name comes from the shape number and, for the rectangle, from the sign of the radius: 0
// gives the plain name, 5 the one with a plus and -5 the one with a minus.
TEST_F(ConstructionTest, GroupNamesTellTheShapeAtCreation) {
    struct Case {
        int shape;
        double radius;
        const char* name;
    };
    for (const Case c : {Case{0, 0, "Label (without)"}, Case{1, 0, "Label (rectangle)"},
                         Case{1, 5, "Label (round rectangle +)"},
                         Case{1, -5, "Label (round rectangle -)"}, Case{2, 0, "Label (ellipse)"},
                         Case{3, 0, "Lable (trapezoid)"}, Case{4, 0, "Label (customized)"}}) {
        set.NumeroEtiq = c.shape;
        set.Radius = c.radius;
        startLabel();
        EXPECT_EQ(name(lab.AHGroupe), c.name);
    }
    // Rebuilding with another shape keeps the name.
    addArrow({0, 0});
    lab.AngleHampe[0] = 30;
    lab.LongueurHampe[0] = 50;
    // The loop ended with shape 4, so the group is still called customized. Drawing with shape 2
    // changes the settings the name was made from but must not rename a group that exists.
    set.NumeroEtiq = 2;
    drawLabel();
    EXPECT_EQ(name(lab.AHGroupe), "Label (customized)");
}

TEST_F(ConstructionTest, SeparateLayerIsMadeAboveAllOnceAndReused) {
    set.CalqueSepareDefaut = true;
    ai::LayerHandle bottom;
    ASSERT_EQ(s.layer->InsertLayer({}, ai::PaintOrder::Above, &bottom), ai::kNoErr);
    startLabel();
    int32_t count = 0;
    s.layer->CountLayers(&count);
    // The document's first layer and the one inserted above make two; the label's own layer is the
    // third and has to end up at index 0, above both.
    ASSERT_EQ(count, 3);
    ai::LayerHandle top;
    s.layer->GetNthLayer(0, &top);
    EXPECT_EQ(layerTitle(s, top), "Rovavu");
    EXPECT_EQ(layerArt(top), (std::vector<ai::ArtHandle>{lab.AHGroupe}));

    addArrow({0, 0});
    // The second label finds the layer by its title instead of making another, so the count stays
    // at 3. Its group goes above the first label's group.
    startLabel();
    s.layer->CountLayers(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(layerArt(top).size(), 2u);
    EXPECT_EQ(layerArt(top)[0], lab.AHGroupe);
}

// Creation must fail before any group is made, because a half-built label would stay in the
// document. Each refusal returns an error and shows one alert.
TEST_F(ConstructionTest, LockedLayerAlertsAndCreatesNothing) {
    set.CalqueSepareDefaut = true;
    ai::LayerHandle labels;
    s.layer->InsertLayer({}, ai::PaintOrder::Above, &labels);
    s.layer->SetLayerTitle(labels, "Rovavu");
    s.layer->SetLayerEditable(labels, false);
    EXPECT_NE(zor::CreationGroupes(nullptr), ai::kNoErr);
    EXPECT_TRUE(layerArt(labels).empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "Impossible, locked layer!");

    // The current layer locked stops it too, with or without the separate layer.
    s.layer->SetLayerEditable(labels, true);
    s.layer->SetLayerEditable(currentLayer(), false);
    for (const bool separate : {true, false}) {
        set.CalqueSepareDefaut = separate;
        EXPECT_NE(zor::CreationGroupes(nullptr), ai::kNoErr);
    }
    EXPECT_TRUE(layerArt(labels).empty());
    EXPECT_TRUE(layerArt(currentLayer()).empty());
    // One alert from the locked label layer plus one from each of the two passes of the loop.
    EXPECT_EQ(alerts().size(), 3u);
}

TEST_F(ConstructionTest, EmptyPreviousLabelGroupIsDisposedOf) {
    // CreationGroupes is called directly because startLabel would add a text frame, and then the
    // group could not become empty.
    ASSERT_EQ(zor::CreationGroupes(nullptr), ai::kNoErr);
    // An abandoned label: its groups removed, the label group left empty.
    s.art->DisposeArt(lab.AHGroupePointes);
    s.art->DisposeArt(lab.AHGroupeTraits);
    // The handle is saved because the next CreationGroupes overwrites lab.AHGroupe with the new
    // group.
    const ai::ArtHandle abandoned = lab.AHGroupe;
    ASSERT_EQ(zor::CreationGroupes(nullptr), ai::kNoErr);
    EXPECT_FALSE(s.art->ValidArt(abandoned, true));
    EXPECT_EQ(layerArt(currentLayer()).size(), 1u);

    // A label with content stays.
    const ai::ArtHandle kept = lab.AHGroupe;
    // The previous group still holds its poles and arrows groups. Those count as content even
    // though they are empty themselves, so it is kept.
    ASSERT_EQ(zor::CreationGroupes(nullptr), ai::kNoErr);
    EXPECT_TRUE(s.art->ValidArt(kept, true));
}

TEST_F(ConstructionTest, DetruitTraceIgnoresDisposedArt) {
    startLabel();
    const ai::ArtHandle text = lab.AHTexte;
    zor::DetruitTrace(lab.AHTexte);
    EXPECT_FALSE(s.art->ValidArt(text, true));
    // Because the handle isn't cleared, a caller may pass it again after the art is gone. The
    // second call and the null handle must both do nothing.
    EXPECT_EQ(lab.AHTexte, text); // the handle is left as it was
    zor::DetruitTrace(lab.AHTexte);
    zor::DetruitTrace(ai::ArtHandle{});
    // Of the four parts, the shape and the groups for poles and arrows remain.
    EXPECT_EQ(children(lab.AHGroupe).size(), 3u);
}

} // namespace
} // namespace ctest
