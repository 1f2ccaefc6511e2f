// The panel as the plug-in loads it into the real host core: its state after a first start,
// typed values and their displays, the modes, restore defaults and the help pages.
#include <memory>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "shell/plugin_main.h"
#include "suites/host.h"
#include "ui/panel/help_pages.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_theme.h"
#include "ui/panelkeys/panel_fixture.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace {

// Works the panel as a user does, through key presses, mouse clicks and combo box signals, then
// reads back what the controls show and what ended up in zor::settings and zor::label. Controls
// are found by name, and the host and its panel come from PanelFixture.
class PanelTest : public PanelFixture {
  protected:
    // Labels too: the panel's words and page number are labels.
    QString text(const char* name) const {
        QWidget* w = control(name);
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return tk::fieldText(w);
    }

    // Types a text into a field and presses Return, as a user would.
    void type(const char* name, const QString& typed) {
        // A field is either a plain line edit or an editable combo box, whose inner line edit then
        // takes the typing.
        QWidget* field = control(name);
        auto* combo = qobject_cast<QComboBox*>(field);
        QLineEdit* edit = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
        // A fatal assertion in a helper leaves only the helper: the test that called type() goes
        // on, so its later checks fail too.
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // With everything selected, the insertion replaces the old text together with its unit, so
        // "12 pt" does not end up in front of the typed value.
        edit->selectAll();
        edit->insert(typed);
        // Inserting text only changes the edit; Return ends the editing, and that is when the
        // value is read, stored and shown again in the field's format.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(const char* name, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* button = control(name);
        QTest::mouseClick(button, Qt::LeftButton, mods, button->rect().center());
    }
    void flyout(uint32_t item) { host->panels().chooseFlyoutItem(PanneauRef, item); }
    ai::PanelSize panelSize() const {
        ai::PanelSize size;
        host->panels().GetSize(PanneauRef, &size);
        return size;
    }
    // Asks for the control's own hidden flag rather than isVisible(), which would also be false
    // whenever a parent or the window is not on screen.
    bool shown(const char* name) const { return !control(name)->isHidden(); }
};

