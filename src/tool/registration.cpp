// Registering the tool at start-up, and what selecting, deselecting and double-clicking it do.
#include <QWidget>
#include <QtGlobal>

#include "construction/styles.h"
#include "host/plugin_globals.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "tool/panel_link.h"
#include "tool/tool.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

// The tool's Qt resources (icons and sounds). A static library's linker drops a resource object
// nobody refers to, so they are registered explicitly; Q_INIT_RESOURCE must be used outside any
// namespace.
static void InitToolResources() {
    Q_INIT_RESOURCE(zororadava_tool);
}

namespace zor {
namespace {

constexpr const char* kToolTooltip = "Rovavu Tool 6.3";
constexpr int32_t kIconNormal = 16051;
constexpr int32_t kIconDark = 16052;
constexpr const char* kEyedropperTool = "Adobe Eyedropper Tool";
constexpr const char* kWakeUpCover = "GboutonReveilEtiqNSView";
constexpr const char* kPrefsWeightField = "GpreZoneEpaisseur";
constexpr const char* kPrefsDialog = "GdialoguePRE";
constexpr int kCoverAsideX = 500;
constexpr int32_t kToolInfoVars[] = {ai::kInfoPageX, ai::kInfoPageY, ai::kInfoText,
                                     ai::kInfoEndOfList};

// The wake-up cover keeps its y and size; only its x changes.
void moveWakeUpCover(int x) {
    if (QWidget* cover = tk::findControl(kWakeUpCover))
        cover->move(x, cover->y());
}

// Flyout items 3 to 11 follow the tool's selection.
void enableToolFlyoutItems(bool enable) {
    if (MenuLocal.isNull())
        return;
    for (uint32_t item = kFlyoutArrowsPoints; item <= kFlyoutHelp; ++item)
        ai::suites().panelFlyoutMenu->EnableItem(MenuLocal, item, enable);
}

// The tool's place in the toolbox: beside the eyedropper when asked for, otherwise a group of
// its own (no other tool of the maker is known to join).
void chooseToolGroup(ai::ToolData& data) {
    if (!settings.OutilsGroupe)
        return;
    int16_t number = ai::kNoTool;
    if (ai::suites().tool->GetToolNumberFromName(kEyedropperTool, &number) != ai::kNoErr)
        return;
    data.sameGroupAs = number;
    data.sameToolsetAs = number;
}

} // namespace

ai::Err AddTools(ai::PluginHandle self, ai::StartupMessage*) {
    InitToolResources();
    ai::Suites& s = ai::suites();
    // The settings are complete in memory even when a first-start write fails; the tool is
    // registered either way.
    LitPrefs(prefsSuitesOf(s));

    ai::ToolData data;
    data.title = kToolName;
    data.tooltip = kToolTooltip;
    data.normalIconResID = kIconNormal;
    data.darkIconResID = kIconDark;
    data.sameToolsetAs = ai::kNoTool;
    chooseToolGroup(data);

    if (const ai::Err e =
            s.tool->AddTool(self, kToolName, data, ai::kToolWantsToTrackCursorOption, &Outil))
        return e;
    return s.tool->SetToolInfoVars(Outil, kToolInfoVars);
}

ai::Err SelectTool(ai::ToolMessage*, ai::AnnotatorHandle annotator) {
    prepareWithoutPanel();
    moveWakeUpCover(kCoverAsideX);
    label.CalculerFuturTexte = false;
    label.PointesMultiplesTerminees = true;
    OutilSelectionne = true;
    MiseAJourStylesZororadava(0);
    callActiverZonesZororadava(true);
    enableToolFlyoutItems(true);
    return ai::suites().annotator->SetAnnotatorActive(annotator, true);
}

ai::Err DeselectTool(ai::ToolMessage*, ai::AnnotatorHandle annotator) {
    OutilSelectionne = false;
    callActiverZonesZororadava(false);
    enableToolFlyoutItems(false);
    const ai::Err e = ai::suites().annotator->SetAnnotatorActive(annotator, false);
    moveWakeUpCover(0);
    return e;
}

ai::Err EditTool(ai::ToolMessage*) {
    QWidget* dialog = tk::findControl(kPrefsDialog);
    if (dialog == nullptr)
        return ai::kNoErr;
    if (QWidget* weight = tk::findControl(kPrefsWeightField))
        tk::selectText(weight);
    tk::runModal(dialog);
    return ai::kNoErr;
}

} // namespace zor
