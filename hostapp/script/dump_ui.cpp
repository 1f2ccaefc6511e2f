// The interface part of a dump: the panel, the focus, the windows and the named controls.
#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "script/controls.h"
#include "script/dump.h"

namespace rvhost {

namespace {

// The widget with the keyboard focus; without an active window (the headless panel is a hidden
// window), the widget that gets the focus when the panel's window becomes active.
QJsonValue focusName(const QWidget* panelView) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr && QApplication::activeWindow() != nullptr)
        focus = QApplication::activeWindow()->focusWidget();
    if (focus == nullptr && panelView != nullptr)
        focus = panelView->window()->focusWidget();
    // A focused widget without an object name gives null; no named parent is looked for in its
    // place.
    if (focus == nullptr || focus->objectName().isEmpty())
        return QJsonValue();
    return focus->objectName();
}

QJsonObject control(const QWidget* w) {
    QJsonArray items;
    for (const QString& item : controlItems(w))
        items.append(item);
    // "state" is read as a property by name, so this code needs no knowledge of the widget's
    // class. A widget without it dumps null, not 0.
    const QVariant state = w->property("state");
    QJsonObject out{
        {"text", controlText(w)},
        {"enabled", w->isEnabled()},
        {"hidden", w->isHidden()},
        {"state", state.isValid() ? QJsonValue(state.toInt()) : QJsonValue()},
        {"tooltip", w->toolTip()},
        {"items", items},
        {"class", QString::fromLatin1(w->metaObject()->className())},
    };
    if (const int index = controlIndex(w); index >= 0)
        out["index"] = index;
    // A missing "checked" means that the button cannot be checked or that the widget is no button;
    // an unchecked box has the key with false.
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
        out["checked"] = button->isChecked();
    return out;
}

// A null panel means that none exists, while a panel that exists but is not on screen has "shown"
// false.
QJsonValue panel(const PanelDumpInfo& p) {
    if (!p.exists)
        return QJsonValue();
    QJsonArray flyout;
    for (const FlyoutDumpItem& item : p.flyout) {
        QJsonObject entry{{"n", static_cast<qint64>(item.n)},
                          {"text", QString::fromStdString(item.text)},
                          {"enabled", item.enabled}};
        if (item.separator)
            entry["separator"] = true;
        flyout.append(entry);
    }
    return QJsonObject{
        {"shown", p.shown}, {"width", p.width}, {"height", p.height}, {"flyout", flyout}};
}

} // namespace

// Qt measures y downwards from the top, so the frame's lower edge is subtracted from the bottom of
// the screen. On a screen 1080 high at 0, 0, a frame at y 100 with height 200 gives 1080 - 300 =
// 780.
QJsonArray windowFrameUp(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    // Computed by hand because QRect::bottom() is one less than y plus height. Without a primary
    // screen the empty rectangle makes this 0.
    const int bottom = screenRect.y() + screenRect.height();
    return QJsonArray{frame.x() - screenRect.x(), bottom - (frame.y() + frame.height()),
                      frame.width(), frame.height()};
}

QJsonObject dumpUi(const PanelDumpInfo& p) {
    QJsonObject windows;
    for (QWidget* w : namedWindows()) {
        // Names are keys here, so one window can stand for each: the first in the order of
        // namedWindows.
        if (windows.contains(w->objectName()))
            continue;
        windows[w->objectName()] = QJsonObject{{"shown", w->isVisible()},
                                               {"title", w->windowTitle()},
                                               {"modal", w->isModal()},
                                               {"frame", windowFrameUp(w)}};
    }
    QJsonObject controls;
    forEachNamedWidget(p.view, [&](QWidget* w) {
        // The first widget visited keeps the name. As the visits follow findControl's search
        // order, a later widget with the same name must not overwrite it.
        if (!controls.contains(w->objectName()))
            controls[w->objectName()] = control(w);
    });
    return QJsonObject{{"panel", panel(p)},
                       {"focus", focusName(p.view)},
                       {"windows", windows},
                       {"controls", controls}};
}

} // namespace rvhost
