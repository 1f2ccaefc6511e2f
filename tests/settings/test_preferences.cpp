// The preference store: the first start's keys and order, reading them back, the custom
// figures' point keys, and stored values that cannot be trusted.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/figures.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "settings_host.h"

namespace zor {
namespace {

using test::StoredValue;

// One expected entry of a first start. The type of the literal belongs to the expectation:
// Epaisseur is written 1.0 because it is stored as a real number, while Etiquette is written 1
// because it is stored as an integer.
struct Key {
    // Empty for a free text, whose name keyName makes up from a running number.
    const char* name;
    StoredValue value;
};

// Every key of the first start except the point keys, in the order they are written.
std::vector<Key> factoryKeys(const std::string& font) {
    // FirstStartWritesTheFactoryKeysInOrder compares this sequence element by element with the
    // recorded writes, so a new setting has to be inserted at the place where LitPrefs writes it,
    // not just appended.
    std::vector<Key> keys = {
        {"PanneauVisible", true},
        {"PanneauGrand", true},
        {"NomCalque", std::string("Rovavu")},
        {"Epaisseur", 1.0},
        {"Zoom", 150.0},
        {"Attache", 10.0},
        {"RayonArrondi", 5.0},
        {"DecalageX", 0.0},
        {"DecalageY", 0.0},
        {"FouP", true},
        {"RadioFleche", 0},
        {"AnglePointe1", 17.0},
        {"AnglePointe2", 17.0},
        {"FlecheCreuse", true},
        {"LibreOuAuto", true},
        {"Etiquette", 1},
        {"Police", font},
        {"Corps", 12.0},
        {"VariablePolice", 0},
        {"NbPtsFlEdit", 6},
        {"FouOEdit", true},
        {"CouPEdit", false},
        {"SymetriEdit", false},
        {"DebEditSegX", 2.0},
        {"DebEditSegY", 0.0},
        {"TypeCouC", 1},
        {"RougeC", 220.0},
        {"VertC", 0.0},
        {"BleuC", 255.0},
        {"CyanC", 43.0},
        {"MagentaC", 95.0},
        {"JauneC", 0.0},
        {"NoirCMJNC", 0.0},
        {"Fond", true},
        {"TypeCouF", 1},
        {"RougeF", 255.0},
        {"VertF", 255.0},
        {"BleuF", 200.0},
        {"CyanF", 0.0},
        {"MagentaF", 18.0},
        {"JauneF", 10.0},
        {"NoirCMJNF", 1.0},
        {"TypeCouT", 1},
        {"RougeT", 0.0},
        {"VertT", 120.0},
        {"BleuT", 0.0},
        {"CyanT", 23.0},
        {"MagentaT", 97.0},
        {"JauneT", 4.0},
        {"NoirCMJNT", 0.0},
        {"CadenasCouleurs", false},
        {"Son", true},
        {"Magnetisme", 8},
        {"MargeHorizTexte", 8.0},
        {"MargeVertiTexte", 8.0},
        {"NbPtsArrondi", 2},
        {"SymetrieArrondiEdit", false},
        {"CoinHG", true},
        {"CoinBG", true},
        {"CoinBD", true},
        {"CoinHD", true},
    };
    // The names stay empty here and become TexteLibre1 to TexteLibre10 in keyName; k only numbers
    // the stored text.
    for (int k = 1; k <= 10; ++k)
        keys.push_back({"", "Customized text " + std::to_string(k)});
    keys.push_back({"OutilsGroupe", false});
    keys.push_back({"Calque", true});
    return keys;
}

// Advances the counter only for entries without a name, so a caller has to start at 0 and pass the
// same counter through one pass over the list in order. The first unnamed entry gives TexteLibre1,
// the tenth TexteLibre10.
std::string keyName(const Key& key, int& freeText) {
    return *key.name ? key.name : "TexteLibre" + std::to_string(++freeText);
}

// Picks out the keys of single points, such as PtFlEditX0. The counts NbPtsFlEdit and NbPtsArrondi
// do not match, so they stay in the comparison of the write order.
bool isPointKey(const std::string& key) {
    return key.starts_with("PtFlEdit") || key.starts_with("PtINOUTEdit") ||
           key.starts_with("PtArEdit") || key.starts_with("ArINOUTEdit");
}

// Six values per point: a block of ten points therefore makes sixty keys for each figure.
constexpr FigureCoordinate kAllCoordinates[] = {FigureCoordinate::X,    FigureCoordinate::Y,
                                                FigureCoordinate::InH,  FigureCoordinate::InV,
                                                FigureCoordinate::OutH, FigureCoordinate::OutV};

// Each test gets its own host, and so an empty store, because GoogleTest builds a new fixture for
// every test. LitPrefs then writes the factory keys into an empty store or reads a filled one, and
// both ways end in the global settings, which the tests inspect.
class PreferenceStore : public testing::Test {
  protected:
    // The settings are global and outlive the fixture, so without this a test would see the values
    // the previous one left.
    void SetUp() override { resetSettings(); }

