// The pen cursors of the editors' canvases: a pen nib with a plus sign (adding a point) or a
// minus sign (removing one), hot spot at the nib's tip (4, 0).
#pragma once

#include "ui/toolkit/cursors.h"

namespace zor {

const tk::Cursor& CurseurPlumePlus();
const tk::Cursor& CurseurPlumeMoins();

} // namespace zor
