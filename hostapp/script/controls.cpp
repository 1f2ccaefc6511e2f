/*
 * Finds widgets and button groups by object name, acts on them much as a user would, and reads
 * back their text, items and current index. A caller first looks up a control or window, then
 * hands the pointer to one of the actions. Actions return an empty string on success and otherwise
 * the reason as a message. Those on controls begin with checkUsable, which turns away disabled
 * controls and those behind a modal window. Input goes through synthesized key and mouse events
 * where the widget's own handling matters, and elsewhere through setters, followed by the signals
 * that a user's choice would have sent.
 */
#include "script/controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace rvhost {

namespace {

QString quoted(const QObject* o) {
    return QLatin1Char('"') + o->objectName() + QLatin1Char('"');
}

// Qt gives inner parts of its widgets names that start with qt_, such as the line edit inside a
// spin box. They and unnamed widgets are kept out of listings.
bool internalName(const QString& name) {
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

// Top-level widgets, shown ones first, each list in the application's order.
QList<QWidget*> topLevelsInSearchOrder() {
    QList<QWidget*> shown, hidden;
    for (QWidget* w : QApplication::topLevelWidgets())
        (w->isVisible() ? shown : hidden).append(w);
    return shown + hidden;
}

// Looks at the root itself, then at the widgets below it, then at button groups, which are plain
// QObjects and escape a search for widgets. A widget therefore wins over a group of the same name.
// A null root finds nothing, so callers need not check for a missing panel.
QObject* findIn(QWidget* root, const QString& name) {
    if (root == nullptr)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (auto* w = root->findChild<QWidget*>(name))
        return w;
    return root->findChild<QButtonGroup*>(name);
}

// A Return that the field ignores goes on to its parents and would press a dialog's default
// button; while `set` ends the editing of a field, this filter keeps the Return at the field.
class KeepReturnAtField : public QObject {
  public:
    // A filter on the application sees an event before its receiver does, also when Qt passes an
    // ignored key on to a parent widget. The destructor takes it off again, so its effect ends
    // with the scope.
    explicit KeepReturnAtField(QWidget* field) : field_(field) { qApp->installEventFilter(this); }
    ~KeepReturnAtField() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The field and its inner widgets still get the key, since a spin box or combo box needs
        // it to end the editing. For any other receiver a Return or Enter is swallowed.
        if (field_ && w && (w == field_ || field_->isAncestorOf(w)))
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

  private:
    // Becomes null if handling the key destroys the field, so the filter does not touch a dead
    // widget.
    QPointer<QWidget> field_;
};

// Keyboard focus takes effect in the active window, so a visible window is activated before the
// widget asks for the focus.
void focus(QWidget* w) {
    QWidget* window = w->window();
    if (window->isVisible() && !window->isActiveWindow())
        window->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
    // Handling the press may delete the target, for instance when Escape closes a dialog that
    // deletes itself. The release is then left out.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

// Gives the line edit behind a field, or null if it has none. A spin box's own accessor for it is
// protected, hence the search among its children, and a combo box counts only while it is
// editable.
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

// The modal window that keeps the user's input from w, or null.
const QWidget* blockingModal(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return nullptr;
    // Climbs from the window of w through the windows that own it. If the modal window is on that
    // path, w belongs to it and can be reached: a popup whose parent is the modal dialog is
    // usable, while the main window behind the dialog is not.
    for (const QWidget* window = w->window(); window != nullptr;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == modal)
            return nullptr;
    }
    return modal;
}

// An empty result means usable. An object that is neither a widget nor a group with buttons passes
// too, and the action itself then decides what to do with it.
QString checkUsable(QObject* control) {
    auto* w = qobject_cast<QWidget*>(control);
    // A button group is as reachable as its buttons; each says for itself whether it is enabled.
    auto* group = qobject_cast<QButtonGroup*>(control);
    // The first button stands in for the whole group in the modal test. The enabled test is
    // skipped for groups and made later, in clickNthButton, for the button that was chosen.
    if (group != nullptr && !group->buttons().isEmpty())
        w = group->buttons().first();
    if (w == nullptr)
        return {};
    if (group == nullptr && !w->isEnabled())
        return QStringLiteral("control %1 is disabled").arg(quoted(control));
    if (const QWidget* modal = blockingModal(w))
        return QStringLiteral("control %1 is behind the modal window %2")
            .arg(quoted(control), quoted(modal));
    return {};
}

// Invoking a signal through its meta-method activates it, so connected slots run as if the sender
// had emitted it. With a direct connection the signal goes out before this returns. Arguments must
// come wrapped in Q_ARG with the signal's own parameter types.
template <typename Signal, typename... Args>
void emitSignal(QObject* sender, Signal signal, Args... args) {
    QMetaMethod::fromSignal(signal).invoke(sender, Qt::DirectConnection, args...);
}

// The index counts from 0 and must not be negative. With three buttons, 2 is the last one and 3 is
// refused.
QString clickNthButton(QObject* control, const QList<QAbstractButton*>& buttons, int64_t index) {
    if (index >= buttons.size())
        return QStringLiteral("index %1 is past the last button of %2 (%3 buttons)")
            .arg(index)
            .arg(quoted(control))
            .arg(buttons.size());
    QAbstractButton* button = buttons[static_cast<qsizetype>(index)];
    if (!button->isEnabled())
        return QStringLiteral("button %1 of %2 is disabled").arg(index).arg(quoted(control));
    // click() toggles checkable buttons and sends their signals like a user's click, so exclusive
    // groups update themselves.
    button->click();
    return {};
}

QString pastTheEnd(QObject* control, int64_t index, int count) {
    return QStringLiteral("index %1 is past the last item of %2 (%3 items)")
        .arg(index)
        .arg(quoted(control))
        .arg(count);
}

} // namespace

// The panel view is searched before the top-level windows, so its controls win over others of the
// same name. Among the windows, a shown one wins over a hidden one.
QObject* findControl(const QString& name, QWidget* panelView) {
    if (QObject* found = findIn(panelView, name))
        return found;
    for (QWidget* window : topLevelsInSearchOrder()) {
        if (QObject* found = findIn(window, name))
            return found;
    }
    return nullptr;
}

// A widget can be visited more than once: a panel view that sits in a named window is walked on
// its own and again with that window. The visitor has to cope with that.
void forEachNamedWidget(QWidget* panelView, const std::function<void(QWidget*)>& visit) {
    const auto walk = [&visit](QWidget* root) {
        if (!internalName(root->objectName()))
            visit(root);
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!internalName(w->objectName()))
                visit(w);
        }
    };
    if (panelView != nullptr)
        walk(panelView);
    for (QWidget* window : topLevelsInSearchOrder()) {
        // An unnamed window is skipped with all that it contains, even widgets that have names.
        // The panel view is walked whether or not it has a name itself.
        if (!internalName(window->objectName()))
            walk(window);
    }
}

