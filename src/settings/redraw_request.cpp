/*
 * Sets the redraw flag before posting the event that leads to the redraw.
 */
#include "settings/redraw_request.h"

#include "settings/settings.h"
#include "ui/toolkit/services.h"

namespace zor {

void SimuleAppuiToucheFn() {
    label.DoitRedessiner = true;
    tk::postFunctionKeyEvent();
}

} // namespace zor
