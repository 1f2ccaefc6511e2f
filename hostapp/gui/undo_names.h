// The names of undo steps made by tool gestures, shown in the Edit menu as "Undo NAME": the
// selection tool moves ("Move"); a plug-in's tool is named after the object it made or worked on
// ("Label" for an object named "Label (rectangle)"), else after the tool.
#pragma once

#include <QString>
#include <vector>

#include "document/document.h"

namespace rvhost {

class Host;

// What the window saw when a gesture began.
struct GestureStart {
    std::vector<ArtHandle> objects; // every layer's outermost art
    ArtHandle pressed;              // the outermost art under the press, if any
};

GestureStart gestureStart(const Document& doc, const ai::RealPoint& pressedAt, double tolerance);

// The name of the step the gesture with the current tool made.
QString gestureStepName(Host& host, const GestureStart& start);

// An object's name as a step name: its words before a parenthesis.
QString stepNameOfObject(const std::string& objectName);

} // namespace rvhost