TEST_F(PanelTest, FirstStartShowsTheFactorySettings) {
    // The display formats differ by field: lengths of the tie line and pole are in mm, the other
    // measures in pt, and the angle and zoom have their own signs. The last entry is a label,
    // which text() reads as well.
    const struct {
        const char* field;
        const char* shown;
    } fields[] = {
        {"PANzoneEpaisseur", "1 pt"},      {"PANzoneZoom", "150%"},
        {"PANzoneCorps", "12 pt"},         {"PANzoneMargeHoriz", "8 pt"},
        {"PANzoneMargeVerti", "8 pt"},     {"PANzoneAttache", "10 mm"},
        {"PANzoneLongueurHampe", "40 mm"}, {"PANzoneAngleHampe", "30 \u00b0"},
        {"PANzoneTexteAuto", "1"},         {"PANzoneIncrement", "1"},
        {"PANnumeroPage", "1/13"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(text(f.field), QString::fromUtf8(f.shown)) << f.field;
    // State 0 marks the chosen button and 1 one that is not chosen, so FlElegant is the arrow in
    // use here. The other tests read the buttons the same way.
    EXPECT_EQ(tk::state(control("FlElegant")), 0);
    EXPECT_EQ(tk::state(control("FlVecteur")), 1);
    EXPECT_EQ(zor::settings.NumeroEtiq, zor::kShapeRectangle);
    EXPECT_EQ(tk::state(control("PANhampesClassiques")), 0);
    EXPECT_EQ(panelSize(), (ai::PanelSize{240, 175}));
    // The cover moved out of sight when the tool was selected, and comes back without it.
    EXPECT_EQ(control("BoutonReveilEtiqNSView")->x(), 500);
    // Any other tool will do: what matters is that the plug-in's own tool loses the selection. The
    // cover returns to x 0 and the fields below it are disabled.
    host->selectTool("Adobe Select Tool");
    EXPECT_EQ(control("BoutonReveilEtiqNSView")->x(), 0);
    EXPECT_FALSE(control("PANzoneEpaisseur")->isEnabled());
}

TEST_F(PanelTest, ClickOnTheCoverSelectsTheTool) {
    host->selectTool("Adobe Select Tool");
    QWidget* cover = control("BoutonReveilEtiqNSView");
    // The point is in the cover's own coordinates. The click must reach the host as a tool
    // selection, which in turn moves the cover away and enables the fields.
    QTest::mouseClick(cover, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_EQ(host->recording().tool, "Rovavu Tool");
    EXPECT_TRUE(OutilSelectionne);
    EXPECT_EQ(cover->x(), 500);
    EXPECT_TRUE(control("PANzoneEpaisseur")->isEnabled());
}

TEST_F(PanelTest, TypedValuesAreShownInTheirFieldsFormats) {
    // Comma and point are both accepted as decimal sign, whatever the field shows afterwards:
    // points and degrees come back with a comma, millimetres with a point. Trailing zeros go, so
    // "2.50" becomes "2,5 pt", a typed unit is ignored, and a text without a number counts as 0.
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"PANzoneEpaisseur", "1,5", "1,5 pt"},  {"PANzoneDecalageX", "-2.25", "-2,25 pt"},
        {"PANzoneDecalageY", "2.50", "2,5 pt"}, {"PANzoneMargeHoriz", "3.00", "3 pt"},
        {"PANzoneAttache", "12,5", "12.5 mm"},  {"PANzoneAngleHampe", "45.5", "45,5 \u00b0"},
        {"PANzoneZoom", "80 %", "80%"},         {"PANzoneCorps", "abc", "0 pt"},
    };
    for (const auto& c : cases) {
        type(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.shown)) << c.field << " " << c.typed;
    }
    EXPECT_DOUBLE_EQ(zor::settings.Epaisseur, 1.5);
    EXPECT_NEAR(zor::settings.DecalageHorizTexteEtiquette, -2.25, 1e-6);
    // The setting is kept in points though the field shows millimetres: 12.5 mm is 12.5 * 72 /
    // 25.4, about 35.43 pt.
    EXPECT_NEAR(zor::settings.LongueurAttache, 12.5 * 72 / 25.4, 1e-4);
    EXPECT_FLOAT_EQ(zor::label.AngleHampe[0], 45.5f);
    EXPECT_DOUBLE_EQ(zor::settings.Zoom, 80);
    EXPECT_DOUBLE_EQ(zor::settings.Corps, 0);
    // Typing a value must also ask for the label to be drawn again.
    EXPECT_TRUE(zor::label.DoitRedessiner);
}

// The width a field's text takes without scrolling, as the line edit lays it out: its contents
// less the text margins and the two pixels it keeps on each side.
int textRoom(QWidget* field) {
    // The width is computed from the style in the way the widget does it, since a line edit offers
    // no call for it. The result is in pixels and can be compared with a font's horizontal
    // advance.
    auto* combo = qobject_cast<QComboBox*>(field);
    QLineEdit* edit = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
    // No room at all makes the caller's comparison fail, as any text needs at least one pixel.
    if (edit == nullptr)
        return 0;
    QRect contents;
    if (combo != nullptr) {
        QStyleOptionComboBox option;
        // initFrom() copies only what every widget has, such as its rectangle, state and font.
        // Whether the combo box is editable must be set by hand before the style is asked for the
        // edit field's rectangle.
        option.initFrom(combo);
        option.editable = true;
        contents = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo);
        contents.moveTo(0, 0);
    } else {
        // The frame width must be filled in as well, and must be 0 for an edit without a frame, or
        // the style would take off a border that is not drawn.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    }
    // With no text margins, contents 60 pixels wide leave 56 for the text.
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * 2;
}

