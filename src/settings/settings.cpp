#include "settings/settings.h"

namespace zor {

Settings settings;
LabelState label;

void resetSettings() {
    settings = Settings{};
    label = LabelState{};
}

std::string* texteLibre(int k) {
    std::string* const texts[] = {
        &settings.PtrTexteLibre1,  &settings.PtrTexteLibre2, &settings.PtrTexteLibre3,
        &settings.PtrTexteLibre4,  &settings.PtrTexteLibre5, &settings.PtrTexteLibre6,
        &settings.PtrTexteLibre7,  &settings.PtrTexteLibre8, &settings.PtrTexteLibre9,
        &settings.PtrTexteLibre10,
    };
    if (k < 1 || k > 10)
        return nullptr;
    return texts[k - 1];
}

std::string cutToBuffer(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0)
        return {};
    const std::size_t room = bufferSize - 1;
    if (text.size() <= room)
        return std::string(text);
    std::size_t end = room;
    // A continuation byte (10xxxxxx) at the cut means a character straddles it: back up to the
    // byte that starts that character and cut before it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace zor