QList<QWidget*> namedWindows() {
    QList<QWidget*> out;
    for (QWidget* w : topLevelsInSearchOrder()) {
        if (!internalName(w->objectName()))
            out.append(w);
    }
    return out;
}

// Bits can be combined and unknown ones are dropped: 0x300 gives Control with Shift, and 0x400
// adds nothing.
Qt::KeyboardModifiers qtModifiers(int32_t bits) {
    Qt::KeyboardModifiers mods;
    if (bits & 0x100)
        mods |= Qt::ControlModifier;
    if (bits & 0x200)
        mods |= Qt::ShiftModifier;
    if (bits & 0x800)
        mods |= Qt::AltModifier;
    if (bits & 0x1000)
        mods |= Qt::MetaModifier;
    return mods;
}

// Replaces the whole content and ends the editing, so that handlers waiting for a finished edit
// run. Single-line fields end with a Return, text areas by losing the focus.
QString setControlText(QObject* control, const QString& text) {
    if (QString why = checkUsable(control); !why.isEmpty())
        return why;
    auto* w = qobject_cast<QWidget*>(control);
    if (QLineEdit* le = w ? lineEditOf(w) : nullptr) {
        if (le->isReadOnly())
            return QStringLiteral("control %1 is read-only").arg(quoted(control));
        focus(w);
        // Inserting over a selection replaces the old text as an edit, so the undo history
        // survives, which setText() would clear. An empty text empties the field.
        le->selectAll();
        le->insert(text);
        KeepReturnAtField keep(w);
        // The key goes to the control itself and not to its inner line edit, so a spin box or
        // combo box can do its own work on Return.
        sendKey(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return {};
    }
    // For a button group w is null, and casting null gives null again, so a group ends in the
    // refusal below.
    auto* rich = qobject_cast<QTextEdit*>(w);
    auto* plain = qobject_cast<QPlainTextEdit*>(w);
    if (rich == nullptr && plain == nullptr)
        return QStringLiteral("control %1 takes no text").arg(quoted(control));
    if ((rich && rich->isReadOnly()) || (plain && plain->isReadOnly()))
        return QStringLiteral("control %1 is read-only").arg(quoted(control));
    // A text area keeps Return as a line break: editing ends when the focus leaves it.
    focus(w);
    if (rich) {
        rich->selectAll();
        // Inserted as plain text, so markup in the string shows up literally even in a rich text
        // field.
        rich->insertPlainText(text);
    } else {
        plain->selectAll();
        plain->insertPlainText(text);
    }
    w->clearFocus();
    return {};
}

// Like setControlText, but without the Return: the new text stands in the field and the focus
// stays there, as when a user has typed and not yet confirmed. Text areas are refused because they
// have no line edit.
QString typeControlText(QObject* control, const QString& text) {
    if (QString why = checkUsable(control); !why.isEmpty())
        return why;
    auto* w = qobject_cast<QWidget*>(control);
    QLineEdit* le = w ? lineEditOf(w) : nullptr;
    if (le == nullptr)
        return QStringLiteral("control %1 takes no typed line").arg(quoted(control));
    if (le->isReadOnly())
        return QStringLiteral("control %1 is read-only").arg(quoted(control));
    focus(w);
    le->selectAll();
    le->insert(text);
    return {};
}

// Picks an entry by its position, counted from 0 and not negative. The type of the control decides
// what an entry is: a button, a combo box item, a row, a tab or a page. Other widgets are tried as
// containers of buttons at the end.
QString chooseControlIndex(QObject* control, int64_t index) {
    if (QString why = checkUsable(control); !why.isEmpty())
        return why;
    if (auto* group = qobject_cast<QButtonGroup*>(control))
        return clickNthButton(control, group->buttons(), index);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (index >= combo->count())
            return pastTheEnd(control, index, combo->count());
        const int i = static_cast<int>(index);
        combo->setCurrentIndex(i);
        // setCurrentIndex() reports a change of index but not a user's choice, so the two signals
        // for that are sent by hand. They go out even if the item was already the current one, as
        // when a user picks it again.
        emitSignal(combo, &QComboBox::activated, Q_ARG(int, i));
        emitSignal(combo, &QComboBox::textActivated, Q_ARG(QString, combo->itemText(i)));
        return {};
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        // Counts the rows directly below the view's root, so in a tree only the top level shown
        // can be chosen. A view without a model has 0 rows, and any index is refused.
        const int rows = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
        if (index >= rows)
            return pastTheEnd(control, index, rows);
        const QModelIndex item = view->model()->index(int(index), 0, view->rootIndex());
        view->setCurrentIndex(item);
        // Setting the current index moves the selection but does not count as a click, so handlers
        // of clicked and activated are served here, after the view has its new current item.
        emitSignal(view, &QAbstractItemView::clicked, Q_ARG(QModelIndex, item));
        emitSignal(view, &QAbstractItemView::activated, Q_ARG(QModelIndex, item));
        return {};
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (index >= tabs->count())
            return pastTheEnd(control, index, tabs->count());
        tabs->setCurrentIndex(int(index));
        return {};
    }
    if (auto* bar = qobject_cast<QTabBar*>(control)) {
        if (index >= bar->count())
            return pastTheEnd(control, index, bar->count());
        bar->setCurrentIndex(int(index));
        return {};
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(control)) {
        if (index >= stack->count())
            return pastTheEnd(control, index, stack->count());
        stack->setCurrentIndex(int(index));
        return {};
    }
    // A radio group drawn as a container of buttons.
    auto* w = qobject_cast<QWidget*>(control);
    // Buttons directly inside the container are preferred, and deeper ones count only if there are
    // none. A box with two direct buttons and a frame holding a third offers indexes 0 and 1. The
    // order is that of the child list, not of the places on the screen.
    QList<QAbstractButton*> buttons =
        w ? w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)
          : QList<QAbstractButton*>{};
    if (buttons.isEmpty() && w)
        buttons = w->findChildren<QAbstractButton*>();
    if (buttons.isEmpty())
        return QStringLiteral("control %1 has nothing to choose from").arg(quoted(control));
    return clickNthButton(control, buttons, index);
}

