/*
 * Derives the label's three path styles in settings from one copy of the host's current style,
 * then colours them. The colour step can be run again alone after a colour change, since it leaves
 * line shape and width as they are.
 */
#include "construction/styles.h"

#include "construction/colours.h"
#include "host/suites_art.h"
#include "settings/settings.h"

namespace zor {
namespace {

void setOutline(ai::PathStyle& style) {
    style.strokePaint = true;
    style.cap = ai::LineCap::Round;
    style.join = ai::LineJoin::Miter;
    style.miterLimit = 10;
}

} // namespace

ai::Err buildLabelStyles(ai::PathStyleSuite* pathStyle) {
    if (pathStyle == nullptr)
        return ai::kBadParameterErr;
    ai::PathStyle current;
    // A failure here returns before any of the three styles has been changed.
    if (const ai::Err e = pathStyle->GetCurrentPathStyle(&current))
        return e;
    Settings& s = settings;
    s.StyleEtiquette = current;
    setOutline(s.StyleEtiquette);
    s.StyleHampe = s.StyleEtiquette;
    s.StyleHampe.fillPaint = false;
    setOutline(s.StyleHampe);
    // Copied from the shape style, then switched to fill without stroke, so a filled arrowhead is
    // not widened by an outline.
    s.StylePointePleine = s.StyleEtiquette;
    s.StylePointePleine.fillPaint = true;
    s.StylePointePleine.strokePaint = false;
    // The drawing sets the line weight again before every label.
    s.StyleEtiquette.width = s.StyleHampe.width = static_cast<float>(s.Epaisseur);
    TrouveAICouleur(kTargetText);
    return MiseAJourStylesZororadava();
}

ai::Err MiseAJourStylesZororadava(int32_t) {
    Settings& s = settings;
    const ai::Colour stroke = TrouveAICouleur(kTargetStroke);
    s.StyleEtiquette.fillPaint = s.AvecFond;
    s.StyleHampe.stroke = stroke;
    s.StyleEtiquette.stroke = stroke;
    // Without a background the previous fill colour stays in the style, unused while fillPaint is
    // false.
    if (s.AvecFond)
        s.StyleEtiquette.fill = hostColour(fillColourSetting());
    s.StylePointePleine.fill = stroke;
    return ai::kNoErr;
}

} // namespace zor
