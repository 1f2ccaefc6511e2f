// Filling a font pop-up from the host's font list, as the panel and the preferences dialog do.
#pragma once

class QComboBox;

namespace zor {

// Empties list, then adds the name of every font of the host's list in order. It stops after the
// first font whose look-up fails; that font's item is still added with the name read so far.
void fillFontList(QComboBox* list);

} // namespace zor
