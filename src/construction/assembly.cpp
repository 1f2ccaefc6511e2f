/*
 * Draws one arrow in a fixed order: line weight, pole, arrowhead, then text and shape for the
 * whole label. The pole type in the settings picks the pole and shape functions. Placing the text
 * reads the reference pole and stores the label's length and height, so it comes after the pole
 * and before the shape.
 */
#include "construction/assembly.h"

#include "construction/arrowheads.h"
#include "construction/label_text.h"
#include "construction/poles.h"
#include "construction/shapes.h"

namespace zor {
namespace {

// The direction the arrowhead points to, from the tip towards the label.
float arrowheadDirection(int i, float angle) {
    const PointF cursor = label.PositionCurseur;
    // Straight poles have two possible directions, chosen by the cursor's side of the click. With
    // the click at h 100, a cursor at 140 gives 0 degrees and one at 60 gives 180; equal positions
    // give 180, or -90 for a vertical pole.
    switch (settings.TypeHampes) {
    case kPolesHorizontal:
        return cursor.h > label.Clic[i].h ? 0.0f : 180.0f;
    case kPolesVertical:
        return cursor.v > label.Clic[i].v ? 90.0f : -90.0f;
    default:
        return angle;
    }
}

} // namespace

// Uses i as an index without checking it, so callers must keep it from 0 to kMaxArrows - 1, as
// TraceFleche does.
void drawArrowBody(int8_t i, PointF point, float angle) {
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
    // A negative zoom passes this test but draws nothing, since TraceFlecheOuPoint needs one above
    // 0.
    if (settings.Zoom != 0)
        TraceFlecheOuPoint(i, point, arrowheadDirection(i, angle));
}

ai::Err TraceFleche(int8_t i, uint8_t textFlag, PointF point, float angle) {
    if (i < 0 || i >= kMaxArrows)
        return ai::kBadParameterErr;
    drawArrowBody(i, point, angle);
    TraceTexte(textFlag != 0);

    switch (settings.TypeHampes) {
    case kPolesOblique:
        return TraceEtiquetteClassique();
    case kPolesHorizontal:
        return TraceEtiquetteHorizontale();
    case kPolesVertical:
        return TraceEtiquetteVerticale();
    default:
        return ai::kNoErr;
    }
}

} // namespace zor
