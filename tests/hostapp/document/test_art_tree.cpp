// The art tree: child order, paint orders, disposal, handle validity, names, tags.
#include <gtest/gtest.h>

#include "doc_fixture.h"

using namespace rvtest;
using rvhost::Document;

// Builds small trees of groups and paths, changes them through Document, and compares sibling
// walks, parents, paint order and error codes with what each step should leave. The tests share no
// state, since each one makes its own document. Handles carry an index and a generation, and the
// disposal test depends on both. Set-up calls are mostly asserted, because later checks mean
// little if the art was not made.
TEST(ArtTree, PaintOrdersPlaceChildrenTopmostFirst) {
    Document doc;
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle a, top, bottom, below, above;
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &a), ai::kNoErr);
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &top), ai::kNoErr);
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, group, &bottom),
              ai::kNoErr);
    // Above and Below take a sibling as the reference, while the inside orders take the parent.
    // From top, a, bottom this puts one child directly under a, and the next call puts one
    // directly over it.
    ASSERT_EQ(doc.newArt(ai::ArtType::Group, ai::PaintOrder::Below, a, &below), ai::kNoErr);
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::Above, a, &above), ai::kNoErr);

    std::vector<ai::ArtHandle> expected{top, above, a, below, bottom};
    EXPECT_EQ(childrenOf(doc, group), expected);
    ai::ArtHandle prior, parent, last;
    doc.priorSibling(a, &prior);
    EXPECT_EQ(prior, above);
    doc.priorSibling(top, &prior);
    EXPECT_TRUE(prior.isNull());
    doc.parent(below, &parent);
    EXPECT_EQ(parent, group);
    doc.lastChild(group, &last);
    EXPECT_EQ(last, bottom);
    // paintsAbove is strict about its argument order, so both directions are checked on the two
    // outermost children.
    EXPECT_TRUE(doc.paintsAbove(top, bottom));
    EXPECT_FALSE(doc.paintsAbove(bottom, top));
}

TEST(ArtTree, ManyInsertionsBetweenTwoSiblingsKeepTheOrder) {
    // Repeated insertion at the same spot exhausts the order keys' gaps and renumbers them.
    Document doc;
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle first, last;
    doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &last);
    doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &first);
    std::vector<ai::ArtHandle> made;
    for (int i = 0; i < 60; ++i) {
        ai::ArtHandle p;
        // Each path goes directly above last and so beneath those made before it. The order
        // becomes first, then the 60 paths from oldest to newest, then last, which gives the 62
        // children expected below.
        ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::Above, last, &p), ai::kNoErr);
        made.push_back(p);
    }
    std::vector<ai::ArtHandle> kids = childrenOf(doc, group);
    ASSERT_EQ(kids.size(), 62u);
    // The sibling walk and paintsAbove must agree for each neighbouring pair; the index is printed
    // to show where they part.
    for (size_t i = 0; i + 1 < kids.size(); ++i)
        EXPECT_TRUE(doc.paintsAbove(kids[i], kids[i + 1])) << i;
}

TEST(ArtTree, NullPrepInsideMeansCurrentLayerAndInvalidPlacesAreRefused) {
    Document doc;
    ai::ArtHandle path, group = layerGroup(doc), out;
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, {}, &path), ai::kNoErr);
    ai::ArtHandle parent;
    doc.parent(path, &parent);
    EXPECT_EQ(parent, group);
    // Without a reference there is no sibling to be below, so null is refused here although it is
    // accepted for the inside orders.
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::Below, {}, &out), ai::kBadParameterErr);
    // A path cannot be a parent.
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, path, &out),
              ai::kBadParameterErr);
    // Art beside a layer's own group would lie outside that group, so the place is refused even
    // though the handle is valid.
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::Above, group, &out),
              ai::kBadParameterErr);
    // Plain newArt refuses texts; the other tests make them with newPointText, which also takes an
    // orientation and an anchor.
    EXPECT_EQ(doc.newArt(ai::ArtType::Text, ai::PaintOrder::InsideOnTop, {}, &out),
              ai::kBadParameterErr);
    // The group belongs to its layer, so it can be neither disposed of nor moved as ordinary art.
    EXPECT_EQ(doc.disposeArt(group), ai::kBadParameterErr);
    EXPECT_EQ(doc.reorderArt(group, ai::PaintOrder::InsideOnTop, group), ai::kBadParameterErr);
}

