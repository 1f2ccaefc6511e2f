/*
 * Copies the host interface's brightness and four theme colours into shared globals, then paints
 * the panel's controls from them. readHostTheme is the writer; applyThemeColours and
 * applyThemePictures only read the globals, so a change in the host reaches the panel once the
 * read has run and both of them after it. Controls are looked up by registry name at each call,
 * and a name that gives no widget is skipped.
 */
#include "ui/panel/panel_theme.h"

#include <QWidget>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/registry.h"

namespace zor {
namespace {

// The panel's edit fields that follow the theme's field colours.
constexpr const char* kThemedFields[] = {
    "GzoneZoom",         "GzoneEpaisseur",    "GzoneTexteLibre",    "GzoneCorps",
    "GzoneDecalageXSeg", "GzoneDecalageYSeg", "GzoneLongueurHampe", "GzoneMargeHoriz",
    "GzoneMargeVerti",   "GzoneAngleHampe",   "GzoneTexteAuto",     "GzoneAttache",
};

void setShown(const char* name, bool shown) {
    if (QWidget* w = tk::findControl(name))
        w->setHidden(!shown);
}

// Asks one theme colour; the four floats come in the order alpha, red, green, blue.
ai::Err readColour(ai::UIThemeSuite* theme, int32_t kind, float& r, float& g, float& b, float& a) {
    ai::ThemeColour colour; // the request starts as alpha 1, the rest 0
    const ai::Err error = theme->GetUIThemeColor(ai::kThemePanelInterface, kind, &colour);
    if (error != ai::kNoErr)
        return error;
    // The outputs are the caller's globals, so they are written only after a successful request; a
    // refused colour keeps its last value, at first the default set in the header.
    a = colour.alpha;
    r = colour.red;
    g = colour.green;
    b = colour.blue;
    return ai::kNoErr;
}

} // namespace

ai::Err readHostTheme() {
    if (ai::gSuites == nullptr || ai::gSuites->uiTheme == nullptr)
        return ai::kNoSuiteErr;
    ai::UIThemeSuite* theme = ai::gSuites->uiTheme;
    // Seeded with the current value and copied back only on success, so a failing query leaves
    // InterfaceSombre as it was.
    bool dark = InterfaceSombre;
    if (theme->IsDark(&dark) == ai::kNoErr)
        InterfaceSombre = dark;
    // The colours are asked independently: an error in one of the first three neither stops the
    // next request nor shows in the result.
    readColour(theme, ai::kThemePanelBackground, RougeTheme, VertTheme, BleuTheme, AlphaTheme);
    readColour(theme, ai::kThemePanelText, RougeTexteTheme, VertTexteTheme, BleuTexteTheme,
               AlphaTexteTheme);
    readColour(theme, ai::kThemeEditFieldBackground, RougeFondTheme, VertFondTheme, BleuFondTheme,
               AlphaFondTheme);
    return readColour(theme, ai::kThemeEditFieldText, RougeTexteEditTheme, VertTexteEditTheme,
                      BleuTexteEditTheme, AlphaTexteEditTheme);
}

void applyThemeColours() {
    const QColor background =
        tk::calibratedRGB(RougeFondTheme, VertFondTheme, BleuFondTheme, AlphaFondTheme);
    const QColor text = tk::calibratedRGB(RougeTexteEditTheme, VertTexteEditTheme,
                                          BleuTexteEditTheme, AlphaTexteEditTheme);
    for (const char* name : kThemedFields) {
        if (QWidget* field = tk::findControl(name)) {
            tk::setBackgroundColor(field, background);
            tk::setTextColor(field, text);
        }
    }
    if (QWidget* counter = tk::findControl("GnumeroPage"))
        tk::setTextColor(counter, tk::calibratedRGB(RougeTexteTheme, VertTexteTheme, BleuTexteTheme,
                                                    AlphaTexteTheme));
}

void applyThemePictures() {
    const bool dark = InterfaceSombre;
    setShown("GmotMargeHoriz", !dark);
    setShown("GmotMargeVerti", !dark);
    setShown("GmotLongueurHampe", !dark);
    setShown("GmotMargeHorizSombre", dark);
    setShown("GmotMargeVertiSombre", dark);
    setShown("GmotLongueurHampeSombre", dark);
    // With automatic text and a dark interface GsignePlusSombre alone is shown; with free text
    // both signs are hidden, whatever the brightness.
    const bool automatic = settings.FlagAuto;
    setShown("GsignePlus", automatic && !dark);
    setShown("GsignePlusSombre", automatic && dark);
}

} // namespace zor
