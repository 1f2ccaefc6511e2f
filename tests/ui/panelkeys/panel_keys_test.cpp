// The arrow keys and Tab in the panel's fields: the steps, their bounds and displays, the
// settings written, the redraw request, and the Tab order in each mode.
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "panel_fixture.h"
#include "settings/settings.h"
#include "ui/toolkit/field_commands.h"

namespace {

using zor::label;
using zor::settings;

// Drives the panel's fields with named editing commands and checks the resulting text, the stored
// setting, the redraw flag and the focus. Most tests are tables: press() prepares a field and
// sends one command, and the row says what must follow. One test sends real key events instead, to
// prove that they arrive at the same handling. Settings and label are globals, so press() clears
// the redraw flag before each command.
class PanelKeysTest : public PanelFixture {
  protected:
    // Shows a text in a field, then sends it a command as its key would.
    bool press(const char* field, const char* shown, const char* command) {
        // The text goes in first because the step starts from what the field shows, not from the
        // stored setting. Clearing the flag afterwards means a later check sees only this
        // command's request. The result tells whether the command was consumed.
        tk::setFieldText(control(field), QString::fromUtf8(shown));
        label.DoitRedessiner = false;
        return tk::sendFieldCommand(control(field), command);
    }
    // True when the keyboard is in the field (or in its combo box's line edit).
    bool focusIn(const char* name) const {
        // Null when no widget of the panel has taken the focus, which counts as not being in the
        // field.
        QWidget* focused = panel->focusWidget();
        return focused != nullptr &&
               (focused == control(name) || control(name)->isAncestorOf(focused));
    }
};

// These are the standard AppKit action names that the arrow keys produce. The Shift variants,
// which extend a selection in plain text, serve here as the large step.
constexpr const char* kUp = "moveUp:";
constexpr const char* kShiftUp = "moveUpAndModifySelection:";
constexpr const char* kDown = "moveDown:";
constexpr const char* kShiftDown = "moveDownAndModifySelection:";

// Steps land on round values. The size field moves to the next multiple: 12% goes up to 15% and
// down to 10%, and with Shift 120% goes to 150% or 100%. The offset rows fit adding 10 and then
// rounding to the nearest 10: 12.4 + 10 = 22.4 gives 20, and -5 - 10 = -15 gives -20.
TEST_F(PanelKeysTest, ArrowKeysStepShowAndStoreTheValue) {
    // Bounds differ by field: size and weight stop at 0, the text size at 0,1 pt and the increment
    // at 1, while offsets, margins and lengths may turn negative. Angles wrap after a full turn,
    // so 360 goes up to 1, and 358 with Shift gives 5.
    const struct {
        const char* field;
        const char* shown;
        const char* command;
        const char* result;
    } cases[] = {
        {"PANzoneZoom", "12%", kUp, "15%"},
        {"PANzoneZoom", "12%", kDown, "10%"},
        {"PANzoneZoom", "15%", kUp, "20%"},
        {"PANzoneZoom", "15%", kDown, "10%"},
        {"PANzoneZoom", "3%", kDown, "0%"},
        {"PANzoneZoom", "120%", kShiftDown, "100%"},
        {"PANzoneZoom", "100%", kShiftDown, "50%"},
        {"PANzoneZoom", "120%", kShiftUp, "150%"},
        {"PANzoneEpaisseur", "1,5 pt", kUp, "1,6 pt"},
        {"PANzoneEpaisseur", "1,5 pt", kShiftUp, "2 pt"},
        {"PANzoneEpaisseur", "0 pt", kDown, "0 pt"},
        {"PANzoneEpaisseur", "0,5 pt", kShiftDown, "0 pt"},
        {"PANzoneCorps", "0,15 pt", kDown, "0,1 pt"},
        {"PANzoneCorps", "1 pt", kShiftDown, "0,1 pt"},
        {"PANzoneCorps", "12 pt", kUp, "12,1 pt"},
        {"PANzoneAngleHampe", "360 \u00b0", kUp, "1 \u00b0"},
        {"PANzoneAngleHampe", "-360 \u00b0", kDown, "-1 \u00b0"},
        {"PANzoneAngleHampe", "358 \u00b0", kShiftUp, "5 \u00b0"},
        {"PANzoneAngleHampe", "-358 \u00b0", kShiftDown, "-5 \u00b0"},
        {"PANzoneAngleHampe", "30 \u00b0", kShiftUp, "35 \u00b0"},
        {"PANzoneDecalageX", "12.4 pt", kShiftUp, "20 pt"},
        {"PANzoneDecalageX", "12.6 pt", kShiftUp, "20 pt"},
        {"PANzoneDecalageY", "0 pt", kDown, "-1 pt"},
        {"PANzoneDecalageY", "-5 pt", kShiftDown, "-20 pt"},
        {"PANzoneMargeHoriz", "0 pt", kDown, "-1 pt"},
        {"PANzoneMargeVerti", "8 pt", kShiftUp, "15 pt"},
        {"PANzoneAttache", "10 mm", kUp, "11 mm"},
        {"PANzoneAttache", "0 mm", kShiftDown, "-5 mm"},
        {"PANzoneLongueurHampe", "40 mm", kShiftUp, "45 mm"},
        {"PANzoneIncrement", "1", kDown, "1"},
        {"PANzoneIncrement", "3", kShiftDown, "1"},
        {"PANzoneIncrement", "3", kShiftUp, "10"},
        // Never past what typing takes (1e6 of the unit).
        {"PANzoneZoom", "999990%", kShiftUp, "1e+06%"},
        {"PANzoneDecalageX", "1000000 pt", kUp, "1e+06 pt"},
        {"PANzoneLongueurHampe", "-1000000 mm", kShiftDown, "-1e+06 mm"},
        {"PANzoneIncrement", "1000000", kUp, "1e+06"},
    };
    for (const auto& c : cases) {
        // The command counts as consumed even when the value is already at its bound, as with 0 pt
        // and the down arrow.
        EXPECT_TRUE(press(c.field, c.shown, c.command)) << c.field << " " << c.shown;
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.result))
            << c.field << " " << c.shown << " " << c.command;
    }
}

