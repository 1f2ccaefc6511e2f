// A text field's action, run when the user ends editing the field, as AppKit's text fields send
// theirs: Return always runs it; leaving the field runs it only when its text changed since the
// last run or since the program last set it. A button that acts on what the fields hold (OK,
// Default) first runs the pending action of the field being edited, so the typed value is what
// it finds, whether it was pressed with a click, with Return or by a script.
#pragma once

#include <functional>

class QWidget;

namespace tk {

// What Return does after the field's action has run.
enum class ReturnKey {
    GoesOn,       // goes on to the window, where it presses the default button
    StaysInField, // ends there
};

// Attaches action to a line edit or an editable combo box (the combo box, not its inner line
// edit). A field has one action; attaching another replaces it.
void onFieldAction(QWidget* field, std::function<void()> action,
                   ReturnKey returnKey = ReturnKey::GoesOn);

// Runs the action of the window's focused field when its text changed and the action has not
// run yet. Does nothing for a field without an action.
void commitPendingEdit(QWidget* window);

} // namespace tk
