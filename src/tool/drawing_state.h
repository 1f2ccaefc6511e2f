// What the drawing cycle keeps beside the label under construction.
#pragma once

#include <cstdint>

#include "host/result.h"

namespace zor {

struct DrawingState {
    // A drag step has run since the last mouse-down (a press without one may be a long click).
    bool dragged = false;
    // The last mouse-down was an Option-click or a Shift-click (a command, never a long click).
    bool commandClick = false;
};

extern DrawingState drawingState;

// Draws every arrow of the label under construction (poles and arrowheads), then places its
// text, rebuilt first with textFlag 1, and its shape; the code of the last arrow's drawing (0
// without arrows).
ai::Err drawEveryArrow(uint8_t textFlag);

} // namespace zor
