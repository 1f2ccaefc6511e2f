// The label settings and the label under construction: process-wide values with the program's
// own names, gathered in two records so that a test can put the start-up state back at once.
//
//   zor::settings  every parameter of the next label in its current (bare name), provisional
//                  (suffix Prov) and default (suffix Defaut) copies, the figures and the styles;
//   zor::label     the label being drawn or rebuilt: tips, poles, art handles, hover results.
//
// Lengths are document points unless a comment says otherwise; angles are degrees from +x
// towards +y. Everything holds zero (empty strings, null handles) until start-up reads the
// preference store, except the decimal separator, which is always ','.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/types.h"

namespace zor {

// Pole kinds (TypeHampes).
enum PoleKind : int32_t { kPolesOblique = 0, kPolesHorizontal = 1, kPolesVertical = 2 };

// Colour types of the stroke, fill and text settings.
enum ColourType : int32_t { kColourGray = 0, kColourRGB = 1, kColourCMYK = 2 };

// Label shapes (NumeroEtiq); other values draw no shape.
enum LabelShape : int32_t {
    kShapeNone = 0,
    kShapeRectangle = 1,
    kShapeEllipse = 2,
    kShapeTrapezoid = 3,
    kShapeCustom = 4,
};

// Figure numbers (NumeroFleche). With arrowheads: elegant, vector, triangle, custom; with
// points: disc, circle, square, hollow square.
enum FigureNumber : int32_t {
    kFigureElegantOrDisc = 0,
    kFigureVectorOrCircle = 1,
    kFigureTriangleOrSquare = 2,
    kFigureCustomOrHollowSquare = 3,
};

// The colour being edited in the colours dialog (ContourFondTexte).
enum ColourTarget : int8_t { kTargetStroke = 0, kTargetFill = 1, kTargetText = 2 };

// Figures use at most this many points; their arrays have room for a few more, as the editors'
// working copies do.
constexpr int32_t kMaxFigurePoints = 20;
constexpr std::size_t kFigureCapacity = 24;

// Arrows of one label, and the sizes of the per-arrow arrays.
constexpr int32_t kMaxArrows = 30;
constexpr std::size_t kArrowArraySize = 30; // AngleHampe, AHHampe, AHBout
constexpr std::size_t kTipArraySize = 32;   // Clic, LongueurHampe

// Buffer sizes of the two names, terminating NUL included: a name keeps at most size - 1 bytes.
constexpr std::size_t kLayerNameBuffer = 255; // NomDuCalqueDefaut, NomDuCalqueProv
constexpr std::size_t kFontNameBuffer = 256;  // NomPolice, NomPoliceProv, NomPoliceDefaut

// One millimetre in points, as the panel converts lengths.
constexpr float kPointsPerMillimetre = 72.0f / 25.4f; // 2.8346457

// A point of two floats, as the tips and figure points are kept. It converts to and from the
// host's point so that hit results and host geometry can be assigned directly.
struct PointF {
    float h = 0;
    float v = 0;
    PointF() = default;
    PointF(float x, float y) : h(x), v(y) {}
    PointF(const ai::RealPoint& p) : h(static_cast<float>(p.h)), v(static_cast<float>(p.v)) {}
    operator ai::RealPoint() const { return {h, v}; }
    friend bool operator==(const PointF&, const PointF&) = default;
};

using FigureArray = float[kFigureCapacity];

struct Settings {
    // Pole and tie line.
    int32_t TypeHampes = 0;           // PoleKind
    double LongueurAttache = 0;       // points (the panel's millimetres converted)
    double LongueurAttacheProv = 0;   // millimetres
    double LongueurAttacheDefaut = 0; // millimetres

    // Arrowhead or point.
    bool FlechesPoints = false; // 1 arrowheads, 0 points
    bool FlechesPointsProv = false;
    bool FlechesPointsDefaut = false;
    int32_t NumeroFleche = 0; // FigureNumber
    int32_t NumeroFlecheProv = 0;
    int32_t NumeroFlecheDefaut = 0;
    double Zoom = 0; // percent
    double ZoomProv = 0;
    double ZoomDefaut = 0;
    double AnglePointe1 = 0; // half-angle of the vector arrowhead, degrees
    double AnglePointe1Prov = 0;
    double AnglePointe2 = 0; // half-angle of the triangle arrowhead, degrees
    double AnglePointe2Prov = 0;
    bool FlagFlechePleinCreuxCreuse = false; // the triangle is hollow
    bool FlagFlechePleinCreuxCreuseProv = false;

