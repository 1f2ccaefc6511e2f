// Keyboard stepping in the panel's number fields: the arrow keys change the value by a step (a
// larger one with Shift), show it in the field and write the setting at once, then ask for the
// label to be redrawn; Tab and Shift-Tab move through the fields in the panel's order, leaving
// out the fields the pole type and the text type put aside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/field_commands.h"

namespace zor {

// The number fields of the panel that step.
enum class PanelField {
    Zoom,
    Epaisseur,
    Corps,
    DecalageX,
    DecalageY,
    MargeHoriz,
    MargeVerti,
    AngleHampe,
    Attache,
    LongueurHampe,
    Increment,
};

// The field of an outlet name ("PANzoneZoom"), if it steps.
std::optional<PanelField> panelFieldNamed(std::string_view outlet);

// The value an arrow command gives a field showing text, or nothing for a command that is not
// an arrow key. The millimetre fields give millimetres; the increment is already truncated.
std::optional<double> panelStep(PanelField field, std::string_view command, std::string_view text);

// How the stepped value is shown: "%g" and the field's unit, with the decimal comma when the
// separator is ",".
std::string panelStepText(PanelField field, double value, char separator);

// The panel's Tab order for a pole type and a text type (automatic or free).
std::vector<std::string> panelTabOrder(int poleKind, bool automaticText);

class DelegateTouchesEtiq : public tk::FieldDelegate {
  public:
    // panel: the view whose fields the delegate serves.
    explicit DelegateTouchesEtiq(QWidget* panel) : panel_(panel) {}
    bool doCommandBySelector(QWidget* control, const std::string& command) override;

  private:
    void moveToNeighbour(QWidget* control, bool forward);
    QWidget* panel_;
};

} // namespace zor
