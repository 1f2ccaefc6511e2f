#include "ui/toolkit/field_actions.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace tk {
namespace {

QLineEdit* editOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return nullptr;
}

// Sits on the field that has the keyboard focus (an editable combo box keeps the focus and
// hands keys to its line edit), so it sees Return before the field does.
class FieldAction : public QObject {
  public:
    FieldAction(QWidget* field, std::function<void()> action, ReturnKey returnKey)
        : QObject(field), field_(field), action_(std::move(action)), returnKey_(returnKey) {
        field->installEventFilter(this);
        if (QLineEdit* edit = editOf(field))
            connect(edit, &QLineEdit::editingFinished, this, [this] { runIfChanged(); });
    }

    void replace(std::function<void()> action, ReturnKey returnKey) {
        action_ = std::move(action);
        returnKey_ = returnKey;
    }

    void run() {
        QPointer<QObject> guard(this);
        if (QLineEdit* edit = editOf(field_))
            edit->setModified(false);
        if (action_)
            action_();
    }

    void runIfChanged() {
        QLineEdit* edit = editOf(field_);
        if (edit != nullptr && edit->isModified())
            run();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress || !field_->isEnabled())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QPointer<QObject> guard(this);
        run();
        // Handled here; an ignored key goes on to the window and its default button.
        if (guard != nullptr && returnKey_ == ReturnKey::GoesOn)
            event->ignore();
        else
            event->accept();
        return true;
    }

  private:
    QWidget* field_;
    std::function<void()> action_;
    ReturnKey returnKey_;
};

FieldAction* actionOf(const QWidget* field) {
    if (field == nullptr)
        return nullptr;
    for (QObject* child : field->children()) {
        if (auto* action = dynamic_cast<FieldAction*>(child))
            return action;
    }
    return nullptr;
}

} // namespace

void onFieldAction(QWidget* field, std::function<void()> action, ReturnKey returnKey) {
    if (field == nullptr)
        return;
    if (FieldAction* existing = actionOf(field)) {
        existing->replace(std::move(action), returnKey);
        return;
    }
    new FieldAction(field, std::move(action), returnKey); // owned by the field
}

void commitPendingEdit(QWidget* window) {
    if (window == nullptr)
        return;
    // The focused widget is the field itself or, for a combo box, possibly its line edit.
    for (QWidget* w = window->focusWidget(); w != nullptr && w != window->parentWidget();
         w = w->parentWidget()) {
        if (FieldAction* action = actionOf(w)) {
            action->runIfChanged();
            return;
        }
        if (w->isWindow())
            return;
    }
}

} // namespace tk
