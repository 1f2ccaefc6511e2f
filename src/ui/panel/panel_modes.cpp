/*
 * Applies the current settings to the panel's controls, which it looks up by name on each call, so
 * it keeps no widget pointers. ActiverZonesZororadava is the full pass: it enables with the tool,
 * narrows that by text and pole type, sets visibility and tooltips, then repaints the drawn views
 * and sizes the panel. The other entry points refresh one group after its setting changes. In a
 * button group the chosen button gets state 0 and the others 1.
 */
#include "ui/panel/panel_modes.h"

#include <QWidget>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "ui/panel/drawn_views.h"
#include "ui/panel/panel_theme.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"

namespace zor {
namespace {

// AjusteTaillePanneau picks width and height independently, which gives four sizes from 240 x 110
// to 480 x 175.
constexpr int32_t kWidthHelpHidden = 240, kWidthHelpShown = 480;
constexpr int32_t kHeightOptionsShown = 175, kHeightOptionsHidden = 110;

void enable(const char* name, bool on) {
    if (QWidget* w = tk::findControl(name))
        w->setEnabled(on);
}
void show(const char* name, bool shown) {
    if (QWidget* w = tk::findControl(name))
        w->setHidden(!shown);
}
void setState(const char* name, int state) {
    tk::setState(tk::findControl(name), state);
}
void setTooltip(const char* name, const QString& text) {
    if (QWidget* w = tk::findControl(name))
        w->setToolTip(text);
}

// The controls that simply follow the tool's selection (step 1).
constexpr const char* kFollowTool[] = {
    "GqorBT",
    "GurlBT",
    "GzoneZoom",
    "GzoneEpaisseur",
    "GzoneAttache",
    "GFlElegant",
    "GFlVecteur",
    "GFlPleine",
    "GFlCreuse",
    "GFlEditable",
    "GPtRondPlein",
    "GPtRondVide",
    "GPtTrait",
    "GPtCroix",
    "GEtiqSans",
    "GEtiqRect",
    "GEtiqRectPlus",
    "GEtiqRectMoins",
    "GEtiqCercle",
    "GEtiqTriangle",
    "GEtiqTrapeze",
    "GEtiqEditable",
    "GhampesClassiques",
    "GhampesHorizontales",
    "GhampesVerticales",
    "GzoneCorps",
    "GlistePolices",
    "GzoneDecalageXSeg",
    "GzoneDecalageYSeg",
    "GstepperPlusZoom",
    "GstepperMoinsZoom",
    "GlisteTypeTexte",
    "GzoneTexteAvant",
    "GzoneTexteAuto",
    "GzoneTexteApres",
};

constexpr const char* kAutomaticTextFields[] = {"GzoneTexteAvant", "GzoneTexteAuto",
                                                "GzoneTexteApres", "GzoneIncrement"};

// Shown in every mode (step 6).
constexpr const char* kAlwaysShown[] = {
    "GzoneZoom",  "GstepperPlusZoom", "GstepperMoinsZoom", "GzoneEpaisseur",    "GdessinCouleur",
    "GzoneCorps", "GdessinT",         "GlistePolices",     "GzoneDecalageXSeg", "GzoneDecalageYSeg",
};

// The position in this array is compared with NumeroFleche, so the order matters.
constexpr const char* kPointButtons[] = {"GPtRondPlein", "GPtRondVide", "GPtTrait", "GPtCroix"};
constexpr const char* kShapeButtons[] = {"GEtiqSans",      "GEtiqRect",    "GEtiqRectPlus",
                                         "GEtiqRectMoins", "GEtiqCercle",  "GEtiqTriangle",
                                         "GEtiqTrapeze",   "GEtiqEditable"};
// showPoleType compares the position here with TypeHampes, so the order must follow the kPoles
// constants.
constexpr const char* kPoleButtons[] = {"GhampesClassiques", "GhampesHorizontales",
                                        "GhampesVerticales"};

// The arrowhead shown at position 2: the hollow or the solid triangle.
const char* triangleButton() {
    return settings.FlagFlechePleinCreuxCreuse ? "GFlCreuse" : "GFlPleine";
}

// The two triangle buttons share one position among the arrowheads, so with arrows exactly one of
// them is shown, and with points neither.
void showFigureVisibility() {
    const bool arrows = settings.FlechesPoints;
    show("GFlElegant", arrows);
    show("GFlVecteur", arrows);
    show("GFlEditable", arrows);
    show("GFlCreuse", arrows && settings.FlagFlechePleinCreuxCreuse);
    show("GFlPleine", arrows && !settings.FlagFlechePleinCreuxCreuse);
    for (const char* name : kPointButtons)
        show(name, !arrows);
}

void enableFlyoutItems(bool on) {
    if (ai::gSuites == nullptr || !MenuLocal)
        return;
    ai::gSuites->panelFlyoutMenu->EnableItem(MenuLocal, kFlyoutOptions, on);
    ai::gSuites->panelFlyoutMenu->EnableItem(MenuLocal, kFlyoutSeparator2, on);
}

// The chosen rectangle button by the sign of the corner radius.
const char* rectangleButton() {
    // Only an exact 0 selects the plain rectangle; a radius of -3 selects GEtiqRectMoins.
    if (settings.Radius == 0)
        return "GEtiqRect";
    return settings.Radius > 0 ? "GEtiqRectPlus" : "GEtiqRectMoins";
}

} // namespace

QString textTypeTooltip(bool automatic) {
    return automatic ? QStringLiteral("Label with number or letters automatic text.")
                     : QStringLiteral("Label with free text.");
}

void layOutTextControls(bool on) {
    const bool automatic = settings.FlagAuto;
    show("GzoneTexteLibre", !automatic);
    enable("GzoneTexteLibre", !automatic && on);
    for (const char* name : kAutomaticTextFields) {
        show(name, automatic);
        enable(name, automatic && on);
    }
    // Both plus signs get the same enabled state whatever the interface; showPlusSign decides
    // which is visible, so a change of text type needs both calls.
    enable("GsignePlus", automatic && on);
    enable("GsignePlusSombre", automatic && on);
}

void showPlusSign() {
    const bool automatic = settings.FlagAuto;
    show("GsignePlus", automatic && !InterfaceSombre);
    show("GsignePlusSombre", automatic && InterfaceSombre);
}

void showTieTooltip() {
    QString text;
    switch (settings.TypeHampes) {
    case kPolesOblique:
        text = QStringLiteral("Length of the tie line (+ or -).");
        break;
    case kPolesHorizontal:
        text = QStringLiteral("Length of the vertical tie line (positive only).");
        break;
    case kPolesVertical:
        text = QStringLiteral("Length of the horizontal tie line (positive only).");
        break;
    default:
        return;
    }
    setTooltip("GzoneAttache", text);
    setTooltip("GAttacheNSView", text);
}

void ActiverZonesZororadava(unsigned char enableFlag) {
    const bool on = enableFlag != 0;
    for (const char* name : kFollowTool)
        enable(name, on);
    // Must follow the loop above: kFollowTool also holds three of the automatic text fields, which
    // this disables again when the text is free.
    layOutTextControls(on);
    enable("GzoneMargeHoriz", on);
    enable("GzoneMargeVerti", on);
    enable("GzoneLongueurHampe", on);
    const bool oblique = settings.TypeHampes == kPolesOblique;
    enable("GzoneAngleHampe", oblique && on);
    // GzoneAttache was enabled with the tool by the first loop, so this later call is what keeps
    // it disabled for the other pole types.
    enable("GzoneAttache", oblique && on);
    showPlusSign();
    for (const char* name : kAlwaysShown)
        show(name, true);
    showTieTooltip();
    showFigureVisibility();
    enableFlyoutItems(on);
    // The drawn views fade without the tool and come back with it.
    if (QWidget* panel = tk::findControl("GdialoguePAN"))
        for (DrawnView* view : panel->findChildren<DrawnView*>())
            view->update();
    AjusteTaillePanneau();
}

ai::Err AjusteTaillePanneau() {
    // Missing suites, panel or menu count as success, with no size set.
    if (ai::gSuites == nullptr || !PanneauRef || !MenuLocal)
        return ai::kNoErr;
    ai::PanelFlyoutMenuSuite* flyout = ai::gSuites->panelFlyoutMenu;
    std::string options, help;
    ai::PanelSize size;
    // Each host call runs only if the previous one succeeded, so the first error is returned and
    // SetSize never works from partial data.
    ai::Err error = flyout->GetItemText(MenuLocal, kFlyoutOptions, &options);
    if (error == ai::kNoErr)
        error = ai::gSuites->panel->GetSize(PanneauRef, &size);
    if (error == ai::kNoErr)
        error = flyout->GetItemText(MenuLocal, kFlyoutHelp, &help);
    if (error != ai::kNoErr)
        return error;
    // The item's text names the action on offer, so "Show options" means the options are hidden
    // now. Only the first letter counts: a text that does not begin with a capital S, an empty one
    // included, selects the larger size.
    size.height = options.starts_with('S') ? kHeightOptionsHidden : kHeightOptionsShown;
    size.width = help.starts_with('S') ? kWidthHelpHidden : kWidthHelpShown;
    return ai::gSuites->panel->SetSize(PanneauRef, size);
}

void ActivationBoutonsZororadava() {
    const char* chosen = nullptr;
    switch (settings.NumeroEtiq) {
    case kShapeNone:
        chosen = "GEtiqSans";
        break;
    case kShapeRectangle:
        chosen = rectangleButton();
        break;
    case kShapeEllipse:
        chosen = "GEtiqCercle";
        break;
    case kShapeTrapezoid:
        chosen = "GEtiqTrapeze";
        break;
    case kShapeCustom:
        chosen = "GEtiqEditable";
        break;
    default:
        break;
    }
    // A shape number without a case leaves the button states alone; the visibility below is still
    // applied.
    if (chosen != nullptr) {
        for (const char* name : kShapeButtons)
            setState(name, std::string_view(name) == chosen ? 0 : 1);
    }
    const char* rectangle = rectangleButton();
    // string_view compares the characters; comparing the bare pointers would depend on whether
    // equal literals share storage.
    show("GEtiqRect", std::string_view(rectangle) == "GEtiqRect");
    show("GEtiqRectPlus", std::string_view(rectangle) == "GEtiqRectPlus");
    show("GEtiqRectMoins", std::string_view(rectangle) == "GEtiqRectMoins");
    show("GEtiqTrapeze", true);
    show("GEtiqTriangle", false);
}

void showFigureButtons() {
    showFigureVisibility();
    const int32_t number = settings.NumeroFleche;
    // Checked after the visibility call, so an out-of-range number still shows the right group but
    // leaves its states unchanged.
    if (number < 0 || number > 3)
        return;
    if (settings.FlechesPoints) {
        // Built on each call because position 2 depends on the hollow flag: number 2 with the flag
        // set puts GFlCreuse in state 0 and the other three in state 1.
        const char* group[] = {"GFlElegant", "GFlVecteur", triangleButton(), "GFlEditable"};
        for (int i = 0; i < 4; ++i)
            setState(group[i], i == number ? 0 : 1);
        return;
    }
    for (int i = 0; i < 4; ++i)
        setState(kPointButtons[i], i == number ? 0 : 1);
}

void showPoleType() {
    const int32_t kind = settings.TypeHampes;
    if (kind < kPolesOblique || kind > kPolesVertical)
        return;
    for (int i = 0; i < 3; ++i)
        setState(kPoleButtons[i], i == kind ? 0 : 1);
    const bool oblique = kind == kPolesOblique;
    // Here the pole type alone decides, whereas ActiverZonesZororadava also requires its enable
    // flag.
    enable("GzoneAngleHampe", oblique);
    enable("GzoneAttache", oblique);
}

} // namespace zor
