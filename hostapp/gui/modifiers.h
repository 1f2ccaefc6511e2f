// The modifier bits of tool events from Qt's keyboard modifiers: Ctrl is Command, Shift is
// Shift, Alt is Option and Super/Meta is Control.
#pragma once

#include <cstdint>

#include <Qt>

namespace rvhost {

int32_t toolModifiers(Qt::KeyboardModifiers modifiers);

} // namespace rvhost
