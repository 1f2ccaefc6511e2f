// Undo snapshots, transformation, and change notification.
#include <gtest/gtest.h>

#include "doc_fixture.h"

using namespace rvtest;
using rvhost::Document;

// Takes snapshots, changes the document and restores it, checking that contents, order, handles
// and hit testing return to the earlier state. Art disposed of after a snapshot becomes valid
// again under its old handle, while art and layers made after it become invalid. The remaining
// tests cover transformation and the areas reported to an observer, including the one reported by
// a restore.
TEST(Snapshot, RestorePutsArtBackWithItsHandles) {
    Document doc;
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle kept = addPolyline(doc, {{0, 0}, {10, 0}}, false, group);
    ai::ArtHandle gone = addPolyline(doc, {{0, 50}, {10, 50}}, false, group);
    doc.setTag(gone, "lab", "jj");
    doc.setArtName(gone, "Pole");
    ai::ArtHandle text;
    doc.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal, {5, 5},
                     &text);
    doc.setTextContents(text, "A1");
    auto snap = doc.snapshot();

    // Change everything after the snapshot.
    doc.disposeArt(gone);
    doc.setSegments(kept, {corner(300, 300), corner(310, 300)});
    doc.setTextContents(text, "B2");
    ai::ArtHandle added = addPolyline(doc, {{0, 100}, {10, 100}}, false, group);
    ai::LayerHandle extra;
    doc.insertLayer({}, ai::PaintOrder::Above, &extra);
    // The extra layer was put on top at index 0, so index 1 is the original one.
    doc.setLayerTitle(doc.layerAt(1), "Renamed");

    doc.restore(*snap);
    EXPECT_TRUE(doc.validArt(gone));
    EXPECT_FALSE(doc.validArt(added));
    EXPECT_FALSE(doc.validLayer(extra));
    EXPECT_EQ(doc.layerCount(), 1);
    std::string s;
    doc.layerTitle(doc.layerAt(0), &s);
    EXPECT_EQ(s, "Layer 1");
    EXPECT_EQ(doc.tag(gone, "lab", &s), ai::kNoErr);
    doc.artName(gone, &s);
    EXPECT_EQ(s, "Pole");
    doc.textContents(text, &s);
    EXPECT_EQ(s, "A1");
    // Each child was added on top, so the list runs from the newest to the oldest. Path gone must
    // return to its place between the other two, not to an end.
    EXPECT_EQ(childrenOf(doc, group), (std::vector<ai::ArtHandle>{text, gone, kept}));

    // The spatial index follows the restored geometry.
    ai::HitData h;
    doc.hitTest({5, 50}, 11, 2, &h);
    EXPECT_EQ(h.art, gone);
    doc.hitTest({5, 0}, 11, 2, &h);
    EXPECT_EQ(h.art, kept);
    doc.hitTest({305, 300}, 11, 2, &h);
    EXPECT_FALSE(h.hit);
    doc.hitTest({5, 100}, 11, 2, &h);
    EXPECT_FALSE(h.hit);

    // New art after the restore never revives the handle of art that was undone.
    for (int i = 0; i < 10; ++i)
        addPolyline(doc, {{0, 0}, {1, 1}});
    EXPECT_FALSE(doc.validArt(added));

    // Redo: a snapshot of the later state can be restored in turn.
    auto before = doc.snapshot();
    // Disposing of the group takes kept with it, so its handle is valid below only if the restore
    // worked.
    doc.disposeArt(group);
    doc.restore(*before);
    EXPECT_TRUE(doc.validArt(kept));
}

TEST(Snapshot, SnapshotIsUnaffectedByLaterChanges) {
    Document doc;
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {10, 0}});
    auto snap = doc.snapshot();
    for (int i = 0; i < 200; ++i)
        addPolyline(doc, {{double(i), 0}, {double(i), 10}});
    // The path is cut to one segment, so the count of 2 after restoring can only come from the
    // snapshot.
    doc.setSegments(p, {corner(1, 1)});
    doc.restore(*snap);
    int32_t count = 0;
    doc.segmentCount(p, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(childrenOf(doc, layerGroup(doc)).size(), 1u);
}

