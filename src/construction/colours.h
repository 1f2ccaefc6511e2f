// The label colours: host colour records of the stroke, fill and text settings, and their
// screen colours for swatches and previews.
#pragma once

#include <cstdint>

#include <QColor>

#include "host/types.h"
#include "settings/settings.h"

namespace zor {

// One colour setting: its type and the components of all three types (gray and CMYK in
// percent, RGB 0 to 255).
struct ColourSetting {
    int32_t type = kColourGray; // ColourType
    double gray = 0;
    double red = 0, green = 0, blue = 0;
    double cyan = 0, magenta = 0, yellow = 0, black = 0;
};

// The current (committed) colour settings, and the colours dialog's working copies.
ColourSetting strokeColourSetting();
ColourSetting fillColourSetting();
ColourSetting textColourSetting();
ColourSetting provisionalColourSetting(ColourTarget target);

// The host colour record of a setting: gray kind 0 (gray / 100), RGB kind 5 (components / 255),
// CMYK kind 1 (components / 100); each fraction computed in double and stored as a float.
// An unknown type gives the gray colour.
ai::Colour hostColour(const ColourSetting& colour);

// The host colour of the text setting, also kept in CouleurTexte; for the stroke it is kept in
// CouleurContours; the fill is only returned.
ai::Colour TrouveAICouleur(ColourTarget target = kTargetText);

struct RVB {
    float red = 0, green = 0, blue = 0; // 0 to 65535
};

// The screen colour of a CMYK colour, components 0 to 1, results 0 to 65535.
RVB CMJNenRVB(float cyan, float magenta, float yellow, float black);

// The colour a setting shows on screen, alpha 1: gray g gives 1 - g/100 on each channel, RGB
// divides by 255, CMYK goes through CMJNenRVB.
QColor screenColour(const ColourSetting& colour);

} // namespace zor
