// The preferences dialog on the real host: what its fields store, the layer-name filter, the
// sound and grouping switches, OK, Cancel and Default, and the font-problem section.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

#include "ui/panel/prefs_dialog.h"
#include "ui/panel/prefs_views.h"
#include "ui/prefs/dialog_host.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/text.h"

namespace dialogtest {
namespace {

// Types into the fields and clicks the buttons of a loaded preferences dialog, then follows the
// values through three places. A finished edit goes into a working copy, whose name ends in Prov;
// OK carries the copies into the settings and the preference store; Cancel brings the copies back
// to the settings. A few values take another path, and the tests pin those down. The dialog is
// loaded again for every test, on a host started with a new preference file.
class PrefsDialogTest : public DialogHostTest {
  protected:
    void SetUp() override {
        DialogHostTest::SetUp();
        dialog = zor::loadPreferencesDialog();
        ASSERT_NE(dialog, nullptr);
    }
    template <typename T = QWidget> T* control(const char* name) {
        // A control of another type than T is not found either. The failure is reported and null
        // is returned, so the caller's next access may crash.
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return tk::fieldText(control(name)); }
    // click() on a disabled button does nothing, so a test that relies on this helper needs an
    // enabled one.
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    int soundsPlayed(const std::string& file) {
        const auto sounds = host->recording().sounds;
        // Matches part of the recorded name, so a folder or an extension around it makes no
        // difference.
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) {
            return s.find(file) != std::string::npos;
        }));
    }

    zor::PreferencesDialog* dialog = nullptr;
};

TEST_F(PrefsDialogTest, PublishesItsControlsAndShowsTheDefaults) {
    // The registry names lead to the very same widgets as the dialog's own names, so other code
    // can reach them without the dialog.
    EXPECT_EQ(tk::findControl("GdialoguePRE"), dialog);
    EXPECT_EQ(tk::findControl("GpreOKbouton"), control("PREokBT"));
    EXPECT_EQ(tk::findControl("GzoneCorpsPrefsEtiq"), control("PREzoneCorps"));
    EXPECT_EQ(tk::findControl("GpreNomCalque"), control("PREnomCalque"));
    EXPECT_EQ(dialog->windowTitle(), "Preferences (QOR-Rovavu).");
    EXPECT_EQ(text("PREzoneEpaisseur"), "1 pt");
    EXPECT_EQ(text("PREzoneZoom"), "150%");
    EXPECT_EQ(text("PREzoneAttache"), "10 mm");
    EXPECT_EQ(text("PREnomCalque"), "Rovavu");
    EXPECT_EQ(tk::state(control("PRELibreAuto")), 0); // automatic text
    // State 0 marks the chosen button of a group and 1 the others, the reverse of a usual checked
    // flag.
    EXPECT_EQ(tk::state(control("PREFlElegant")), 0);
    EXPECT_EQ(tk::state(control("PREFlVecteur")), 1);
    // isHidden() tells whether the control itself was hidden. isVisible() would be no use here,
    // being false for every control while the dialog is not open.
    EXPECT_TRUE(control("PREPtRondPlein")->isHidden());
    EXPECT_TRUE(control("PREprochainLancement")->isHidden());
}

TEST_F(PrefsDialogTest, SnappingDistanceShowsPointsAndStoresTheIntegerPart) {
    set.DistanceMagnetisme = 10;
    // Copies the changed setting into the working copy and the field again, as neither follows the
    // setting by itself.
    dialog->PREinitDialogue();
    EXPECT_EQ(text("PREzoneMagnetisme"), "10 pt");

    // The fraction is cut, not rounded: 7.9 becomes 7, and the field is rewritten to match.
    typeInto(control("PREzoneMagnetisme"), "7.9");
    EXPECT_EQ(set.DistanceMagnetismeProv, 7);
    EXPECT_EQ(text("PREzoneMagnetisme"), "7 pt");
    EXPECT_EQ(set.DistanceMagnetisme, 10) << "only OK commits";
    click("PREokBT");
    EXPECT_EQ(set.DistanceMagnetisme, 7);
    EXPECT_EQ(intPref("Magnetisme"), 7);
}