TEST_F(PanelKeysTest, EachFieldWritesItsSettingAndAsksForARedraw) {
    // Points in a millimetre. Lengths typed in millimetres are stored in points, so a field that
    // shows 11 mm must leave about 31.18 in its setting.
    const double mm = 72.0 / 25.4;
    struct Case {
        const char* field;
        const char* shown;
        const char* command;
        // A function rather than a pointer to double, because the label's values need a conversion
        // first. The lambdas read globals and capture nothing, so they convert to plain function
        // pointers.
        double (*setting)();
        double expected;
    };
    const Case cases[] = {
        {"PANzoneZoom", "12%", kUp, [] { return settings.Zoom; }, 15},
        {"PANzoneEpaisseur", "1,5 pt", kUp, [] { return settings.Epaisseur; }, 1.6},
        {"PANzoneCorps", "0,15 pt", kDown, [] { return settings.Corps; }, 0.1},
        {"PANzoneDecalageX", "12.4 pt", kShiftUp,
         [] { return settings.DecalageHorizTexteEtiquette; }, 20},
        {"PANzoneDecalageY", "3 pt", kDown, [] { return settings.DecalageVertiTexteEtiquette; }, 2},
        {"PANzoneMargeHoriz", "8 pt", kUp, [] { return settings.MargeHoriz; }, 9},
        {"PANzoneMargeVerti", "8 pt", kDown, [] { return settings.MargeVerti; }, 7},
        {"PANzoneAngleHampe", "358 \u00b0", kShiftUp,
         [] { return static_cast<double>(label.AngleHampe[0]); }, 5},
        {"PANzoneAttache", "10 mm", kUp, [] { return settings.LongueurAttache; }, 11 * mm},
        {"PANzoneLongueurHampe", "40 mm", kDown,
         [] { return static_cast<double>(label.LongueurHampe[0]); }, 39 * mm},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(press(c.field, c.shown, c.command));
        // The tolerance covers values held as float: 39 mm is about 110.55 pt, where a float is
        // exact to roughly 1e-5.
        EXPECT_NEAR(c.setting(), c.expected, 1e-4) << c.field;
        EXPECT_TRUE(label.DoitRedessiner) << c.field;
    }
}

TEST_F(PanelKeysTest, RealKeysReachTheDelegateAndTypingIsLeftToTheField) {
    // The combo box edits through its inner line edit, so the key events have to be sent there.
    auto* combo = qobject_cast<QComboBox*>(control("PANzoneZoom"));
    ASSERT_NE(combo, nullptr);
    QLineEdit* edit = combo->lineEdit();
    tk::setFieldText(combo, QStringLiteral("12%"));
    tk::selectText(combo);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("15%"));
    EXPECT_EQ(settings.Zoom, 15);
    // With Shift the step goes down to the next multiple of 50, which from 15 is 0.
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("0%"));
    // Selects the old 0% so that the typed digits replace it. The field then reads 42 with no
    // percent sign, as typing alone does not reformat the text.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("42"));
}