// Each field shows the longest value it is meant to hold whole, in the panel's 240 points: signed
// point values with two digits and two decimals, three-digit millimetres and a signed angle of a
// whole turn, both with two decimals.
TEST_F(PanelTest, FieldsShowTheirLongestValuesWhole) {
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"PANzoneZoom", "1000", "1000%"},
        {"PANzoneEpaisseur", "12.25", "12,25 pt"},
        {"PANzoneCorps", "144.5", "144,5 pt"},
        {"PANzoneDecalageX", "-99.99", "-99,99 pt"},
        {"PANzoneDecalageY", "-99.99", "-99,99 pt"},
        {"PANzoneMargeHoriz", "-99.99", "-99,99 pt"},
        {"PANzoneMargeVerti", "-99.99", "-99,99 pt"},
        {"PANzoneAttache", "144.96", "144.96 mm"},
        {"PANzoneLongueurHampe", "144.96", "144.96 mm"},
        {"PANzoneAngleHampe", "-359.99", "-359,99 \u00b0"},
        {"PANzoneIncrement", "100", "100"},
        {"PANzoneTexteAuto", "1000", "1000"},
    };
    // The widths are only meaningful at the narrow size, with the help part closed.
    EXPECT_EQ(panelSize(), (ai::PanelSize{240, 175}));
    for (const auto& c : cases) {
        type(c.field, QString::fromUtf8(c.typed));
        // Fatal, because measuring a text other than the expected one would prove nothing about
        // the longest value.
        ASSERT_EQ(text(c.field), QString::fromUtf8(c.shown)) << c.field;
        QWidget* field = control(c.field);
        // One pixel more than the advance, so a text that fits exactly to the last pixel is still
        // counted as too tight.
        const int needed = field->fontMetrics().horizontalAdvance(text(c.field)) + 1;
        EXPECT_LE(needed, textRoom(field))
            << c.field << ", " << field->width() << " wide, cuts \"" << c.shown << "\"";
        // QRect::right() is left + width - 1, so 239 is the last column of a panel 240 wide.
        EXPECT_LE(field->geometry().right(), 239) << c.field;
    }
}

TEST_F(PanelTest, OverflowingValuesLeaveTheSettingAndLongTextsAreKept) {
    // 1e999 is too large even for a double, while 2e39 fits a double but not a float, whose
    // largest value is about 3.4e38. Both must be refused, and the field must go back to the value
    // it had.
    type("PANzoneLongueurHampe", QStringLiteral("1e999"));
    type("PANzoneEpaisseur", QStringLiteral("2e39"));
    type("PANzoneZoom", QStringLiteral("1e999"));
    EXPECT_EQ(text("PANzoneLongueurHampe"), QStringLiteral("40 mm"));
    EXPECT_NEAR(zor::label.LongueurHampe[0], 40 * zor::kPointsPerMillimetre, 1e-3);
    EXPECT_EQ(text("PANzoneEpaisseur"), QStringLiteral("1 pt"));
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("150%"));
    const QString longText(5000, QLatin1Char('x'));
    type("PANzoneTexteAvant", longText + QStringLiteral("\u00e9\u4e2d"));
    // One byte for each character: 5000 x, one for the accented e, which Mac OS Roman has, and one
    // for the replaced Chinese character. In UTF-8 the size would be 5005.
    EXPECT_EQ(zor::settings.PtrTexteAvant.size(), 5002u);
    EXPECT_EQ(zor::settings.PtrTexteAvant.back(), '?'); // lossy: no Mac OS Roman character
}

TEST_F(PanelTest, MinusStepperNeverGoesBelowZero) {
    // The plain step is 5, so 3 - 5 would give -2, which is held at 0.
    type("PANzoneZoom", QStringLiteral("3"));
    click("PANstepperMoinsZoom");
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("0%"));
    type("PANzoneZoom", QStringLiteral("120"));
    // Shift makes the step 50: 120 becomes 70, and the plain plus step after it gives 75.
    click("PANstepperMoinsZoom", Qt::ShiftModifier);
    EXPECT_EQ(text("PANzoneZoom"), QStringLiteral("70%"));
    click("PANstepperPlusZoom");
    EXPECT_DOUBLE_EQ(zor::settings.Zoom, 75);
}

