// The controls and actions the two editor dialogs share: the grid menu, the tool and mode
// buttons, the point-number box, the position fields, the round/angle and symmetry
// checkboxes, and the keyboard in the three fields.
#pragma once

#include <functional>
#include <string>

#include "ui/editors/editor_state.h"
#include "ui/toolkit/field_commands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tk {
class ChoiceButton;
class CheckBox;
} // namespace tk

namespace zor {

// The common controls of one editor dialog.
struct EditorWidgets {
    EditorKind kind = EditorKind::Arrow;
    QWidget* window = nullptr;
    QWidget* canvas = nullptr;
    QWidget* preview = nullptr;
    QComboBox* grid = nullptr;
    tk::ChoiceButton* toolArrow = nullptr;
    tk::ChoiceButton* toolPen = nullptr;
    tk::ChoiceButton* modePoint = nullptr;
    tk::ChoiceButton* modeIn = nullptr;
    tk::ChoiceButton* modeOut = nullptr;
    tk::ChoiceButton* modePole = nullptr; // arrow editor only
    QComboBox* number = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    tk::CheckBox* round = nullptr;
    tk::CheckBox* symmetry = nullptr;
    QLabel* count = nullptr;
};

// Grid menu items.
enum GridItem : int {
    kGridStep5 = 0,
    kGridStep10 = 1,
    kGridStep20 = 2,
    kGridStep50 = 3,
    kGridStep100 = 4,
    kGridSeparator = 5,
    kGridShowHide = 6,
    kGridMagnetism = 7,
};
// The menu item of a grid step (any other step: item 0).
int gridItemOfStep(int step);
// Titles the grid menu's items 0 to 4, 6 and 7 from the editor's grid state and selects the
// item of the current step.
void buildGridMenu(const EditorWidgets& w);
// A choice in the grid menu.
void chooseGridItem(const EditorWidgets& w, int item);

// The tool buttons show the tool; choosing one sets it.
void showTool(const EditorWidgets& w);
void chooseTool(const EditorWidgets& w, EditorTool tool);

// A mode button: the selection keeps its point and takes that kind. With nothing selected it
// takes point 0.
void chooseMode(const EditorWidgets& w, ElementKind mode);

// Selects point k (brought into 0 to n - 1) in the current mode, as the point-number box and
// the arrow keys do.
void selectPointNumber(const EditorWidgets& w, int k);
// The point-number box's action: the number typed or chosen.
void pointNumberAction(const EditorWidgets& w);

// A position field's action (the typed x or y of the selected element).
void positionAction(const EditorWidgets& w, bool horizontal);

// Point 0 in control-point mode, with the point-number box enabled, the list and the count
// rebuilt, the fields and the angle flag shown.
void selectFirstPoint(const EditorWidgets& w);

// The round/angle checkbox's action on the point shown in the point-number box.
void roundAngleAction(const EditorWidgets& w);
// The symmetry checkbox shows the editor's switch with its tooltip; the action flips it.
void showSymmetry(const EditorWidgets& w);
void symmetryAction(const EditorWidgets& w);

// The keyboard of the three fields: Tab and Shift-Tab move between X, Y and the point number;
// the arrow keys step the point number (with wrap-around) and do nothing in X and Y.
class EditorFieldDelegate : public tk::FieldDelegate {
  public:
    explicit EditorFieldDelegate(const EditorWidgets& widgets) : w_(widgets) {}
    bool doCommandBySelector(QWidget* control, const std::string& command) override;

  private:
    void stepPointNumber(int direction);
    EditorWidgets w_;
};

class DelegateEditeurFlecheEtiq : public EditorFieldDelegate {
  public:
    using EditorFieldDelegate::EditorFieldDelegate;
};

class DelegateEditeurFormeEtiq : public EditorFieldDelegate {
  public:
    using EditorFieldDelegate::EditorFieldDelegate;
};

} // namespace zor
