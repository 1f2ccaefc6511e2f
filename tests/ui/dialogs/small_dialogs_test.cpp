// The free texts dialog and the about dialog on the real host: what OK, Cancel and Default do
// to the stored texts and the panel's list, their keys, and where the about window reopens.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/free_texts_dialog.h"
#include "ui/dialogs/placement.h"
#include "ui/panel/dialog_frames.h"
#include "ui/prefs/dialog_host.h"
#include "ui/toolkit/windows.h"

namespace dialogtest {
namespace {

// The text expected for entry i, counted from 1, so factoryText(3) gives "Customized text 3". It
// is spelled out here rather than asked of the dialog, so a changed default makes the comparisons
// fail.
std::string factoryText(int i) {
    return "Customized text " + std::to_string(i);
}

// Runs both small dialogs against a combo box of its own, registered under the name of the panel's
// list. The dialog pointers are fetched again for each test, once loading is done.
class SmallDialogsTest : public DialogHostTest {
  protected:
    void SetUp() override {
        DialogHostTest::SetUp();
        // The panel's free-text list: ten texts and the entry that opens the dialog.
        for (int i = 0; i < 10; ++i)
            panelList.addItem(QStringLiteral("old %1").arg(i));
        panelList.addItem(QStringLiteral("Edit\u2026"));
        panelList.setEditable(true);
        // The list has to be registered before loadSmallDialogs(), because loading replaces the
        // "old" entries. The first frames are also computed before loading; FreeTextsFirstFrame
        // relies on the 1440 by 877 given here.
        tk::registerControl("GzoneTexteLibre", &panelList);
        zor::computeFirstDialogFrames(1440, 877, zor::kColourRGB);
        zor::loadSmallDialogs();
        texts = zor::freeTextsDialog();
        about = zor::aboutDialog();
        ASSERT_NE(texts, nullptr);
        ASSERT_NE(about, nullptr);
    }
    void TearDown() override {
        // The registry was given the address of a member of this fixture, so the name is removed
        // before that member is destroyed.
        tk::unregisterControl("GzoneTexteLibre");
        DialogHostTest::TearDown();
    }
    // Shows the window and waits until it is active, which the key tests need because Qt matches
    // shortcuts against the active window.
    void open(QWidget* window) {
        tk::makeKeyAndOrderFront(window);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QPushButton* button(QWidget* window, const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Reads the ten texts back from the preferences, not from the dialog's fields. The keys count
    // from 1 and the vector from 0, so "TexteLibre3" lands at index 2.
    std::vector<std::string> storedTexts() {
        std::vector<std::string> all;
        for (int i = 1; i <= 10; ++i)
            all.push_back(stringPref(("TexteLibre" + std::to_string(i)).c_str()));
        return all;
    }
    std::vector<QString> listEntries() {
        std::vector<QString> all;
        for (int i = 0; i < panelList.count(); ++i)
            all.push_back(panelList.itemText(i));
        return all;
    }

    QComboBox panelList;
    zor::FreeTextsDialog* texts = nullptr;
    zor::AboutDialog* about = nullptr;
};

TEST_F(SmallDialogsTest, InitialisationFillsFieldsAndThePanelList) {
    EXPECT_EQ(tk::findControl("GdialogueMOD"), texts);
    EXPECT_EQ(tk::findControl("GmodOKbouton"), button(texts, "MODokBT"));
    EXPECT_EQ(texts->windowTitle(), "Prefered free text (QOR-Rovavu).");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(texts->field(i)->text().toStdString(), factoryText(i));
        EXPECT_EQ(texts->field(i)->toolTip(),
                  QStringLiteral("New text for the local menu %1.").arg(i));
        EXPECT_EQ(panelList.itemText(i - 1).toStdString(), factoryText(i));
    }
    EXPECT_EQ(panelList.count(), 11) << "the dialog's entry stays";
    EXPECT_EQ(panelList.currentText().toStdString(), factoryText(1));
}

TEST_F(SmallDialogsTest, DefaultThenCancelChangesNothing) {
    // Storing "Two" first makes the stored text differ from the factory one. Default then shows
    // "Customized text 2" in the field while the preference keeps "Two", and Cancel brings "Two"
    // back.
    texts->field(2)->setText("Two");
    button(texts, "MODokBT")->click();
    const auto stored = storedTexts();
    const auto entries = listEntries();
    open(texts);
    button(texts, "MODdefautBT")->click();
    EXPECT_EQ(texts->field(2)->text().toStdString(), factoryText(2));
    EXPECT_EQ(stringPref("TexteLibre2"), "Two") << "Default stores nothing";
    button(texts, "MODannulerBT")->click();
    EXPECT_TRUE(texts->isHidden());
    EXPECT_EQ(storedTexts(), stored);
    EXPECT_EQ(listEntries(), entries);
    EXPECT_EQ(texts->field(2)->text(), "Two");
}

TEST_F(SmallDialogsTest, DefaultThenOkStoresTheFactoryTexts) {
    // With "mine 1" to "mine 10" stored first, the factory texts found at the end must come from
    // Default followed by OK.
    for (int i = 1; i <= 10; ++i)
        texts->field(i)->setText(QStringLiteral("mine %1").arg(i));
    button(texts, "MODokBT")->click();
    ASSERT_EQ(stringPref("TexteLibre7"), "mine 7");
    button(texts, "MODdefautBT")->click();
    button(texts, "MODokBT")->click();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(stringPref(("TexteLibre" + std::to_string(i)).c_str()), factoryText(i));
        EXPECT_EQ(panelList.itemText(i - 1).toStdString(), factoryText(i));
        EXPECT_EQ(*zor::texteLibre(i), factoryText(i));
    }
    EXPECT_EQ(panelList.currentText().toStdString(), "Customized text 1");
}

TEST_F(SmallDialogsTest, EditingTextThreeChangesOnlyTextThree) {
    const auto stored = storedTexts();
    const auto entries = listEntries();
    set.PtrTexteLibre = "current";
    texts->field(3)->setText(QStringLiteral("Trois \u00e9t\u00e9"));
    button(texts, "MODokBT")->click();
    // The UTF-8 bytes of the text typed above: each accented letter is the pair C3 A9. The first
    // A9 escape ends before the t because t is not a hexadecimal digit.
    const std::string utf8 = "Trois \xc3\xa9t\xc3\xa9";
    for (int i = 0; i < 10; ++i) {
        // Index 2 is text 3. The loop stops at ten, so the entry that opens the dialog is left
        // out.
        EXPECT_EQ(storedTexts()[i], i == 2 ? utf8 : stored[i]) << i;
        EXPECT_EQ(listEntries()[i], i == 2 ? QString::fromUtf8(utf8) : entries[i]) << i;
    }
    EXPECT_EQ(set.PtrTexteLibre3, utf8);
    EXPECT_EQ(set.PtrTexteLibre, "current") << "the label's free text waits for the panel";
}

TEST_F(SmallDialogsTest, ReturnEscapeAndControlD) {
    open(texts);
    texts->field(4)->setFocus();
    texts->field(4)->setText("typed");
    QTest::keyClick(texts->field(4), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(texts->field(4)->text().toStdString(), factoryText(4));
    texts->field(4)->setText("typed");
    // Nothing has been stored yet in this test, so the text that Cancel returns to is the factory
    // one.
    QTest::keyClick(texts->field(4), Qt::Key_Escape);
    EXPECT_TRUE(texts->isHidden());
    EXPECT_EQ(texts->field(4)->text().toStdString(), factoryText(4)) << "Cancel restores";

    open(texts);
    texts->field(4)->setFocus();
    texts->field(4)->setText("typed");
    QTest::keyClick(texts->field(4), Qt::Key_Return);
    EXPECT_TRUE(texts->isHidden());
    EXPECT_EQ(stringPref("TexteLibre4"), "typed");
}

TEST_F(SmallDialogsTest, AboutShowsTheProductAndReopensWhereItWasMoved) {
    EXPECT_EQ(tk::findControl("GdialogueABO"), about);
    EXPECT_EQ(about->findChild<QLabel*>("ABOversion")->text(), "Rovavu 6.3");
    EXPECT_EQ(button(about, "ABOadresse")->text().toStdString(), zor::makerWebAddress());
    button(about, "ABOadresse")->click();
    const auto urls = host->recording().urls;
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back(), zor::makerWebAddress());

    zor::showAboutDialog();
    QApplication::setActiveWindow(about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    const tk::Frame first = tk::frame(about);
    EXPECT_NEAR(first.x, zor::PositionDialogueAbo.x, 1);
    EXPECT_NEAR(first.y, zor::PositionDialogueAbo.y, 1);

    const tk::Frame moved{60, 80, first.width, first.height};
    tk::setFrame(about, moved);
    // Pending window events are handled before the click, so that OK acts on the moved window.
    QApplication::processEvents();
    button(about, "ABOokBT")->click();
    EXPECT_TRUE(about->isHidden());
    EXPECT_NEAR(zor::PositionDialogueAbo.x, 60, 1);
    EXPECT_NEAR(zor::PositionDialogueAbo.y, 80, 1);

    // Somewhere else in between, as the window system may do.
    tk::setFrame(about, {300, 300, first.width, first.height});
    zor::showAboutDialog();
    QApplication::setActiveWindow(about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    const tk::Frame again = tk::frame(about);
    // The position stored by OK wins over the (300, 300) that the window was given while hidden.
    EXPECT_NEAR(again.x, 60, 1);
    EXPECT_NEAR(again.y, 80, 1);
}

TEST_F(SmallDialogsTest, FreeTextsFirstFrame) {
    // The spare width is halved, (1440 - 518) / 2 = 461, and y takes two thirds of the spare
    // height, 2 * (877 - 244) / 3 = 422. The computed position is exact, while the shown window is
    // allowed one pixel of rounding.
    EXPECT_NEAR(zor::PositionDialogueMod.x, 461, 1e-9);
    EXPECT_NEAR(zor::PositionDialogueMod.y, 2 * (877 - 244) / 3.0, 1e-9);
    open(texts);
    const tk::Frame f = tk::frame(texts);
    EXPECT_NEAR(f.x, 461, 1);
    EXPECT_NEAR(f.y, 422, 1);
    EXPECT_NEAR(f.width, 518, 1);
    EXPECT_NEAR(f.height, 244, 1);
}

} // namespace
} // namespace dialogtest