TEST_F(PanelTest, FreeTextDialogEntryLeavesTheFreeText) {
    // This local variable hides the fixture's type() for the rest of the test.
    auto* type = qobject_cast<QComboBox*>(control("PANlisteTypeTexte"));
    type->setCurrentIndex(1);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // sent by hand after the index is set. The other combo box choices in these tests do the same.
    emit type->activated(1);
    EXPECT_FALSE(zor::settings.FlagAuto);
    EXPECT_TRUE(shown("PANzoneTexteLibre"));
    EXPECT_FALSE(shown("PANzoneTexteAuto"));
    EXPECT_FALSE(shown("PANsignePlus"));
    const std::string before = zor::settings.PtrTexteLibre;
    auto* list = qobject_cast<QComboBox*>(control("PANzoneTexteLibre"));
    // Item 10 is used below, so the list needs at least 11 entries.
    ASSERT_GE(list->count(), 11);
    // Setting the index already changes the text on show, so the panel has to put the free text
    // back after this entry. An ordinary entry, such as item 2 below, becomes the free text
    // itself.
    list->setCurrentIndex(10);
    emit list->activated(10);
    EXPECT_EQ(zor::settings.PtrTexteLibre, before);
    EXPECT_EQ(list->currentText(), QString::fromStdString(before));
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(QString::fromStdString(zor::settings.PtrTexteLibre), list->itemText(2));
}

TEST_F(PanelTest, FontItemLessTheOffsetIsTheFontNumber) {
    auto* fonts = qobject_cast<QComboBox*>(control("PANlistePolices"));
    if (fonts->count() < 8)
        GTEST_SKIP() << "fewer than 8 fonts";
    // The offset is set here so that the result does not depend on the host's list: item 7 less 2
    // is font 5.
    zor::settings.KPOLICE = 2;
    fonts->setCurrentIndex(7);
    emit fonts->activated(7);
    EXPECT_EQ(zor::settings.NumeroPolice, 5);
}

TEST_F(PanelTest, RestoreDefaultsPutsTheAngleAt45) {
    // Thickness, angle and label shape are all moved off their defaults first, so that the
    // restoring can be seen on each.
    type("PANzoneEpaisseur", QStringLiteral("4"));
    type("PANzoneAngleHampe", QStringLiteral("12"));
    click("PANEtiqCercle");
    EXPECT_EQ(tk::state(control("PANEtiqCercle")), 0);
    click("PANqorBT");
    // The restored angle is 45, not the 30 of a first start, whereas the thickness returns to the
    // same 1 pt.
    EXPECT_EQ(text("PANzoneAngleHampe"), QStringLiteral("45 \u00b0"));
    EXPECT_FLOAT_EQ(zor::label.AngleHampe[0], 45);
    EXPECT_EQ(text("PANzoneEpaisseur"), QStringLiteral("1 pt"));
    EXPECT_EQ(tk::state(control("PANEtiqCercle")), 1);
    EXPECT_EQ(zor::settings.NumeroEtiq, zor::settings.NumeroEtiqDefaut);
}

