// Field-editor commands. Keys typed in a text field reach the field's delegate as AppKit's
// editing commands before the field sees them:
//
//   Up "moveUp:", Shift+Up "moveUpAndModifySelection:", Down "moveDown:",
//   Shift+Down "moveDownAndModifySelection:", Tab "insertTab:", Shift+Tab "insertBacktab:".
//
// A delegate that answers true consumes the key; false lets the field handle it as usual. Other
// keys, and these keys with Ctrl, Alt or Meta held, are never turned into commands.
#pragma once

#include <string>

class QKeyEvent;
class QWidget;

namespace tk {

class FieldDelegate {
  public:
    virtual ~FieldDelegate() = default;
    // control is the field the delegate was attached to (the combo box, not its inner line
    // edit). True consumes the command.
    virtual bool doCommandBySelector(QWidget* control, const std::string& command) = 0;
};

// Attaches a delegate to a line edit, an editable combo box or a spin box (null detaches). The
// delegate is not owned and must outlive the field or be detached first. A combo box made
// editable later keeps working: its line edit is looked up at each key.
void setFieldDelegate(QWidget* field, FieldDelegate* delegate);
FieldDelegate* fieldDelegate(const QWidget* field);

// The command a key press stands for, or an empty string.
std::string fieldCommandForKey(const QKeyEvent& event);

// Sends a command to a field exactly as its key would: the delegate is asked first, and when it
// does not consume the command the key goes to the field. Commands without a key go to the
// delegate only. Returns true when the delegate consumed it; false for a null or disabled field
// (nothing happens, as nobody can type there), a field without a delegate (after the key went to
// the field), or a command the delegate declined.
bool sendFieldCommand(QWidget* field, const std::string& command);

} // namespace tk
