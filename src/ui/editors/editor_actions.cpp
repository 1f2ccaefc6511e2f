/*
 * Carries out what the controls of either editor ask for, on the working copy reached through
 * editor(w.kind). An action changes the grid, tool, selection or figure there, then sets the
 * widgets again from the result and redraws where the drawing is affected. The selection is one
 * number that holds both the element's kind and its point, so changing mode or point means
 * computing it anew. Keys in the three fields pass through EditorFieldDelegate, whose point steps
 * end in selectPointNumber, like a typed number.
 */
#include "ui/editors/editor_actions.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/editors/canvas.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/figure_model.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

// The order is that of the menu's rows, since a row number is used directly as an index here. The
// largest step must fit the int8_t in which the step is stored, which ends at 127.
constexpr int kGridSteps[5] = {5, 10, 20, 50, 100};
constexpr float kLargestTypedValue = 1000;

QString gridStepTitle(int step) {
    return QString::fromStdString(tk::format("Grid spacing =\t%d pts", step));
}

void showGridToggles(const EditorWidgets& w) {
    const EditorRef e = editor(w.kind);
    // The title names what the next choice will do, so a visible grid reads Hide grid.
    w.grid->setItemText(kGridShowHide, *e.gridShown ? "Hide grid" : "Show grid");
    w.grid->setItemText(kGridMagnetism, "Magnetism of the grid");
    w.grid->setItemData(kGridMagnetism, *e.magnetic ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
}

void showNumberBox(const EditorWidgets& w, const QString& text) {
    // The box may have been disabled while the pole's start was selected, so showing a number also
    // enables it.
    w.number->setEnabled(true);
    tk::setFieldText(w.number, text);
}

} // namespace

int gridItemOfStep(int step) {
    for (int k = 0; k < 5; ++k) {
        if (kGridSteps[k] == step)
            return k;
    }
    // A step that is not in the table shows the row of the smallest spacing; the stored step
    // itself is left as it is.
    return kGridStep5;
}

void buildGridMenu(const EditorWidgets& w) {
    // Only existing rows are renamed, so a menu without all its rows is left alone.
    if (w.grid == nullptr || w.grid->count() <= kGridMagnetism)
        return;
    // Holds back the menu's signals until the function ends, so that setting the current row is
    // not taken for a choice.
    const QSignalBlocker quiet(w.grid);
    w.grid->setToolTip("Choice of the grid spacing.");
    for (int k = 0; k < 5; ++k)
        w.grid->setItemText(k, gridStepTitle(kGridSteps[k]));
    showGridToggles(w);
    w.grid->setCurrentIndex(gridItemOfStep(*editor(w.kind).gridStep));
}

void chooseGridItem(const EditorWidgets& w, int item) {
    const EditorRef e = editor(w.kind);
    if (item >= kGridStep5 && item <= kGridStep100)
        *e.gridStep = static_cast<int8_t>(kGridSteps[item]);
    else if (item == kGridShowHide)
        *e.gridShown = !*e.gridShown;
    else if (item == kGridMagnetism)
        *e.magnetic = !*e.magnetic;
    if (w.grid != nullptr && w.grid->count() > kGridMagnetism) {
        const QSignalBlocker quiet(w.grid);
        showGridToggles(w);
        // After a choice of show, hide or magnetism the menu would stay on that row; it is put
        // back on the spacing in use.
        w.grid->setCurrentIndex(gridItemOfStep(*e.gridStep));
    }
    redrawCanvas(w.kind);
}

void showTool(const EditorWidgets& w) {
    const bool pen = *editor(w.kind).tool == kToolPen;
    // The tool in use gets state 0 and the other one state 1.
    tk::setState(w.toolArrow, pen ? 1 : 0);
    tk::setState(w.toolPen, pen ? 0 : 1);
}

void chooseTool(const EditorWidgets& w, EditorTool tool) {
    *editor(w.kind).tool = tool;
    showTool(w);
    // The pen's cursors belong to the pen; the arrow tool has the pointing hand again.
    if (tool == kToolArrow) {
        if (auto* canvas = qobject_cast<EditingCanvas*>(w.canvas))
            canvas->resetCursorRects();
    }
}

// Changes the kind of element and keeps its point: from the out handle of point 3, the point mode
// selects point 3. From the pole's start or from nothing it begins at point 0.
void chooseMode(const EditorWidgets& w, ElementKind mode) {
    const EditorRef e = editor(w.kind);
    const ElementKind current = elementKind(*e.selection);
    int i = 0;
    if (current == ElementKind::Point || current == ElementKind::InHandle ||
        current == ElementKind::OutHandle)
        i = elementPoint(*e.selection);
    // The selection may hold a number that the figure no longer has.
    if (i >= pointCount(e.fig))
        i = 0;
    switch (mode) {
    case ElementKind::Point:
        *e.selection = static_cast<int16_t>(i);
        break;
    case ElementKind::InHandle:
        *e.selection = static_cast<int16_t>(kSelectInHandle + i);
        break;
    case ElementKind::OutHandle:
        *e.selection = static_cast<int16_t>(kSelectOutHandle + i);
        break;
    case ElementKind::PoleStart:
        // Leaves before anything is changed, because the shape editor has no pole.
        if (w.kind != EditorKind::Arrow)
            return;
        *e.selection = kSelectPoleStart;
        break;
    default:
        return;
    }
    if (mode == ElementKind::PoleStart)
        w.number->setEnabled(false);
    else
        showNumberBox(w, QString::number(i));
    showModeButtons(w.kind);
    showSelectedPosition(w.kind);
    redrawCanvas(w.kind);
}