// Clicks with the left button. The point, if given, is in the control's own coordinates, from its
// top left corner; otherwise the centre is used.
QString clickControl(QObject* control, bool atPoint, double x, double y, int32_t modifiers) {
    if (QString why = checkUsable(control); !why.isEmpty())
        return why;
    auto* w = qobject_cast<QWidget*>(control);
    if (w == nullptr)
        return QStringLiteral("control %1 cannot be clicked").arg(quoted(control));
    auto* button = qobject_cast<QAbstractButton*>(w);
    // click() carries neither a position nor modifiers, so a button asked for with either of them
    // gets real mouse events below.
    if (button != nullptr && !atPoint && modifiers == 0) {
        // The mouse takes the focus to a button that accepts it, so the field being edited
        // ends its editing first, as under a user's click.
        if ((button->focusPolicy() & Qt::ClickFocus) != 0)
            button->setFocus(Qt::MouseFocusReason);
        button->click();
        return {};
    }
    // The centre is in whole pixels: a widget of 100 by 20 is clicked at 49, 9. The same point is
    // then expressed for the window and for the screen, since a mouse event carries all three.
    const QPointF local = atPoint ? QPointF(x, y) : QPointF(w->rect().center());
    const QPointF inWindow = w->mapTo(w->window(), local);
    const QPointF global = w->mapToGlobal(local);
    const Qt::KeyboardModifiers mods = qtModifiers(modifiers);
    QPointer<QWidget> guard(w);
    QMouseEvent press(QEvent::MouseButtonPress, local, inWindow, global, Qt::LeftButton,
                      Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &press);
    // The press may have deleted the widget, for example by closing its window. That counts as a
    // successful click without a release.
    if (!guard)
        return {};
    // The button state describes the moment after the event, so the release names the left button
    // as its cause but reports none as held.
    QMouseEvent release(QEvent::MouseButtonRelease, local, inWindow, global, Qt::LeftButton,
                        Qt::NoButton, mods);
    QCoreApplication::sendEvent(w, &release);
    return {};
}

