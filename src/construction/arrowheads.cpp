/*
 * Writes the current figure from the global settings into an arrow's path and puts it in place
 * with one matrix. TraceFlecheOuPoint sizes and styles the path and builds the matrix, then
 * TracePointe writes the points in the figure's own coordinates and has the host transform them.
 * Both clamp the point count in the same way, so the path's size matches what is written.
 */
#include "construction/arrowheads.h"

#include <algorithm>
#include <array>

#include "construction/host_access.h"
#include "construction/structure.h"

namespace zor {

void TraceFlecheOuPoint(int i, PointF tip, float direction) {
    ai::Suites* s = hostSuites();
    if (s == nullptr || i < 0 || i >= kMaxArrows)
        return;
    const ai::ArtHandle path = label.AHBout[i];
    // Written as a negated test so that a NaN zoom is refused along with zero and negative ones.
    if (!artExists(*s, path) || !(settings.Zoom > 0))
        return;
    const auto scale = static_cast<float>(settings.Zoom * 0.01);
    const int count = std::clamp(settings.NbPtsFleche, 0, kMaxFigurePoints);
    if (s->path->SetPathSegmentCount(path, static_cast<int16_t>(count)) != ai::kNoErr)
        return;
    // The hollow figure shares the pole's style, whose width drawArrowBody sets before calling
    // here.
    const ai::PathStyle& style =
        settings.FlagFlecheCreuse ? settings.StyleHampe : settings.StylePointePleine;
    if (s->pathStyle->SetPathStyle(path, style) != ai::kNoErr ||
        s->path->SetPathClosed(path, settings.FlagFlecheFermee) != ai::kNoErr)
        return;

    ai::RealMatrix matrix;
    // Scaling and turning come before the move, so they act about the figure's origin, which then
    // lands on the tip. A Zoom of 50 gives a scale of 0.5.
    s->realMath->MatrixSetScale(&matrix, scale, scale);
    s->realMath->MatrixConcatRotate(&matrix, s->realMath->DegreeToRadian(direction));
    s->realMath->MatrixConcatTranslate(&matrix, tip.h, tip.v);
    TracePointe(matrix, path);
    // The tag follows the figure drawn, so that reading the label back finds the tip.
    setTipTag(path);
}

void TracePointe(const ai::RealMatrix& matrix, const ai::ArtHandle& path) {
    ai::Suites* s = hostSuites();
    if (s == nullptr || !artExists(*s, path))
        return;
    const int count = std::clamp(settings.NbPtsFleche, 0, kMaxFigurePoints);
    std::array<ai::PathSegment, kMaxFigurePoints> segments;
    for (int k = 0; k < count; ++k) {
        // The figure's "in" is the control point leaving point k, the host's "in" the one
        // arriving at it.
        segments[k].p = {settings.PtsFlecheX[k], settings.PtsFlecheY[k]};
        segments[k].in = {settings.PtsFlecheOutH[k], settings.PtsFlecheOutV[k]};
        segments[k].out = {settings.PtsFlecheInH[k], settings.PtsFlecheInV[k]};
        // The point is a corner when both control points lie on it.
        segments[k].corner = segments[k].in == segments[k].p && segments[k].out == segments[k].p;
    }
    if (s->path->SetPathSegments(path, 0, static_cast<int16_t>(count), segments.data()) !=
        ai::kNoErr)
        return;
    // The points were just rewritten in figure units, so drawing the same arrow again does not add
    // one transform to another.
    s->transformArt->TransformArt(path, matrix, 1, ai::kTransformObjects);
}

} // namespace zor
