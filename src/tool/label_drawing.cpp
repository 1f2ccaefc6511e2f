// Drawing the whole label under construction. Each arrow's pole and arrowhead are drawn in turn;
// the text and the shape, which only depend on the poles, are placed once, with the last arrow,
// which is the state drawing every arrow completely would leave as well.
#include "construction/assembly.h"
#include "settings/settings.h"
#include "tool/drawing_state.h"

namespace zor {

ai::Err drawEveryArrow(uint8_t textFlag) {
    const int n = label.NombrePointesMultiples;
    if (n <= 0)
        return ai::kNoErr;
    for (int8_t i = 0; i + 1 < n; ++i)
        drawArrowBody(i, label.Clic[i], label.AngleHampe[i]);
    const auto last = static_cast<int8_t>(n - 1);
    return TraceFleche(last, textFlag, label.Clic[last], label.AngleHampe[last]);
}

} // namespace zor
