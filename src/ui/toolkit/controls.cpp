/*
 * Gives widgets a common state of 0 or 1, and reads, fills, selects and colours fields.
 * ChoiceButton holds the number itself and derives its icon and pressed look from it in showState.
 * The free state and setState work through the "state" property, the checked flag or both, so one
 * call serves ChoiceButton, CheckBox and plain buttons. After bindState, toggled() carries a plain
 * button's changes into its property.
 */
#include "ui/toolkit/controls.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace tk {

ChoiceButton::ChoiceButton(QWidget* parent) : QToolButton(parent) {
    // Checkable only for the look: the pressed-in state shows the chosen button. The state
    // itself lives in state_ and changes in nextCheckState.
    setCheckable(true);
    setAutoRaise(false);
    showState();
}

void ChoiceButton::setState(int state) {
    const int s = state != 0 ? 1 : 0;
    // Setting the same state again emits nothing: with state_ at 1, setState(5) becomes 1 and
    // returns here.
    if (s == state_)
        return;
    state_ = s;
    showState();
    emit stateChanged(state_);
}

void ChoiceButton::setStateIcon(int state, const QIcon& icon) {
    icons_[state != 0 ? 1 : 0] = icon;
    showState();
}

void ChoiceButton::setPressedState(int state) {
    // Negative values all become -1, which state_ can never equal, so showState leaves the button
    // raised; 7 becomes 1.
    pressedState_ = state < 0 ? -1 : (state != 0 ? 1 : 0);
    showState();
}

// Qt calls this on a click before it emits clicked(), so a handler of clicked() already finds the
// flipped state.
void ChoiceButton::nextCheckState() {
    if (toggles_)
        setState(1 - state_);
    else
        showState(); // undo the checked flip QAbstractButton would have made
}

void ChoiceButton::showState() {
    const QIcon& icon = icons_[state_].isNull() ? icons_[0] : icons_[state_];
    setIcon(icon);
    setChecked(state_ == pressedState_);
}

CheckBox::CheckBox(QWidget* parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void bindState(QAbstractButton* button) {
    if (button == nullptr)
        return;
    button->setProperty("state", button->isChecked() ? 1 : 0);
    QObject::connect(button, &QAbstractButton::toggled, button,
                     [button](bool checked) { button->setProperty("state", checked ? 1 : 0); });
}

int state(const QWidget* control) {
    if (control == nullptr)
        return 0;
    const QVariant v = control->property("state");
    if (v.isValid())
        return v.toInt() != 0 ? 1 : 0;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? 1 : 0;
    return 0;
}

void setState(QWidget* control, int state) {
    if (control == nullptr)
        return;
    const int s = state != 0 ? 1 : 0;
    auto* button = qobject_cast<QAbstractButton*>(control);
    // A ChoiceButton is left out because its checked flag means the pressed look: with
    // pressedState_ 0, checking it for state 1 would draw the wrong state.
    if (button != nullptr && button->isCheckable() &&
        qobject_cast<ChoiceButton*>(button) == nullptr)
        button->setChecked(s == 1); // a bound "state" property follows through toggled()
    // On a ChoiceButton this write runs its own setState; on a widget that is not a checkable
    // button it creates the property if needed. An unbound checkable button gets none, and state()
    // reads its checked flag.
    if (control->property("state").isValid() || button == nullptr || !button->isCheckable())
        control->setProperty("state", s);
}

void selectText(QWidget* field) {
    if (field == nullptr)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->lineEdit() != nullptr)
            combo->lineEdit()->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        spin->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
        text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->selectAll();
    }
}

QString fieldText(const QWidget* field) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    return {};
}

void setFieldText(QWidget* field, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        // QAbstractSpinBox keeps its lineEdit() protected, so the inner editor is found as a child
        // object.
        if (auto* line = spin->findChild<QLineEdit*>())
            line->setText(text);
    }
}

void setTextColor(QWidget* control, const QColor& colour) {
    if (control == nullptr)
        return;
    QPalette palette = control->palette();
    // Labels, fields and buttons take their text colour from different roles, so all three are
    // set, in every colour group.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    control->setPalette(palette);
}

void setBackgroundColor(QWidget* control, const QColor& colour) {
    if (control == nullptr)
        return;
    QPalette palette = control->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, colour);
    control->setPalette(palette);
    // Without this a plain widget such as a label would not paint its Window colour.
    control->setAutoFillBackground(true);
}

} // namespace tk
