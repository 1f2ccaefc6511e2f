// The working copies of the two figure editors and their editing state: the arrow editor works
// on the custom arrowhead, the shape editor on the corner figure of the customised shape. Both
// figures share one layout (a count and six arrays of 24 floats, at most 20 points used), so the
// figure operations work on a FigureRef that points into either copy.
#pragma once

#include <cstdint>

#include "settings/settings.h"

namespace zor {

// Selection codes: i (0 to 19) is point i, 200 + i its in handle, 400 + i its out handle.
constexpr int16_t kSelectNothing = 100;
constexpr int16_t kSelectPoleStart = 110; // arrow editor only
constexpr int16_t kSelectInHandle = 200;
constexpr int16_t kSelectOutHandle = 400;

// What a selection code designates.
enum class ElementKind { Nothing, Point, InHandle, OutHandle, PoleStart };
ElementKind elementKind(int16_t selection);
// The point number of a point or handle selection; 0 for the others.
int elementPoint(int16_t selection);

// The editors' tools.
enum EditorTool : int32_t { kToolArrow = 0, kToolPen = 1 };

// The two editors.
enum class EditorKind { Arrow, Shape };

struct ArrowEditorState {
    int32_t NbPtsFlecheProv = 0;
    FigureArray PtsFlecheEditXProv = {}, PtsFlecheEditYProv = {};
    FigureArray PtsFlecheEditInHProv = {}, PtsFlecheEditInVProv = {};
    FigureArray PtsFlecheEditOutHProv = {}, PtsFlecheEditOutVProv = {};
    bool SymetriEditeurProv = false;
    bool FlagFlechePointAngleProv = false;
    bool FlagFlecheEditableFermeeProv = false; // closed
    bool FlagFlecheEditableCreuseProv = false; // hollow
    PointF DebutTraitEditableSegmentProv;      // where the pole begins

    int16_t PtCliqueEdit = 0;
    int32_t OutilEditeur = kToolArrow;
    int8_t PasGrilleEditProv = 20;
    bool GrilleAffichee = true;
    bool GrilleMagnetique = true;
    bool BoutonEnfonce = false; // pen press armed
};

struct ShapeEditorState {
    int32_t NbPtsArrondiProv = 0;
    FigureArray PtsArrondiXProv = {}, PtsArrondiYProv = {};
    FigureArray PtsArrondiInHProv = {}, PtsArrondiInVProv = {};
    FigureArray PtsArrondiOutHProv = {}, PtsArrondiOutVProv = {};
    bool SymetriEditeurProvArrondi = false;
    bool FlagArrondiPointAngleProv = false;
    bool CoinHGProv = false, CoinHDProv = false, CoinBGProv = false, CoinBDProv = false;

    int16_t PtCliqueArrondi = 0;
    int32_t OutilEditeurArrondi = kToolArrow;
    int8_t PasGrilleArrondiProv = 20;
    bool GrilleAfficheeArrondi = true;
    bool GrilleMagnetiqueArrondi = true;
    bool BoutonPresse = false; // pen press armed
};

extern ArrowEditorState editeurFleche;
extern ShapeEditorState editeurForme;
// An arrow-tool press not yet resolved into a picked element (one flag for both canvases).
extern bool PasEncore;

// One figure's count and arrays.
struct FigureRef {
    int32_t* n;
    float *x, *y, *inH, *inV, *outH, *outV;
};

// One editor: its figure and the parts of its state that the common operations use.
struct EditorRef {
    EditorKind kind;
    FigureRef fig;
    int16_t* selection;
    bool* symmetric;
    bool* angleFlag;
    int32_t* tool;
    int8_t* gridStep;
    bool* gridShown;
    bool* magnetic;
    bool* armed;
};

EditorRef editor(EditorKind kind);

// The number of points of a figure, brought into 0 to 20 so that nothing indexes past the
// arrays whatever count was stored.
int32_t pointCount(const FigureRef& f);

// Copies the committed custom arrowhead (with its closed and hollow flags and the pole's
// beginning point), respectively the committed corner figure, into the working copy; the count
// is brought into 2 to 20 and unused entries are cleared.
void loadArrowFigure();
void loadShapeFigure();

// Copies the committed custom arrowhead, respectively the committed corner figure, into the
// working copy (count brought into range, unused entries cleared) and resets the editing state:
// grid 20, shown, magnetic, arrow tool, point 0 selected, its angle flag, pen disarmed.
void loadArrowWorkingCopy();
void loadShapeWorkingCopy();

// The committed copies take the working copy (the editors' OK, before the store is written).
void commitArrowWorkingCopy();
void commitShapeWorkingCopy();

} // namespace zor
