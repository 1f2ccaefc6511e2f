// Arrow keys and Tab in the preferences dialog's number fields.
#include <QComboBox>

#include <cmath>

#include "ui/panel/prefs_keys.h"
#include "ui/prefs/dialog_host.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_commands.h"
#include "ui/toolkit/windows.h"

#include <QLineEdit>

namespace dialogtest {
namespace {

using zor::PrefsField;

// A row pairs an arrow command on a field's text with the value expected in that field's unit. A
// step snaps to a multiple of the step size: moveUp: on a zoom of 12% gives nearest(12/5 + 1) * 5
// = 15, not 17. The result is then limited: 999999,95 plus 0.1 would pass 1e6 and ends at 1e6.
TEST(PrefsKeys, StepsOfEachField) {
    const struct {
        PrefsField field;
        // The AndModifySelection commands are the arrows pressed with Shift, which ask for the
        // coarser step.
        const char* command;
        // The text carries its unit and may have a decimal comma. From "1,5 pt" the plain step
        // reads 1.5 and gives 1.6, while the Shift step starts from 1 and gives 2.
        const char* text;
        double expected;
    } cases[] = {
        {PrefsField::Zoom, "moveDown:", "12%", 5}, // nearest(12/5 - 1) * 5
        {PrefsField::Zoom, "moveUp:", "12%", 15},
        {PrefsField::Zoom, "moveUpAndModifySelection:", "120%", 150},
        {PrefsField::Zoom, "moveDownAndModifySelection:", "20%", 0},
        {PrefsField::Magnetisme, "moveUpAndModifySelection:", "7 pt", 10}, // nearest(3.5+1)*2
        {PrefsField::Magnetisme, "moveDown:", "0 pt", 0},
        {PrefsField::Epaisseur, "moveUp:", "1,5 pt", 1.6},
        {PrefsField::Epaisseur, "moveUpAndModifySelection:", "1,5 pt", 2}, // v reads 1
        {PrefsField::Epaisseur, "moveDown:", "0,05 pt", 0},
        {PrefsField::Corps, "moveDownAndModifySelection:", "0,5 pt", 0},   // stops at 0, not 0.1
        {PrefsField::DecalageX, "moveUpAndModifySelection:", "12 pt", 15}, // steps of 5
        {PrefsField::DecalageY, "moveDown:", "0 pt", 0},                   // never negative
        {PrefsField::MargeHoriz, "moveDownAndModifySelection:", "3 pt", 0},
        {PrefsField::Attache, "moveDown:", "0 mm", -1}, // the tie line may be negative
        {PrefsField::Arrondi, "moveDown:", "-3 pt", 0},
        {PrefsField::Zoom, "moveUp:", "1e999%", 5}, // unreadable text steps from 0
        // Never past what typing takes (1e6 of the unit).
        {PrefsField::Zoom, "moveUpAndModifySelection:", "999990%", 1e6},
        {PrefsField::Attache, "moveUp:", "1000000 mm", 1e6},
        {PrefsField::Epaisseur, "moveUp:", "999999,95 pt", 1e6},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = zor::prefsStep(c.field, c.command, c.text);
        // A missing value must end the test here, because the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.text << " " << c.command;
        // Tenths have no exact binary form, so the comparison allows a tiny difference.
        EXPECT_NEAR(*value, c.expected, 1e-9) << c.text << " " << c.command;
    }
    // A command that is not a step gives an empty optional, which differs from a step that ends at
    // 0.
    EXPECT_FALSE(zor::prefsStep(PrefsField::Zoom, "insertNewline:", "12%").has_value());
    // The last argument is the decimal separator. The rounding residue of a step must not show in
    // the field.
    EXPECT_EQ(zor::prefsStepText(PrefsField::Epaisseur, 1.6000000000000001, ','), "1,6 pt");
    EXPECT_EQ(zor::prefsStepText(PrefsField::Zoom, 15, ','), "15%");
}

// True asks for the following field and false for the preceding one. The layer name leads to the
// thickness, and going back from the thickness returns to the layer name.
TEST(PrefsKeys, TabOrderWraps) {
    EXPECT_EQ(zor::prefsTabNeighbour("PREzoneEpaisseur", true), "PREzoneZoom");
    EXPECT_EQ(zor::prefsTabNeighbour("PREnomCalque", true), "PREzoneEpaisseur");
    EXPECT_EQ(zor::prefsTabNeighbour("PREzoneEpaisseur", false), "PREnomCalque");
    EXPECT_EQ(zor::prefsTabNeighbour("PREzoneMagnetisme", true), "PREzoneCorps");
}

class PrefsKeysDialogTest : public DialogHostTest {
  protected:
    void SetUp() override {
        // This override replaces the base set-up, so the base version has to be called explicitly
        // before the dialog is loaded.
        DialogHostTest::SetUp();
        dialog = zor::loadPreferencesDialog();
        tk::makeKeyAndOrderFront(dialog);
    }
    // The search covers nested children too and gives null when no widget has that name.
    QWidget* field(const char* name) { return dialog->findChild<QWidget*>(name); }
    QWidget* dialog = nullptr;
};

TEST_F(PrefsKeysDialogTest, ArrowWritesTheProvisionalCopyAndTheField) {
    // The provisional value and the field text are set to the same 7, so the step starts from one
    // consistent state: nearest(7/2 + 1) * 2 = 10.
    set.DistanceMagnetismeProv = 7;
    tk::setFieldText(field("PREzoneMagnetisme"), "7 pt");
    EXPECT_TRUE(tk::sendFieldCommand(field("PREzoneMagnetisme"), "moveUpAndModifySelection:"));
    EXPECT_EQ(set.DistanceMagnetismeProv, 10);
    EXPECT_EQ(tk::fieldText(field("PREzoneMagnetisme")), "10 pt");
    EXPECT_EQ(set.DistanceMagnetisme, 8) << "the committed copy waits for OK";
    EXPECT_FALSE(zor::label.DoitRedessiner) << "no redraw request";

    EXPECT_TRUE(tk::sendFieldCommand(field("PREzoneZoom"), "moveDown:"));
    // A zoom of 150 steps down to nearest(150/5 - 1) * 5 = 145, and the result goes to the
    // provisional copy.
    EXPECT_DOUBLE_EQ(set.ZoomProv, 145);
    // Arrow keys in the layer name are consumed and change nothing.
    EXPECT_TRUE(tk::sendFieldCommand(field("PREnomCalque"), "moveUp:"));
    EXPECT_EQ(tk::fieldText(field("PREnomCalque")), "Rovavu");
}

TEST_F(PrefsKeysDialogTest, TabSkipsADisabledLayerName) {
    const auto focusIn = [this](const char* name) {
        QWidget* focused = dialog->focusWidget();
        // Focus may sit on a child inside the control, such as the line edit of an editable combo
        // box, so a descendant counts as well.
        return focused == field(name) || field(name)->isAncestorOf(focused);
    };
    // The layer name lies between the vertical offset and the thickness. Once disabled, it must be
    // passed over in both directions.
    field("PREnomCalque")->setEnabled(false);
    EXPECT_TRUE(tk::sendFieldCommand(field("PREzoneDecalageY"), "insertTab:"));
    EXPECT_TRUE(focusIn("PREzoneEpaisseur"));
    EXPECT_TRUE(tk::sendFieldCommand(field("PREzoneEpaisseur"), "insertBacktab:"));
    EXPECT_TRUE(focusIn("PREzoneDecalageY"));
    // Enabling it again shows that the skip depends on the current state and not on a fixed order.
    field("PREnomCalque")->setEnabled(true);
    EXPECT_TRUE(tk::sendFieldCommand(field("PREzoneDecalageY"), "insertTab:"));
    EXPECT_TRUE(focusIn("PREnomCalque"));
}

} // namespace
} // namespace dialogtest
