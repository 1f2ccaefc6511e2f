// The control registry: panel and dialog controls that code outside their controller needs,
// published once under the name "G" + the control's name ("GzoneZoom", "GdialoguePRE"). Anyone
// may read it, so label construction and the tool reach panel fields without including the
// panel. Entries do not own their widgets and read as null once a widget is destroyed.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Publishes a control under a name, replacing an earlier entry of that name. A null widget
// removes the entry.
void registerControl(std::string_view name, QWidget* control);
void unregisterControl(std::string_view name);
// The control of that name; null when none was registered or it has been destroyed.
QWidget* findControl(std::string_view name);
// The control as a given class; null when missing or of another class.
template <typename T> T* findControl(std::string_view name) {
    return qobject_cast<T*>(findControl(name));
}
// Names of the live entries, sorted.
std::vector<std::string> registeredControls();
// Empties the registry (when the interface is unloaded).
void clearControls();

} // namespace tk