    // The current figure, which construction draws.
    int32_t NbPtsFleche = 0;
    FigureArray PtsFlecheX = {}, PtsFlecheY = {};
    FigureArray PtsFlecheInH = {}, PtsFlecheInV = {};   // control point leaving point k
    FigureArray PtsFlecheOutH = {}, PtsFlecheOutV = {}; // control point arriving at point k
    PointF DebutTraitSegment;                           // where the pole begins
    bool FlagFlecheFermee = false;                      // closed path
    bool FlagFlecheCreuse = false;                      // outlined instead of filled

    // The committed custom arrowhead (arrow editor).
    int32_t NbPtsFlecheEditDefaut = 0;
    FigureArray PtsFlecheEditXDefaut = {}, PtsFlecheEditYDefaut = {};
    FigureArray PtsFlecheEditInHDefaut = {}, PtsFlecheEditInVDefaut = {};
    FigureArray PtsFlecheEditOutHDefaut = {}, PtsFlecheEditOutVDefaut = {};
    bool FlagFlecheEditableFermee = false;
    bool FlagFlecheEditableCreuse = false;
    PointF DebutTraitEditableSegment;
    bool SymetriEditeur = false;

    // The committed corner figure of the customised shape (shape editor). Units: x to the right
    // from the box's left edge, y downwards from its top edge.
    int32_t NbPtsArrondiDefaut = 0;
    FigureArray PtsArrondiXDefaut = {}, PtsArrondiYDefaut = {};
    FigureArray PtsArrondiInHDefaut = {}, PtsArrondiInVDefaut = {};
    FigureArray PtsArrondiOutHDefaut = {}, PtsArrondiOutVDefaut = {};
    bool CoinHG = false, CoinHD = false, CoinBG = false, CoinBD = false;
    bool SymetriEditeurArrondi = false;

    // Label shape.
    int32_t NumeroEtiq = 0; // LabelShape
    int32_t NumeroEtiqProv = 0;
    int32_t NumeroEtiqDefaut = 0;
    double Radius = 0; // 0 square, > 0 convex, < 0 concave corners
    double RadiusProv = 0;
    double MargeHoriz = 0, MargeHorizProv = 0, MargeHorizDefaut = 0;
    double MargeVerti = 0, MargeVertiProv = 0, MargeVertiDefaut = 0;
    bool AvecFond = false;
    bool AvecFondProv = false;

    // Text and font. Strings are byte strings owned by their setting.
    bool FlagAuto = false; // 1 automatic text, 0 free text
    bool FlagAutoProv = false;
    std::string PtrTexteAvant, PtrTexteAvantDefaut;
    std::string PtrTexteApres, PtrTexteApresDefaut;
    std::string PtrTexteAuto;
    int32_t IncrementNbr = 0;
    bool NombreAuto = false;
    std::string PtrTexteLibre1, PtrTexteLibre2, PtrTexteLibre3, PtrTexteLibre4, PtrTexteLibre5;
    std::string PtrTexteLibre6, PtrTexteLibre7, PtrTexteLibre8, PtrTexteLibre9, PtrTexteLibre10;
    std::string PtrTexteLibre;
    std::string NomPolice, NomPoliceProv, NomPoliceDefaut; // at most kFontNameBuffer - 1 bytes
    int32_t NumeroPolice = 0, NumeroPoliceProv = 0, NumeroPoliceDefaut = 0;
    int32_t KPOLICE = 0;
    double Corps = 0, CorpsProv = 0, CorpsDefaut = 0;
    double DecalageHorizTexteEtiquette = 0, DecalageHorizTexteEtiquetteProv = 0,
           DecalageHorizTexteEtiquetteDefaut = 0;
    double DecalageVertiTexteEtiquette = 0, DecalageVertiTexteEtiquetteProv = 0,
           DecalageVertiTexteEtiquetteDefaut = 0;

