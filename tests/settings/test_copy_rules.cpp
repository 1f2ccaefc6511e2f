// Moving values between the current, provisional and default copies.
#include <gtest/gtest.h>

#include "settings/copy_rules.h"
#include "settings/figures.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "settings_host.h"

namespace zor {
namespace {

using test::StoredValue;

// Follows values between the copies a setting has: the current one, the provisional one (Prov) a
// dialog works on, and the default one (Defaut). A prepare call fills the provisional copies, a
// commit call moves them on and writes them to the store, and restoreDefaults() brings defaults
// back to the current copies. The fixture runs a first start on an empty preference file before
// each of its tests. The settings and the label state are globals, so they are reset before that.
class CopyRules : public testing::Test {
  protected:
    void SetUp() override {
        resetSettings();
        ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr); // first start: the factory values
        // The first start stores factory values through the same recorder; without this, writes()
        // would mix them with the writes of the test.
        host.store().clearWrites();
    }
    test::SettingsHost host;
};

TEST(Settings, ResetPutsTheStartUpStateBack) {
    settings.Epaisseur = 3;
    settings.PtrTexteAvant = "before";
    settings.VirguleOuPoint = '.';
    label.NombrePointesMultiples = 4;
    label.AHGroupe = ai::ArtHandle{3, 7};
    resetSettings();
    // Comparing the whole struct also covers the members that are not named below.
    EXPECT_TRUE(settings == Settings{});
    EXPECT_EQ(settings.Epaisseur, 0);
    EXPECT_TRUE(settings.PtrTexteAvant.empty());
    EXPECT_EQ(settings.VirguleOuPoint, ',');
    EXPECT_EQ(label.NombrePointesMultiples, 0);
    EXPECT_TRUE(label.AHGroupe.isNull());
}

TEST_F(CopyRules, PanelInitialisationAfterTheFirstStart) {
    applyPanelInitialisation();
    const Settings& s = settings;
    EXPECT_EQ(s.Epaisseur, 1);
    EXPECT_EQ(s.Zoom, 150);
    EXPECT_EQ(s.Corps, 12);
    EXPECT_EQ(s.MargeHoriz, 8);
    EXPECT_EQ(s.MargeVerti, 8);
    // The factory length is 10 mm, held in points: 10 * 72 / 25.4 is about 28.35.
    EXPECT_DOUBLE_EQ(s.LongueurAttache, 10 * 72 / 25.4);
    EXPECT_EQ(s.NumeroEtiq, kShapeRectangle);
    EXPECT_EQ(s.NumeroFleche, 0);
    EXPECT_TRUE(s.FlechesPoints);
    EXPECT_EQ(s.TypeHampes, kPolesOblique);
    // The pole is converted in the same way but kept as a float: 40 mm is about 113.39 points.
    EXPECT_FLOAT_EQ(label.LongueurHampe[0], 40 * 2.8346457f);
    EXPECT_EQ(label.AngleHampe[0], 30);
    EXPECT_EQ(s.PtrTexteAuto, "1");
    EXPECT_EQ(s.IncrementNbr, 1);
}

TEST_F(CopyRules, RestoreDefaultsSetsTheAngleTo45AndKeepsThePole) {
    applyPanelInitialisation();
    Settings& s = settings;
    // The pole's type and length and the automatic text get values of their own here, and must
    // survive the restore. The angle is the one pole value it replaces.
    s.TypeHampes = kPolesVertical;
    label.LongueurHampe[0] = 99;
    label.AngleHampe[0] = 12;
    s.PtrTexteAuto = "7";
    s.Epaisseur = 4;
    s.PtrTexteAvant = "typed";
    s.NumeroFleche = 2;
    // The default number 1 differs from the current 2, so the check after the restore tells which
    // of them was used.
    s.NumeroFlecheDefaut = 1;

    restoreDefaults(host.math());

    EXPECT_EQ(label.AngleHampe[0], 45);
    EXPECT_EQ(label.LongueurHampe[0], 99);
    EXPECT_EQ(s.TypeHampes, kPolesVertical);
    EXPECT_EQ(s.PtrTexteAuto, "7");
    EXPECT_EQ(s.Epaisseur, 1);
    EXPECT_TRUE(s.PtrTexteAvant.empty());
    EXPECT_EQ(s.NumeroFleche, 1);
    EXPECT_EQ(s.NbPtsFleche, 3) << "the vector arrowhead is loaded";
    // The vector and the triangle both have three points; being open is what tells the vector
    // apart.
    EXPECT_FALSE(s.FlagFlecheFermee);
}

// The dialog's values fall into two groups. Thickness, text size and label shape reach only the
// defaults, while the snapping distance, the corner radius, the automatic flag and the texts
// before and after take effect at once.
TEST_F(CopyRules, PreferencesOkChangesDefaultsNotTheCurrentCopies) {
    applyPanelInitialisation();
    preparePreferencesDialog();
    Settings& s = settings;
    EXPECT_EQ(s.EpaisseurProv, 1);
    EXPECT_EQ(s.NomDuCalqueProv, "Rovavu");
    EXPECT_EQ(s.DistanceMagnetismeProv, 8);
    EXPECT_EQ(s.RadiusProv, 5);
    s.EpaisseurProv = 2.5;
    s.CorpsProv = 20;
    s.NumeroEtiqProv = kShapeEllipse;
    s.DistanceMagnetismeProv = 3;
    s.RadiusProv = -4;
    s.FlagAutoProv = false;
    s.KPOLICE = 2;
    s.NomDuCalqueProv = "Callouts";

    // The two texts are arguments, not provisional copies, and go to both the current and the
    // default values.
    ASSERT_EQ(commitPreferencesDialog(&host.store(), "No ", " !"), ai::kNoErr);

    EXPECT_EQ(s.EpaisseurDefaut, 2.5);
    EXPECT_EQ(s.Epaisseur, 1) << "the panel keeps its value until restore-defaults";
    EXPECT_EQ(s.Corps, 12);
    EXPECT_EQ(s.NumeroEtiq, kShapeRectangle);
    EXPECT_EQ(s.DistanceMagnetisme, 3);
    EXPECT_EQ(s.Radius, -4);
    EXPECT_FALSE(s.FlagAuto);
    EXPECT_EQ(s.PtrTexteAvant, "No ");
    EXPECT_EQ(s.PtrTexteAvantDefaut, "No ");
    EXPECT_EQ(s.PtrTexteApres, " !");
    test::RecordingStore& store = host.store();
    // Comparing variants checks the type as well as the number, so 2.5 must come back as a real
    // and the shape as an integer.
    EXPECT_EQ(store.value("Epaisseur"), StoredValue(2.5));
    EXPECT_EQ(store.value("Etiquette"), StoredValue(kShapeEllipse));
    EXPECT_EQ(store.value("NomCalque"), StoredValue(std::string("Callouts")));
    EXPECT_EQ(store.value("TexteApres"), StoredValue(std::string(" !")));
    EXPECT_EQ(store.value("VariablePolice"), StoredValue(2));
    EXPECT_EQ(store.value("NumPolice"), StoredValue(0));
    // A negative radius is a valid value and is stored with its sign.
    EXPECT_EQ(store.value("RayonArrondi"), StoredValue(-4.0));

    // Now the committed defaults, not the factory ones, reach the panel's copies.
    restoreDefaults(host.math());
    EXPECT_EQ(s.Epaisseur, 2.5);
    EXPECT_EQ(s.NumeroEtiq, kShapeEllipse);
}

TEST_F(CopyRules, PreferencesOkReportsAFailedWriteAndStoresTheRest) {
    preparePreferencesDialog();
    settings.CorpsProv = 30;
    host.store().failing = {"Epaisseur"};
    // The error of the one refused key is returned, yet the writes go on: Corps is stored and the
    // last key, VariablePolice, is still reached.
    EXPECT_EQ(commitPreferencesDialog(&host.store(), "", ""), test::RecordingStore::kFailure);
    EXPECT_EQ(host.store().value("Corps"), StoredValue(30.0));
    EXPECT_EQ(host.store().writes().back(), "VariablePolice");
}

TEST_F(CopyRules, PreferencesDefaultFillsOnlyTheProvisionalCopies) {
    preparePreferencesDialog();
    Settings& s = settings;
    s.EpaisseurProv = 9;
    s.NomDuCalqueProv = "x";
    s.NumeroEtiqProv = 0;
    s.NomPoliceProv = "Serif";
    s.NumeroPoliceProv = 4;
    // Default and provisional thickness both start at 9, so a reset that touched the wrong copy
    // would be seen.
    s.EpaisseurDefaut = 9;

    applyPreferencesFactory();

    EXPECT_EQ(s.EpaisseurProv, 1);
    EXPECT_EQ(s.NomDuCalqueProv, "Rovavu");
    EXPECT_EQ(s.NumeroEtiqProv, kShapeRectangle);
    // The provisional length is in millimetres, unlike the current copy, which holds points.
    EXPECT_EQ(s.LongueurAttacheProv, 10);
    EXPECT_TRUE(s.SonProv);
    EXPECT_EQ(s.NomPoliceProv, "Serif") << "the font is not reset";
    EXPECT_EQ(s.NumeroPoliceProv, 4);
    EXPECT_EQ(s.EpaisseurDefaut, 9);
    // The button writes nothing to the store; that is left to the commit.
    EXPECT_TRUE(host.store().writes().empty());
}

TEST_F(CopyRules, ColoursOkStoresOnlyTheComponentsOfEachType) {
    Settings& s = settings;
    // Set before the dialog is prepared and different from the 77 typed later, so the final 30
    // proves that the gray typed under an RGB outline was dropped.
    s.GrisContour = 30; // earlier values of the other types
    prepareColoursDialog();
    EXPECT_EQ(s.RougeContourProv, 220);
    s.TypeCouleurContoursProv = kColourRGB;
    s.RougeContourProv = 10;
    s.GrisContourProv = 77;
    s.CyanContourProv = 5;
    s.TypeCouleurTexteProv = kColourGray;
    s.GrisTexteProv = 40;
    s.RougeTexteProv = 200;
    s.AvecFondProv = false;

    ASSERT_EQ(commitColoursDialog(&host.store(), host.math()), ai::kNoErr);

    EXPECT_EQ(s.RougeContour, 10);
    EXPECT_EQ(s.GrisContour, 30) << "gray keeps its value and comes back when chosen again";
    EXPECT_EQ(s.CyanContour, 43);
    EXPECT_EQ(s.GrisTexte, 40);
    EXPECT_EQ(s.RougeTexte, 0);
    EXPECT_FALSE(s.AvecFond);
    test::RecordingStore& store = host.store();
    EXPECT_EQ(store.value("RougeC"), StoredValue(10.0));
    // The current gray of 30 is not written either: the key stays absent because the outline's
    // type is RGB.
    EXPECT_FALSE(store.has("GrisC"));
    EXPECT_EQ(store.value("CyanC"), StoredValue(43.0));
    EXPECT_EQ(store.value("GrisT"), StoredValue(40.0));
    EXPECT_EQ(store.value("RougeT"), StoredValue(0.0));
    EXPECT_EQ(store.value("Fond"), StoredValue(false));
    EXPECT_EQ(store.value("TypeCouT"), StoredValue(kColourGray));
    // The stored 43 alone proves little, since writing the unchanged current value would leave the
    // same number. The recorder shows that the key was not written at all.
    for (const std::string& key : store.writes())
        EXPECT_NE(key, "CyanC");
}

TEST_F(CopyRules, ColoursOkReloadsTheVectorAndTriangleFigures) {
    applyPanelInitialisation();
    Settings& s = settings;
    // Figure 0 has a fixed outline, while figure 2 depends on AnglePointe2.
    for (const int32_t figure : {0, 2}) {
        s.NumeroFleche = figure;
        PointesParDefaut(figure, host.math());
        const float before = s.PtsFlecheY[0];
        prepareColoursDialog();
        s.AnglePointe2Prov = 45;
        s.FlagFlechePleinCreuxCreuseProv = false;
        ASSERT_EQ(commitColoursDialog(&host.store(), host.math()), ai::kNoErr);
        if (figure == 2) {
            // The triangle is 9 long and its half height is 9 times the tangent of the angle; at
            // 45 degrees that is 9.
            EXPECT_FLOAT_EQ(s.PtsFlecheY[0], 9);
            EXPECT_FALSE(s.FlagFlecheCreuse);
        } else {
            EXPECT_EQ(s.PtsFlecheY[0], before) << "the elegant arrowhead has no angle";
        }
    }
    EXPECT_EQ(host.store().value("AnglePointe2"), StoredValue(45.0));
    EXPECT_EQ(host.store().value("FlecheCreuse"), StoredValue(false));
}

TEST_F(CopyRules, ColoursDefaultTouchesOnlyTheWorkingCopies) {
    prepareColoursDialog();
    applyColoursDialogDefaults();
    const Settings& s = settings;
    EXPECT_EQ(s.TypeCouleurContoursProv, kColourGray);
    EXPECT_EQ(s.TypeCouleurFondsProv, kColourGray);
    EXPECT_EQ(s.TypeCouleurTexteProv, kColourGray);
    EXPECT_EQ(s.GrisContourProv, 100);
    // On the gray scale 100 is black and 0 is white, so the defaults are a black outline and black
    // text on a white background.
    EXPECT_EQ(s.GrisFondProv, 0);
    EXPECT_EQ(s.GrisTexteProv, 100);
    EXPECT_EQ(s.AnglePointe1Prov, 17);
    EXPECT_TRUE(s.FlagFlechePleinCreuxCreuseProv);
    EXPECT_TRUE(s.CadenasCouleursProv);
    EXPECT_EQ(s.RougeContourProv, 220) << "RGB and CMYK keep their working values";
    // The current copies keep the types of the first start, as nothing has been committed.
    EXPECT_EQ(s.TypeCouleurContours, kColourRGB);
    EXPECT_FALSE(s.CadenasCouleurs);
}

} // namespace
} // namespace zor
