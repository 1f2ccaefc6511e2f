// The host notifications the plug-in follows: art selection changes (the annotations follow the
// selection) and the interface's brightness (the panel follows the theme).
#include "shell/zororadava_plugin.h"

namespace ai {

namespace {

constexpr const char* kNotifierName = "ZororadavaPlugIn";

} // namespace

Err ZororadavaPlugIn::AddNotifier(StartupMessage*) {
    return Guarded([&] {
        check(suites().notifier->AddNotifier(self(), kNotifierName, kAIArtSelectionChangedNotifier,
                                             &selectionChangedNotifier_));
        check(suites().notifier->AddNotifier(self(), kNotifierName, kAIUIBrightnessChangedNotifier,
                                             &brightnessChangedNotifier_));
        return kNoErr;
    });
}

Err ZororadavaPlugIn::Notify(NotifierMessage* message) {
    if (message == nullptr)
        return kNoErr;
    if (message->notifier == selectionChangedNotifier_) {
        check(InvalidateWholeView());
        return kNoErr;
    }
    if (message->notifier == brightnessChangedNotifier_)
        return NotifyBrightnessChanged(message);
    return kNoErr;
}

// Reads the interface's brightness and theme colours and recolours the panel. The theme
// values and the panel's fields come with the panel; until then there is nothing to recolour.
Err ZororadavaPlugIn::NotifyBrightnessChanged(NotifierMessage*) {
    return kNoErr;
}

} // namespace ai
