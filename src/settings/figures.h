// The arrowhead and point figures: the loading rule of the current figure and the factory
// custom figures.
#pragma once

#include <cstdint>

namespace ai {
class RealMathSuite;
}

namespace zor {

// Loads the current figure for figure number f (0 to 3) under the current FlechesPoints,
// AnglePointe1, AnglePointe2 and FlagFlechePleinCreuxCreuse, and records f as
// NumeroFlecheDefaut. Any other f changes nothing. The angles go through the host's sine and
// cosine; with no math suite the standard library's are used.
void PointesParDefaut(int32_t f, ai::RealMathSuite* math);

// Puts the factory custom arrowhead into the committed copies (memory only).
void loadFactoryCustomArrowhead();

// Puts the factory corner figure and corner flags into the committed copies (memory only).
void loadFactoryCornerFigure();

} // namespace zor