// Translates an editing command into the key a user would press and sends it to the control.
// Unlike in setControlText, no filter holds back a Return here, so one that the field ignores can
// go on to the dialog and press its default button.
QString sendFieldCommand(QObject* control, FieldCommand command) {
    if (QString why = checkUsable(control); !why.isEmpty())
        return why;
    auto* w = qobject_cast<QWidget*>(control);
    if (w == nullptr)
        return QStringLiteral("control %1 takes no keys").arg(quoted(control));
    struct KeyOf {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
    };
    // Starts out as the plain Up key, which is why MoveUp has nothing to assign.
    KeyOf k{Qt::Key_Up, Qt::NoModifier, ""};
    switch (command) {
    case FieldCommand::MoveUp:
        break;
    case FieldCommand::MoveDown:
        k = {Qt::Key_Down, Qt::NoModifier, ""};
        break;
    case FieldCommand::MoveUpAndModifySelection:
        k = {Qt::Key_Up, Qt::ShiftModifier, ""};
        break;
    case FieldCommand::MoveDownAndModifySelection:
        k = {Qt::Key_Down, Qt::ShiftModifier, ""};
        break;
    case FieldCommand::InsertTab:
        k = {Qt::Key_Tab, Qt::NoModifier, "\t"};
        break;
    case FieldCommand::InsertBacktab:
        // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still set.
        k = {Qt::Key_Backtab, Qt::ShiftModifier, ""};
        break;
    case FieldCommand::InsertNewline:
        k = {Qt::Key_Return, Qt::NoModifier, "\r"};
        break;
    case FieldCommand::CancelOperation:
        k = {Qt::Key_Escape, Qt::NoModifier, "\x1b"};
        break;
    }
    focus(w);
    sendKey(w, k.key, k.mods, QString::fromLatin1(k.text));
    return {};
}

