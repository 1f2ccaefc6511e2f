// The operations that move values between the current, provisional and default copies of the
// label settings. The panel, the preferences dialog, the colours dialog and the editors call
// them when their controls are initialised or confirmed; the controls themselves are theirs.
#pragma once

#include <string>

#include "host/result.h"

namespace ai {
class PreferenceSuite;
class RealMathSuite;
} // namespace ai

namespace zor {

// Panel initialisation: current <- default for the panel's settings, fresh copies of the
// default texts, the tie line in points, and the fixed starting values (oblique poles, a 40 mm
// pole at 30 degrees, automatic value "1", increment 1). The caller builds the styles next.
void applyPanelInitialisation();

// Restore defaults: current <- default for the panel's settings, the figure reloaded, the
// default texts before and after, and the pole angle 45. The pole kind and length, the
// automatic value and the increment stay.
void restoreDefaults(ai::RealMathSuite* math);

// Preferences dialog initialisation: provisional <- default, and provisional <- current for the
// single-copy settings it edits.
void preparePreferencesDialog();

// Preferences dialog OK: default <- provisional, current <- provisional for the single-copy
// settings, the typed texts before and after into both copies, and every key written (KPOLICE
// too). Current copies of settings with a default copy do not change. Every key is attempted;
// the first failing write is returned.
ai::Err commitPreferencesDialog(ai::PreferenceSuite* prefs, const std::string& texteAvant,
                                const std::string& texteApres);

// Preferences dialog Default: the factory values into the provisional copies (not the font).
// The dialog shows empty texts before and after.
void applyPreferencesFactory();

// Colours dialog initialisation: current -> provisional for the colours, the background flag,
// the lock, the two angles and the hollow flag.
void prepareColoursDialog();

// Colours dialog OK: provisional -> current, each colour copying back and storing only the
// components of its type; then the current figure is reloaded when it is figure 1 or 2. The
// caller rebuilds the text colour and the styles next. Returns the first failing write.
ai::Err commitColoursDialog(ai::PreferenceSuite* prefs, ai::RealMathSuite* math);

// Colours dialog Default: gray for all three colours (stroke and text 100, fill 0), both angles
// 17, the hollow triangle and the lock on, in the provisional copies only.
void applyColoursDialogDefaults();

} // namespace zor
