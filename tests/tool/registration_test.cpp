// The tool in the toolbox, and what selecting, deselecting and double-clicking it change.
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "tool/tool.h"
#include "tool_fixture.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/services.h"
#include "ui/toolkit/windows.h"

namespace tooltest {
namespace {

// Points into the host's own list and is null when the name is missing, so callers assert it
// before use.
const rvhost::ToolRecord* toolNamed(rvhost::Host& host, const std::string& name) {
    for (const rvhost::ToolRecord& rec : host.tools().tools()) {
        if (rec.name == name)
            return &rec;
    }
    return nullptr;
}

// False covers both a sleeping annotator and one that was not registered.
bool annotatorActive(rvhost::Host& host) {
    for (ai::AnnotatorHandle a : host.annotations().handles()) {
        if (host.annotations().find(a)->name == "QORAnno")
            return host.annotations().find(a)->active;
    }
    return false;
}

// Menu items are numbered from 1, so item n ends up at index n - 1 of the result.
std::vector<bool> flyoutEnabled(ai::Suites& s) {
    std::vector<bool> out;
    for (uint32_t item = 1; item <= kFlyoutItemCount; ++item) {
        bool enabled = false;
        s.panelFlyoutMenu->IsItemEnabled(MenuLocal, item, &enabled);
        out.push_back(enabled);
    }
    return out;
}

TEST_F(ToolTest, RegistersTheToolInAGroupOfItsOwn) {
    startHost(false);
    const rvhost::ToolRecord* tool = toolNamed(*host, "Rovavu Tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->data.title, "Rovavu Tool");
    EXPECT_EQ(tool->data.tooltip, "Rovavu Tool 6.3");
    EXPECT_EQ(tool->data.normalIconResID, 16051);
    EXPECT_EQ(tool->data.darkIconResID, 16052);
    EXPECT_EQ(tool->options, ai::kToolWantsToTrackCursorOption);
    EXPECT_EQ(tool->infoVars, (std::vector<int32_t>{15, 16, 23}));
    EXPECT_EQ(Outil.index, static_cast<uint32_t>(tool->number));
    // The tool is recognised by address and left out of its own check; sharing either a group or a
    // toolset with another tool is a failure.
    for (const rvhost::ToolRecord& other : host->tools().tools()) {
        if (&other != tool) {
            EXPECT_NE(other.group, tool->group) << other.name;
            EXPECT_NE(other.toolset, tool->toolset) << other.name;
        }
    }
    // The settings were read first: a first start writes the factory values.
    bool visible = false;
    EXPECT_EQ(s->preference->GetBooleanPreference("QOREtiq", "PanneauVisible", &visible), 0);
    // Deselected at start: the host's selection tool is current and the annotator sleeps.
    EXPECT_EQ(recording().tool, "Adobe Select Tool");
    EXPECT_FALSE(OutilSelectionne);
    EXPECT_FALSE(annotatorActive(*host));
}

TEST_F(ToolTest, GroupedWithTheEyedropperWhenAsked) {
    // A store that is not a first start, asking for the eyedropper's slot.
    rvhost::Preferences& prefs = host->preferences();
    // Written before the start, because the plugin chooses the tool's group while it starts.
    // PanneauVisible being present is what makes this a later start.
    prefs.PutBooleanPreference("QOREtiq", "PanneauVisible", true);
    prefs.PutBooleanPreference("QOREtiq", "OutilsGroupe", true);
    startHost(false);
    const rvhost::ToolRecord* tool = toolNamed(*host, "Rovavu Tool");
    const rvhost::ToolRecord* eyedropper = toolNamed(*host, "Adobe Eyedropper Tool");
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(eyedropper, nullptr);
    // The tool asks by the eyedropper's number, and the host then gives both the same toolset.
    EXPECT_EQ(tool->data.sameGroupAs, eyedropper->number);
    EXPECT_EQ(tool->data.sameToolsetAs, eyedropper->number);
    EXPECT_EQ(tool->toolset, eyedropper->toolset);
}

TEST_F(ToolTest, IconsAndSoundsAreResourcesOfThePlugin) {
    startHost(false);
    for (const char* icon : {":/Zororadava/PNGI/16051", ":/Zororadava/PNGI/16052"}) {
        const QImage image(QString::fromLatin1(icon));
        EXPECT_FALSE(image.isNull()) << icon;
    }
    for (const char* sound : {"Pop.aiff", "Bruit.aiff", "Tink.aiff"}) {
        // The names end in .aiff but the resources are WAVE data. A RIFF header takes 12 bytes:
        // the tag RIFF, a four-byte size, then WAVE at offset 8.
        QFile file(QString::fromStdString(tk::soundPath(sound)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sound;
        const QByteArray header = file.read(12);
        EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 4) == "WAVE") << sound;
    }
}

TEST_F(ToolTest, SelectingWakesThePanelAndDeselectingPutsItToSleep) {
    startHost(false);
    // A wake-up cover over the panel's controls.
    QWidget panelView;
    auto* cover = new QWidget(&panelView);
    // Selecting the tool shifts the cover from 0 to 500 horizontally instead of hiding it, which
    // uncovers the controls; deselecting brings it back. Its vertical position and its size stay
    // the same.
    cover->setGeometry(0, 12, 240, 160);
    tk::registerControl("GboutonReveilEtiqNSView", cover);
    // Items 3 to 11 follow the tool; items 1 and 2 follow the panel's controls.
    const auto toolItems = [&] {
        const std::vector<bool> all = flyoutEnabled(*s);
        return std::vector<bool>(all.begin() + 2, all.end());
    };
    EXPECT_EQ(toolItems(), std::vector<bool>(kFlyoutItemCount - 2, false));

    ASSERT_EQ(host->selectTool("Rovavu Tool"), ai::kNoErr);
    EXPECT_TRUE(OutilSelectionne);
    EXPECT_TRUE(annotatorActive(*host));
    EXPECT_EQ(cover->geometry(), QRect(500, 12, 240, 160));
    EXPECT_EQ(toolItems(), std::vector<bool>(kFlyoutItemCount - 2, true));
    // A fresh selection has no collection open, so the first click begins a new label.
    EXPECT_TRUE(lab.PointesMultiplesTerminees);
    EXPECT_FALSE(lab.CalculerFuturTexte);

    ASSERT_EQ(host->selectTool("Adobe Select Tool"), ai::kNoErr);
    EXPECT_FALSE(OutilSelectionne);
    EXPECT_FALSE(annotatorActive(*host));
    EXPECT_EQ(cover->geometry(), QRect(0, 12, 240, 160));
    EXPECT_EQ(toolItems(), std::vector<bool>(kFlyoutItemCount - 2, false));
}

// Selecting the tool marks the collection as over, so the next click is arrow 0 of another label.
// The abandoned arrow's group is not removed, which is why two labels are counted.
TEST_F(ToolTest, ReselectingAbandonsTheArrowsBeingCollected) {
    startHost();
    click(100, 100);
    EXPECT_EQ(lab.NombrePointesMultiples, 1);
    ASSERT_EQ(host->selectTool("Adobe Select Tool"), ai::kNoErr);
    ASSERT_EQ(host->selectTool("Rovavu Tool"), ai::kNoErr);
    click(200, 100);
    EXPECT_EQ(lab.NombrePointesMultiples, 1);
    EXPECT_TRUE(near(lab.Clic[0], {200, 100}));
    EXPECT_EQ(labelCount(), 2);
}

TEST_F(ToolTest, DoubleClickRunsThePreferencesDialogOnItsLineWeight) {
    startHost();
    // Without the dialog the double click does nothing.
    tk::unregisterControl("GdialoguePRE");
    EXPECT_EQ(host->editToolOptions(), ai::kNoErr);

    QWidget dialog;
    auto* weight = new QLineEdit(QStringLiteral("1 pt"), &dialog);
    tk::registerControl("GdialoguePRE", &dialog);
    tk::registerControl("GpreZoneEpaisseur", weight);
    bool sawModal = false;
    // The zero timer fires only once an event loop runs, and that loop is the modal one inside
    // editToolOptions. Stopping the modal state there is what lets the call return; without it the
    // test would hang.
    QTimer::singleShot(0, [&] {
        // The line weight must be selected as a whole, so that typing replaces it.
        sawModal = tk::modalWindow() == &dialog && weight->selectedText() == "1 pt";
        tk::stopModal();
    });
    EXPECT_EQ(host->editToolOptions(), ai::kNoErr);
    EXPECT_TRUE(sawModal);
    // Both widgets are locals, so their names leave the registry before they are destroyed.
    tk::unregisterControl("GdialoguePRE");
    tk::unregisterControl("GpreZoneEpaisseur");
}

} // namespace
} // namespace tooltest
