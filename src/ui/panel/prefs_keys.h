// Keyboard stepping in the preferences dialog's number fields: the arrow keys change the value
// by a step (a larger one with Shift) and write the provisional copy at once; Tab and Shift-Tab
// move through the fields in a fixed order, skipping hidden and disabled ones. No redraw of the
// label is requested: the dialog only edits defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/field_commands.h"

namespace zor {

// The number fields of the preferences dialog that step.
enum class PrefsField {
    Epaisseur,
    Zoom,
    Attache,
    Arrondi,
    MargeHoriz,
    MargeVerti,
    DecalageX,
    DecalageY,
    Magnetisme,
    Corps,
};

// The field of an outlet name ("PREzoneZoom"), if it steps.
std::optional<PrefsField> prefsFieldNamed(std::string_view outlet);

// The value an arrow command gives a field showing text, or nothing for a command that is not
// an arrow key. The integer field's result is already truncated.
std::optional<double> prefsStep(PrefsField field, std::string_view command, std::string_view text);

// How the stepped value is shown: "%g" and the field's unit, with the decimal comma when the
// separator is ",".
std::string prefsStepText(PrefsField field, double value, char separator);

// The outlet Tab (forward) or Shift-Tab reaches from a field of the Tab order, before skipping.
std::string prefsTabNeighbour(std::string_view outlet, bool forward);

class DelegatePrefsTouchesEtiq : public tk::FieldDelegate {
  public:
    // window: the dialog whose fields the delegate serves.
    explicit DelegatePrefsTouchesEtiq(QWidget* window) : window_(window) {}
    bool doCommandBySelector(QWidget* control, const std::string& command) override;

  private:
    void moveToNeighbour(QWidget* control, bool forward);
    QWidget* window_;
};

} // namespace zor