TEST_F(PanelTest, DarkInterfaceSwapsThePicturesAndFreeTextHidesBothPlusSigns) {
    // Read before the switch, to show that the colour really changes and does not merely match the
    // theme.
    const QColor lightField = control("PANzoneZoom")->palette().color(QPalette::Base);
    host->setDarkInterface(true);
    EXPECT_TRUE(zor::InterfaceSombre);
    // The edit fields take the theme's field colours at once.
    const QColor darkField = control("PANzoneZoom")->palette().color(QPalette::Base);
    EXPECT_NE(darkField, lightField);
    EXPECT_EQ(darkField, tk::calibratedRGB(zor::RougeFondTheme, zor::VertFondTheme,
                                           zor::BleuFondTheme, zor::AlphaFondTheme));
    EXPECT_EQ(control("PANzoneCorps")->palette().color(QPalette::Base), darkField);
    // Words and signs exist twice, once for each interface, and just one of the pair may be on
    // show. Names ending in Sombre belong to the dark one.
    EXPECT_FALSE(shown("PANmotMargeHoriz"));
    EXPECT_TRUE(shown("PANmotMargeHorizSombre"));
    EXPECT_TRUE(shown("PANsignePlusSombre"));
    EXPECT_FALSE(shown("PANsignePlus"));
    auto* type = qobject_cast<QComboBox*>(control("PANlisteTypeTexte"));
    // Free text has no number to increment, so the plus sign goes in both versions, the dark one
    // included.
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_FALSE(shown("PANsignePlusSombre"));
    EXPECT_FALSE(shown("PANsignePlus"));
    host->setDarkInterface(false);
    EXPECT_TRUE(shown("PANmotMargeHoriz"));
    EXPECT_FALSE(shown("PANmotLongueurHampeSombre"));
}

TEST_F(PanelTest, ConcaveRadiusShowsOnlyTheConcaveRectangle) {
    // Written straight into the settings, so the panel takes notice of it only at the click that
    // follows. A negative radius means concave corners, and the click on the Plus button then
    // leaves just the Moins button on show, as the chosen one.
    zor::settings.Radius = -3;
    click("PANEtiqRectPlus");
    EXPECT_EQ(zor::settings.NumeroEtiq, zor::kShapeRectangle);
    EXPECT_FALSE(shown("PANEtiqRect"));
    EXPECT_FALSE(shown("PANEtiqRectPlus"));
    EXPECT_TRUE(shown("PANEtiqRectMoins"));
    EXPECT_EQ(tk::state(control("PANEtiqRectMoins")), 0);
}

TEST_F(PanelTest, VerticalPolesDisableTheAngleAndTieLine) {
    click("PANHampesVerticales");
    EXPECT_EQ(zor::settings.TypeHampes, zor::kPolesVertical);
    // Vertical poles force the angle to 90 and leave no use for the tie line, so both fields are
    // shut.
    EXPECT_EQ(text("PANzoneAngleHampe"), QStringLiteral("90 \u00b0"));
    EXPECT_FALSE(control("PANzoneAngleHampe")->isEnabled());
    EXPECT_FALSE(control("PANzoneAttache")->isEnabled());
    // Selecting the tool again keeps them disabled.
    host->selectTool("Adobe Select Tool");
    host->selectTool("Rovavu Tool");
    EXPECT_FALSE(control("PANzoneAttache")->isEnabled());
    const QString tip = QStringLiteral("Length of the horizontal tie line (positive only).");
    EXPECT_EQ(control("PANzoneAttache")->toolTip(), tip);
    EXPECT_EQ(control("PANAttacheNSView")->toolTip(), tip);
    // Going back to classic poles must open the tie line field again.
    click("PANhampesClassiques");
    EXPECT_TRUE(control("PANzoneAttache")->isEnabled());
}

TEST_F(PanelTest, FlyoutItemsSetThePanelSize) {
    // The two items are independent switches: options changes the height between 175 and 110, help
    // the width between 240 and 480. From 240 by 175, one use of each gives 480 by 110, and
    // options again brings back 175.
    flyout(kFlyoutOptions);
    flyout(kFlyoutHelp);
    EXPECT_EQ(panelSize(), (ai::PanelSize{480, 110}));
    flyout(kFlyoutOptions);
    EXPECT_EQ(panelSize(), (ai::PanelSize{480, 175}));
    // Deselecting and reselecting rebuilds the size from the items' texts.
    host->selectTool("Adobe Select Tool");
    host->selectTool("Rovavu Tool");
    EXPECT_EQ(panelSize(), (ai::PanelSize{480, 175}));
}

