// The host notifications the plug-in follows: art selection changes (the annotations follow the
// selection) and the interface's brightness (the panel follows the theme).
#include "shell/zororadava_plugin.h"
#include "ui/panel/panel_theme.h"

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
        check(AddLabelNotifiers());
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
    if (const Err labels = NotifyLabels(message); labels != kUnhandledMsgErr)
        return labels;
    return kNoErr;
}

// Reads the interface's brightness and theme colours and recolours the panel: its edit fields,
// its page counter, its word pictures and plus signs. A failing colour request leaves that
// colour as it was; the result is the code of the last one.
Err ZororadavaPlugIn::NotifyBrightnessChanged(NotifierMessage*) {
    const Err error = zor::readHostTheme();
    zor::applyThemeColours();
    zor::applyThemePictures();
    return error;
}

} // namespace ai
