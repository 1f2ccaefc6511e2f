// Where the preferences dialog opens and how it follows its moves.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "ui/dialogs/placement.h"
#include "ui/panel/dialog_frames.h"
#include "ui/prefs/dialog_host.h"
#include "ui/toolkit/windows.h"

namespace dialogtest {
namespace {

::testing::AssertionResult sameFrame(const tk::Frame& a, const tk::Frame& b, double tolerance) {
    // The tolerance applies to each of the four numbers separately, and a difference equal to it
    // still passes.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
        std::abs(a.width - b.width) <= tolerance && std::abs(a.height - b.height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") is not ("
           << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

class PrefsPlacementTest : public DialogHostTest {
  protected:
    void SetUp() override {
        DialogHostTest::SetUp();
        // The screen size is passed in, so the expected frames do not depend on the machine
        // running the test. It must come before the dialogs are loaded and opened, as they take
        // their place from it.
        zor::computeFirstDialogFrames(1440, 877, zor::kColourRGB);
        dialog = zor::loadPreferencesDialog();
        zor::loadSmallDialogs();
    }
    void open() {
        tk::makeKeyAndOrderFront(dialog);
        QApplication::setActiveWindow(dialog);
        // Key events need an active window. A failed assertion here leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    QWidget* dialog = nullptr;
};

TEST_F(PrefsPlacementTest, FirstFrameOnA1440By877Screen) {
    // x centres the dialog: (1440 - 393) / 2 = 523.5. y is two thirds of the free height: (877 -
    // 354) x 2 / 3 = 348.6667.
    EXPECT_TRUE(sameFrame(zor::PositionDialoguePrefs, {523.5, 348.6667, 393, 354}, 1e-3));
    open();
    // The window system places whole pixels.
    EXPECT_TRUE(sameFrame(tk::frame(dialog), zor::PositionDialoguePrefs, 1));
    EXPECT_TRUE(zor::OkMovePrefs);
    auto* ok = tk::findControl<QPushButton>("GpreOKbouton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(PrefsPlacementTest, MovesAreFollowedWhileMainAndKeptByCancel) {
    open();
    tk::setFrame(dialog, {100, 200, 393, 354});
    // Lets a pending move event arrive before the stored position is read.
    QApplication::processEvents();
    EXPECT_TRUE(sameFrame(zor::PositionDialoguePrefs, {100, 200, 393, 354}, 1));
    dialog->findChild<QPushButton*>("PREannulerBT")->click();
    EXPECT_TRUE(dialog->isHidden());
    open();
    EXPECT_TRUE(sameFrame(tk::frame(dialog), {100, 200, 393, 354}, 1));
}

TEST_F(PrefsPlacementTest, ControlDIsDefaultAndReturnPressesOk) {
    open();
    auto* weight = dialog->findChild<QComboBox*>("PREzoneEpaisseur");
    weight->lineEdit()->setFocus();
    // Set to something other than the factory value 1, so that the shortcut has a visible effect.
    set.EpaisseurProv = 9;
    QTest::keyClick(weight->lineEdit(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(set.EpaisseurProv, 1) << "Ctrl+D is Default";
    // setText() does not end the editing, so Return has to store the 6 before OK commits it.
    weight->lineEdit()->setText("6");
    QTest::keyClick(weight->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_DOUBLE_EQ(set.EpaisseurDefaut, 6);
    EXPECT_DOUBLE_EQ(realPref("Epaisseur"), 6);
}

} // namespace
} // namespace dialogtest
