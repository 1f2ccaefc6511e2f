// The channels of the colours dialog: the eight components a colour keeps (gray, red, green,
// blue, cyan, magenta, yellow, black), where each lives in the working and committed copies of
// the stroke, fill and text settings, their ranges, and how a typed value becomes a channel value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>

#include "settings/settings.h"

namespace zor::colours {

enum Channel : int32_t {
    kGris = 0,
    kRouge = 1,
    kVert = 2,
    kBleu = 3,
    kCyan = 4,
    kMagenta = 5,
    kJaune = 6,
    kNoir = 7,
};
constexpr int32_t kChannelCount = 8;

// The colour type a channel belongs to.
ColourType channelType(Channel channel);
// The first channel of a type and how many it has (gray 1, RGB 3, CMYK 4).
Channel firstChannel(int32_t type);
int32_t channelCount(int32_t type);
// The largest value of a channel: 255 for red, green and blue, 100 for the others.
double channelMaximum(Channel channel);
// Red, green and blue hold whole numbers; gray and CMYK fields keep fractions.
bool channelIsWhole(Channel channel);

// The working copy of a channel of the stroke, fill or text, and its committed copy.
double& provisionalChannel(ColourTarget target, Channel channel);
double& committedChannel(ColourTarget target, Channel channel);
// The working and committed colour types of the stroke, fill or text.
int32_t& provisionalType(ColourTarget target);
int32_t committedType(ColourTarget target);

// The colour in edit as the dialog's views draw it (alpha 1).
QColor provisionalScreenColour(ColourTarget target);

// A value typed in a field, as the field keeps it: the number at the start of the text ("," or
// "." as the decimal separator; a text without a number reads 0), clamped to 0..maximum. An
// overflowing or not-a-number text never comes out as a value: it reads as the nearest bound.
double typedValue(std::string_view text, double maximum);

// The text of a field for a value: "%g" with the decimal comma of VirguleOuPoint, and for the
// angle fields " °" after it.
std::string fieldText(double value);
std::string angleFieldText(double value);

// Rounds half away from zero, as the keyboard steps do.
double roundHalfAway(double value);

} // namespace zor::colours
