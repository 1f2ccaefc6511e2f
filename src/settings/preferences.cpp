// Reading the label settings at start-up and writing the factory values on the first start.
#include "settings/preferences.h"

#include "host/plugin_globals.h"
#include "host/suites_text.h"
#include "settings/figures.h"
#include "settings/preferences_io.h"
#include "settings/settings.h"

namespace zor {

using prefs_io::get;
using prefs_io::put;

namespace {

// The keys of one colour setting, in the order they are read and written.
struct ColourKeys {
    const char* type;
    const char* gray;
    const char* red;
    const char* green;
    const char* blue;
    const char* cyan;
    const char* magenta;
    const char* yellow;
    const char* black;
};

// References straight into the global settings, bound by position in the field order of
// ColourKeys. Writing through a const ColourValues still changes the settings, because constness
// does not reach through a reference member.
struct ColourValues {
    int32_t& type;
    double& gray;
    double& red;
    double& green;
    double& blue;
    double& cyan;
    double& magenta;
    double& yellow;
    double& black;
};

// The initialisers are positional: each string must stand at the place of its field in ColourKeys,
// or a component would silently be read from and written to another one's key.
constexpr ColourKeys kStrokeKeys = {"TypeCouC", "GrisC",    "RougeC", "VertC",    "BleuC",
                                    "CyanC",    "MagentaC", "JauneC", "NoirCMJNC"};
constexpr ColourKeys kFillKeys = {"TypeCouF", "GrisF",    "RougeF", "VertF",    "BleuF",
                                  "CyanF",    "MagentaF", "JauneF", "NoirCMJNF"};
constexpr ColourKeys kTextKeys = {"TypeCouT", "GrisT",    "RougeT", "VertT",    "BleuT",
                                  "CyanT",    "MagentaT", "JauneT", "NoirCMJNT"};

ColourValues strokeValues() {
    Settings& s = settings;
    return {s.TypeCouleurContours, s.GrisContour,  s.RougeContour,
            s.VertContour,         s.BleuContour,  s.CyanContour,
            s.MagentaContour,      s.JauneContour, s.NoirCMJNContour};
}

ColourValues fillValues() {
    Settings& s = settings;
    return {s.TypeCouleurFonds, s.GrisFond,    s.RougeFond, s.VertFond,    s.BleuFond,
            s.CyanFond,         s.MagentaFond, s.JauneFond, s.NoirCMJNFond};
}

ColourValues textValues() {
    Settings& s = settings;
    return {s.TypeCouleurTexte, s.GrisTexte,    s.RougeTexte, s.VertTexte,    s.BleuTexte,
            s.CyanTexte,        s.MagentaTexte, s.JauneTexte, s.NoirTexteCMJN};
}

// The type is read into a local first, so that a number outside kColourGray to kColourCMYK leaves
// the preset type standing instead of overwriting it.
void readColourType(ai::PreferenceSuite* p, const char* key, int32_t& type) {
    int32_t stored = 0;
    if (get(p, key, stored) && stored >= kColourGray && stored <= kColourCMYK)
        type = stored;
}

// A component whose key is missing or unusable keeps the value it had; for all but gray that is
// the factory value preset by LitPrefs.
void readColour(ai::PreferenceSuite* p, const ColourKeys& k, const ColourValues& v) {
    readColourType(p, k.type, v.type);
    get(p, k.gray, v.gray);
    get(p, k.red, v.red);
    get(p, k.green, v.green);
    get(p, k.blue, v.blue);
    get(p, k.cyan, v.cyan);
    get(p, k.magenta, v.magenta);
    get(p, k.yellow, v.yellow);
    get(p, k.black, v.black);
}

// The fixed texts before and after and the free texts.
void readTexts(ai::PreferenceSuite* p) {
    Settings& s = settings;
    for (int k = 1; k <= 10; ++k) {
        std::string& text = *texteLibre(k);
        // Put in before the read, since get leaves its target alone on failure: with no
        // "TexteLibre3" in the store, text 3 reads "Customized text 3".
        text = "Customized text " + std::to_string(k);
        const std::string key = "TexteLibre" + std::to_string(k);
        get(p, key.c_str(), text);
    }
    s.PtrTexteLibre = s.PtrTexteLibre1;
}

void readFont(ai::PreferenceSuite* p) {
    Settings& s = settings;
    get(p, "Police", s.NomPolice, kFontNameBuffer);
    s.NomPoliceDefaut = s.NomPolice;
    // The factory writer sets no font number, so the preset does not cover it and it gets its
    // fallback here.
    s.NumeroPoliceDefaut = 0;
    get(p, "NumPolice", s.NumeroPoliceDefaut);
    get(p, "Corps", s.CorpsDefaut);
    s.KPOLICE = 0;
    get(p, "VariablePolice", s.KPOLICE);
}

// The fallback 8 is the distance the factory writer uses too: a stored 0 or -3 becomes 8, while a
// stored 1 is kept.
void readSnapping(ai::PreferenceSuite* p) {
    Settings& s = settings;
    get(p, "Magnetisme", s.DistanceMagnetisme);
    // A tolerance below one point would find nothing.
    if (s.DistanceMagnetisme < 1)
        s.DistanceMagnetisme = 8;
}

// Besides the colours this reads the two arrow angles and FlagFlechePleinCreuxCreuse, which
// PointesParDefaut depends on, so LitPrefs calls it before loading the current figure.
void readColours(ai::PreferenceSuite* p) {
    Settings& s = settings;
    readColour(p, kStrokeKeys, strokeValues());
    s.TypeCouleurActif = s.TypeCouleurContours;
    get(p, "Fond", s.AvecFond);
    readColour(p, kFillKeys, fillValues());
    readColour(p, kTextKeys, textValues());
    get(p, "AnglePointe1", s.AnglePointe1);
    get(p, "AnglePointe2", s.AnglePointe2);
    // The fallback set before the read replaces the preset: a store without "FlecheCreuse" reads
    // false, whereas a first start writes true. CadenasCouleurs and SonDefaut likewise fall back
    // to the opposite of the first start's value.
    s.FlagFlechePleinCreuxCreuse = false;
    get(p, "FlecheCreuse", s.FlagFlechePleinCreuxCreuse);
    s.CadenasCouleurs = true;
    get(p, "CadenasCouleurs", s.CadenasCouleurs);
}

// The default figure number; a number that names no figure counts as missing.
int32_t readFigureNumber(ai::PreferenceSuite* p) {
    int32_t f = 0;
    // PointesParDefaut ignores numbers outside 0 to 3, so a stored 7 would load nothing; it
    // becomes kFigureElegantOrDisc instead, as does a missing key.
    if (!get(p, "RadioFleche", f) || f < kFigureElegantOrDisc || f > kFigureCustomOrHollowSquare)
        f = kFigureElegantOrDisc;
    return f;
}

void readShapeAndLayout(ai::PreferenceSuite* p) {
    Settings& s = settings;
    s.FlagAuto = true;
    get(p, "LibreOuAuto", s.FlagAuto);
    int32_t shape = 0;
    if (get(p, "Etiquette", shape) && shape >= kShapeNone && shape <= kShapeCustom)
        s.NumeroEtiqDefaut = shape;
    readTexts(p);
    s.DecalageHorizTexteEtiquetteDefaut = 0;
    s.DecalageVertiTexteEtiquetteDefaut = 0;
    get(p, "DecalageX", s.DecalageHorizTexteEtiquetteDefaut);
    get(p, "DecalageY", s.DecalageVertiTexteEtiquetteDefaut);
    get(p, "MargeHorizTexte", s.MargeHorizDefaut);
    get(p, "MargeVertiTexte", s.MargeVertiDefaut);
    // The first start writes no key for these two texts; until something is stored under them they
    // read as empty.
    s.PtrTexteAvantDefaut.clear();
    s.PtrTexteApresDefaut.clear();
    get(p, "TexteAvant", s.PtrTexteAvantDefaut);
    get(p, "TexteApres", s.PtrTexteApresDefaut);
    get(p, "OutilsGroupe", s.OutilsGroupe);
    get(p, "Calque", s.CalqueSepareDefaut);
    s.SonDefaut = false;
    get(p, "Son", s.SonDefaut);
}

// Whether the store holds key with any type. A store whose first key has the wrong type is
// not empty: writing the factory values over it would lose the user's settings.
bool holdsKey(ai::PreferenceSuite* p, const char* key) {
    // Booleans are not tried, because LitPrefs calls this only after its boolean read has failed.
    // The real is asked of the suite directly: get would reject a stored value such as 2e7 as
    // damaged, and the key would look absent.
    int32_t i = 0;
    double r = 0;
    std::string text;
    return get(p, key, i) || p->GetRealPreference(kPrefsSection, key, &r) == ai::kNoErr ||
           get(p, key, text);
}

// The first font of the host's list, or an empty name when there is none.
std::string firstFontName(ai::FontSuite* fonts) {
    int32_t count = 0;
    ai::FontHandle font;
    std::string name;
    if (fonts == nullptr || fonts->CountFonts(&count) != ai::kNoErr || count < 1)
        return {};
    if (fonts->IndexFontList(0, &font) != ai::kNoErr ||
        fonts->GetFullFontName(font, &name) != ai::kNoErr)
        return {};
    return cutToBuffer(name, kFontNameBuffer);
}

// Sets the setting and writes the key one component at a time, so a failing write leaves the
// components after it unchanged both in memory and in the store.
ai::Err writeColour(ai::PreferenceSuite* p, const ColourKeys& k, const ColourValues& v,
                    const double (&rgb)[3], const double (&cmyk)[4]) {
    // The gray component keeps its zero and is not written.
    v.type = kColourRGB;
    if (const ai::Err e = put(p, k.type, v.type))
        return e;
    const std::pair<const char*, double*> components[] = {
        {k.red, &v.red},         {k.green, &v.green},   {k.blue, &v.blue},  {k.cyan, &v.cyan},
        {k.magenta, &v.magenta}, {k.yellow, &v.yellow}, {k.black, &v.black}};
    // Paired with components by index. For the stroke call, rgb {220, 0, 255} and cmyk {43, 95, 0,
    // 0} become 220, 0, 255, 43, 95, 0, 0: red gets 220, and cyan, at index 3, gets 43.
    const double values[] = {rgb[0], rgb[1], rgb[2], cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    for (std::size_t i = 0; i < std::size(components); ++i) {
        *components[i].second = values[i];
        if (const ai::Err e = put(p, components[i].first, values[i]))
            return e;
    }
    return ai::kNoErr;
}

// First part of the factory values: panel, layer, sizes, figure and font.
ai::Err writeFactoryLayout(const PrefsSuites& suites) {
    ai::PreferenceSuite* p = suites.prefs;
    Settings& s = settings;
    // LitPrefs takes the absence of this key as the sign of a first start. Once it is stored, a
    // sequence broken off later is not repeated; the next start reads what is there and presets
    // the rest.
    s.PanneauVisible = true;
    put(p, "PanneauVisible", s.PanneauVisible);
    s.PanneauGrand = true;
    put(p, "PanneauGrand", s.PanneauGrand);
    s.NomDuCalqueDefaut = "Rovavu";
    put(p, "NomCalque", s.NomDuCalqueDefaut);
    const std::pair<const char*, double*> reals[] = {
        {"Epaisseur", &s.EpaisseurDefaut},
        {"Zoom", &s.ZoomDefaut},
        {"Attache", &s.LongueurAttacheDefaut},
        {"RayonArrondi", &s.Radius},
        {"DecalageX", &s.DecalageHorizTexteEtiquetteDefaut},
        {"DecalageY", &s.DecalageVertiTexteEtiquetteDefaut},
    };
    // Paired with reals by index: Epaisseur 1, Zoom 150, Attache 10, RayonArrondi 5 and no text
    // offset.
    const double factory[] = {1, 150, 10, 5, 0, 0};
    for (std::size_t i = 0; i < std::size(reals); ++i) {
        *reals[i].second = factory[i];
        if (const ai::Err e = put(p, reals[i].first, factory[i]))
            return e;
    }
    s.PtrTexteAvant.clear();
    s.PtrTexteAvantDefaut.clear();
    s.PtrTexteApres.clear();
    s.PtrTexteApresDefaut.clear();
    s.FlechesPointsDefaut = s.FlechesPoints = true;
    put(p, "FouP", s.FlechesPointsDefaut);
    s.NumeroFlecheDefaut = kFigureElegantOrDisc;
    if (const ai::Err e = put(p, "RadioFleche", s.NumeroFlecheDefaut))
        return e;
    s.AnglePointe1 = 17;
    if (const ai::Err e = put(p, "AnglePointe1", s.AnglePointe1))
        return e;
    s.AnglePointe2 = 17;
    if (const ai::Err e = put(p, "AnglePointe2", s.AnglePointe2))
        return e;
    s.FlagFlechePleinCreuxCreuse = true;
    put(p, "FlecheCreuse", s.FlagFlechePleinCreuxCreuse);
    // Must follow the assignments of FlechesPoints, both angles and FlagFlechePleinCreuxCreuse
    // above, because the figure is computed from them.
    PointesParDefaut(kFigureElegantOrDisc, suites.math);
    s.FlagAuto = true;
    put(p, "LibreOuAuto", s.FlagAuto);
    s.NumeroEtiqDefaut = kShapeRectangle;
    put(p, "Etiquette", s.NumeroEtiqDefaut);
    s.NomPolice = s.NomPoliceDefaut = firstFontName(suites.fonts);
    if (const ai::Err e = put(p, "Police", s.NomPoliceDefaut))
        return e;
    s.CorpsDefaut = 12;
    if (const ai::Err e = put(p, "Corps", s.CorpsDefaut))
        return e;
    s.KPOLICE = 0;
    put(p, "VariablePolice", s.KPOLICE);
    return ai::kNoErr;
}

// Second part: the custom arrowhead, colours, behaviour, corner figure and free texts.
ai::Err writeFactoryColoursAndBehaviour(const PrefsSuites& suites) {
    ai::PreferenceSuite* p = suites.prefs;
    Settings& s = settings;
    if (const ai::Err e = EcritFlecheEditDefaut(p))
        return e;
    if (const ai::Err e =
            writeColour(p, kStrokeKeys, strokeValues(), {220, 0, 255}, {43, 95, 0, 0}))
        return e;
    s.TypeCouleurActif = s.TypeCouleurContours;
    s.AvecFond = true;
    put(p, "Fond", s.AvecFond);
    if (const ai::Err e = writeColour(p, kFillKeys, fillValues(), {255, 255, 200}, {0, 18, 10, 1}))
        return e;
    if (const ai::Err e = writeColour(p, kTextKeys, textValues(), {0, 120, 0}, {23, 97, 4, 0}))
        return e;
    s.CadenasCouleurs = false;
    put(p, "CadenasCouleurs", s.CadenasCouleurs);
    s.SonDefaut = true;
    if (const ai::Err e = put(p, "Son", s.SonDefaut))
        return e;
    s.DistanceMagnetisme = 8;
    if (const ai::Err e = put(p, "Magnetisme", s.DistanceMagnetisme))
        return e;
    s.MargeHorizDefaut = 8;
    if (const ai::Err e = put(p, "MargeHorizTexte", s.MargeHorizDefaut))
        return e;
    s.MargeVertiDefaut = 8;
    if (const ai::Err e = put(p, "MargeVertiTexte", s.MargeVertiDefaut))
        return e;
    if (const ai::Err e = EcritArrondiDefaut(p))
        return e;
    // The ten free texts; the free text of the next label stays empty until one is chosen.
    for (int k = 1; k <= 10; ++k)
        *texteLibre(k) = "Customized text " + std::to_string(k);
    if (const ai::Err e = storeFreeTexts(p))
        return e;
    s.OutilsGroupe = false;
    if (const ai::Err e = put(p, "OutilsGroupe", s.OutilsGroupe))
        return e;
    s.CalqueSepareDefaut = true;
    return put(p, "Calque", s.CalqueSepareDefaut);
}

// A store that keeps nothing: writing the factory values to it only sets the settings.
class DiscardingStore : public ai::PreferenceSuite {
  public:
    // Reads report a missing key, which makes get leave its target unchanged.
    ai::Err GetBooleanPreference(const char*, const char*, bool*) override { return missing(); }
    // Writes report success, since EcritPrefs stops at a failing write; an error here would leave
    // the later settings without their factory value.
    ai::Err PutBooleanPreference(const char*, const char*, bool) override { return ai::kNoErr; }
    ai::Err GetIntegerPreference(const char*, const char*, int32_t*) override { return missing(); }
    ai::Err PutIntegerPreference(const char*, const char*, int32_t) override { return ai::kNoErr; }
    ai::Err GetRealPreference(const char*, const char*, ai::Real*) override { return missing(); }
    ai::Err PutRealPreference(const char*, const char*, ai::Real) override { return ai::kNoErr; }
    ai::Err GetStringPreference(const char*, const char*, std::string*) override {
        return missing();
    }
    ai::Err PutStringPreference(const char*, const char*, const std::string&) override {
        return ai::kNoErr;
    }
    ai::Err RemovePreference(const char*, const char*) override { return missing(); }

  private:
    static ai::Err missing() { return ai::kNotFoundErr; }
};

// Every setting the first start writes takes its factory value, so that a key missing from a
// store (one written by an older version, or edited by hand) reads as the factory value.
void presetFactoryValues(const PrefsSuites& suites) {
    DiscardingStore nowhere;
    // A copy, so that the caller's suites keep their real store. The font list and the math suite
    // stay the host's, because the factory font and figure come from them.
    PrefsSuites presets = suites;
    presets.prefs = &nowhere;
    // The result can be dropped: the store is not null and its writes succeed, so no step can
    // fail.
    EcritPrefs(presets);
}

} // namespace

PrefsSuites prefsSuitesOf(const ai::Suites& suites) {
    return {suites.preference, suites.font, suites.realMath};
}

// Serves both the real first start and presetFactoryValues, so a factory value changed in either
// part also becomes the fallback for a missing key, unless a reader sets its own fallback.
ai::Err EcritPrefs(const PrefsSuites& suites) {
    if (suites.prefs == nullptr)
        return ai::kBadParameterErr;
    if (const ai::Err e = writeFactoryLayout(suites))
        return e;
    return writeFactoryColoursAndBehaviour(suites);
}

// Works in layers: the factory values are put into memory first, then each stored key that can be
// read replaces its value. What the current figure is computed from, FlechesPoints, the angles and
// FlagFlechePleinCreuxCreuse, is read before PointesParDefaut.
ai::Err LitPrefs(const PrefsSuites& suites) {
    ai::PreferenceSuite* p = suites.prefs;
    if (p == nullptr)
        return ai::kBadParameterErr;
    Settings& s = settings;
    // Set before the branch, since it has no key and EcritPrefs does not set it.
    s.VirguleOuPoint = ',';
    // Three cases: a boolean is read and used; a key of another type keeps the setting's value in
    // memory and goes on reading; only when no type answers are the factory values written.
    if (!get(p, "PanneauVisible", s.PanneauVisible) && !holdsKey(p, "PanneauVisible"))
        return EcritPrefs(suites);
    // The preset below sets the panel visible, so a stored false is saved here and put back
    // afterwards.
    const bool panelVisible = s.PanneauVisible;
    presetFactoryValues(suites);
    s.PanneauVisible = panelVisible;
    get(p, "PanneauGrand", s.PanneauGrand);
    get(p, "NomCalque", s.NomDuCalqueDefaut, kLayerNameBuffer);
    get(p, "Epaisseur", s.EpaisseurDefaut);
    get(p, "Zoom", s.ZoomDefaut);
    get(p, "Attache", s.LongueurAttacheDefaut);
    s.Radius = 5;
    get(p, "RayonArrondi", s.Radius);
    get(p, "FouP", s.FlechesPointsDefaut);
    s.FlechesPoints = s.FlechesPointsDefaut;
    readFont(p);
    readSnapping(p);
    readColours(p);
    const int32_t figure = readFigureNumber(p);
    PointesParDefaut(figure, suites.math);
    readShapeAndLayout(p);
    // Held back instead of returned at once, so that a failing write here does not skip the corner
    // figure.
    ai::Err result = prefs_io::readCustomArrowhead(p);
    // The custom arrowhead is read after the figure number: load it again now that it is known.
    if (figure == kFigureCustomOrHollowSquare)
        PointesParDefaut(figure, suites.math);
    const ai::Err corner = prefs_io::readCornerFigure(p);
    return result != ai::kNoErr ? result : corner;
}

} // namespace zor
