// The keyboard of the colours dialog's value fields: Tab and Shift-Tab go round the angle
// fields and the fields of the type shown, the arrow keys step the value (Shift by tens).
#pragma once

#include <string>

#include "ui/toolkit/field_commands.h"

namespace zor::colours {

class ColoursDialog;

// The new value of a field holding v for a stepping command, within 0 to maximum; the value
// itself for any other command.
double steppedValue(const std::string& command, double v, double maximum);

class DelegateCouleursEtiq : public tk::FieldDelegate {
  public:
    explicit DelegateCouleursEtiq(ColoursDialog& dialog) : dialog_(dialog) {}

    // control:textView:doCommandBySelector: the six commands are always consumed; any other
    // is left to the field.
    bool doCommandBySelector(QWidget* control, const std::string& command) override;

  private:
    void moveFocus(QWidget* control, bool forward);
    void step(QWidget* control, const std::string& command);

    ColoursDialog& dialog_;
};

} // namespace zor::colours
