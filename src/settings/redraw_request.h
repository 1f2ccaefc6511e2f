// The redraw request: after a setting of the label under construction changes, the panel asks
// for the label to be redrawn. Art changes only inside host messages, so the request only marks
// the label and asks the host for a cursor-tracking message, in which the tool redraws it.
#pragma once

namespace zor {

// Sets DoitRedessiner and posts the synthetic function-key event; the host answers with
// "AI Track Cursor" once the current message has returned.
void SimuleAppuiToucheFn();

} // namespace zor