TEST_F(PanelKeysTest, IncrementStoresAnIntegerWithoutRedraw) {
    // From 7 the large step goes to 10, not 17. This setting is stored without a redraw request,
    // which is why it is missing from the table of the previous redraw test.
    ASSERT_TRUE(press("PANzoneIncrement", "7", kShiftUp));
    EXPECT_EQ(settings.IncrementNbr, 10);
    EXPECT_FALSE(label.DoitRedessiner);
}

TEST_F(PanelKeysTest, TheSixCommandsAreConsumedAndOthersLeftToTheField) {
    // A field the delegate serves that does not step: consumed, nothing changes.
    settings.FlagAuto = true;
    for (const char* command : {kUp, kShiftUp, kDown, kShiftDown}) {
        EXPECT_TRUE(press("PANzoneTexteAuto", "A", command)) << command;
        EXPECT_EQ(text("PANzoneTexteAuto"), QStringLiteral("A"));
        EXPECT_FALSE(label.DoitRedessiner);
    }
    // Any other command reaches the field and changes no setting.
    const double before = settings.Zoom;
    // False means the field keeps the command for itself. The 12% put in the field is not stored
    // either, since Zoom must still equal the value read before.
    EXPECT_FALSE(press("PANzoneZoom", "12%", "insertNewline:"));
    EXPECT_FALSE(press("PANzoneZoom", "12%", "cancelOperation:"));
    EXPECT_EQ(settings.Zoom, before);
}

TEST_F(PanelKeysTest, TabWalksThePanelOrderSkippingWhatTheModesPutAside) {
    // Each row fixes both modes, because they decide the neighbours: after PANzoneMargeHoriz comes
    // PANzoneAttache with oblique poles but PANzoneMargeVerti with horizontal ones, and before
    // PANzoneCorps comes PANzoneTexteLibre when the text is not automatic.
    struct Case {
        int poles;
        bool automatic;
        const char* from;
        const char* command;
        const char* to;
    };
    const Case cases[] = {
        {zor::kPolesOblique, true, "PANzoneMargeHoriz", "insertTab:", "PANzoneAttache"},
        {zor::kPolesOblique, true, "PANzoneAttache", "insertTab:", "PANzoneAngleHampe"},
        {zor::kPolesHorizontal, true, "PANzoneMargeHoriz", "insertTab:", "PANzoneMargeVerti"},
        {zor::kPolesHorizontal, true, "PANzoneMargeVerti", "insertBacktab:", "PANzoneMargeHoriz"},
        {zor::kPolesOblique, true, "PANzoneDecalageY", "insertTab:", "PANzoneTexteAuto"},
        {zor::kPolesOblique, true, "PANzoneIncrement", "insertTab:", "PANzoneCorps"},
        {zor::kPolesOblique, false, "PANzoneDecalageY", "insertTab:", "PANzoneTexteLibre"},
        {zor::kPolesOblique, false, "PANzoneCorps", "insertBacktab:", "PANzoneTexteLibre"},
        {zor::kPolesOblique, true, "PANzoneCorps", "insertTab:", "PANzoneZoom"},
        {zor::kPolesOblique, true, "PANzoneZoom", "insertBacktab:", "PANzoneCorps"},
    };
    for (const Case& c : cases) {
        // The pole and text types as the panel's own buttons set them.
        qobject_cast<QAbstractButton*>(control(c.poles == zor::kPolesOblique
                                                   ? "PANhampesClassiques"
                                                   : "PANhampesHorizontales"))
            ->click();
        panel->findChild<QComboBox*>(QStringLiteral("PANlisteTypeTexte"))
            ->setCurrentIndex(c.automatic ? 0 : 1);
        // setCurrentIndex() does not emit activated, the signal of a user's choice, so the handler
        // is called by hand to apply the text type.
        panel->PANlisteTypeTexteCBP();
        // A row means nothing if the poles button did not take effect, so the test stops here.
        ASSERT_EQ(settings.TypeHampes, c.poles);
        // Puts the keyboard in the starting field; the focus check below would otherwise say
        // nothing about a move from there.
        tk::selectText(control(c.from));
        EXPECT_TRUE(tk::sendFieldCommand(control(c.from), c.command));
        EXPECT_TRUE(focusIn(c.to)) << c.from << " " << c.command << " " << c.to;
    }
}

} // namespace