// Compares top-level widgets only, not their children. If several have the name, a shown one is
// returned before a hidden one.
QWidget* findWindow(const QString& name) {
    for (QWidget* w : topLevelsInSearchOrder()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

QString closeWindow(QWidget* window) {
    if (!window->isVisible())
        return QStringLiteral("the window %1 is not shown").arg(quoted(window));
    if (const QWidget* modal = blockingModal(window))
        return QStringLiteral("the window %1 is behind the modal window %2")
            .arg(quoted(window), quoted(modal));
    // A window may refuse to close in its close event, so an empty result says that closing was
    // asked for. The window may also be deleted here, so the pointer is not used afterwards.
    window->close();
    return {};
}

// Places the window by the lower left corner of its frame, with y counted upward from the bottom
// of the primary screen.
QString placeWindow(QWidget* window, double x, double y, bool hasSize, double width,
                    double height) {
    if (!window->isVisible())
        return QStringLiteral("the window %1 is not shown").arg(quoted(window));
    // The size comes first because the position depends on the height of the frame. It applies to
    // the content, without the title bar and borders.
    if (hasSize)
        window->resize(qRound(width), qRound(height));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    const int frameHeight = window->frameGeometry().height();
    // Turns the upward y into Qt's downward one for the top of the frame. On a screen 1080 high
    // that starts at 0, y = 100 and a frame 300 high give 1080 - 100 - 300 = 680.
    window->move(qRound(x) + area.x(), area.y() + area.height() - qRound(y) - frameHeight);
    return {};
}

// Reads the text a user would see, taken from the first matching type. For a spin box that
// includes prefix and suffix.
QString controlText(const QWidget* w) {
    if (auto* le = qobject_cast<const QLineEdit*>(w))
        return le->text();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (w->isWindow())
        return w->windowTitle();
    // Custom widgets can take part through a property called text. Without one the result is an
    // empty string.
    const QVariant text = w->property("text");
    return text.canConvert<QString>() ? text.toString() : QString();
}

// Lists the rows in the order that chooseControlIndex counts them, so a position in the list can
// be used as its index. Widgets other than combo boxes and item views give an empty list.
QStringList controlItems(const QWidget* w) {
    QStringList items;
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    auto* view = qobject_cast<const QAbstractItemView*>(w);
    if (view == nullptr || view->model() == nullptr)
        return items;
    const int rows = view->model()->rowCount(view->rootIndex());
    for (int r = 0; r < rows; ++r)
        items << view->model()->index(r, 0, view->rootIndex()).data().toString();
    return items;
}

// Gives -1 both when nothing is current and when the widget has no notion of an index. In a tree
// the row is counted within the item's own parent.
int controlIndex(const QWidget* w) {
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentIndex();
    if (auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    if (auto* tabs = qobject_cast<const QTabWidget*>(w))
        return tabs->currentIndex();
    if (auto* bar = qobject_cast<const QTabBar*>(w))
        return bar->currentIndex();
    if (auto* stack = qobject_cast<const QStackedWidget*>(w))
        return stack->currentIndex();
    return -1;
}

} // namespace rvhost
