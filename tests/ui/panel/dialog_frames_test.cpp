/*
 * Checks the first positions computed for the dialogs from a screen's width and height and a
 * colour type. The results are read from global frames, so each test sees what the last
 * computation left there.
 */
#include <gtest/gtest.h>

#include "ui/panel/dialog_frames.h"

namespace {

TEST(DialogFrames, FirstFramesAreCentredAtTwoThirds) {
    zor::computeFirstDialogFrames(1440, 877, 1);
    // x is half the spare width, (1440 - 258) / 2 = 591, and y is two thirds of the spare height.
    EXPECT_EQ(zor::PositionDialogueCouleurs, (tk::Frame{591, 2 * (877 - 251) / 3.0, 258, 251}));
    EXPECT_EQ(zor::PositionDialoguePrefs, (tk::Frame{523.5, 2 * (877 - 354) / 3.0, 393, 354}));
    EXPECT_EQ(zor::PositionDialogueEdi, (tk::Frame{465, 2 * (877 - 443) / 3.0, 510, 443}));
    EXPECT_EQ(zor::PositionDialogueFor, (tk::Frame{465, 140, 510, 667}));
    EXPECT_EQ(zor::PositionDialogueAbo, (tk::Frame{449, 2 * (877 - 412) / 3.0, 542, 412}));
    EXPECT_EQ(zor::PositionDialogueMod, (tk::Frame{461, 422, 518, 244}));
    EXPECT_FALSE(zor::OkMovePrefs);
}

TEST(DialogFrames, ColoursFrameFollowsTheColourTypeAndKeepsItForOthers) {
    const double heights[] = {213, 251, 271};
    for (int type = 0; type < 3; ++type) {
        zor::computeFirstDialogFrames(1000, 800, type);
        EXPECT_EQ(zor::PositionDialogueCouleurs.height, heights[type]);
        EXPECT_EQ(zor::PositionDialogueCouleurs.x, 371);
    }
    const tk::Frame before = zor::PositionDialogueCouleurs;
    // Type 3 has no height of its own, so the colours frame keeps its values for the 1000 x 800
    // screen while the others are recomputed.
    zor::computeFirstDialogFrames(1440, 877, 3);
    EXPECT_EQ(zor::PositionDialogueCouleurs, before);
    EXPECT_EQ(zor::PositionDialoguePrefs.x, 523.5);
}

} // namespace
