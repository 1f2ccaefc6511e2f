// What the tool asks of the panel: the panel's fields through the control registry, and the two
// panel operations the tool triggers (enabling the panel's controls, showing the chosen shape),
// which the panel's controller supplies when it is loaded. Without a panel every call here does
// nothing, so the tool works, and is tested, on its own.
#pragma once

#include <string>

namespace zor {

struct ToolPanelHooks {
    // ActiverZonesZororadava: enables or disables the panel's controls and sizes the panel.
    void (*ActiverZonesZororadava)(unsigned char enable) = nullptr;
    // ActivationBoutonsZororadava: shows the chosen label shape in the panel's buttons.
    void (*ActivationBoutonsZororadava)() = nullptr;
};

// Set by whoever loads the panel's interface (the shell), before the tool is first selected.
extern ToolPanelHooks toolPanelHooks;

void callActiverZonesZororadava(bool enable);
void callActivationBoutonsZororadava();

// The number typed in a panel field, with a decimal point or comma; false without the field.
bool readPanelNumber(const char* field, double* value);

// A value as the panel shows it: "%.2f" with trailing zeros and a trailing separator removed,
// the decimal comma when VirguleOuPoint is ',', then the unit.
std::string panelNumberText(double value, const char* unit);

// Until the panel exists, the tool prepares the label state the panel's initialisation would
// (the panel's starting values, the styles, stand-ins of its fields, the cursors), once.
void prepareWithoutPanel();

} // namespace zor
