// Finding the plug-in's controls by object name and acting on them as a user would. The host
// knows nothing of the plug-in's classes: it works with Qt's own widgets and properties.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "script/script_command.h"

class QObject;
class QWidget;

namespace rvhost {

// Every widget (and button group) with that object name: those inside the panel view first,
// then those of the top-level windows, shown windows before hidden ones.
QObject* findControl(const QString& name, QWidget* panelView);

// Calls visit for every named widget inside the panel view and the top-level windows, in the
// order findControl searches; Qt's internal widgets ("qt_…") are left out.
void forEachNamedWidget(QWidget* panelView, const std::function<void(QWidget*)>& visit);

// The widgets to report as windows: top-level widgets with an object name.
QList<QWidget*> namedWindows();

// The top-level window with that object name, shown windows first; null when there is none.
QWidget* findWindow(const QString& name);

// Qt keyboard modifiers for the host's modifier bits (command = Ctrl, shift = Shift,
// option = Alt, control = Meta).
Qt::KeyboardModifiers qtModifiers(int32_t bits);

// Each returns an empty string on success, else the reason for the script's error line.
QString setControlText(QObject* control, const QString& text);
// Gives a field the focus, selects its text and types text over it; the editing goes on, as
// when the user has typed and not yet pressed Return or left the field.
QString typeControlText(QObject* control, const QString& text);
QString chooseControlIndex(QObject* control, int64_t index);
QString clickControl(QObject* control, bool atPoint, double x, double y, int32_t modifiers);
QString sendFieldCommand(QObject* control, FieldCommand command);
// The window's close box.
QString closeWindow(QWidget* window);
// Moves a window so that its frame's bottom-left corner is at x, y (screen coordinates, y
// upwards from the bottom of the primary screen), and resizes it when hasSize.
QString placeWindow(QWidget* window, double x, double y, bool hasSize, double width, double height);

// The text a dump shows for a control, and its list items (combo boxes, lists).
QString controlText(const QWidget* w);
QStringList controlItems(const QWidget* w);
// The chosen index of a combo box, list or tab control; -1 for other controls.
int controlIndex(const QWidget* w);

} // namespace rvhost
