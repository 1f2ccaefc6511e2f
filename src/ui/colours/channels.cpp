/*
 * Finds the settings field behind a colour target and a channel, and converts between typed text
 * and channel values. Two tables of pointers, one for the working copy and one for the committed
 * copy, list the fields in the order of the Channel values, and the accessors index them. What
 * they return refers straight into the global settings, so a write through it takes effect at
 * once. Types and ranges follow from the channel number alone.
 */
#include "ui/colours/channels.h"

#include <algorithm>
#include <cmath>

#include "construction/colours.h"
#include "ui/toolkit/text.h"

namespace zor::colours {
namespace {

// The eight components of one colour, in channel order.
struct Components {
    // Indexed by Channel, so both tables below must keep the order gray, RGB, CMYK; a swapped pair
    // would read and write the wrong component.
    double* value[kChannelCount];
};

// A target that is neither fill nor text gets the stroke's fields, here and in the other target
// switches.
Components provisionalComponents(ColourTarget target) {
    Settings& s = settings;
    switch (target) {
    case kTargetFill:
        return {{&s.GrisFondProv, &s.RougeFondProv, &s.VertFondProv, &s.BleuFondProv,
                 &s.CyanFondProv, &s.MagentaFondProv, &s.JauneFondProv, &s.NoirCMJNFondProv}};
    case kTargetText:
        return {{&s.GrisTexteProv, &s.RougeTexteProv, &s.VertTexteProv, &s.BleuTexteProv,
                 &s.CyanTexteProv, &s.MagentaTexteProv, &s.JauneTexteProv, &s.NoirTexteCMJNProv}};
    default:
        return {{&s.GrisContourProv, &s.RougeContourProv, &s.VertContourProv, &s.BleuContourProv,
                 &s.CyanContourProv, &s.MagentaContourProv, &s.JauneContourProv,
                 &s.NoirCMJNContourProv}};
    }
}

Components committedComponents(ColourTarget target) {
    Settings& s = settings;
    switch (target) {
    case kTargetFill:
        return {{&s.GrisFond, &s.RougeFond, &s.VertFond, &s.BleuFond, &s.CyanFond, &s.MagentaFond,
                 &s.JauneFond, &s.NoirCMJNFond}};
    case kTargetText:
        return {{&s.GrisTexte, &s.RougeTexte, &s.VertTexte, &s.BleuTexte, &s.CyanTexte,
                 &s.MagentaTexte, &s.JauneTexte, &s.NoirTexteCMJN}};
    default:
        return {{&s.GrisContour, &s.RougeContour, &s.VertContour, &s.BleuContour, &s.CyanContour,
                 &s.MagentaContour, &s.JauneContour, &s.NoirCMJNContour}};
    }
}

// An out-of-range channel becomes gray, which keeps the table index within 0 to 7.
Channel validChannel(Channel channel) {
    return channel >= 0 && channel < kChannelCount ? channel : kGris;
}

} // namespace

// The tests run from the top down: 4 and above is CMYK, 1 to 3 RGB, the rest gray. Reversing them
// would make cyan count as RGB.
ColourType channelType(Channel channel) {
    if (channel >= kCyan)
        return kColourCMYK;
    if (channel >= kRouge)
        return kColourRGB;
    return kColourGray;
}

Channel firstChannel(int32_t type) {
    switch (type) {
    case kColourRGB:
        return kRouge;
    case kColourCMYK:
        return kCyan;
    default:
        return kGris;
    }
}

// Together with firstChannel this gives a type's range: CMYK starts at 4 and has 4 channels, so 4
// to 7. An unknown type counts as gray in both.
int32_t channelCount(int32_t type) {
    switch (type) {
    case kColourRGB:
        return 3;
    case kColourCMYK:
        return 4;
    default:
        return 1;
    }
}

double channelMaximum(Channel channel) {
    return channelType(channel) == kColourRGB ? 255 : 100;
}

bool channelIsWhole(Channel channel) {
    return channelType(channel) == kColourRGB;
}

// The table is a temporary, but the reference stays valid because it points into the global
// settings.
double& provisionalChannel(ColourTarget target, Channel channel) {
    return *provisionalComponents(target).value[validChannel(channel)];
}

double& committedChannel(ColourTarget target, Channel channel) {
    return *committedComponents(target).value[validChannel(channel)];
}

int32_t& provisionalType(ColourTarget target) {
    Settings& s = settings;
    switch (target) {
    case kTargetFill:
        return s.TypeCouleurFondsProv;
    case kTargetText:
        return s.TypeCouleurTexteProv;
    default:
        return s.TypeCouleurContoursProv;
    }
}

int32_t committedType(ColourTarget target) {
    const Settings& s = settings;
    switch (target) {
    case kTargetFill:
        return s.TypeCouleurFonds;
    case kTargetText:
        return s.TypeCouleurTexte;
    default:
        return s.TypeCouleurContours;
    }
}

QColor provisionalScreenColour(ColourTarget target) {
    return screenColour(provisionalColourSetting(target));
}

// With a maximum of 255, "12,5" gives 12.5, "300" gives 255 and "-4" gives 0.
double typedValue(std::string_view text, double maximum) {
    // The user may type a decimal comma: the number is read with a point.
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    const double value = tk::doubleValue(number);
    // This test must come before the clamp, whose comparisons are all false for NaN and would let
    // it through.
    if (std::isnan(value))
        return 0;
    // Adding 0 turns a typed "-0" into 0, so the field never shows "-0".
    return std::clamp(value, 0.0, maximum) + 0.0;
}

std::string fieldText(double value) {
    // "%g" keeps six significant digits and drops trailing zeros: 33.3333333 shows as 33.3333, and
    // 50.0 as 50.
    std::string text = tk::format("%g", value);
    if (settings.VirguleOuPoint == ',')
        text = tk::withDecimalComma(text);
    return text;
}

std::string angleFieldText(double value) {
    return fieldText(value) + " °";
}

double roundHalfAway(double value) {
    return std::round(value); // std::round rounds halfway cases away from zero
}

} // namespace zor::colours
