/*
 * Turns an arrow-key command into a new field value: arrowOf names the arrow, then wholeSteps or
 * tenthSteps computes the stepped number, with typeable as the final bound. The functions keep no
 * state, so callers choose the step and store the result themselves.
 */
#include "ui/panel/key_steps.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "ui/panel/number_display.h"

namespace zor::keysteps {

std::optional<Arrow> arrowOf(std::string_view command) {
    if (command == "moveUp:")
        return Arrow::Up;
    if (command == "moveUpAndModifySelection:")
        return Arrow::ShiftUp;
    if (command == "moveDown:")
        return Arrow::Down;
    if (command == "moveDownAndModifySelection:")
        return Arrow::ShiftDown;
    return std::nullopt;
}

double nearest(double x) {
    return std::round(x);
}

double atLeast(double value, double minimum) {
    return value < minimum ? minimum : value;
}

double wholeSteps(Arrow arrow, double v, double big, std::optional<double> minimum) {
    double result = 0;
    switch (arrow) {
    case Arrow::Up:
        return nearest(v + 1);
    case Arrow::ShiftUp:
        return nearest(v / big + 1) * big;
    case Arrow::Down:
        result = nearest(v - 1);
        break;
    case Arrow::ShiftDown:
        result = nearest(v / big - 1) * big;
        break;
    }
    return minimum ? atLeast(result, *minimum) : result;
}

// Tenths are counted as integers to avoid drift: d = 1.2 gives 12 + 1 = 13, then 1.3.
double tenthSteps(Arrow arrow, double v, double d, double minimum) {
    switch (arrow) {
    case Arrow::Up:
        return nearest(d / 0.1 + 1) * 0.1;
    case Arrow::ShiftUp:
        return nearest(v + 1);
    case Arrow::Down:
        return atLeast(nearest(d / 0.1 - 1) * 0.1, minimum);
    case Arrow::ShiftDown:
        return atLeast(nearest(v - 1), minimum);
    }
    return v;
}

double typeable(double value) {
    return std::clamp(value, -kLargestTypedValue, kLargestTypedValue);
}

bool usable(const QWidget* w) {
    return w != nullptr && !w->isHidden() && w->isEnabled();
}

} // namespace zor::keysteps
