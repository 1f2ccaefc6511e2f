// Small symbols of the interface (the editors' tools, the snapping distance, the corners) are
// images of our own, drawn in the control's text colour, so they show whatever fonts are
// installed and follow a light or dark interface.
#pragma once

#include <QIcon>
#include <QString>

class QColor;
class QWidget;

namespace tk {

// The symbol ":/Zororadava/symbols/NAME.svg" drawn in colour at size × size pixels; a null icon
// when the resource is missing.
QIcon symbolIcon(const QString& name, const QColor& colour, int size = 20);

// Shows the symbol on a button (as its icon) or a label (as its picture) in place of its text,
// and draws it again when the control's palette changes.
void showSymbol(QWidget* control, const QString& name);

} // namespace tk