TEST_F(PrefsDialogTest, NumberFieldsReadTheDecimalCommaAndRefuseOverflow) {
    typeInto(control("PREzoneEpaisseur"), "2,5");
    EXPECT_DOUBLE_EQ(set.EpaisseurProv, 2.5);
    EXPECT_EQ(text("PREzoneEpaisseur"), "2,5 pt");

    // Both texts lie beyond the range of a double, about 1.8e308. The fields must keep their
    // previous values: 2.5 from the edit above, and the factory 150, 5 and 8 for the others.
    for (const char* bad : {"1e999", "-1e999"}) {
        typeInto(control("PREzoneEpaisseur"), bad);
        EXPECT_DOUBLE_EQ(set.EpaisseurProv, 2.5) << bad;
        typeInto(control("PREzoneZoom"), bad);
        EXPECT_DOUBLE_EQ(set.ZoomProv, 150) << bad;
        typeInto(control("PREzoneArrondi"), bad);
        EXPECT_DOUBLE_EQ(set.RadiusProv, 5) << bad;
        typeInto(control("PREzoneMagnetisme"), bad);
        EXPECT_EQ(set.DistanceMagnetismeProv, 8) << bad;
    }
    // This length may be negative. Its working copy stays in millimetres, whereas the panel's
    // current length is in points.
    typeInto(control("PREzoneAttache"), "-2,5");
    EXPECT_DOUBLE_EQ(set.LongueurAttacheProv, -2.5);
    EXPECT_EQ(text("PREzoneAttache"), "-2,5 mm");
}

TEST(LayerNameFilter, KeepsLettersDigitsAndAFewSigns) {
    // Removed characters leave no substitute: a bullet between two spaces leaves both spaces, and
    // the first row with accents loses its capital, its parentheses and both accented letters but
    // keeps the t between them.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Labels_2-b.!", "Labels_2-b.!"},
        {"\u00c9tiquettes (\u00e9t\u00e9)", "tiquettes t"}, // accents do not survive as letters
        {"Calque \u2022 1", "Calque  1"},
        {"()[]\u00e9\u00e8", ""}, // only removed characters: an empty name
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zor::filtreNomCalque(QString::fromUtf8(c.typed)), c.stored) << c.typed;
    const std::string longName = zor::filtreNomCalque(QString(400, QLatin1Char('a')));
    // A name of 400 letters is cut to one less than the buffer, which leaves a place for a
    // terminating null.
    EXPECT_EQ(longName.size(), zor::kLayerNameBuffer - 1);
}

TEST_F(PrefsDialogTest, LayerNameIsFilteredButTheFieldKeepsWhatWasTyped) {
    // The filter acts on the value alone, so the field and the setting may differ: the stored name
    // is Notes t.
    typeInto(control("PREnomCalque"), QStringLiteral("Notes (\u00e9t\u00e9)"));
    EXPECT_EQ(set.NomDuCalqueProv, "Notes t");
    EXPECT_EQ(text("PREnomCalque"), QStringLiteral("Notes (\u00e9t\u00e9)"));
    click("PREokBT");
    EXPECT_EQ(stringPref("NomCalque"), "Notes t");

    // Every character is removed here. The empty name is accepted and saved, with no return to the
    // earlier one.
    typeInto(control("PREnomCalque"), QStringLiteral("(\u00e9)"));
    click("PREokBT");
    EXPECT_EQ(set.NomDuCalqueDefaut, "");
    EXPECT_EQ(stringPref("NomCalque"), "");
}

TEST_F(PrefsDialogTest, SeparateLayerEnablesTheNameField) {
    // The clicks toggle, so the expectations below hold only when the option starts switched on.
    ASSERT_TRUE(set.CalqueSepareProv);
    click("PREcalqueSepare");
    EXPECT_FALSE(set.CalqueSepareProv);
    EXPECT_FALSE(control("PREnomCalque")->isEnabled());
    EXPECT_EQ(control("PREcalqueSepare")->toolTip(), "Rovavu will be on the active layer.");
    click("PREcalqueSepare");
    EXPECT_TRUE(control("PREnomCalque")->isEnabled());
    EXPECT_EQ(control("PREcalqueSepare")->toolTip(), "Rovavu will be on a new layer.");
}

TEST_F(PrefsDialogTest, SoundOnPlaysTheSoundAndOffPlaysNothing) {
    ASSERT_TRUE(set.SonProv);
    // Compared as a difference, since the host's start may already have recorded sounds.
    const int before = static_cast<int>(host->recording().sounds.size());
    click("PREson"); // off
    EXPECT_FALSE(set.SonProv);
    EXPECT_EQ(static_cast<int>(host->recording().sounds.size()), before);
    click("PREson"); // on
    EXPECT_TRUE(set.SonProv);
    EXPECT_EQ(soundsPlayed("Tink"), 1);
    EXPECT_EQ(static_cast<int>(host->recording().sounds.size()), before + 1);
}

