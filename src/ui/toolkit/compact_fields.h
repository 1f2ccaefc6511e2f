// Fields for a crowded panel: an editable combo box whose list arrow is narrow, so that the text
// gets the room the arrow leaves. The look is the application's style otherwise.
#pragma once

class QWidget;

namespace tk {

// The width of a compact combo box's list arrow, its frame line included.
inline constexpr int kCompactArrowWidth = 9;

// Gives every editable combo box inside root the narrow list arrow. The style belongs to root.
void useCompactFields(QWidget* root);

} // namespace tk
