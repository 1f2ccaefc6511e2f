/*
 * Links the tool to a panel that may be absent, through two optional function pointers and fields
 * looked up by name, and converts numbers to and from the panel's text. With no panel fields
 * registered, it sets up the label state itself.
 */
#include "tool/panel_link.h"

#include <QString>

#include "construction/panel_fields.h"
#include "construction/styles.h"
#include "host/plugin_globals.h"
#include "settings/copy_rules.h"
#include "settings/settings.h"
#include "tool/cursors.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/text.h"

namespace zor {

ToolPanelHooks toolPanelHooks;

void callActiverZonesZororadava(bool enable) {
    if (toolPanelHooks.ActiverZonesZororadava != nullptr)
        toolPanelHooks.ActiverZonesZororadava(enable ? 1 : 0);
}

void callActivationBoutonsZororadava() {
    if (toolPanelHooks.ActivationBoutonsZororadava != nullptr)
        toolPanelHooks.ActivationBoutonsZororadava();
}

bool readPanelNumber(const char* field, double* value) {
    QString text;
    if (!readPanelField(field, &text))
        return false;
    // The comma becomes a point before parsing, so "2,5" reads as 2.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    *value = tk::doubleValue(text);
    return true;
}

std::string panelNumberText(double value, const char* unit) {
    std::string text = tk::trimmedNumber(value);
    // The separator is changed before the unit is appended, so the unit's own text is untouched.
    if (settings.VirguleOuPoint == ',')
        text = tk::withDecimalComma(std::move(text));
    return text + unit;
}

void prepareWithoutPanel() {
    CalculerCurseurs();
    // The cursors are recalculated on each call, but an existing tie field ends the call here, so
    // the starting values do not overwrite those in use.
    if (tk::findControl(kFieldTie) != nullptr)
        return;
    applyPanelInitialisation();
    if (ai::gSuites != nullptr)
        buildLabelStyles(ai::gSuites->pathStyle);
    createStandInFields();
}

} // namespace zor
