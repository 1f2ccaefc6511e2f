// One parsed line of a script: what the headless runner does, with its arguments.
#pragma once

#include <QString>
#include <cstdint>

namespace rvhost {

enum class CommandKind {
    Prefs,
    New,
    Open,
    Tool,
    Move,
    Down,
    Drag,
    Up,
    Modifiers,
    Wait,
    Theme,
    SmartGuides,
    Menu,
    Flyout,
    Set,
    Type, // type CONTROL "TEXT": typed into the field, whose editing goes on
    Choose,
    Click,
    Key,
    Layer,
    Undo,
    Redo,
    Save,
    Export,
    Dump,
    Close,   // close WINDOW: the window's close box
    Window,  // window WINDOW X Y [W H]: moves (and resizes) a window, frame y upwards
    MoveArt, // moveart X Y DX DY: the object at X Y moved by DX DY (width, height)
    Select,  // select X Y: adds the object at X Y to the selection; select none (no point)
};

enum class LayerOp { New, Lock, Unlock, Hide, Show, Current };

// The field-editor commands a `key` line may send, with the keys that produce them.
enum class FieldCommand {
    MoveUp,                     // Up
    MoveDown,                   // Down
    MoveUpAndModifySelection,   // Shift+Up
    MoveDownAndModifySelection, // Shift+Down
    InsertTab,                  // Tab
    InsertBacktab,              // Shift+Tab
    InsertNewline,              // Return
    CancelOperation,            // Escape
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Undo;
    int line = 0; // 1-based line of the script
    QString name; // file, tool name, menu text or control (object name)
    QString text; // the text of `set`
    double x = 0; // point of mouse commands and of `click` (when hasPoint)
    double y = 0; // `new`: page width (x) and height (y) when hasPoint
    bool hasPoint = false;
    double width = 0; // `window`: the new size when hasSize
    double height = 0;
    bool hasSize = false;
    int32_t modifiers = 0; // bits 0x100 command, 0x200 shift, 0x800 option, 0x1000 control
    bool hasModifiers = false;
    double seconds = 0; // `wait`
    double dpi = 144;   // `export` of a PNG
    int64_t number = 0; // `flyout` item, `choose` index
    bool on = false;    // `theme dark`, `smartguides on`
    LayerOp layerOp = LayerOp::New;
    FieldCommand fieldCommand = FieldCommand::MoveUp;
};

} // namespace rvhost
