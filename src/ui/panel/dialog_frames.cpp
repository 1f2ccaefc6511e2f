#include "ui/panel/dialog_frames.h"

namespace zor {
namespace {

tk::Frame placed(double w, double h, double width, double height) {
    return {(w - width) / 2, 2 * (h - height) / 3, width, height};
}

} // namespace

void computeFirstDialogFrames(double w, double h, int typeCouleurContours) {
    // The colours dialog grows with the number of sliders of its colour type.
    constexpr double kColoursHeight[] = {213, 251, 271};
    if (typeCouleurContours >= 0 && typeCouleurContours <= 2)
        PositionDialogueCouleurs = placed(w, h, 258, kColoursHeight[typeCouleurContours]);
    PositionDialoguePrefs = placed(w, h, 393, 354);
    PositionDialogueEdi = placed(w, h, 510, 443);
    PositionDialogueFor = placed(w, h, 510, 667);
    PositionDialogueAbo = placed(w, h, 542, 412);
    PositionDialogueMod = placed(w, h, 518, 244);
    OkMovePrefs = false;
}

} // namespace zor
