/*
 * Holds the working copies of both figures and moves them between the settings and the editors.
 * Loading repairs the count and the non-finite values; the settings then stay untouched here until
 * a commit writes the copy back. editor() exposes either copy through one set of pointers, so
 * copying, counting and resetting are written once. The selection is a single code that
 * elementKind and elementPoint decode.
 */
#include "ui/editors/editor_state.h"

#include <algorithm>
#include <cmath>

#include "ui/editors/figure_model.h"

namespace zor {

ArrowEditorState editeurFleche;
ShapeEditorState editeurForme;
bool PasEncore = false;

// The ranges are half open: 0 to 19, 200 to 219 and 400 to 419 are valid, while a negative code or
// one in a gap, such as 20 or 220, gives Nothing. The test uses the maximum size, not the figure's
// current count, so code 15 is a Point even when the figure has 3 points.
ElementKind elementKind(int16_t selection) {
    if (selection >= 0 && selection < kMaxFigurePoints)
        return ElementKind::Point;
    if (selection == kSelectPoleStart)
        return ElementKind::PoleStart;
    if (selection >= kSelectInHandle && selection < kSelectInHandle + kMaxFigurePoints)
        return ElementKind::InHandle;
    if (selection >= kSelectOutHandle && selection < kSelectOutHandle + kMaxFigurePoints)
        return ElementKind::OutHandle;
    return ElementKind::Nothing;
}

// Code 405 gives 5. A result of 0 is ambiguous, as it also stands for nothing selected and for the
// pole's beginning; check elementKind first where that matters.
int elementPoint(int16_t selection) {
    switch (elementKind(selection)) {
    case ElementKind::Point:
        return selection;
    case ElementKind::InHandle:
        return selection - kSelectInHandle;
    case ElementKind::OutHandle:
        return selection - kSelectOutHandle;
    default:
        return 0;
    }
}

// The result is a small bundle of pointers into the global state: copying it is cheap, writes
// through it change the editor at once, and it stays valid as long as the globals do. The
// initialisers are positional and must follow the field order of FigureRef and EditorRef. Several
// neighbours share a type, so two swapped bool or float pointers would compile and silently
// exchange their meanings.
EditorRef editor(EditorKind kind) {
    if (kind == EditorKind::Arrow) {
        ArrowEditorState& e = editeurFleche;
        return {kind,
                {&e.NbPtsFlecheProv, e.PtsFlecheEditXProv, e.PtsFlecheEditYProv,
                 e.PtsFlecheEditInHProv, e.PtsFlecheEditInVProv, e.PtsFlecheEditOutHProv,
                 e.PtsFlecheEditOutVProv},
                &e.PtCliqueEdit,
                &e.SymetriEditeurProv,
                &e.FlagFlechePointAngleProv,
                &e.OutilEditeur,
                &e.PasGrilleEditProv,
                &e.GrilleAffichee,
                &e.GrilleMagnetique,
                &e.BoutonEnfonce};
    }
    ShapeEditorState& e = editeurForme;
    return {kind,
            {&e.NbPtsArrondiProv, e.PtsArrondiXProv, e.PtsArrondiYProv, e.PtsArrondiInHProv,
             e.PtsArrondiInVProv, e.PtsArrondiOutHProv, e.PtsArrondiOutVProv},
            &e.PtCliqueArrondi,
            &e.SymetriEditeurProvArrondi,
            &e.FlagArrondiPointAngleProv,
            &e.OutilEditeurArrondi,
            &e.PasGrilleArrondiProv,
            &e.GrilleAfficheeArrondi,
            &e.GrilleMagnetiqueArrondi,
            &e.BoutonPresse};
}

int32_t pointCount(const FigureRef& f) {
    // Only the returned value is limited: a stored 25 reads as 20 and a stored -1 as 0, but the
    // stored count keeps its value.
    return std::clamp(*f.n, 0, kMaxFigurePoints);
}

namespace {

// A stored value that is not a finite number reads as 0 in the editor.
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Copies a committed figure into a working one. A count outside 2 to 20 (a damaged store) is
// brought into that range; entries past the count are cleared.
void copyFigure(int32_t n, const float* x, const float* y, const float* inH, const float* inV,
                const float* outH, const float* outV, FigureRef to) {
    // The lower limit is 2 here, not 0 as in pointCount. A stored count of 0 becomes 2, and points
    // 0 and 1 are then taken from the source arrays.
    const int32_t count = std::clamp(n, 2, kMaxFigurePoints);
    *to.n = count;
    // Runs over the full capacity so that nothing remains of a longer figure loaded earlier. With
    // 5 points, entries 0 to 4 are copied and 5 to 23 become 0.
    for (int k = 0; k < static_cast<int>(kFigureCapacity); ++k) {
        const bool used = k < count;
        to.x[k] = used ? finite(x[k]) : 0;
        to.y[k] = used ? finite(y[k]) : 0;
        to.inH[k] = used ? finite(inH[k]) : 0;
        to.inV[k] = used ? finite(inV[k]) : 0;
        to.outH[k] = used ? finite(outH[k]) : 0;
        to.outV[k] = used ? finite(outV[k]) : 0;
    }
}

void copyBack(const FigureRef& from, int32_t& n, float* x, float* y, float* inH, float* inV,
              float* outH, float* outV) {
    // n refers to the settings' own count and must be set before the loop, which compares against
    // it. Unlike copyFigure, this neither raises the count to 2 nor filters non-finite values.
    n = pointCount(from);
    for (int k = 0; k < static_cast<int>(kFigureCapacity); ++k) {
        const bool used = k < n;
        x[k] = used ? from.x[k] : 0;
        y[k] = used ? from.y[k] : 0;
        inH[k] = used ? from.inH[k] : 0;
        inV[k] = used ? from.inV[k] : 0;
        outH[k] = used ? from.outH[k] : 0;
        outV[k] = used ? from.outV[k] : 0;
    }
}

// Call it after the figure is loaded: the angle flag is worked out from point 0 of the new figure,
// to agree with the selection set here.
void resetEditing(EditorRef e) {
    *e.gridStep = 20;
    *e.gridShown = true;
    *e.magnetic = true;
    *e.tool = kToolArrow;
    *e.selection = 0;
    *e.armed = false;
    *e.angleFlag = isAnglePoint(e.fig, 0);
}

} // namespace

// Leaves the selection, angle flag, tool, grid and symmetry as they were. A caller that replaces
// the figure during editing has to select again, since the old selection may lie past the new
// count.
void loadArrowFigure() {
    const Settings& s = settings;
    ArrowEditorState& e = editeurFleche;
    copyFigure(s.NbPtsFlecheEditDefaut, s.PtsFlecheEditXDefaut, s.PtsFlecheEditYDefaut,
               s.PtsFlecheEditInHDefaut, s.PtsFlecheEditInVDefaut, s.PtsFlecheEditOutHDefaut,
               s.PtsFlecheEditOutVDefaut, editor(EditorKind::Arrow).fig);
    e.FlagFlecheEditableFermeeProv = s.FlagFlecheEditableFermee;
    e.FlagFlecheEditableCreuseProv = s.FlagFlecheEditableCreuse;
    // The pole's beginning isn't part of the figure arrays, so copyFigure doesn't filter it and it
    // is done here.
    e.DebutTraitEditableSegmentProv = {finite(s.DebutTraitEditableSegment.h),
                                       finite(s.DebutTraitEditableSegment.v)};
}

void loadShapeFigure() {
    const Settings& s = settings;
    copyFigure(s.NbPtsArrondiDefaut, s.PtsArrondiXDefaut, s.PtsArrondiYDefaut,
               s.PtsArrondiInHDefaut, s.PtsArrondiInVDefaut, s.PtsArrondiOutHDefaut,
               s.PtsArrondiOutVDefaut, editor(EditorKind::Shape).fig);
}

void loadArrowWorkingCopy() {
    loadArrowFigure();
    editeurFleche.SymetriEditeurProv = settings.SymetriEditeur;
    resetEditing(editor(EditorKind::Arrow));
}

// The four corner switches are read here and not in loadShapeFigure, so reloading the figure alone
// keeps the user's corner choices. The arrow's closed and hollow flags, by contrast, are reloaded
// with its figure.
void loadShapeWorkingCopy() {
    const Settings& s = settings;
    ShapeEditorState& e = editeurForme;
    loadShapeFigure();
    e.SymetriEditeurProvArrondi = s.SymetriEditeurArrondi;
    e.CoinHGProv = s.CoinHG;
    e.CoinHDProv = s.CoinHD;
    e.CoinBGProv = s.CoinBG;
    e.CoinBDProv = s.CoinBD;
    resetEditing(editor(EditorKind::Shape));
}

// Changes the settings in memory only. Symmetry is kept with the figure, while the grid, tool and
// selection aren't stored and return to their defaults at the next loadArrowWorkingCopy.
void commitArrowWorkingCopy() {
    Settings& s = settings;
    const ArrowEditorState& e = editeurFleche;
    copyBack(editor(EditorKind::Arrow).fig, s.NbPtsFlecheEditDefaut, s.PtsFlecheEditXDefaut,
             s.PtsFlecheEditYDefaut, s.PtsFlecheEditInHDefaut, s.PtsFlecheEditInVDefaut,
             s.PtsFlecheEditOutHDefaut, s.PtsFlecheEditOutVDefaut);
    s.FlagFlecheEditableFermee = e.FlagFlecheEditableFermeeProv;
    s.FlagFlecheEditableCreuse = e.FlagFlecheEditableCreuseProv;
    s.SymetriEditeur = e.SymetriEditeurProv;
    s.DebutTraitEditableSegment = e.DebutTraitEditableSegmentProv;
}

// Writes the corner switches and symmetry along with the figure, the same set that
// loadShapeWorkingCopy reads; a new stored field has to be added to both.
void commitShapeWorkingCopy() {
    Settings& s = settings;
    const ShapeEditorState& e = editeurForme;
    copyBack(editor(EditorKind::Shape).fig, s.NbPtsArrondiDefaut, s.PtsArrondiXDefaut,
             s.PtsArrondiYDefaut, s.PtsArrondiInHDefaut, s.PtsArrondiInVDefaut,
             s.PtsArrondiOutHDefaut, s.PtsArrondiOutVDefaut);
    s.SymetriEditeurArrondi = e.SymetriEditeurProvArrondi;
    s.CoinHG = e.CoinHGProv;
    s.CoinHD = e.CoinHDProv;
    s.CoinBG = e.CoinBGProv;
    s.CoinBD = e.CoinBDProv;
}

} // namespace zor
