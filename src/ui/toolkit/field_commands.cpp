#include "ui/toolkit/field_commands.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tk {
namespace {

struct CommandKey {
    const char* command;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr CommandKey kCommandKeys[] = {
    {"moveUp:", Qt::Key_Up, Qt::NoModifier},
    {"moveUpAndModifySelection:", Qt::Key_Up, Qt::ShiftModifier},
    {"moveDown:", Qt::Key_Down, Qt::NoModifier},
    {"moveDownAndModifySelection:", Qt::Key_Down, Qt::ShiftModifier},
    {"insertTab:", Qt::Key_Tab, Qt::NoModifier},
    {"insertBacktab:", Qt::Key_Backtab, Qt::ShiftModifier},
};

// Asks a field's delegate about the command keys typed in the field. The filter sits on the
// field itself: an editable combo box or a spin box keeps the keyboard focus and hands keys to
// its inner line edit, and keys sent to that line edit come back to the field when ignored.
class FieldFilter : public QObject {
  public:
    FieldFilter(QWidget* field, FieldDelegate* delegate)
        : QObject(field), field_(field), delegate_(delegate) {
        field->installEventFilter(this);
    }

    FieldDelegate* delegate() const { return delegate_; }
    void setDelegate(FieldDelegate* delegate) { delegate_ = delegate; }

    bool ask(const std::string& command) {
        return delegate_ != nullptr && delegate_->doCommandBySelector(field_, command);
    }

    // The delegate's answer to the last command key that reached the field.
    bool lastConsumed = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || delegate_ == nullptr || !field_->isEnabled())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // A command key typed in the field is the field's, not a shortcut of the host's
            // (the host may bind the arrow keys to nudging art).
            if (!fieldCommandForKey(*static_cast<QKeyEvent*>(event)).empty())
                event->accept();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const std::string command = fieldCommandForKey(*static_cast<QKeyEvent*>(event));
        if (command.empty())
            return false;
        lastConsumed = ask(command);
        return lastConsumed;
    }

  private:
    QWidget* field_;
    FieldDelegate* delegate_;
};

FieldFilter* filterOf(const QWidget* field) {
    if (field == nullptr)
        return nullptr;
    // The filter has no meta-object of its own, so it is found by its C++ type.
    for (QObject* child : field->children()) {
        if (auto* filter = dynamic_cast<FieldFilter*>(child))
            return filter;
    }
    return nullptr;
}

const CommandKey* keyOf(const std::string& command) {
    for (const CommandKey& k : kCommandKeys) {
        if (command == k.command)
            return &k;
    }
    return nullptr;
}

} // namespace

void setFieldDelegate(QWidget* field, FieldDelegate* delegate) {
    if (field == nullptr)
        return;
    if (FieldFilter* filter = filterOf(field)) {
        filter->setDelegate(delegate);
        return;
    }
    if (delegate != nullptr)
        new FieldFilter(field, delegate); // owned by the field
}

FieldDelegate* fieldDelegate(const QWidget* field) {
    const FieldFilter* filter = filterOf(field);
    return filter != nullptr ? filter->delegate() : nullptr;
}

std::string fieldCommandForKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const bool shift = mods & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Up:
        return shift ? "moveUpAndModifySelection:" : "moveUp:";
    case Qt::Key_Down:
        return shift ? "moveDownAndModifySelection:" : "moveDown:";
    case Qt::Key_Tab:
        return shift ? "insertBacktab:" : "insertTab:";
    case Qt::Key_Backtab:
        return "insertBacktab:";
    default:
        return {};
    }
}

bool sendFieldCommand(QWidget* field, const std::string& command) {
    // Nobody can type into a disabled field.
    if (field == nullptr || !field->isEnabled())
        return false;
    FieldFilter* filter = filterOf(field);
    const CommandKey* key = keyOf(command);
    if (key == nullptr)
        return filter != nullptr && filter->ask(command);
    if (filter != nullptr)
        filter->lastConsumed = false;
    QKeyEvent press(QEvent::KeyPress, key->key, key->modifiers);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key->key, key->modifiers);
    QCoreApplication::sendEvent(field, &release);
    return filter != nullptr && filter->lastConsumed;
}

} // namespace tk
