// Services of the window-system layer that the host may provide: the clock, the cursor over the
// canvas, sounds and web addresses go through the host's services suite when one is installed,
// so scripts advance time without sleeping and the dumps record what was shown and played.
// Without the suite they fall back to the system.
#pragma once

#include <string>

namespace ai {
class HostServicesSuite;
}

namespace tk {

// Installs (or, with null, removes) the host's services. Not owned.
void installHostServices(ai::HostServicesSuite* services);
ai::HostServicesSuite* hostServices();

// The current time in seconds: the host's clock when installed, else a monotonic system clock
// (seconds since its own origin), so differences such as a long click's duration never jump
// with changes of the wall clock.
double now();

// Where a sound of the plug-in's resources is looked up: a name starting with ":" or "/" is a
// resource or file path as given; any other name is looked up under ":/sounds/". When that file
// does not exist, the same name with the extension ".wav" is tried, since Qt's sound effects
// play WAV files.
std::string soundPath(const std::string& resourceName);

// Plays a sound file of the resources ("Pop.aiff"). The sound is recorded with the host first,
// whether it can be played or not. Nothing is played, silently, when the host runs headless,
// the file is missing or unreadable, or there is no audio output.
void playSound(const std::string& resourceName);

// Opens a web address in the default browser (through the host when installed). False for an
// empty or malformed address or when nothing could open it.
bool openURL(const std::string& url);

// Asks the host for a cursor-tracking message: posts the synthetic function-key event
// (ai::kSyntheticFunctionKeyEvent) to the application object through the event queue. It
// arrives after the current message has returned, never during this call.
void postFunctionKeyEvent();

} // namespace tk
