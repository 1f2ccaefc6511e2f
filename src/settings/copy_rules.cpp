/*
 * Moves values between the copies held in the shared settings object: current (plain names),
 * default (Defaut) and provisional (Prov, edited by a dialog). A prepare function fills the
 * provisional copies, a factory function may overwrite them, and a commit function moves them on
 * and writes them to the preference store. Prepare has to come before commit, which takes the
 * provisional values as they are. The preferences dialog ends mostly in the defaults, which reach
 * the current copies later through copyPanelDefaults, while the colours dialog ends directly in
 * the current copies.
 */
#include "settings/copy_rules.h"

#include "settings/figures.h"
#include "settings/preferences.h"
#include "settings/preferences_io.h"
#include "settings/settings.h"

namespace zor {

using prefs_io::put;

namespace {

// Current <- default for the settings the panel shows, shared by initialisation and restore.
void copyPanelDefaults() {
    Settings& s = settings;
    s.Epaisseur = s.EpaisseurDefaut;
    s.Zoom = s.ZoomDefaut;
    s.Corps = s.CorpsDefaut;
    s.DecalageHorizTexteEtiquette = s.DecalageHorizTexteEtiquetteDefaut;
    s.DecalageVertiTexteEtiquette = s.DecalageVertiTexteEtiquetteDefaut;
    s.MargeHoriz = s.MargeHorizDefaut;
    s.MargeVerti = s.MargeVertiDefaut;
    s.NumeroPolice = s.NumeroPoliceDefaut;
    s.NumeroFleche = s.NumeroFlecheDefaut;
    s.FlechesPoints = s.FlechesPointsDefaut;
    s.NumeroEtiq = s.NumeroEtiqDefaut;
    s.PtrTexteAvant = s.PtrTexteAvantDefaut;
    s.PtrTexteApres = s.PtrTexteApresDefaut;
    // The units differ here: the default is in millimetres and the current copy in points, so a
    // default of 10 becomes 10 × 72 / 25.4 = 28.35. Copying the current value back into the
    // default without the inverse conversion would enlarge it nearly three times.
    s.LongueurAttache = s.LongueurAttacheDefaut * 72.0 / 25.4;
}

// Keeps the first write failure while the remaining writes go on.
struct FirstError {
    ai::Err code = ai::kNoErr;
    void operator+=(ai::Err e) {
        // Later failures are dropped once a code is held: results of success, A, success, B leave
        // A.
        if (code == ai::kNoErr)
            code = e;
    }
};

// Commits one colour. The slots of `target` and `keys` run in parallel: 0 is gray, 1 to 3 are red,
// green and blue, 4 to 7 are cyan, magenta, yellow and black. Components of the other colour types
// keep both their current and their stored values, and an unknown type commits no component.
void commitColour(ai::PreferenceSuite* p, FirstError& result, int32_t type, double gray,
                  const double (&rgb)[3], const double (&cmyk)[4], double* const (&target)[8],
                  const char* const (&keys)[8]) {
    auto commit = [&](int i, double value) {
        *target[i] = value;
        // The current value is already set by now, so a failed write is reported but does not undo
        // the change in memory.
        result += put(p, keys[i], value);
    };
    switch (type) {
    case kColourGray:
        commit(0, gray);
        break;
    case kColourRGB:
        // The offset skips the gray slot: i = 2 lands on slot 3, blue.
        for (int i = 0; i < 3; ++i)
            commit(1 + i, rgb[i]);
        break;
    case kColourCMYK:
        // The offset skips gray and the three RGB slots: i = 3 lands on slot 7, black.
        for (int i = 0; i < 4; ++i)
            commit(4 + i, cmyk[i]);
        break;
    default:
        break;
    }
}

} // namespace

// Sets the number of the current figure without loading its points; restoreDefaults does both.
void applyPanelInitialisation() {
    Settings& s = settings;
    copyPanelDefaults();
    s.TypeHampes = kPolesOblique;
    // The length is kept in points, about 113.4 for the 40 mm. Only entry 0 of the length and
    // angle arrays is set here.
    label.LongueurHampe[0] = 40 * kPointsPerMillimetre;
    label.AngleHampe[0] = 30;
    s.PtrTexteAuto.assign(1, '1'); // (assigning the literal trips a false -Wrestrict of GCC 12)
    s.IncrementNbr = 1;
}

void restoreDefaults(ai::RealMathSuite* math) {
    copyPanelDefaults();
    // Has to follow copyPanelDefaults, because the loader needs the restored figure number and
    // also reads FlechesPoints to choose between arrowheads and points. The arrowhead angles have
    // no default copy, so a vector or triangle is rebuilt with the current ones.
    PointesParDefaut(settings.NumeroFleche, math);
    label.AngleHampe[0] = 45;
}

void preparePreferencesDialog() {
    Settings& s = settings;
    s.EpaisseurProv = s.EpaisseurDefaut;
    s.ZoomProv = s.ZoomDefaut;
    s.FlechesPointsProv = s.FlechesPointsDefaut;
    s.NumeroFlecheProv = s.NumeroFlecheDefaut;
    s.CalqueSepareProv = s.CalqueSepareDefaut;
    s.NomDuCalqueProv = s.NomDuCalqueDefaut;
    s.NumeroPoliceProv = s.NumeroPoliceDefaut;
    s.NomPoliceProv = s.NomPoliceDefaut;
    s.CorpsProv = s.CorpsDefaut;
    s.SonProv = s.SonDefaut;
    // Both copies are in millimetres, so nothing is converted; only the current copy is in points.
    s.LongueurAttacheProv = s.LongueurAttacheDefaut;
    s.MargeHorizProv = s.MargeHorizDefaut;
    s.MargeVertiProv = s.MargeVertiDefaut;
    s.NumeroEtiqProv = s.NumeroEtiqDefaut;
    s.DecalageHorizTexteEtiquetteProv = s.DecalageHorizTexteEtiquetteDefaut;
    s.DecalageVertiTexteEtiquetteProv = s.DecalageVertiTexteEtiquetteDefaut;
    // From here on the settings have no default copy, so the provisional value comes from the
    // current one. The texts before and after have no provisional copy at all and reach
    // commitPreferencesDialog as arguments.
    s.OutilsGroupeProv = s.OutilsGroupe;
    s.FlagAutoProv = s.FlagAuto;
    s.DistanceMagnetismeProv = s.DistanceMagnetisme;
    s.RadiusProv = s.Radius;
}

ai::Err commitPreferencesDialog(ai::PreferenceSuite* p, const std::string& texteAvant,
                                const std::string& texteApres) {
    // Tested before anything is copied, so without a store the settings in memory stay unchanged
    // too.
    if (p == nullptr)
        return ai::kBadParameterErr;
    Settings& s = settings;
    FirstError result;
    // The name is cut to its buffer size before it is kept, and the cut name is the one written,
    // so memory and store hold the same text. The font name below follows the same rule.
    s.NomDuCalqueDefaut = cutToBuffer(s.NomDuCalqueProv, kLayerNameBuffer);
    result += put(p, "NomCalque", s.NomDuCalqueDefaut);
    s.EpaisseurDefaut = s.EpaisseurProv;
    result += put(p, "Epaisseur", s.EpaisseurDefaut);
    s.ZoomDefaut = s.ZoomProv;
    result += put(p, "Zoom", s.ZoomDefaut);
    s.FlechesPointsDefaut = s.FlechesPointsProv;
    result += put(p, "FouP", s.FlechesPointsDefaut);
    // Only the default number changes: the figure in use keeps its points until PointesParDefaut
    // is called.
    s.NumeroFlecheDefaut = s.NumeroFlecheProv;
    result += put(p, "RadioFleche", s.NumeroFlecheDefaut);
    s.NomPoliceDefaut = cutToBuffer(s.NomPoliceProv, kFontNameBuffer);
    result += put(p, "Police", s.NomPoliceDefaut);
    s.NumeroPoliceDefaut = s.NumeroPoliceProv;
    result += put(p, "NumPolice", s.NumeroPoliceDefaut);
    s.CorpsDefaut = s.CorpsProv;
    result += put(p, "Corps", s.CorpsDefaut);
    s.SonDefaut = s.SonProv;
    result += put(p, "Son", s.SonDefaut);
    s.CalqueSepareDefaut = s.CalqueSepareProv;
    result += put(p, "Calque", s.CalqueSepareDefaut);
    // FlagAuto, like OutilsGroupe, DistanceMagnetisme and Radius below, is a single-copy setting,
    // so the confirmed value takes effect without a panel initialisation or a restore.
    s.FlagAuto = s.FlagAutoProv;
    result += put(p, "LibreOuAuto", s.FlagAuto);
    s.OutilsGroupe = s.OutilsGroupeProv;
    result += put(p, "OutilsGroupe", s.OutilsGroupe);
    // Stored in millimetres; copyPanelDefaults makes the points.
    s.LongueurAttacheDefaut = s.LongueurAttacheProv;
    result += put(p, "Attache", s.LongueurAttacheDefaut);
    s.DistanceMagnetisme = s.DistanceMagnetismeProv;
    result += put(p, "Magnetisme", s.DistanceMagnetisme);
    s.DecalageHorizTexteEtiquetteDefaut = s.DecalageHorizTexteEtiquetteProv;
    result += put(p, "DecalageX", s.DecalageHorizTexteEtiquetteDefaut);
    s.DecalageVertiTexteEtiquetteDefaut = s.DecalageVertiTexteEtiquetteProv;
    result += put(p, "DecalageY", s.DecalageVertiTexteEtiquetteDefaut);
    s.MargeHorizDefaut = s.MargeHorizProv;
    result += put(p, "MargeHorizTexte", s.MargeHorizDefaut);
    s.MargeVertiDefaut = s.MargeVertiProv;
    result += put(p, "MargeVertiTexte", s.MargeVertiDefaut);
    s.Radius = s.RadiusProv;
    result += put(p, "RayonArrondi", s.Radius);
    s.NumeroEtiqDefaut = s.NumeroEtiqProv;
    result += put(p, "Etiquette", s.NumeroEtiqDefaut);
    // The texts go into the current copy as well, unlike the other settings that have a default,
    // which wait for the next copyPanelDefaults.
    s.PtrTexteAvant = s.PtrTexteAvantDefaut = texteAvant;
    result += put(p, "TexteAvant", s.PtrTexteAvantDefaut);
    s.PtrTexteApres = s.PtrTexteApresDefaut = texteApres;
    result += put(p, "TexteApres", s.PtrTexteApresDefaut);
    // KPOLICE is not edited through a provisional copy; its current value is simply written along
    // with the rest.
    result += put(p, "VariablePolice", s.KPOLICE);
    // A failure code does not mean that nothing happened: the copies in memory have all been
    // moved, and the writes after the failing one were attempted.
    return result.code;
}

// Touches provisional copies only, so these values count for nothing until commitPreferencesDialog
// moves them on.
void applyPreferencesFactory() {
    Settings& s = settings;
    s.EpaisseurProv = 1;
    s.ZoomProv = 150;
    s.FlechesPointsProv = true;
    s.CorpsProv = 12;
    s.SonProv = true;
    s.CalqueSepareProv = true;
    s.NomDuCalqueProv = "Rovavu";
    s.OutilsGroupeProv = false;
    s.FlagAutoProv = true;
    s.DecalageHorizTexteEtiquetteProv = 0;
    s.DecalageVertiTexteEtiquetteProv = 0;
    s.LongueurAttacheProv = 10;
    s.MargeHorizProv = 8;
    s.MargeVertiProv = 8;
    // The number has two meanings, settled by FlechesPointsProv: true, as set above, makes it the
    // elegant arrowhead, and false would make it the disc.
    s.NumeroFlecheProv = kFigureElegantOrDisc;
    s.DistanceMagnetismeProv = 8;
    s.RadiusProv = 5;
    s.NumeroEtiqProv = kShapeRectangle;
}

void prepareColoursDialog() {
    Settings& s = settings;
    s.TypeCouleurContoursProv = s.TypeCouleurContours;
    s.TypeCouleurFondsProv = s.TypeCouleurFonds;
    s.TypeCouleurTexteProv = s.TypeCouleurTexte;
    // The gray, RGB and CMYK components are all copied, whatever the colour's type, so that
    // commitColoursDialog finds current values even for a type that was not in use before.
    s.GrisContourProv = s.GrisContour;
    s.RougeContourProv = s.RougeContour;
    s.VertContourProv = s.VertContour;
    s.BleuContourProv = s.BleuContour;
    s.CyanContourProv = s.CyanContour;
    s.MagentaContourProv = s.MagentaContour;
    s.JauneContourProv = s.JauneContour;
    s.NoirCMJNContourProv = s.NoirCMJNContour;
    s.GrisFondProv = s.GrisFond;
    s.RougeFondProv = s.RougeFond;
    s.VertFondProv = s.VertFond;
    s.BleuFondProv = s.BleuFond;
    s.CyanFondProv = s.CyanFond;
    s.MagentaFondProv = s.MagentaFond;
    s.JauneFondProv = s.JauneFond;
    s.NoirCMJNFondProv = s.NoirCMJNFond;
    s.GrisTexteProv = s.GrisTexte;
    s.RougeTexteProv = s.RougeTexte;
    s.VertTexteProv = s.VertTexte;
    s.BleuTexteProv = s.BleuTexte;
    s.CyanTexteProv = s.CyanTexte;
    s.MagentaTexteProv = s.MagentaTexte;
    s.JauneTexteProv = s.JauneTexte;
    s.NoirTexteCMJNProv = s.NoirTexteCMJN;
    s.AvecFondProv = s.AvecFond;
    s.CadenasCouleursProv = s.CadenasCouleurs;
    s.AnglePointe1Prov = s.AnglePointe1;
    s.AnglePointe2Prov = s.AnglePointe2;
    s.FlagFlechePleinCreuxCreuseProv = s.FlagFlechePleinCreuxCreuse;
}

ai::Err commitColoursDialog(ai::PreferenceSuite* p, ai::RealMathSuite* math) {
    if (p == nullptr)
        return ai::kBadParameterErr;
    Settings& s = settings;
    FirstError result;
    s.AnglePointe1 = s.AnglePointe1Prov;
    result += put(p, "AnglePointe1", s.AnglePointe1);
    s.AnglePointe2 = s.AnglePointe2Prov;
    result += put(p, "AnglePointe2", s.AnglePointe2);
    s.FlagFlechePleinCreuxCreuse = s.FlagFlechePleinCreuxCreuseProv;
    result += put(p, "FlecheCreuse", s.FlagFlechePleinCreuxCreuse);
    s.CadenasCouleurs = s.CadenasCouleursProv;
    result += put(p, "CadenasCouleurs", s.CadenasCouleurs);
    // The three types have to be moved before the commitColour calls below, which read the current
    // copies to decide which components to commit.
    s.TypeCouleurContours = s.TypeCouleurContoursProv;
    result += put(p, "TypeCouC", s.TypeCouleurContours);
    s.TypeCouleurFonds = s.TypeCouleurFondsProv;
    result += put(p, "TypeCouF", s.TypeCouleurFonds);
    s.TypeCouleurTexte = s.TypeCouleurTexteProv;
    result += put(p, "TypeCouT", s.TypeCouleurTexte);
    s.AvecFond = s.AvecFondProv;
    result += put(p, "Fond", s.AvecFond);

    // The braces must keep the slot order of commitColour in values, addresses and keys alike. A
    // gray outline of 100, for instance, sets GrisContour and writes "GrisC", leaving the seven
    // other outline components alone.
    commitColour(
        p, result, s.TypeCouleurContours, s.GrisContourProv,
        {s.RougeContourProv, s.VertContourProv, s.BleuContourProv},
        {s.CyanContourProv, s.MagentaContourProv, s.JauneContourProv, s.NoirCMJNContourProv},
        {&s.GrisContour, &s.RougeContour, &s.VertContour, &s.BleuContour, &s.CyanContour,
         &s.MagentaContour, &s.JauneContour, &s.NoirCMJNContour},
        {"GrisC", "RougeC", "VertC", "BleuC", "CyanC", "MagentaC", "JauneC", "NoirCMJNC"});
    commitColour(p, result, s.TypeCouleurFonds, s.GrisFondProv,
                 {s.RougeFondProv, s.VertFondProv, s.BleuFondProv},
                 {s.CyanFondProv, s.MagentaFondProv, s.JauneFondProv, s.NoirCMJNFondProv},
                 {&s.GrisFond, &s.RougeFond, &s.VertFond, &s.BleuFond, &s.CyanFond, &s.MagentaFond,
                  &s.JauneFond, &s.NoirCMJNFond},
                 {"GrisF", "RougeF", "VertF", "BleuF", "CyanF", "MagentaF", "JauneF", "NoirCMJNF"});
    commitColour(p, result, s.TypeCouleurTexte, s.GrisTexteProv,
                 {s.RougeTexteProv, s.VertTexteProv, s.BleuTexteProv},
                 {s.CyanTexteProv, s.MagentaTexteProv, s.JauneTexteProv, s.NoirTexteCMJNProv},
                 {&s.GrisTexte, &s.RougeTexte, &s.VertTexte, &s.BleuTexte, &s.CyanTexte,
                  &s.MagentaTexte, &s.JauneTexte, &s.NoirTexteCMJN},
                 {"GrisT", "RougeT", "VertT", "BleuT", "CyanT", "MagentaT", "JauneT", "NoirCMJNT"});

    // The vector and triangle arrowheads follow their angles and the hollow flag.
    if (s.NumeroFleche == kFigureVectorOrCircle || s.NumeroFleche == kFigureTriangleOrSquare)
        PointesParDefaut(s.NumeroFleche, math);
    return result.code;
}

void applyColoursDialogDefaults() {
    Settings& s = settings;
    // With gray as the type of all three colours, a commit stores only their gray components; the
    // provisional RGB and CMYK values and AvecFondProv are left as they were.
    s.TypeCouleurContoursProv = s.TypeCouleurFondsProv = s.TypeCouleurTexteProv = kColourGray;
    s.AnglePointe1Prov = s.AnglePointe2Prov = 17;
    s.FlagFlechePleinCreuxCreuseProv = true;
    s.CadenasCouleursProv = true;
    s.GrisContourProv = 100;
    s.GrisFondProv = 0;
    s.GrisTexteProv = 100;
}

} // namespace zor
