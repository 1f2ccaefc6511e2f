/*
 * Moves the two flags of the shared labelSetOptions between memory and the preference store, one
 * boolean key each under a common section.
 */
#include "labelset/set_options.h"

namespace zor {

void readLabelSetOptions(ai::PreferenceSuite* prefs) {
    if (prefs == nullptr)
        return;
    bool value = false;
    if (prefs->GetBooleanPreference(kLabelSetSection, kKeyContinueNumbering, &value) == ai::kNoErr)
        labelSetOptions.continueOnOpen = value;
    if (prefs->GetBooleanPreference(kLabelSetSection, kKeyTipsFollowArt, &value) == ai::kNoErr)
        labelSetOptions.tipsFollowArt = value;
}

ai::Err storeLabelSetOptions(ai::PreferenceSuite* prefs) {
    if (prefs == nullptr)
        return ai::kNoSuiteErr;
    const ai::Err first = prefs->PutBooleanPreference(kLabelSetSection, kKeyContinueNumbering,
                                                      labelSetOptions.continueOnOpen);
    // Attempted even when the first write failed, so that trouble with one key does not keep the
    // other option from being stored.
    const ai::Err second = prefs->PutBooleanPreference(kLabelSetSection, kKeyTipsFollowArt,
                                                       labelSetOptions.tipsFollowArt);
    return first != ai::kNoErr ? first : second;
}

} // namespace zor