TEST_F(PrefsDialogTest, GroupingNoteShowsExactlyWhileTheChoiceDiffers) {
    // The first click makes the choice differ from the setting in force and the second makes it
    // equal again. After OK the setting has taken the new choice, so the note goes away although
    // the change is saved.
    click("PREoutilGroupe");
    EXPECT_FALSE(control("PREprochainLancement")->isHidden());
    EXPECT_EQ(control<QLabel>("PREprochainLancement")->text(),
              "The next time Illustrator will be launched.");
    click("PREoutilGroupe");
    EXPECT_TRUE(control("PREprochainLancement")->isHidden());

    click("PREoutilGroupe");
    click("PREokBT");
    EXPECT_TRUE(set.OutilsGroupe);
    EXPECT_TRUE(boolPref("OutilsGroupe"));
    EXPECT_TRUE(control("PREprochainLancement")->isHidden());
}

TEST_F(PrefsDialogTest, CancelKeepsAChangedFontOffset) {
    typeInto(control("PREpoliceVariable"), "3");
    // The offset goes straight into its setting with no working copy, which is why Cancel has
    // nothing to restore it from.
    EXPECT_EQ(set.KPOLICE, 3);
    typeInto(control("PREzoneCorps"), "20");
    click("PREannulerBT");
    EXPECT_EQ(set.KPOLICE, 3);
    EXPECT_EQ(text("PREpoliceVariable"), "3");
    EXPECT_DOUBLE_EQ(set.CorpsProv, 12) << "Cancel restores the other fields";
    EXPECT_EQ(text("PREzoneCorps"), "12 pt");
}

TEST_F(PrefsDialogTest, DefaultThenCancelLeavesTheStoreAlone) {
    typeInto(control("PREzoneEpaisseur"), "3");
    typeInto(control("PREzoneMargeHoriz"), "2");
    // Set without ending the edit, so OK has to read this field itself.
    control<QLineEdit>("PREtexteAvant")->setText("No ");
    click("PREokBT");
    ASSERT_DOUBLE_EQ(realPref("Epaisseur"), 3);
    ASSERT_EQ(stringPref("TexteAvant"), "No ");

    // Starts a new round from the saved values, so that Default has something other than factory
    // values to replace.
    dialog->PREinitDialogue();
    // Default fills only the working copies and the fields. The saved 3, 2 and text must still be
    // in the store after Cancel, and the copies return to them.
    click("PREdefautBT");
    EXPECT_DOUBLE_EQ(set.EpaisseurProv, 1);
    EXPECT_DOUBLE_EQ(set.MargeHorizProv, 8);
    EXPECT_EQ(text("PREzoneEpaisseur"), "1 pt");
    EXPECT_EQ(control<QLineEdit>("PREtexteAvant")->text(), "");
    click("PREannulerBT");
    EXPECT_DOUBLE_EQ(realPref("Epaisseur"), 3);
    EXPECT_DOUBLE_EQ(realPref("MargeHorizTexte"), 2);
    EXPECT_EQ(stringPref("TexteAvant"), "No ");
    EXPECT_DOUBLE_EQ(set.EpaisseurDefaut, 3);
    EXPECT_DOUBLE_EQ(set.EpaisseurProv, 3);
    EXPECT_EQ(control<QLineEdit>("PREtexteAvant")->text(), "No ");
}

TEST_F(PrefsDialogTest, OkCommitsDefaultsAndLeavesTheCurrentCopies) {
    // The current weight differs from the typed 4, so the checks can show that OK changes the
    // default and not the current value. The radius and the text type have no such separation and
    // are changed directly.
    set.Epaisseur = 1;
    typeInto(control("PREzoneEpaisseur"), "4");
    typeInto(control("PREzoneArrondi"), "-3");
    click("PREetiqCercle");
    click("PREFlVecteur");
    click("PRELibreAuto");
    click("PREokBT");
    EXPECT_DOUBLE_EQ(set.EpaisseurDefaut, 4);
    EXPECT_DOUBLE_EQ(set.Epaisseur, 1);
    EXPECT_DOUBLE_EQ(set.Radius, -3);
    EXPECT_FALSE(set.FlagAuto);
    EXPECT_DOUBLE_EQ(realPref("Epaisseur"), 4);
    EXPECT_DOUBLE_EQ(realPref("RayonArrondi"), -3);
    EXPECT_EQ(intPref("Etiquette"), zor::kShapeEllipse);
    EXPECT_EQ(intPref("RadioFleche"), zor::kFigureVectorOrCircle);
    EXPECT_FALSE(boolPref("LibreOuAuto"));
    EXPECT_TRUE(dialog->isHidden());
}

