// The three path styles of a label, built from the host's current path style and the colours.
#pragma once

#include <cstdint>

#include "host/result.h"

namespace ai {
class PathStyleSuite;
}

namespace zor {

// Builds StyleEtiquette, StyleHampe and StylePointePleine from the host's current path style
// (so dashes and the like come from it), then the text colour and the styles' colours. Run at
// panel initialisation.
ai::Err buildLabelStyles(ai::PathStyleSuite* pathStyle);

// Writes the current colours into the three styles: the stroke colour into the pole and shape
// styles and as the fill of the filled arrowheads, the fill colour into the shape when it has a
// background. Always 0.
ai::Err MiseAJourStylesZororadava(int32_t = 0);

} // namespace zor
