// Events the plug-in posts to the host through Qt's event queue.
#pragma once

#include <QEvent>

namespace ai {

// The synthetic function-key event: posted to the application object, it makes the host send
// "AI Track Cursor" to the current tool with the current cursor, as a modifier change does.
constexpr QEvent::Type kSyntheticFunctionKeyEvent = static_cast<QEvent::Type>(QEvent::User + 63);

} // namespace ai