TEST_F(PrefsDialogTest, ShapeButtonsFollowTheRadiusSign) {
    // One rectangle button stands in for the three corner styles, picked by the sign of the
    // radius: -3 shows the inward one, 0 the square one and 2 the outward one.
    typeInto(control("PREzoneArrondi"), "-3");
    EXPECT_FALSE(control("PREetiqRectMoins")->isHidden());
    EXPECT_TRUE(control("PREetiqRect")->isHidden());
    EXPECT_TRUE(control("PREetiqRectPlus")->isHidden());
    EXPECT_EQ(tk::state(control("PREetiqRectMoins")), 0);
    EXPECT_EQ(zor::BoutonPrefsRayon::cornerFor(-3), zor::BoutonPrefsRayon::Corner::Inward);
    EXPECT_EQ(zor::BoutonPrefsRayon::cornerFor(0), zor::BoutonPrefsRayon::Corner::Square);
    EXPECT_EQ(zor::BoutonPrefsRayon::cornerFor(2), zor::BoutonPrefsRayon::Corner::Outward);
    click("PREetiqTrapeze");
    EXPECT_EQ(set.NumeroEtiqProv, zor::kShapeTrapezoid);
    // The rectangle button stays the inward one but is no longer the chosen shape.
    EXPECT_EQ(tk::state(control("PREetiqRectMoins")), 1);
    EXPECT_EQ(tk::state(control("PREetiqTrapeze")), 0);
}

TEST_F(PrefsDialogTest, ArrowsPointsSwitchShowsThePointButtons) {
    click("PREFlPleine");
    auto* view = control("PREmotZoomNSView");
    // The view is not a button, so click() cannot reach it. A press at x = 4 is enough to switch
    // the mode, with no release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 5), view->mapToGlobal(QPointF(4, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_FALSE(set.FlechesPointsProv);
    EXPECT_TRUE(control("PREFlPleine")->isHidden());
    EXPECT_FALSE(control("PREPtTrait")->isHidden());
    // The choice made among the arrows carries over to a point button, so one is already selected
    // after the switch.
    EXPECT_EQ(tk::state(control("PREPtTrait")), 0);
    EXPECT_EQ(view->toolTip(), "Arrows/Points.");
}

TEST_F(PrefsDialogTest, FontProblemSectionOpensAndClosesByFifty) {
    auto* ok = control("PREokBT");
    // Measured before opening, because the section is checked as a change: 50 more in height and
    // OK 50 lower. Closing must return to these exact numbers, so repeated use does not make the
    // dialog drift.
    const int height = dialog->height();
    const int okY = ok->y();
    click("PREclefBT");
    EXPECT_FALSE(control("PREpoliceVariable")->isHidden());
    EXPECT_FALSE(control("PREpoliceTexte")->isHidden());
    EXPECT_EQ(dialog->height(), height + 50);
    EXPECT_EQ(ok->y(), okY + 50);
    click("PREclefBT");
    EXPECT_TRUE(control("PREpoliceVariable")->isHidden());
    EXPECT_EQ(dialog->height(), height);
    EXPECT_EQ(ok->y(), okY);
}

TEST_F(PrefsDialogTest, OkSelectsTheFontWithTheOffsetInThePanel) {
    // Takes the place of the panel's font list. Six entries make index 3 valid, and the registry
    // holds a pointer to this local.
    QComboBox panelFonts;
    for (int i = 0; i < 6; ++i)
        panelFonts.addItem(QString::number(i));
    tk::registerControl("GlistePolices", &panelFonts);
    auto* fonts = control<QComboBox>("PRElistePolices");
    ASSERT_GE(fonts->count(), 2);
    fonts->setCurrentIndex(1);
    // Changing the index from code does not emit activated, so the signal of a user's choice is
    // sent by hand.
    emit fonts->activated(1);
    EXPECT_EQ(set.NumeroPoliceProv, 1);
    EXPECT_EQ(set.NomPoliceProv, fonts->itemText(1).toStdString());
    typeInto(control("PREpoliceVariable"), "2");
    click("PREokBT");
    // Font 1 plus offset 2 selects entry 3 in the panel, while the store keeps 1 and 2 apart.
    EXPECT_EQ(panelFonts.currentIndex(), 3);
    EXPECT_EQ(intPref("NumPolice"), 1);
    EXPECT_EQ(intPref("VariablePolice"), 2);
    EXPECT_EQ(stringPref("Police"), set.NomPoliceProv);
    // Must happen before the local list is destroyed, or the registry would keep a dangling
    // pointer for later tests.
    tk::unregisterControl("GlistePolices");
}

} // namespace
} // namespace dialogtest
