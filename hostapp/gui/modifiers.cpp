/*
 * Translates Qt's modifier flags into the plug-in interface's bits with independent tests, so held
 * keys combine and none of the four gives 0.
 */
#include "gui/modifiers.h"

#include "host/messages.h"

namespace rvhost {

int32_t toolModifiers(Qt::KeyboardModifiers modifiers) {
    int32_t bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= ai::kModifierCommand;
    if (modifiers & Qt::ShiftModifier)
        bits |= ai::kModifierShift;
    if (modifiers & Qt::AltModifier)
        bits |= ai::kModifierOption;
    if (modifiers & Qt::MetaModifier)
        bits |= ai::kModifierControl;
    return bits;
}

} // namespace rvhost
