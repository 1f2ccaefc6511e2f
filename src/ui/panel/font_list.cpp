/*
 * Fills a combo box with the host's full font names, in index order, so that item n stands for
 * font n of the host's list.
 */
#include "ui/panel/font_list.h"

#include <QComboBox>

#include <string>

#include "host/plugin_globals.h"
#include "settings/settings.h"

namespace zor {
namespace {
// Font names are read into a buffer of this size.
constexpr std::size_t kFontNameReadBuffer = 1024;
} // namespace

void fillFontList(QComboBox* list) {
    // Cleared before the checks, so a missing font suite or a failed count leaves an empty list,
    // not old names.
    list->clear();
    if (ai::gSuites == nullptr || ai::gSuites->font == nullptr)
        return;
    ai::FontSuite* fonts = ai::gSuites->font;
    int32_t count = 0;
    if (fonts->CountFonts(&count) != ai::kNoErr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        ai::FontHandle font;
        ai::Err error = fonts->IndexFontList(i, &font);
        if (error == ai::kNoErr)
            error = fonts->GetFullFontName(font, &name);
        list->addItem(QString::fromStdString(cutToBuffer(name, kFontNameReadBuffer)));
        if (error != ai::kNoErr)
            return;
    }
}

} // namespace zor