    // A first start on an empty store, then a fresh launch on the file it left.
    void firstStart() {
        // A fatal assertion returns from this helper only: the relaunch is skipped, but the
        // calling test goes on.
        ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
        relaunch();
    }
    // Memory is cleared as well as the host restarted, so that whatever the next LitPrefs leaves
    // in the settings comes from the store or the factory values. The stored values survive the
    // restart, while the list of writes starts again empty.
    void relaunch() {
        resetSettings();
        host.restart();
    }

    test::SettingsHost host;
};

TEST(PreferenceKeys, PointKeysFollowTheirTemplates) {
    struct Case {
        StoredFigure figure;
        FigureCoordinate coordinate;
        int index;
        const char* key;
    };
    const Case cases[] = {
        {StoredFigure::CustomArrowhead, FigureCoordinate::InV, 12, "PtINOUTEditIY12"},
        {StoredFigure::CustomArrowhead, FigureCoordinate::X, 0, "PtFlEditX0"},
        {StoredFigure::CustomArrowhead, FigureCoordinate::Y, 19, "PtFlEditY19"},
        {StoredFigure::CustomArrowhead, FigureCoordinate::OutH, 5, "PtINOUTEditOX5"},
        {StoredFigure::CornerFigure, FigureCoordinate::X, 3, "PtArEditX3"},
        {StoredFigure::CornerFigure, FigureCoordinate::InH, 10, "ArINOUTEditIX10"},
        {StoredFigure::CornerFigure, FigureCoordinate::OutV, 9, "ArINOUTEditOY9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figurePointKey(c.figure, c.coordinate, c.index), c.key);
}

TEST_F(PreferenceStore, FirstStartWritesTheFactoryKeysInOrder) {
    // The name is the expected value of Police and of both font settings below, so the test stops
    // here if there is none to compare.
    ASSERT_FALSE(host.firstFontName().empty()) << "the host lists fonts";
    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    test::RecordingStore& store = host.store();
    std::vector<std::string> written;
    // Point keys are left out of the order check and looked up one by one further down.
    for (const std::string& key : store.writes()) {
        if (!isPointKey(key))
            written.push_back(key);
    }
    std::vector<std::string> expected;
    int freeText = 0;
    for (const Key& key : factoryKeys(host.firstFontName())) {
        const std::string name = keyName(key, freeText);
        expected.push_back(name);
        EXPECT_EQ(store.value(name), key.value) << name;
    }
    EXPECT_EQ(written, expected);

    for (const char* absent : {"NumPolice", "TexteAvant", "TexteApres", "GrisC", "GrisF", "GrisT"})
        EXPECT_FALSE(store.has(absent)) << absent;

    // The first block of points of both figures, and nothing beyond it.
    for (const StoredFigure figure : {StoredFigure::CustomArrowhead, StoredFigure::CornerFigure}) {
        for (const FigureCoordinate c : kAllCoordinates) {
            // Points are stored in blocks of ten. The factory figures have 6 and 2 points, so one
            // block, indices 0 to 9, is enough for either.
            for (int k = 0; k < 10; ++k)
                EXPECT_TRUE(store.has(figurePointKey(figure, c, k)))
                    << figurePointKey(figure, c, k);
            EXPECT_FALSE(store.has(figurePointKey(figure, c, 10)));
        }
    }
    // Coordinates are stored with 6 added: 11 in memory becomes 17 in the store.
    EXPECT_EQ(store.value("PtFlEditX1"), StoredValue(11.0 + 6.0));
    // The setting is a float, widened before the offset is added. Plain -5.8 as a double is a
    // slightly different number and would not compare equal.
    EXPECT_EQ(store.value("PtINOUTEditIY1"), StoredValue(static_cast<double>(-5.8f) + 6.0));
    EXPECT_EQ(store.value("PtArEditX0"), StoredValue(12.0 + 6.0));
    EXPECT_EQ(store.value("PtArEditY7"), StoredValue(6.0)) << "unused points are stored too";

    // Memory holds what was written, and the elegant arrowhead is loaded.
    const Settings& s = settings;
    EXPECT_EQ(s.NomPolice, host.firstFontName());
    EXPECT_EQ(s.NomPoliceDefaut, host.firstFontName());
    EXPECT_EQ(s.NumeroFlecheDefaut, 0);
    EXPECT_EQ(s.NbPtsFleche, 6);
    // This is the line start of the elegant figure. The custom arrowhead has its own, stored as 2
    // and 0 under DebEditSegX and DebEditSegY.
    EXPECT_EQ(s.DebutTraitSegment, PointF(7, 0));
    EXPECT_EQ(s.TypeCouleurActif, kColourRGB);
    EXPECT_EQ(s.PtrTexteLibre10, "Customized text 10");
    EXPECT_TRUE(s.PtrTexteLibre.empty()) << "no free text is chosen on the first start";
    EXPECT_EQ(s.VirguleOuPoint, ',');
}

TEST_F(PreferenceStore, SecondStartReadsBackWhatTheFirstWrote) {
    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
    // A copy, because relaunch resets the global settings.
    const Settings first = settings;
    relaunch();

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    EXPECT_TRUE(host.store().writes().empty()) << "a filled store is only read";
    EXPECT_EQ(settings.PtrTexteLibre, "Customized text 1");
    // The chosen free text is the one expected difference: the first start leaves it empty, while
    // reading sets it to the first stored text. It is cleared in a copy so that all other members
    // can be compared at once.
    Settings read = settings;
    read.PtrTexteLibre.clear();
    EXPECT_TRUE(read == first);
    EXPECT_EQ(read.DistanceMagnetisme, 8);
    EXPECT_EQ(read.NbPtsArrondiDefaut, 2);
    // Exact equality on purpose: adding 6 in double precision and taking it off again must give
    // back the same float.
    EXPECT_EQ(read.PtsFlecheEditInVDefaut[1], -5.8f);
}

// Some stored values set more than one member. TexteLibre1 also becomes the current free text,
// Police also sets the default font, and RadioFleche also loads the points of the figure it names.
TEST_F(PreferenceStore, ReadingHasItsSideEffects) {
    firstStart();
    host.put("FouP", false);
    host.put("Police", std::string("Serif Bold"));
    host.put("TypeCouC", 2);
    host.put("TexteLibre1", std::string("Note"));
    host.put("RadioFleche", 1);
    host.put("AnglePointe1", 0.0);

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    const Settings& s = settings;
    EXPECT_FALSE(s.FlechesPoints);
    EXPECT_EQ(s.NomPoliceDefaut, "Serif Bold");
    EXPECT_EQ(s.TypeCouleurActif, kColourCMYK);
    EXPECT_EQ(s.PtrTexteLibre, "Note");
    EXPECT_EQ(s.NumeroFlecheDefaut, 1);
    EXPECT_EQ(s.FlagFlecheCreuse, true) << "figure 1 with points is the circle";
    // Four points instead of the elegant figure's six show that the figure itself was loaded, not
    // only its number.
    EXPECT_EQ(s.NbPtsFleche, 4);
}

TEST_F(PreferenceStore, MissingCustomArrowheadIsWrittenAgain) {
    firstStart();
    // The count is the key that decides: without it the whole custom arrowhead is written again,
    // although its points are still stored. The 99 planted in the next line must therefore give
    // way to 11 + 6 = 17.
    host.remove("NbPtsFlEdit");
    host.put("PtFlEditX1", 99.0);

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    test::RecordingStore& store = host.store();
    EXPECT_EQ(store.value("NbPtsFlEdit"), StoredValue(6));
    EXPECT_EQ(store.value("PtFlEditX1"), StoredValue(17.0));
    EXPECT_EQ(settings.PtsFlecheEditXDefaut[1], 11);
    // Only the custom arrowhead was written.
    for (const std::string& key : store.writes())
        EXPECT_TRUE(key.starts_with("PtFlEdit") || key.starts_with("PtINOUTEdit") ||
                    key.ends_with("Edit") || key.starts_with("DebEditSeg") || key == "NbPtsFlEdit")
            << key;
}

class LargeFigure : public PreferenceStore, public testing::WithParamInterface<int> {};

TEST_P(LargeFigure, TwoBlocksOfPointsAreWrittenAndRead) {
    const int n = GetParam();
    // Leaves a filled store and cleared memory, so the LitPrefs that follows reads rather than
    // writes, and only the two figures are changed afterwards.
    firstStart();
    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
    Settings& s = settings;
    s.NbPtsFlecheEditDefaut = n;
    s.NbPtsArrondiDefaut = n;
    FigureArray* arrays[] = {
        &s.PtsFlecheEditXDefaut,   &s.PtsFlecheEditYDefaut,    &s.PtsFlecheEditInHDefaut,
        &s.PtsFlecheEditInVDefaut, &s.PtsFlecheEditOutHDefaut, &s.PtsFlecheEditOutVDefaut,
        &s.PtsArrondiXDefaut,      &s.PtsArrondiYDefaut,       &s.PtsArrondiInHDefaut,
        &s.PtsArrondiInVDefaut,    &s.PtsArrondiOutHDefaut,    &s.PtsArrondiOutVDefaut};
    for (int a = 0; a < 12; ++a) {
        // At the same index two arrays always differ by at least 1.7, so swapped coordinates would
        // show. Array 2, point 3 gets 0.3 - 3.4 = -3.1.
        for (int k = 0; k < n; ++k)
            (*arrays[a])[k] = 0.1f * static_cast<float>(k) - 1.7f * static_cast<float>(a);
    }
    const Settings written = s;
    ASSERT_EQ(storeCustomArrowhead(&host.store()), ai::kNoErr);
    ASSERT_EQ(storeCornerFigure(&host.store()), ai::kNoErr);

    for (const StoredFigure figure : {StoredFigure::CustomArrowhead, StoredFigure::CornerFigure}) {
        for (const FigureCoordinate c : kAllCoordinates) {
            // Whole blocks are written: 15 points need a second block just as 20 do, so indices 0
            // to 19 exist in both cases.
            for (int k = 0; k < 20; ++k)
                EXPECT_TRUE(host.store().has(figurePointKey(figure, c, k)));
            EXPECT_FALSE(host.store().has(figurePointKey(figure, c, 20)));
        }
    }

    relaunch();
    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
    EXPECT_EQ(settings.NbPtsFlecheEditDefaut, n);
    EXPECT_EQ(settings.NbPtsArrondiDefaut, n);
    // Runs to 20 even when the count is 15, so the unused points of the second block must come
    // back unchanged too.
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(settings.PtsFlecheEditOutVDefaut[k], written.PtsFlecheEditOutVDefaut[k]) << k;
        EXPECT_EQ(settings.PtsArrondiXDefaut[k], written.PtsArrondiXDefaut[k]) << k;
    }
}

// 15 ends in the middle of the second block and 20 fills it. 20 is also the highest count that is
// accepted, as 21 is refused further down.
INSTANTIATE_TEST_SUITE_P(PointCounts, LargeFigure, testing::Values(15, 20));

TEST_F(PreferenceStore, CornerPointsAreStoredWithTheirOffset) {
    loadFactoryCornerFigure();
    // Point 3 lies beyond the two points of the factory figure, yet it is stored, because the
    // block is written whole. 5 + 6 gives the 11 expected below.
    settings.PtsArrondiXDefaut[3] = 5;
    ASSERT_EQ(storeCornerFigure(&host.store()), ai::kNoErr);
    EXPECT_EQ(host.store().value("PtArEditX3"), StoredValue(11.0));
}

TEST_F(PreferenceStore, SnappingDistanceBelowOneReadsAsEight) {
    firstStart();
    // 1 is the smallest distance that is kept; 0 and -3 become 8, and 12 passes through. Memory is
    // reset in each round so that the result of one cannot satisfy the next.
    for (const int32_t stored : {0, -3, 1, 12}) {
        host.put("Magnetisme", stored);
        resetSettings();
        LitPrefs(host.suites());
        EXPECT_EQ(settings.DistanceMagnetisme, stored < 1 ? 8 : stored) << stored;
    }
}

TEST_F(PreferenceStore, UntrustedPointCountKeepsTheFactoryFigure) {
    firstStart();
    // One above the limit of 20 points and one below zero.
    for (const int32_t count : {21, -1}) {
        host.put("NbPtsFlEdit", count);
        host.put("NbPtsArrondi", count);
        resetSettings();
        testing::internal::CaptureStderr();
        ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("custom arrowhead"), std::string::npos) << err;
        EXPECT_NE(err.find("corner figure"), std::string::npos) << err;
        // One line for each of the two figures, and no other output.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_EQ(settings.NbPtsFlecheEditDefaut, 6);
        EXPECT_EQ(settings.PtsFlecheEditXDefaut[2], 13);
        EXPECT_EQ(settings.NbPtsArrondiDefaut, 2);
        EXPECT_EQ(host.store().value("NbPtsFlEdit"), StoredValue(count)) << "the store is kept";
    }
}

TEST_F(PreferenceStore, ValuesThatCannotBeUsedCountAsMissing) {
    firstStart();
    host.put("Epaisseur", std::string("thick")); // wrong type
    // Every ordered comparison with NaN is false, so a range check that only looks for values too
    // small or too large would let it through.
    host.put("Zoom", std::numeric_limits<double>::quiet_NaN());
    host.put("Etiquette", 7);
    host.put("RadioFleche", 9);
    host.put("TypeCouF", 3);
    host.put("MargeHorizTexte", 2e7);       // beyond any field
    host.put("Attache", 1e6 * 2.834645669); // 1e6 mm, kept in points: read back
    Settings& s = settings;
    // The thickness of 2 and the zoom of 75 set here differ from the factory values 1 and 150. The
    // checks below can thus tell a setting put back to its factory value from one that was merely
    // left alone.
    s.MargeHorizDefaut = 8;
    s.EpaisseurDefaut = 2;
    s.ZoomDefaut = 75;
    s.NumeroEtiqDefaut = 3;
    s.TypeCouleurFonds = kColourCMYK;

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    // As missing keys, they read as the factory values.
    EXPECT_EQ(s.EpaisseurDefaut, 1);
    EXPECT_EQ(s.ZoomDefaut, 150);
    EXPECT_EQ(s.NumeroEtiqDefaut, kShapeRectangle);
    EXPECT_EQ(s.NumeroFlecheDefaut, 0) << "an unknown figure number reads as the elegant one";
    EXPECT_EQ(s.NbPtsFleche, 6);
    EXPECT_EQ(s.TypeCouleurFonds, kColourRGB);
    EXPECT_EQ(s.MargeHorizDefaut, 8);
    EXPECT_NEAR(s.LongueurAttacheDefaut, 2834645.669, 1);
}

// A store cut short after its first keys (written by a start that was killed): what it lacks
// reads as the factory values, not as zero, and what it holds is kept.
TEST_F(PreferenceStore, KeysMissingFromAStoreReadAsTheirFactoryValues) {
    // This is the first key of the factory order. Its presence marks the store as filled, so
    // LitPrefs takes the reading path instead of a first start.
    host.put("PanneauVisible", false);
    host.put("Epaisseur", 3.0);

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    const Settings& s = settings;
    EXPECT_FALSE(s.PanneauVisible);
    EXPECT_EQ(s.EpaisseurDefaut, 3);
    EXPECT_EQ(s.CorpsDefaut, 12) << "a text size of 0 would draw no text";
    EXPECT_TRUE(s.CalqueSepareDefaut);
    EXPECT_EQ(s.NomDuCalqueDefaut, "Rovavu");
    EXPECT_EQ(s.ZoomDefaut, 150);
    EXPECT_EQ(s.LongueurAttacheDefaut, 10);
    EXPECT_EQ(s.MargeVertiDefaut, 8);
    EXPECT_EQ(s.DistanceMagnetisme, 8);
    EXPECT_EQ(s.NumeroEtiqDefaut, kShapeRectangle);
    EXPECT_EQ(s.RougeFond, 255);
    EXPECT_EQ(s.NomPoliceDefaut, host.firstFontName());
    // One key is looked up instead of expecting no writes at all, because the missing NbPtsFlEdit
    // makes LitPrefs write the custom arrowhead.
    EXPECT_FALSE(host.store().has("Corps")) << "the factory values of missing keys are not written";
}

TEST_F(PreferenceStore, FirstKeyOfAnotherTypeIsNoEmptyStore) {
    firstStart();
    // An integer where a boolean belongs. If an unreadable first key counted as an absent one, a
    // first start would follow and replace the thickness of 3 with 1.
    host.put("PanneauVisible", 1);
    host.put("Epaisseur", 3.0);

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    EXPECT_EQ(settings.EpaisseurDefaut, 3);
    EXPECT_TRUE(host.store().writes().empty()) << "the user's settings are not overwritten";
}

TEST_F(PreferenceStore, LongNamesAreCutAtACharacterBoundary) {
    firstStart();
    std::string layer;
    // 400 bytes in all. The limit of 255 bytes would fall inside the 128th character, so the name
    // is cut after 127 characters, at 254 bytes. The font name below has one byte per character
    // and keeps all 255.
    for (int i = 0; i < 200; ++i)
        layer += "\xC3\xA9"; // é, two bytes
    host.put("NomCalque", layer);
    host.put("Police", std::string(300, 'a'));

    LitPrefs(host.suites());

    EXPECT_EQ(settings.NomDuCalqueDefaut.size(), 254u);
    EXPECT_EQ(settings.NomDuCalqueDefaut, layer.substr(0, 254));
    EXPECT_EQ(settings.NomPolice, std::string(255, 'a'));
    // The size includes one byte for the terminator: 4 leaves three bytes, enough for "ab" but not
    // for the two-byte character, while 5 leaves exactly the four that are needed.
    EXPECT_EQ(cutToBuffer("ab\xC3\xA9", 4), "ab") << "the é does not fit in three bytes";
    EXPECT_EQ(cutToBuffer("ab\xC3\xA9", 5), "ab\xC3\xA9");
}

TEST_F(PreferenceStore, DefaultCustomFigureIsLoadedAfterItIsRead) {
    firstStart();
    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);
    settings.NbPtsFlecheEditDefaut = 4;
    settings.PtsFlecheEditXDefaut[3] = 21;
    ASSERT_EQ(storeCustomArrowhead(&host.store()), ai::kNoErr);
    // 3 selects the custom arrowhead. RadioFleche comes before NbPtsFlEdit in the key order, so
    // the figure can only be loaded after the custom points have been read; loaded earlier, it
    // would miss the 4 points and the 21.
    host.put("RadioFleche", 3);
    relaunch();