TEST_F(PanelTest, ArrowsPointsTwiceReturnsToTheSameFigure) {
    // Kept to check that going to points and back restores the very figure, not just the arrow
    // buttons.
    const int32_t points = zor::settings.NbPtsFleche;
    flyout(kFlyoutArrowsPoints);
    EXPECT_FALSE(shown("FlElegant"));
    EXPECT_TRUE(shown("PtRondPlein"));
    EXPECT_EQ(tk::state(control("PtRondPlein")), 0);
    flyout(kFlyoutArrowsPoints);
    EXPECT_TRUE(shown("FlElegant"));
    EXPECT_EQ(zor::settings.NbPtsFleche, points);
}

TEST_F(PanelTest, FlyoutDialogItemsRunTheirDialogModally) {
    const struct {
        uint32_t item;
        const char* dialog;
    } items[] = {{kFlyoutColours, "GdialogueCOU"},
                 {kFlyoutArrowEditor, "GdialogueEDI"},
                 {kFlyoutLabelEditor, "GdialogueFOR"},
                 {kFlyoutPreferences, "GdialoguePRE"}};
    for (const auto& entry : items) {
        // Null when that dialog was not loaded, in which case the flyout item must do nothing.
        QWidget* dialog = tk::findControl(entry.dialog);
        // Filled in from inside the dialog's own event loop. The timer has to be set before
        // flyout(), which does not return until the modal session ends.
        QWidget* modal = nullptr;
        // The dialog's session ends as soon as it runs; a missing dialog runs nothing.
        QTimer::singleShot(0, [&modal] {
            modal = tk::modalWindow();
            tk::stopModal();
        });
        flyout(entry.item);
        if (dialog == nullptr) {
            // With no modal loop the timer is still waiting. It must fire now, while the variable
            // it refers to is alive, and not during a later round.
            QCoreApplication::processEvents();
            EXPECT_EQ(modal, nullptr) << entry.dialog;
            continue;
        }
        EXPECT_EQ(modal, dialog) << entry.dialog;
        // Ending the session does not hide the window, so it is taken off the screen before the
        // next dialog runs.
        tk::orderOut(dialog);
    }
}

TEST_F(PanelTest, ChoosingAFigureKeepsTheDefaultNumber) {
    // Choosing an arrow changes the current number only; the default is what restoring the
    // defaults goes back to.
    const int32_t defaultNumber = zor::settings.NumeroFlecheDefaut;
    click("FlVecteur");
    EXPECT_EQ(zor::settings.NumeroFleche, 1);
    EXPECT_EQ(zor::settings.NumeroFlecheDefaut, defaultNumber);
    EXPECT_EQ(tk::state(control("FlVecteur")), 0);
    EXPECT_EQ(tk::state(control("FlElegant")), 1);
}

TEST_F(PanelTest, HelpPagesCountAndEnableTheirButtons) {
    QWidget* previous = control("PANaidePageAvant");
    QWidget* next = control("PANaidePageApres");
    EXPECT_FALSE(previous->isEnabled());
    // Twelve steps lead from page 1 to page 13, where the next button is disabled and its tip
    // changes.
    for (int i = 0; i < 12; ++i)
        click("PANaidePageApres");
    EXPECT_EQ(text("PANnumeroPage"), QStringLiteral("13/13"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->toolTip(), QStringLiteral("Help last page."));
    click("PANaidePageAvant");
    EXPECT_TRUE(next->isEnabled());
    // One step back has already been made, to page 12, so eleven more reach page 1.
    for (int i = 0; i < 11; ++i)
        click("PANaidePageAvant");
    EXPECT_EQ(zor::PageAide, 1);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(previous->toolTip(), QStringLiteral("Help first page."));
}

} // namespace
