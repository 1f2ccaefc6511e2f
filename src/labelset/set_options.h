// The two options of the labels as a set, kept in the preference store beside the label
// settings: numbering that continues by itself when a document is opened, and tips that follow
// the art they point at.
#pragma once

#include "host/suites_app.h"

namespace zor {

inline constexpr const char* kLabelSetSection = "QORLabels";
inline constexpr const char* kKeyContinueNumbering = "ContinueNumbering";
inline constexpr const char* kKeyTipsFollowArt = "TipsFollowArt";

struct LabelSetOptions {
    bool continueOnOpen = false;
    bool tipsFollowArt = false;
};

inline LabelSetOptions labelSetOptions;

// Reads both options; a missing key or one of another type leaves that option as it was.
void readLabelSetOptions(ai::PreferenceSuite* prefs);
// Writes both options; the first failing code.
ai::Err storeLabelSetOptions(ai::PreferenceSuite* prefs);

} // namespace zor