    ASSERT_EQ(LitPrefs(host.suites()), ai::kNoErr);

    EXPECT_EQ(settings.NumeroFlecheDefaut, 3);
    EXPECT_EQ(settings.NbPtsFleche, 4);
    EXPECT_EQ(settings.PtsFlecheX[3], 21);
}

// One key whose write fails, the code LitPrefs must then return, and how far the sequence gets.
struct StopCase {
    const char* failing;
    ai::Err result;
    const char* lastWritten; // the last key of the sequence that reaches the store
};

class FirstStartFailure : public PreferenceStore, public testing::WithParamInterface<StopCase> {};

TEST_P(FirstStartFailure, StopsAtAFailingWriteUnlessItIsExempt) {
    const StopCase& c = GetParam();
    host.store().failing = {c.failing};

    EXPECT_EQ(LitPrefs(host.suites()), c.result);

    // Calling back() on an empty list would be undefined, hence the fatal assertion.
    ASSERT_FALSE(host.store().writes().empty());
    EXPECT_EQ(host.store().writes().back(), c.lastWritten);
    EXPECT_FALSE(host.store().has(c.failing));
}

// Zoom follows Epaisseur in the factory order. Points are written one after the other with all six
// coordinates, so OutV of point 2 comes just before X of point 3. NomCalque, FouP and
// CadenasCouleurs are exempt: their failure is passed over and the sequence runs on to its last
// key, Calque.
INSTANTIATE_TEST_SUITE_P(
    Writes, FirstStartFailure,
    testing::Values(StopCase{"Zoom", test::RecordingStore::kFailure, "Epaisseur"},
                    StopCase{"PtFlEditX3", test::RecordingStore::kFailure, "PtINOUTEditOY2"},
                    StopCase{"TexteLibre4", test::RecordingStore::kFailure, "TexteLibre3"},
                    StopCase{"NomCalque", ai::kNoErr, "Calque"},
                    StopCase{"FouP", ai::kNoErr, "Calque"},
                    StopCase{"CadenasCouleurs", ai::kNoErr, "Calque"}));

TEST_F(PreferenceStore, SettingsNotReachedKeepZero) {
    host.store().failing = {"Zoom"};
    LitPrefs(host.suites());
    const Settings& s = settings;
    EXPECT_EQ(s.EpaisseurDefaut, 1);
    EXPECT_EQ(s.ZoomDefaut, 150) << "each setting takes its value just before its key";
    // Attache comes right after Zoom, so it is the first setting the stopped sequence does not
    // reach, and it keeps the zero from the reset.
    EXPECT_EQ(s.LongueurAttacheDefaut, 0);
    EXPECT_EQ(s.CorpsDefaut, 0);
    EXPECT_EQ(s.NbPtsFlecheEditDefaut, 0);
}

} // namespace
} // namespace zor
