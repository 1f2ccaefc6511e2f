// The drawers of the built-in art kinds, for the renderer's table of kinds.
#pragma once

#include "io/renderer.h"

namespace rvhost {

ArtDrawer pathDrawer();
ArtDrawer textDrawer();
ArtDrawer imageDrawer();

} // namespace rvhost