void selectPointNumber(const EditorWidgets& w, int k) {
    const EditorRef e = editor(w.kind);
    const int n = pointCount(e.fig);
    // With five points, 9 becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0 for
    // an empty figure, since clamp needs its bounds in order.
    k = std::clamp(k, 0, std::max(0, n - 1));
    switch (elementKind(*e.selection)) {
    case ElementKind::InHandle:
        *e.selection = static_cast<int16_t>(kSelectInHandle + k);
        break;
    case ElementKind::OutHandle:
        *e.selection = static_cast<int16_t>(kSelectOutHandle + k);
        break;
    // Handles keep their kind and change only their point; from the pole's start or from nothing,
    // the number selects the point itself.
    default:
        *e.selection = static_cast<int16_t>(k);
        recomputeAngleFlag(e);
        showAngleFlag(w.kind);
        break;
    }
    showNumberBox(w, QString::number(k));
    showModeButtons(w.kind);
    showSelectedPosition(w.kind);
    redrawCanvas(w.kind);
}

void pointNumberAction(const EditorWidgets& w) {
    selectPointNumber(w, tk::intValue(tk::fieldText(w.number)));
}

void positionAction(const EditorWidgets& w, bool horizontal) {
    const EditorRef e = editor(w.kind);
    if (elementKind(*e.selection) == ElementKind::Nothing)
        return;
    QLineEdit* field = horizontal ? w.x : w.y;
    // Figures live within a few dozen units of the origin; a typed value is kept within a
    // range the canvas and the label can still draw.
    const float value = std::clamp(typedEditorNumber(field->text().toStdString()),
                                   -kLargestTypedValue, kLargestTypedValue);
    typeSelectionCoordinate(e, horizontal ? kCoordX : kCoordY, value);
    // Writes the accepted value back into the field, so a typed 5000 is seen to become 1000.
    showSelectedPosition(w.kind);
    redrawEditor(w.kind);
}

void selectFirstPoint(const EditorWidgets& w) {
    const EditorRef e = editor(w.kind);
    *e.selection = 0;
    // The list is rebuilt before the box is set, so that the box ends on 0 whatever the rebuilding
    // leaves in it.
    rebuildPointList(w.kind);
    showNumberBox(w, "0");
    showPointCount(w.kind);
    showModeButtons(w.kind);
    showSelectedPosition(w.kind);
    recomputeAngleFlag(e);
    showAngleFlag(w.kind);
}

void roundAngleAction(const EditorWidgets& w) {
    const EditorRef e = editor(w.kind);
    const int n = pointCount(e.fig);
    // The point comes from the number box, not from the selection, so the action also works while
    // a handle is selected.
    const int k = std::clamp(tk::intValue(tk::fieldText(w.number)), 0, std::max(0, n - 1));
    toggleRoundAngle(e, k);
    showAngleFlag(w.kind);
    showSelectedPosition(w.kind);
    redrawEditor(w.kind);
}

void showSymmetry(const EditorWidgets& w) {
    const bool on = *editor(w.kind).symmetric;
    tk::setState(w.symmetry, on ? 1 : 0);
    w.symmetry->setToolTip(on ? kTipSymmetric : kTipIndependent);
}

void symmetryAction(const EditorWidgets& w) {
    bool& on = *editor(w.kind).symmetric;
    on = !on;
    showSymmetry(w);
}

// Tab goes round from X to Y to the number and back to X, and Shift-Tab the other way. True
// reports the command as dealt with, false leaves it to the field.
bool EditorFieldDelegate::doCommandBySelector(QWidget* control, const std::string& command) {
    QWidget* x = w_.x;
    QWidget* y = w_.y;
    QWidget* number = w_.number;
    QWidget* next = nullptr;
    if (command == "insertTab:")
        next = control == x ? y : control == y ? number : control == number ? x : nullptr;
    else if (command == "insertBacktab:")
        next = control == x ? number : control == y ? x : control == number ? y : nullptr;
    if (next != nullptr) {
        tk::selectText(next);
        return true;
    }
    const bool up = command == "moveUp:";
    if (!up && command != "moveDown:")
        return false;
    // The up and down keys are absorbed in X and Y without effect; only the point number steps.
    if (control == x || control == y)
        return true;
    if (control != number)
        return false;
    stepPointNumber(up ? 1 : -1);
    return true;
}

// Steps round the figure: with five points, up from 4 gives 0 and down from 0 gives 4. A typed
// fraction is rounded after the step. In an empty figure a step down gives -1, which
// selectPointNumber brings back to 0.
void EditorFieldDelegate::stepPointNumber(int direction) {
    const int n = pointCount(editor(w_.kind).fig);
    const double value = typedEditorNumber(tk::fieldText(w_.number).toStdString());
    double k = std::round(value + direction);
    if (k > n - 1)
        k = 0;
    if (k < 0)
        k = n - 1;
    std::string text = tk::format("%g", k);
    if (settings.VirguleOuPoint == ',')
        text = tk::withDecimalComma(text);
    tk::setFieldText(w_.number, QString::fromStdString(text));
    selectPointNumber(w_, static_cast<int>(k));
}

} // namespace zor
