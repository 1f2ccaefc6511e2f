/*
 * Translates Qt's keyboard modifiers, given or current, into the bits of ModifierFlag; without an
 * application the current flags are 0.
 */
#include "ui/toolkit/modifiers.h"

#include <QGuiApplication>

namespace tk {

uint32_t modifierFlags(Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= kControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= kAlternateKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= kCommandKeyMask;
    // ControlModifier with ShiftModifier gives bits 20 and 17, 0x120000.
    return flags;
}

uint32_t currentModifierFlags() {
    if (qGuiApp == nullptr)
        return 0;
    return modifierFlags(QGuiApplication::keyboardModifiers());
}

} // namespace tk
