/*
 * Holds the fixed arrow and corner figures as tables and copies a chosen one into an editor's
 * working arrays. Both loaders check the number, take the matching row and pass its points to
 * load, which overwrites the whole arrays and the point count. The arrow loader also sets the
 * pole's beginning point, which is kept outside the figure. Redrawing and choosing a selection
 * that fits the new figure are left to the caller.
 */
#include "ui/editors/predefined_figures.h"

#include <vector>

#include "ui/editors/figure_model.h"

namespace zor {
namespace {

// One point: anchor, in handle (leaving the point), out handle (arriving at it).
struct FixedPoint {
    // The table rows are filled by position, so this order must not change. The row {12, 2, 6.5,
    // 2, 12, 2} is a point at (12, 2) whose in handle is at (6.5, 2) and whose out handle lies on
    // the point.
    float x, y, inH, inV, outH, outV;
};

// An arrow figure carries its own pole start, since the place where the line should meet the head
// depends on the outline.
struct FixedFigure {
    PointF poleStart;
    std::vector<FixedPoint> points;
};

// Arrow figures: x to the right, y upwards, the tip at the origin.
const FixedFigure kArrowFigures[kPredefinedFigureCount] = {
    {{2, 0},
     {{0, 0, 0, 0, 0, 0},
      {10, -5, 10, -5, 10, -5},
      {10, -4, 10, -4, 10, -4},
      {2, 0, 2, 0, 2, 0},
      {10, 4, 10, 4, 10, 4},
      {10, 5, 10, 5, 10, 5}}},
    {{2, 0},
     {{0, 0, 0, 0, 0, 0},
      {7.5f, -5, 7.5f, -5, 7.5f, -5},
      {10, -5, 10, -5, 10, -5},
      {10, -4, 10, -4, 10, -4},
      {8, -4, 8, -4, 8, -4},
      {2, 0, 2, 0, 2, 0},
      {8, 4, 8, 4, 8, 4},
      {10, 4, 10, 4, 10, 4},
      {10, 5, 10, 5, 10, 5},
      {7.5f, 5, 7.5f, 5, 7.5f, 5}}},
    {{11, 0},
     {{0, 0, 10, -1, 10, 1},
      {16, -6, 16, -2.5f, 14, -2.5f},
      {11, 0, 15, 1, 15, -1},
      {16, 6, 14, 2.5f, 16, 2.5f}}},
    {{12, 0}, {{0, 0, 7.5f, -1, 7.5f, 1}, {15, -5, 11, 0, 10, -1.5f}, {15, 5, 10, 1.5f, 11, 0}}},
    {{2, 0},
     {{0, 0, 0, 0, 0, 0},
      {11, -4.5f, 14.6f, -5.8f, 11, -4.5f},
      {13, -2, 10.7f, -1.4f, 15.25f, -2.55f},
      {2, 0, 2, 0, 2, 0},
      {13, 2, 15.25f, 2.55f, 10.7f, 1.4f},
      {11, 4.5f, 11, 4.5f, 14.6f, 5.8f}}},
    {{13, 0},
     {{0, 0, 0, 0, 0, 0},
      {4, -3, 4, -3, 2.8f, -0.6f},
      {4, -1, 4, -1, 4.7f, -1.8f},
      {8, -4, 9, -1.5f, 6.4f, -0.6f},
      {8, -1, 8, -1, 8, -1},
      {14, -6, 15.7f, -2.5f, 11.2f, -0.6f},
      {13, 0, 13.7f, 0.8f, 13.7f, -0.8f},
      {14, 6, 11.2f, 0.6f, 15.7f, 2.5f},
      {8, 1, 8, 1, 8, 1},
      {8, 4, 6.4f, 0.6f, 9, 1.5f},
      {4, 1, 4.7f, 1.8f, 4, 1},
      {4, 3, 2.8f, 0.6f, 4, 3}}},
};

// Corner figures: x to the right, y downwards, from the top edge to the left edge.
const std::vector<FixedPoint> kShapeFigures[kPredefinedFigureCount] = {
    {{12, 0, 12, 0, 12, 0}, {0, 12, 0, 12, 0, 12}},
    {{12, 0, 12, 0, 12, 0}, {12, 12, 12, 12, 12, 12}, {0, 12, 0, 12, 0, 12}},
    {{12, 0, 12, 0, 12, 0},
     {12, 8, 12, 8, 12, 8},
     {4, 8, 4, 8, 4, 8},
     {4, 4, 4, 4, 4, 4},
     {8, 4, 8, 4, 8, 4},
     {8, 12, 8, 12, 8, 12},
     {0, 12, 0, 12, 0, 12}},
    {{12, 0, 12, 0, 12, 0},
     {12, 2, 6.5f, 2, 12, 2},
     {2, 12, 2, 12, 2, 6.5f},
     {0, 12, 0, 12, 0, 12}},
    {{11, 0, 12, -1, 11, 0},
     {11, -3, 10, -4, 12, -2},
     {4, -1, 2, 2, 6, -4},
     {11, 2, 7, 6, 6, 5},
     {11, 11, 7, 8, 8, 7},
     {2, 11, 5, 6, 6, 7},
     {-1, 4, -4, 6, 2, 2},
     {-3, 11, -2, 12, -4, 10},
     {0, 11, 0, 11, -1, 12}},
    {{12, 0, 12, 0, 12, 0},
     {12, 9, 10, 9, 12, 9},
     {7, 3, 7, 3, 5, 5},
     {10, 0, 10, 0, 10, 0},
     {0, 0, 0, 0, 0, 0},
     {0, 10, 0, 10, 0, 10},
     {3, 7, 5, 5, 3, 7},
     {9, 12, 9, 12, 9, 10},
     {0, 12, 0, 12, 0, 12}},
};

void load(const FigureRef& f, const std::vector<FixedPoint>& points) {
    const int n = static_cast<int>(points.size());
    // Goes through the full capacity rather than the point count, so nothing of the previous
    // figure remains: after the two-point corner figure, entries from 2 on are zero. A table must
    // not have more points than the capacity, because the count is set from its size.
    for (int k = 0; k < static_cast<int>(kFigureCapacity); ++k) {
        const FixedPoint p = k < n ? points[k] : FixedPoint{0, 0, 0, 0, 0, 0};
        f.x[k] = p.x;
        f.y[k] = p.y;
        f.inH[k] = p.inH;
        f.inV[k] = p.inV;
        f.outH[k] = p.outH;
        f.outV[k] = p.outV;
    }
    *f.n = n;
}

} // namespace

void loadPredefinedArrowFigure(int number) {
    if (number < 1 || number > kPredefinedFigureCount)
        return;
    // Numbers start at 1 and the table at 0.
    const FixedFigure& figure = kArrowFigures[number - 1];
    load(editor(EditorKind::Arrow).fig, figure.points);
    editeurFleche.DebutTraitEditableSegmentProv = figure.poleStart;
}

void loadPredefinedShapeFigure(int number) {
    if (number < 1 || number > kPredefinedFigureCount)
        return;
    // Only the figure is replaced; the corner flags in the editor state stay as they are.
    load(editor(EditorKind::Shape).fig, kShapeFigures[number - 1]);
}

} // namespace zor
