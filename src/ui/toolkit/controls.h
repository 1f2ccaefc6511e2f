// Controls with an AppKit-like state. A control's state (0 or 1) is the Qt property "state"
// (int), so that anything walking the object tree, the host's dumps among them, reads it without
// knowing these classes. Text, enabled, hidden, tooltip and list items stay Qt's own properties.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QIcon>
#include <QToolButton>

namespace tk {

// An image button whose state is set by the program: in a group of exclusive choices the chosen
// button has state 0 and the others state 1. A click emits clicked() and leaves the state alone,
// unless the button toggles (the colours' lock): then the click flips the state first, as
// AppKit's toggle buttons do before their action runs.
class ChoiceButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool toggles READ toggles WRITE setToggles)
    Q_PROPERTY(int pressedState READ pressedState WRITE setPressedState)

  public:
    explicit ChoiceButton(QWidget* parent = nullptr);

    int state() const { return state_; }
    // Any non-zero value is state 1.
    void setState(int state);

    bool toggles() const { return toggles_; }
    void setToggles(bool toggles) { toggles_ = toggles; }

    // The image shown in a state; a state without an image of its own shows the state 0 image.
    void setStateIcon(int state, const QIcon& icon);

    // The state drawn as a pressed-in button (0 by default, the chosen one of a group); -1 draws
    // both states raised.
    int pressedState() const { return pressedState_; }
    void setPressedState(int state);

  signals:
    void stateChanged(int state);

  protected:
    void nextCheckState() override;

  private:
    void showState();

    int state_ = 0;
    int pressedState_ = 0;
    bool toggles_ = false;
    QIcon icons_[2];
};

// A check box whose "state" property is 1 when checked.
class CheckBox : public QCheckBox {
    Q_OBJECT
    // Changes are signalled by toggled(bool).
    Q_PROPERTY(int state READ state WRITE setState)

  public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

    int state() const { return isChecked() ? 1 : 0; }
    void setState(int state) { setChecked(state != 0); }
};

// Gives a plain Qt button (a check box or a checkable button made by an interface file) a
// "state" property that follows its checked state from now on.
void bindState(QAbstractButton* button);

// The state of any control: its "state" property, else its checked state; 0 for null.
int state(const QWidget* control);
// Sets the state of a control with a "state" property or of a checkable button.
void setState(QWidget* control, int state);

// AppKit's selectText: gives the field the keyboard focus and selects its whole text. Works on
// line edits, editable combo boxes, spin boxes and text edits; anything else only gets the focus.
void selectText(QWidget* field);

// The editing text of a field: a line edit's text, an editable combo box's current text, a
// spin box's text; empty for anything else.
QString fieldText(const QWidget* field);
// Sets the editing text of the same kinds of field.
void setFieldText(QWidget* field, const QString& text);

// setTextColor: the colour of a control's text (labels, fields, buttons).
void setTextColor(QWidget* control, const QColor& colour);
// setBackgroundColor: the colour behind a control's content; the control fills it itself.
void setBackgroundColor(QWidget* control, const QColor& colour);

} // namespace tk
