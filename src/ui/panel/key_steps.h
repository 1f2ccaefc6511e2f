// The stepping arithmetic shared by the panel's and the preferences' arrow keys. Each keyboard
// delegate keeps its own table of which step applies to which field (the two tables differ on
// purpose); the steps themselves are these.
#pragma once

#include <optional>
#include <string_view>

class QWidget;

namespace zor::keysteps {

enum class Arrow { Up, ShiftUp, Down, ShiftDown };

// The arrow a field-editor command stands for ("moveUp:" …), or none.
std::optional<Arrow> arrowOf(std::string_view command);

// The integer nearest to x, halves away from zero.
double nearest(double x);

double atLeast(double value, double minimum);

// Steps of 1 and, with Shift, to the multiples of big; down stops at minimum when one is given.
double wholeSteps(Arrow arrow, double v, double big, std::optional<double> minimum);

// Tenths without Shift (d: the value read with the decimal comma), whole points with Shift;
// never below minimum.
double tenthSteps(Arrow arrow, double v, double d, double minimum);

// A stepped value kept within what the field takes when typed (the largest typed value either
// way), so that holding an arrow key cannot store what typing would refuse.
double typeable(double value);

// Whether Tab may move to the field: shown and enabled.
bool usable(const QWidget* w);

} // namespace zor::keysteps
