/*
 * Gathers a colour's type and components from the global settings, then converts them to a host
 * record or a screen colour. The gathering functions copy the components of all three types, and
 * the type decides which of them a conversion reads. Both conversions treat an unknown type as
 * gray. TrouveAICouleur also stores the stroke and text results in the settings, where
 * ParametresTexte picks up the text colour.
 */
#include "construction/colours.h"

namespace zor {
namespace {

float fraction(double value, double scale) {
    return static_cast<float>(value / scale);
}

} // namespace

// The values fill ColourSetting by position: type, gray, red, green, blue, cyan, magenta, yellow,
// black. Two components swapped here would still compile, so a change to the struct's order must
// be repeated in all the functions below that build one.
ColourSetting strokeColourSetting() {
    const Settings& s = settings;
    return {s.TypeCouleurContours, s.GrisContour,  s.RougeContour,
            s.VertContour,         s.BleuContour,  s.CyanContour,
            s.MagentaContour,      s.JauneContour, s.NoirCMJNContour};
}

ColourSetting fillColourSetting() {
    const Settings& s = settings;
    return {s.TypeCouleurFonds, s.GrisFond,    s.RougeFond, s.VertFond,    s.BleuFond,
            s.CyanFond,         s.MagentaFond, s.JauneFond, s.NoirCMJNFond};
}

ColourSetting textColourSetting() {
    const Settings& s = settings;
    return {s.TypeCouleurTexte, s.GrisTexte,    s.RougeTexte, s.VertTexte,    s.BleuTexte,
            s.CyanTexte,        s.MagentaTexte, s.JauneTexte, s.NoirTexteCMJN};
}

ColourSetting provisionalColourSetting(ColourTarget target) {
    const Settings& s = settings;
    switch (target) {
    case kTargetFill:
        return {s.TypeCouleurFondsProv, s.GrisFondProv,  s.RougeFondProv,
                s.VertFondProv,         s.BleuFondProv,  s.CyanFondProv,
                s.MagentaFondProv,      s.JauneFondProv, s.NoirCMJNFondProv};
    case kTargetText:
        return {s.TypeCouleurTexteProv, s.GrisTexteProv,  s.RougeTexteProv,
                s.VertTexteProv,        s.BleuTexteProv,  s.CyanTexteProv,
                s.MagentaTexteProv,     s.JauneTexteProv, s.NoirTexteCMJNProv};
    // The stroke's working copy, also given for a target that is neither fill nor text.
    default:
        return {s.TypeCouleurContoursProv, s.GrisContourProv,  s.RougeContourProv,
                s.VertContourProv,         s.BleuContourProv,  s.CyanContourProv,
                s.MagentaContourProv,      s.JauneContourProv, s.NoirCMJNContourProv};
    }
}

// Writes just the components its kind uses: three for RGB, four for CMYK, one for gray. The rest
// keep the default of ai::Colour.
ai::Colour hostColour(const ColourSetting& colour) {
    ai::Colour result;
    switch (colour.type) {
    case kColourRGB:
        result.kind = ai::ColourKind::RGB;
        result.c[0] = fraction(colour.red, 255.0);
        result.c[1] = fraction(colour.green, 255.0);
        result.c[2] = fraction(colour.blue, 255.0);
        break;
    case kColourCMYK:
        result.kind = ai::ColourKind::Process;
        result.c[0] = static_cast<float>(colour.cyan * 0.01);
        result.c[1] = static_cast<float>(colour.magenta * 0.01);
        result.c[2] = static_cast<float>(colour.yellow * 0.01);
        result.c[3] = static_cast<float>(colour.black * 0.01);
        break;
    default:
        result.kind = ai::ColourKind::Gray;
        // Gray counts ink, not light: a setting of 30 gives 0.3 here, while screenColour shows it
        // at level 0.7.
        result.c[0] = static_cast<float>(colour.gray * 0.01);
        break;
    }
    return result;
}

ai::Colour TrouveAICouleur(ColourTarget target) {
    switch (target) {
    case kTargetStroke:
        // Stores the colour and returns it in one step, so calling this for its return value also
        // changes the settings.
        return settings.CouleurContours = hostColour(strokeColourSetting());
    case kTargetFill:
        return hostColour(fillColourSetting());
    default:
        return settings.CouleurTexte = hostColour(textColourSetting());
    }
}

RVB CMJNenRVB(float cyan, float magenta, float yellow, float black) {
    // Black covers its share first and the ink takes its part of what is left. With ink 0.5 and
    // black 0.2 the cover is 0.5 * 0.8 + 0.2 = 0.6, so the channel is 0.4 * 65535 = 26214. Black 1
    // gives 0 whatever the inks are.
    auto channel = [black](float ink) { return (1 - (ink * (1 - black) + black)) * 65535; };
    return {channel(cyan), channel(magenta), channel(yellow)};
}

QColor screenColour(const ColourSetting& colour) {
    switch (colour.type) {
    case kColourRGB:
        return QColor::fromRgbF(fraction(colour.red, 255.0), fraction(colour.green, 255.0),
                                fraction(colour.blue, 255.0), 1.0f);
    case kColourCMYK: {
        // CMJNenRVB takes inks from 0 to 1, hence the division of the percentages by 100; its 0 to
        // 65535 results are brought back to 0 to 1 for Qt.
        const RVB rgb = CMJNenRVB(fraction(colour.cyan, 100.0), fraction(colour.magenta, 100.0),
                                  fraction(colour.yellow, 100.0), fraction(colour.black, 100.0));
        return QColor::fromRgbF(rgb.red / 65535, rgb.green / 65535, rgb.blue / 65535, 1.0f);
    }
    default: {
        const float level = 1 - fraction(colour.gray, 100.0);
        return QColor::fromRgbF(level, level, level, 1.0f);
    }
    }
}

} // namespace zor
