// Layers: order, insertion, deletion, state, and the layer of art.
#include <gtest/gtest.h>

#include "doc_fixture.h"

using namespace rvtest;
using rvhost::Document;

// Inserts, moves, deletes and flags layers, then checks both the layer list and the effect on the
// art they hold. Index 0 is the topmost layer, and a document starts with one layer that is also
// current. New art with a null reference goes to the current layer, so several checks depend on
// which layer that is. Layer handles, like art handles, become invalid once their layer is
// deleted.
TEST(Layers, NewDocumentHasOneCurrentLayerOnUsLetter) {
    Document doc;
    EXPECT_EQ(doc.layerCount(), 1);
    EXPECT_EQ(doc.currentLayer(), doc.layerAt(0));
    std::string title;
    doc.layerTitle(doc.currentLayer(), &title);
    EXPECT_EQ(title, "Layer 1");
    EXPECT_EQ(doc.pageWidth(), 612);
    EXPECT_EQ(doc.pageHeight(), 792);
}

TEST(Layers, InsertAboveAllBelowAndRelative) {
    Document doc;
    ai::LayerHandle first = doc.layerAt(0), top, bottom, mid;
    // A null reference places the layer above or below all others, whereas a given one places it
    // directly beside that layer.
    ASSERT_EQ(doc.insertLayer({}, ai::PaintOrder::Above, &top), ai::kNoErr);
    ASSERT_EQ(doc.insertLayer({}, ai::PaintOrder::Below, &bottom), ai::kNoErr);
    ASSERT_EQ(doc.insertLayer(first, ai::PaintOrder::Above, &mid), ai::kNoErr);
    ASSERT_EQ(doc.layerCount(), 4);
    EXPECT_EQ(doc.layerAt(0), top);
    EXPECT_EQ(doc.layerAt(1), mid);
    EXPECT_EQ(doc.layerAt(2), first);
    EXPECT_EQ(doc.layerAt(3), bottom);
    EXPECT_TRUE(doc.layerAt(4).isNull());
    EXPECT_EQ(doc.currentLayer(), first); // inserting does not change the current layer
    ai::LayerHandle bad;
    // A layer can only be placed beside others, so the inside orders are refused.
    EXPECT_EQ(doc.insertLayer({}, ai::PaintOrder::InsideOnTop, &bad), ai::kBadParameterErr);

    doc.setLayerTitle(top, "Rovavu");
    EXPECT_EQ(doc.findLayer("Rovavu"), top);
    // Titles are matched with regard to case.
    EXPECT_TRUE(doc.findLayer("rovavu").isNull());

    // Art on a layer knows it; art of another layer paints below the upper layer's art.
    ai::ArtHandle topGroup, firstGroup;
    doc.layerArtGroup(top, &topGroup);
    doc.layerArtGroup(first, &firstGroup);
    ai::ArtHandle a = addPolyline(doc, {{0, 0}, {1, 1}}, false, topGroup);
    ai::ArtHandle b = addPolyline(doc, {{0, 0}, {1, 1}}, false, firstGroup);
    ai::LayerHandle of;
    doc.layerOfArt(a, &of);
    EXPECT_EQ(of, top);
    EXPECT_TRUE(doc.paintsAbove(a, b));
    // The new index counts from the top: 3 of four layers is the bottom, giving mid, first,
    // bottom, top. The art on both layers changes its relative order without being touched.
    ASSERT_EQ(doc.moveLayer(top, 3), ai::kNoErr);
    EXPECT_TRUE(doc.paintsAbove(b, a));
}

TEST(Layers, DeleteDisposesArtMovesCurrentAndKeepsTheLast) {
    Document doc;
    ai::LayerHandle first = doc.layerAt(0), second;
    doc.insertLayer({}, ai::PaintOrder::Below, &second);
    // This lands on first, which is still the current layer, and so must go when that layer is
    // deleted.
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {1, 1}});
    ASSERT_EQ(doc.deleteLayer(first), ai::kNoErr);
    EXPECT_FALSE(doc.validArt(p));
    EXPECT_FALSE(doc.validLayer(first));
    EXPECT_EQ(doc.currentLayer(), second);
    // The last layer cannot be deleted, so a document keeps a layer that can be current.
    EXPECT_EQ(doc.deleteLayer(second), ai::kBadParameterErr);
    std::string title;
    // A stale layer handle has its own error code, distinct from the one for stale art.
    EXPECT_EQ(doc.layerTitle(first, &title), ai::kBadHandleErr);
    EXPECT_EQ(doc.setCurrentLayer(first), ai::kBadHandleErr);
    ai::HitData hit;
    // The deleted path ran through this point, so the probe shows that hit testing has forgotten
    // it too.
    doc.hitTest({0.5, 0.5}, ai::kAllHitRequest, 2, &hit);
    EXPECT_FALSE(hit.hit);
}

TEST(Layers, StateFlags) {
    Document doc;
    ai::LayerHandle l = doc.currentLayer();
    // Both start false, the opposite of the defaults expected, so a getter that writes nothing is
    // noticed.
    bool editable = false, visible = false;
    doc.layerEditable(l, &editable);
    doc.layerVisible(l, &visible);
    EXPECT_TRUE(editable && visible);
    doc.setLayerEditable(l, false);
    doc.setLayerVisible(l, false);
    doc.layerEditable(l, &editable);
    doc.layerVisible(l, &visible);
    EXPECT_FALSE(editable || visible);
    ai::RGBColour16 c{1, 2, 3}, back;
    doc.setLayerColour(l, c);
    doc.layerColour(l, &back);
    EXPECT_EQ(back, c);
    // Creating inside a locked layer still works: callers check the flag themselves.
    ai::ArtHandle p;
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &p), ai::kNoErr);
}
