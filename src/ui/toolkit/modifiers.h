// Modifier flags of events with AppKit's bits, for the plug-in's own views and buttons (a
// stepper that steps further with Shift, a canvas click with Command). On Linux the keys map
// as in the host: Ctrl is Command, Shift is Shift, Alt is Option, Super/Meta is Control.
#pragma once

#include <Qt>

#include <cstdint>

namespace tk {

enum ModifierFlag : uint32_t {
    kShiftKeyMask = 1u << 17,
    kControlKeyMask = 1u << 18,
    kAlternateKeyMask = 1u << 19, // Option
    kCommandKeyMask = 1u << 20,
};

uint32_t modifierFlags(Qt::KeyboardModifiers modifiers);
// The flags of the event being handled: the modifiers of the last input event the application
// received (a button's action has no event of its own).
uint32_t currentModifierFlags();

} // namespace tk