TEST(ArtTree, DisposeIsRecursiveAndStaleHandlesFailEverywhere) {
    Document doc;
    ai::ArtHandle group = addGroup(doc);
    ai::ArtHandle inner = addGroup(doc, ai::PaintOrder::InsideOnTop, group);
    ai::ArtHandle path = addPolyline(doc, {{0, 0}, {10, 0}}, false, inner);
    doc.setTag(path, "lab", "jj");
    ASSERT_EQ(doc.disposeArt(group), ai::kNoErr);
    for (ai::ArtHandle h : {group, inner, path})
        EXPECT_FALSE(doc.validArt(h));

    // New art reuses the freed slots; the old handles must still fail.
    std::vector<ai::ArtHandle> fresh;
    for (int i = 0; i < 5; ++i)
        fresh.push_back(addPolyline(doc, {{1, 1}, {2, 2}}));
    // Equal indexes prove that a freed slot is in use again. Without that, the checks below might
    // pass merely because the slot is empty, and would not show that the generation is compared.
    bool reused = false;
    for (ai::ArtHandle f : fresh)
        reused = reused || f.index == path.index;
    EXPECT_TRUE(reused);

    ai::ArtHandle h;
    ai::ArtType type;
    std::string s;
    int32_t count;
    ai::RealRect r;
    uint32_t attr;
    EXPECT_FALSE(doc.validArt(path));
    EXPECT_EQ(doc.artType(path, &type), ai::kBadArtErr);
    EXPECT_EQ(doc.parent(path, &h), ai::kBadArtErr);
    EXPECT_EQ(doc.nextSibling(path, &h), ai::kBadArtErr);
    EXPECT_EQ(doc.disposeArt(path), ai::kBadArtErr);
    EXPECT_EQ(doc.segmentCount(path, &count), ai::kBadArtErr);
    EXPECT_EQ(doc.setSegmentCount(path, 3), ai::kBadArtErr);
    EXPECT_EQ(doc.tag(path, "lab", &s), ai::kBadArtErr);
    EXPECT_EQ(doc.artBounds(path, &r), ai::kBadArtErr);
    EXPECT_EQ(doc.setArtAttributes(path, ai::kArtLocked, ai::kArtLocked), ai::kBadArtErr);
    EXPECT_EQ(doc.artAttributes(path, &attr), ai::kBadArtErr);
    // Here the stale handle is the reference, not the target. It yields the bad-art error, unlike
    // the valid but unsuitable references that yield a bad-parameter error.
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, inner, &h),
              ai::kBadArtErr);
    EXPECT_EQ(doc.transformArt(path, {}, 1, ai::kTransformObjects), ai::kBadArtErr);
    // Unknown handles: null, out of range, wrong generation.
    for (ai::ArtHandle bad : {ai::ArtHandle{}, ai::ArtHandle{999999, 1},
                              ai::ArtHandle{fresh[0].index, fresh[0].generation + 100}})
        EXPECT_EQ(doc.artType(bad, &type), ai::kBadArtErr);
}

TEST(ArtTree, ReorderMovesArtWithItsContents) {
    Document doc;
    ai::ArtHandle a = addGroup(doc), b = addGroup(doc); // b above a
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {1, 1}}, false, a);
    // Only a is named in the move; p must still be its child afterwards.
    ASSERT_EQ(doc.reorderArt(a, ai::PaintOrder::InsideOnBottom, b), ai::kNoErr);
    EXPECT_EQ(childrenOf(doc, b), std::vector<ai::ArtHandle>{a});
    EXPECT_EQ(childrenOf(doc, a), std::vector<ai::ArtHandle>{p});
    // By now b contains a, so moving b into a would make a cycle and cut both off from the layer.
    EXPECT_EQ(doc.reorderArt(b, ai::PaintOrder::InsideOnTop, a), ai::kBadParameterErr);
}

TEST(ArtTree, TagsNamesAndAttributes) {
    Document doc;
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {1, 1}});
    std::string value;
    EXPECT_EQ(doc.tag(p, "lab", &value), ai::kNotFoundErr);
    // A null output pointer is allowed and turns the call into a test for presence.
    EXPECT_EQ(doc.tag(p, "lab", nullptr), ai::kNotFoundErr);
    ASSERT_EQ(doc.setTag(p, "lab", "jj"), ai::kNoErr);
    ASSERT_EQ(doc.setTag(p, "FlEl", "x"), ai::kNoErr);
    EXPECT_EQ(doc.tag(p, "lab", &value), ai::kNoErr);
    EXPECT_EQ(value, "jj");
    std::vector<std::pair<std::string, std::string>> all;
    doc.tags(p, &all);
    ASSERT_EQ(all.size(), 2u);
    // FlEl was set second but comes first, so the list does not follow the order of setting.
    EXPECT_EQ(all[0].first, "FlEl"); // ordered by name
    EXPECT_EQ(doc.removeTag(p, "lab"), ai::kNoErr);
    EXPECT_EQ(doc.removeTag(p, "lab"), ai::kNotFoundErr);
    EXPECT_EQ(doc.tag(p, "lab", nullptr), ai::kNotFoundErr);

    // The string starts non-empty so that a call leaving it untouched for unnamed art would fail
    // the next check.
    std::string name = "x";
    doc.artName(p, &name);
    EXPECT_EQ(name, "");
    doc.setArtName(p, "Label (ellipse) é");
    doc.artName(p, &name);
    EXPECT_EQ(name, "Label (ellipse) é");

    uint32_t attr = 0;
    // The second argument selects which flags to write and the third gives their values. Locked is
    // selected but absent from the values, so it is cleared, while hidden is set.
    doc.setArtAttributes(p, ai::kArtLocked | ai::kArtHidden, ai::kArtHidden);
    doc.artAttributes(p, &attr);
    EXPECT_EQ(attr, uint32_t(ai::kArtHidden));
}

TEST(ArtTree, LockingAloneIsNoChangeOfTheDocument) {
    Document doc;
    ai::ArtHandle p = addPolyline(doc, {{0, 0}, {1, 1}});
    // Making the path has already raised the counter, so only the difference from this point
    // counts.
    uint64_t before = doc.changeCount();
    doc.setArtAttributes(p, ai::kArtLocked, ai::kArtLocked);
    doc.setArtAttributes(p, ai::kArtLocked, 0);
    EXPECT_EQ(doc.changeCount(), before);
    // Hiding alters what is painted, so unlike locking it has to raise the counter.
    doc.setArtAttributes(p, ai::kArtHidden, ai::kArtHidden);
    EXPECT_GT(doc.changeCount(), before);
}
