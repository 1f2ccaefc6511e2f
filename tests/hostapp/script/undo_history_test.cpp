// The undo history: steps between settles, gestures as one step, redo dropped by a new change.
#include <gtest/gtest.h>

#include "document/document.h"
#include "script/undo_history.h"

using namespace rvhost;

namespace {

int32_t artCount(const Document& doc) {
    ai::ArtHandle group;
    doc.layerArtGroup(doc.currentLayer(), &group);
    int32_t count = 0;
    doc.childCount(group, &count);
    return count;
}

void addPath(Document& doc) {
    ai::ArtHandle path;
    ASSERT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &path), ai::kNoErr);
}

TEST(UndoHistory, AGestureIsOneStepAndANewChangeDropsRedo) {
    Document doc;
    UndoHistory history(doc);
    EXPECT_FALSE(history.canUndo());

    addPath(doc); // one step
    history.settle();
    history.setGesture(true);
    addPath(doc);
    history.settle(); // ignored during the gesture
    addPath(doc);
    history.setGesture(false);
    EXPECT_TRUE(history.canUndo()); // the gesture, not yet settled

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(artCount(doc), 1);
    EXPECT_TRUE(history.canRedo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(artCount(doc), 0);
    EXPECT_FALSE(history.undo());

    ASSERT_TRUE(history.redo());
    EXPECT_EQ(artCount(doc), 1);
    addPath(doc);
    EXPECT_FALSE(history.canRedo()); // the new change will drop the redo step
    history.settle();
    EXPECT_FALSE(history.redo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(artCount(doc), 1);
}

} // namespace

// A step keeps the name it was given while gathered; undo and redo carry it across, and a named
// command that changed nothing leaves no name behind for the next step.
TEST(UndoHistory, StepsKeepTheirNames) {
    Document doc;
    UndoHistory history(doc);
    EXPECT_EQ(history.undoName(), "");
    addPath(doc);
    history.nameStep("Paste");
    EXPECT_EQ(history.undoName(), "Paste") << "not settled yet";
    history.settle();
    history.nameStep("Move");
    history.settle(); // nothing moved
    addPath(doc);
    history.settle();
    EXPECT_EQ(history.undoName(), "");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.undoName(), "Paste");
    EXPECT_EQ(history.redoName(), "");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.redoName(), "Paste");
    EXPECT_EQ(history.undoName(), "");
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(history.undoName(), "Paste");
    history.reset();
    EXPECT_EQ(history.undoName(), "");
    EXPECT_EQ(history.redoName(), "");
}
