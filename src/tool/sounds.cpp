// The tool's sounds. The files are resources of the plug-in; the window-system layer plays
// them (staying silent when a file cannot be loaded or there is no audio output) and reports
// each one to the host.
#include "tool/tool.h"
#include "ui/toolkit/services.h"

namespace zor {
namespace {

constexpr int16_t kSoundFirstArrow = 9000;
constexpr int16_t kSoundLongClick = 9002;

} // namespace

void Sonorise(int16_t code) {
    if (code == kSoundFirstArrow)
        tk::playSound("Pop.aiff");
    else if (code == kSoundLongClick)
        tk::playSound("Bruit.aiff");
    else
        tk::playSound("Tink.aiff");
}

} // namespace zor