    // Line weight and colours. Gray and CMYK in percent, RGB 0 to 255.
    double Epaisseur = 0, EpaisseurProv = 0, EpaisseurDefaut = 0;
    int32_t TypeCouleurContours = 0, TypeCouleurContoursProv = 0; // ColourType
    int32_t TypeCouleurFonds = 0, TypeCouleurFondsProv = 0;
    int32_t TypeCouleurTexte = 0, TypeCouleurTexteProv = 0;
    double GrisContour = 0, RougeContour = 0, VertContour = 0, BleuContour = 0;
    double CyanContour = 0, MagentaContour = 0, JauneContour = 0, NoirCMJNContour = 0;
    double GrisContourProv = 0, RougeContourProv = 0, VertContourProv = 0, BleuContourProv = 0;
    double CyanContourProv = 0, MagentaContourProv = 0, JauneContourProv = 0,
           NoirCMJNContourProv = 0;
    double GrisFond = 0, RougeFond = 0, VertFond = 0, BleuFond = 0;
    double CyanFond = 0, MagentaFond = 0, JauneFond = 0, NoirCMJNFond = 0;
    double GrisFondProv = 0, RougeFondProv = 0, VertFondProv = 0, BleuFondProv = 0;
    double CyanFondProv = 0, MagentaFondProv = 0, JauneFondProv = 0, NoirCMJNFondProv = 0;
    double GrisTexte = 0, RougeTexte = 0, VertTexte = 0, BleuTexte = 0;
    double CyanTexte = 0, MagentaTexte = 0, JauneTexte = 0, NoirTexteCMJN = 0;
    double GrisTexteProv = 0, RougeTexteProv = 0, VertTexteProv = 0, BleuTexteProv = 0;
    double CyanTexteProv = 0, MagentaTexteProv = 0, JauneTexteProv = 0, NoirTexteCMJNProv = 0;
    bool CadenasCouleurs = false, CadenasCouleursProv = false;
    int8_t ContourFondTexte = 0; // ColourTarget
    int32_t TypeCouleurActif = 0;

    // Layer and behaviour.
    bool CalqueSepareDefaut = false, CalqueSepareProv = false;
    std::string NomDuCalqueDefaut, NomDuCalqueProv; // at most kLayerNameBuffer - 1 bytes
    bool SonDefaut = false, SonProv = false;
    int32_t DistanceMagnetisme = 0, DistanceMagnetismeProv = 0; // points
    bool OutilsGroupe = false, OutilsGroupeProv = false;
    char VirguleOuPoint = ',';

    // The panel's state in the store.
    bool PanneauVisible = false;
    bool PanneauGrand = false; // read, not used

    // The styles derived from the colours: poles and outlined arrowheads, the shape, the filled
    // arrowheads and points; the host colours of the stroke and the text.
    ai::PathStyle StyleHampe, StyleEtiquette, StylePointePleine;
    ai::Colour CouleurContours, CouleurTexte;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The label under construction, owned by the tool and read by construction.
struct LabelState {
    int8_t NombrePointesMultiples = 0; // arrows collected, 0 to kMaxArrows
    bool PointesMultiplesTerminees = false;
    PointF Clic[kTipArraySize];              // tip of arrow i
    PointF AncienClic;                       // the first tip as clicked
    bool FlagSurSegment = false;             // the first click was on a straight segment
    PointF MilieuSegment;                    // that segment's middle
    PointF PositionCurseur;                  // free end of the drag
    PointF PosTexteAnno;                     // the cursor, for the annotation text
    float LongueurHampe[kTipArraySize] = {}; // points
    float AngleHampe[kArrowArraySize] = {};  // degrees, tip towards label
    double LongueurAttacheEnCours = 0;       // points, the panel's tie line at mouse-down
    bool FlagOrientation = false;            // 0 the first arrow carries the label, 1 the last
    double DateInitiale = 0;                 // seconds
    bool CalculerFuturTexte = false;
    // The label is finished or was taken over for editing: redraws restyle its text but keep
    // what it says (the automatic value has moved on to the next label).
    bool keepsOwnText = false;
    bool ModifierTraces = false;
    bool ModifierToutesHampes = false;
    int8_t NumHampeAMod = 0;
    PointF DebutHampe, FinHampe;
    double LongueurEtiquette = 0, HauteurEtiquette = 0; // the label box

    // The art of the label.
    ai::ArtHandle AHGroupe, AHGroupePointes, AHGroupeTraits, AHTexte, AHEtiquette;
    ai::ArtHandle AHHampe[kArrowArraySize];
    ai::ArtHandle AHBout[kArrowArraySize];

    // Hover results of the last cursor move, shared by the tool and its annotator.
    bool SurPoint = false, SurSegment = false, SurBezier = false, SurIntersection = false;
    bool SurModif = false;
    ai::ArtHandle SurChemin;
    PointF SurPointClique;
    PointF Provis, Provis2;

    // A redraw of the label under construction has been requested.
    bool DoitRedessiner = false;
};

extern Settings settings;
extern LabelState label;

// Puts both records back in their start-up state (zero, empty, null).
void resetSettings();

// The free text number k (1 to 10), or null for any other k.
std::string* texteLibre(int k);

// The longest prefix of text that fits a NUL-terminated buffer of bufferSize bytes, cut before
// a UTF-8 continuation byte so that no character is split.
std::string cutToBuffer(std::string_view text, std::size_t bufferSize);

} // namespace zor