TEST(Transform, MovesObjectsWithoutScalingStrokesUnlessAsked) {
    Document doc;
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {10, 0}}, false, group);
    ai::ArtHandle t;
    doc.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal, {1, 2},
                     &t);
    ai::PathStyle style = doc.currentPathStyle();
    style.width = 2;
    doc.setPathStyle(p, style);

    // Scales by 3 and shifts right by 5. The anchor (10, 0) goes to (3 * 10 + 5, 0) = (35, 0), and
    // the text anchor (1, 2) goes to (8, 6).
    ai::RealMatrix scale{3, 0, 0, 3, 5, 0};
    ASSERT_EQ(doc.transformArt(group, scale, 3, ai::kTransformObjects), ai::kNoErr);
    std::vector<ai::PathSegment> segs;
    doc.segments(p, &segs);
    EXPECT_EQ(segs[1].p, (ai::RealPoint{35, 0}));
    doc.pathStyle(p, &style);
    // A line scale of 3 was passed, but without the scale-lines flag it has no effect on the
    // width.
    EXPECT_EQ(style.width, 2);
    ai::RealPoint anchor;
    doc.textAnchor(t, &anchor);
    EXPECT_EQ(anchor, (ai::RealPoint{8, 6}));

    doc.transformArt(p, {}, 3, ai::kTransformObjects | ai::kScaleLines);
    doc.pathStyle(p, &style);
    // With the flag set, the width is multiplied by the line scale: 2 * 3 = 6.
    EXPECT_EQ(style.width, 6);
}

namespace {
// Keeps the reported areas in order of arrival, so the tests can check both their number and their
// sequence.
struct Recorder : rvhost::DocumentObserver {
    std::vector<ai::RealRect> areas;
    void artChanged(const ai::RealRect& area) override { areas.push_back(area); }
};
// Equal edges count as covered, so the flat areas of horizontal lines can be used as the inner
// rectangle. Tests ask for cover, not equality, as a reported area may be larger than the
// geometry.
bool covers(const ai::RealRect& outer, const ai::RealRect& inner) {
    return outer.left <= inner.left && outer.right >= inner.right && outer.bottom <= inner.bottom &&
           outer.top >= inner.top;
}
} // namespace

TEST(Notification, ChangedAreaCoversOldAndNewPlaces) {
    Document doc;
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {10, 0}});
    Recorder rec;
    // Registered after the path was made, so its creation is not among the recorded areas.
    doc.addObserver(&rec);
    uint64_t before = doc.changeCount();
    doc.setSegments(p, {corner(100, 100), corner(110, 100)});
    EXPECT_GT(doc.changeCount(), before);
    // One edit reports twice, first the place the path left and then the place it now takes.
    ASSERT_EQ(rec.areas.size(), 2u);
    EXPECT_TRUE(covers(rec.areas[0], {0, 0, 10, 0}));
    EXPECT_TRUE(covers(rec.areas[1], {100, 100, 110, 100}));
    EXPECT_FALSE(covers(rec.areas[1], {0, 0, 10, 0})); // only the area that changed
    auto snap = doc.snapshot();
    rec.areas.clear();
    doc.disposeArt(p);
    ASSERT_EQ(rec.areas.size(), 1u);
    EXPECT_TRUE(covers(rec.areas[0], {100, 100, 110, 100}));
    // Undoing repaints where the art comes back.
    rec.areas.clear();
    doc.restore(*snap);
    ASSERT_EQ(rec.areas.size(), 1u);
    EXPECT_TRUE(covers(rec.areas[0], {100, 100, 110, 100}));
    // The recorder is declared after the document and so destroyed before it; unregistering keeps
    // the document from holding a dangling pointer.
    doc.removeObserver(&rec);
}
