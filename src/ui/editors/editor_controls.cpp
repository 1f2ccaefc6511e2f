/*
 * Copies an editor's state into its controls and converts numbers between the figure and the text
 * fields. The display functions read the state through editor() and look the widget up in the
 * registry on every call, so no widget pointer is kept that could outlive its window. After the
 * selection changes, showSelection updates the point number, then the mode buttons and the
 * position fields. Nothing here changes a figure or a selection.
 */
#include "ui/editors/editor_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/editors/figure_model.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/text.h"

namespace zor {

QWidget* editorControl(EditorKind kind, const char* name) {
    const std::string full = std::string(kind == EditorKind::Arrow ? "Gedi" : "Gfor") + name;
    return tk::findControl(full);
}

std::string editorNumberText(double value) {
    std::string text = tk::trimmedNumber(value);
    return settings.VirguleOuPoint == ',' ? tk::withDecimalComma(text) : text;
}

// Both separators are accepted whatever the user's setting is: "2,5" and "2.5" both reach
// floatValue as "2.5".
float typedEditorNumber(const std::string& text) {
    std::string dotted = text;
    for (char& c : dotted) {
        if (c == ',')
            c = '.';
    }
    return tk::floatValue(dotted);
}

void showSelectedPosition(EditorKind kind) {
    const EditorRef e = editor(kind);
    if (elementKind(*e.selection) == ElementKind::Nothing)
        return;
    const PointF p = elementPosition(e, *e.selection);
    tk::setFieldText(editorControl(kind, "PositionX"),
                     QString::fromStdString(editorNumberText(p.h)));
    tk::setFieldText(editorControl(kind, "PositionY"),
                     QString::fromStdString(editorNumberText(p.v)));
}

void showModeButtons(EditorKind kind) {
    const ElementKind chosen = elementKind(*editor(kind).selection);
    if (chosen == ElementKind::Nothing)
        return;
    // State 0 marks the chosen button and 1 the others. Selection 203 is an in handle, so this
    // button gets 1, the in button 0 and the out button 1.
    tk::setState(editorControl(kind, "SelectPointControle"), chosen == ElementKind::Point ? 0 : 1);
    tk::setState(editorControl(kind, "SelectTangenteIn"), chosen == ElementKind::InHandle ? 0 : 1);
    tk::setState(editorControl(kind, "SelectTangenteOut"),
                 chosen == ElementKind::OutHandle ? 0 : 1);
    if (kind == EditorKind::Arrow)
        tk::setState(editorControl(kind, "SelectDebutTrait"),
                     chosen == ElementKind::PoleStart ? 0 : 1);
}

// Enabling the box here undoes disablePointNumber once the selection moves from the pole's
// beginning back to a point or handle.
void showPointNumber(EditorKind kind, int i) {
    QWidget* box = editorControl(kind, "NumeroDuPoint");
    if (box == nullptr)
        return;
    box->setEnabled(true);
    tk::setFieldText(box, QString::number(i));
}

void disablePointNumber(EditorKind kind) {
    if (QWidget* box = editorControl(kind, "NumeroDuPoint"))
        box->setEnabled(false);
}

void showAngleFlag(EditorKind kind) {
    QWidget* box = editorControl(kind, "ArrondiOuNon");
    if (box == nullptr)
        return;
    // The flag is only read here, so it must already match the selected point. The tooltip names
    // the change on offer, not the current state: an angle point gets the round-point text.
    const bool angle = *editor(kind).angleFlag;
    tk::setState(box, angle ? 1 : 0);
    box->setToolTip(angle ? kTipRoundPoint : kTipAnglePoint);
}

void showSelection(EditorKind kind) {
    const int16_t selection = *editor(kind).selection;
    switch (elementKind(selection)) {
    case ElementKind::Nothing:
        return;
    case ElementKind::PoleStart:
        disablePointNumber(kind);
        break;
    default:
        // A handle shows the number of the point it belongs to: selection 403 shows 3.
        showPointNumber(kind, elementPoint(selection));
        break;
    }
    showModeButtons(kind);
    showSelectedPosition(kind);
}

void rebuildPointList(EditorKind kind) {
    auto* box = qobject_cast<QComboBox*>(editorControl(kind, "NumeroDuPoint"));
    if (box == nullptr)
        return;
    // The text is saved because clear() empties the box, and put back at the end. Signals are
    // blocked in between, since clearing and refilling change the current item and would look like
    // a user's choice.
    const QString text = tk::fieldText(box);
    const QSignalBlocker quiet(box);
    box->clear();
    const int n = pointCount(editor(kind).fig);
    for (int k = 0; k < n; ++k)
        box->addItem(QString::fromStdString(tk::format("%d", k)));
    tk::setFieldText(box, text);
}

void showPointCount(EditorKind kind) {
    const int n = pointCount(editor(kind).fig);
    if (auto* label = qobject_cast<QLabel*>(editorControl(kind, "NombreDePoints")))
        label->setText(QString::fromStdString(tk::format("%d points.", n)));
}

void MiseAjourNbrPointsEDI() {
    showPointCount(EditorKind::Arrow);
}

void MiseAjourNbrPointsFOR() {
    showPointCount(EditorKind::Shape);
}

void redrawCanvas(EditorKind kind) {
    // update() only queues the repaint, so several requests made before control returns to the
    // event loop are merged.
    if (QWidget* canvas = editorControl(kind, "DessinEnGrand"))
        canvas->update();
}

void redrawPreview(EditorKind kind) {
    if (QWidget* preview = editorControl(kind, "DessinEchelleUn"))
        preview->update();
}

void redrawEditor(EditorKind kind) {
    redrawPreview(kind);
    redrawCanvas(kind);
}

} // namespace zor
