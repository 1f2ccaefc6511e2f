// Drawing the whole label under construction. Each arrow's pole and arrowhead are drawn in turn;
// the text and the shape, which only depend on the poles, are placed once, with the last arrow,
// which is the state drawing every arrow completely would leave as well.
#include "construction/arrowheads.h"
#include "construction/assembly.h"
#include "construction/poles.h"
#include "settings/settings.h"
#include "tool/drawing_state.h"

namespace zor {
namespace {

// The direction the arrowhead of arrow i points to, from its tip towards the label.
float arrowheadDirection(int i, float angle) {
    const PointF cursor = label.PositionCurseur;
    switch (settings.TypeHampes) {
    case kPolesHorizontal:
        return cursor.h > label.Clic[i].h ? 0.0f : 180.0f;
    case kPolesVertical:
        return cursor.v > label.Clic[i].v ? 90.0f : -90.0f;
    default:
        return angle;
    }
}

// The line weight, the pole and the arrowhead of arrow i, as the label's assembly draws them.
void drawArrowBody(int8_t i) {
    const auto weight = static_cast<float>(settings.Epaisseur);
    settings.StyleHampe.width = weight;
    settings.StyleEtiquette.width = weight;
    switch (settings.TypeHampes) {
    case kPolesOblique:
        TraceHampeNormale(i, label.AHHampe[i]);
        break;
    case kPolesHorizontal:
        TraceHampeHorizontale(i, label.AHHampe[i]);
        break;
    case kPolesVertical:
        TraceHampeVerticale(i, label.AHHampe[i]);
        break;
    default:
        break;
    }
    if (settings.Zoom != 0)
        TraceFlecheOuPoint(i, label.Clic[i], arrowheadDirection(i, label.AngleHampe[i]));
}

} // namespace

ai::Err drawEveryArrow(uint8_t textFlag) {
    const int n = label.NombrePointesMultiples;
    if (n <= 0)
        return ai::kNoErr;
    for (int8_t i = 0; i + 1 < n; ++i)
        drawArrowBody(i);
    const auto last = static_cast<int8_t>(n - 1);
    return TraceFleche(last, textFlag, label.Clic[last], label.AngleHampe[last]);
}

} // namespace zor
