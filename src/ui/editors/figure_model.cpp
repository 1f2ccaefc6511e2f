/*
 * Edits an editor's working figure in place, through the parallel arrays that a FigureRef points
 * at. Segment k leaves point k by its in handle and reaches the next point by that point's out
 * handle, and the insertion, mirroring and pinning code all rest on this pairing. Drags and typed
 * values both pass through changeSelection, which picks the arrow or shape rule for a point or a
 * handle and, when the symmetric flag is set, updates the partner point too. Arrow partners are
 * reflected about the x axis, shape partners by swapping x and y. Nothing here redraws or
 * refreshes controls.
 */
#include "ui/editors/figure_model.h"

#include <cmath>

#include "host/plugin_globals.h"

namespace zor {
namespace {

ai::RealPoint anchor(const FigureRef& f, int i) {
    return {f.x[i], f.y[i]};
}

void setIn(const FigureRef& f, int i, ai::RealPoint p) {
    f.inH[i] = static_cast<float>(p.h);
    f.inV[i] = static_cast<float>(p.v);
}

void setOut(const FigureRef& f, int i, ai::RealPoint p) {
    f.outH[i] = static_cast<float>(p.h);
    f.outV[i] = static_cast<float>(p.v);
}

// Copies a whole point, handles included. When a run of points is shifted, the caller must choose
// the loop direction so that no entry is overwritten before it has been copied.
void copyEntry(const FigureRef& f, int from, int to) {
    f.x[to] = f.x[from];
    f.y[to] = f.y[from];
    f.inH[to] = f.inH[from];
    f.inV[to] = f.inV[from];
    f.outH[to] = f.outH[from];
    f.outV[to] = f.outV[from];
}

// Null when there is no suite table or it lacks this suite; the callers then do the arithmetic
// themselves.
ai::RealBezierSuite* bezierSuite() {
    return ai::gSuites != nullptr ? ai::gSuites->realBezier : nullptr;
}

ai::RealPoint lerp(ai::RealPoint a, ai::RealPoint b, double t) {
    return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

bool validPoint(const FigureRef& f, int i) {
    return i >= 0 && i < pointCount(f);
}

} // namespace

bool isAnglePoint(const FigureRef& f, int i) {
    if (!validPoint(f, i))
        return false;
    // The comparison is exact, so a handle that is off by the smallest amount makes the point a
    // round one.
    return f.x[i] == f.inH[i] && f.x[i] == f.outH[i] && f.y[i] == f.inV[i] && f.y[i] == f.outV[i];
}

void movePoint(const FigureRef& f, int i, float x, float y) {
    if (!validPoint(f, i))
        return;
    // The offsets are taken before the anchor is overwritten. Moving (4, 4) to (10, 4) gives dx =
    // 6, so a handle at (6, 5) goes to (12, 5).
    const float dx = x - f.x[i];
    const float dy = y - f.y[i];
    f.x[i] = x;
    f.y[i] = y;
    f.inH[i] += dx;
    f.inV[i] += dy;
    f.outH[i] += dx;
    f.outV[i] += dy;
}

ai::Bezier segmentCurve(const FigureRef& f, int k) {
    const int n = pointCount(f);
    if (k < 0 || k >= n)
        return {};
    // With n = 4, segment 3 wraps to point 0. An index outside 0 to n - 1 has already returned an
    // empty curve.
    const int next = k + 1 < n ? k + 1 : 0;
    return {anchor(f, k), {f.inH[k], f.inV[k]}, {f.outH[next], f.outV[next]}, anchor(f, next)};
}

ai::RealPoint bezierPoint(const ai::Bezier& b, double t) {
    if (ai::RealBezierSuite* suite = bezierSuite())
        return suite->PointOnBezier(b, t);
    const double u = 1 - t;
    // Bernstein weights, which add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const double a = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, d = t * t * t;
    return {a * b.p0.h + c1 * b.p1.h + c2 * b.p2.h + d * b.p3.h,
            a * b.p0.v + c1 * b.p1.v + c2 * b.p2.v + d * b.p3.v};
}

void divideBezier(const ai::Bezier& b, double t, ai::Bezier* before, ai::Bezier* after) {
    if (ai::RealBezierSuite* suite = bezierSuite()) {
        suite->DivideBezier(b, t, before, after);
        return;
    }
    // de Casteljau: the points of the successive interpolations give both halves.
    const ai::RealPoint p01 = lerp(b.p0, b.p1, t), p12 = lerp(b.p1, b.p2, t),
                        p23 = lerp(b.p2, b.p3, t);
    const ai::RealPoint p012 = lerp(p01, p12, t), p123 = lerp(p12, p23, t);
    // This point lies on the curve and is shared by both halves. In one dimension, 0, 0, 12, 12 at
    // t = 0.5 gives 0, 0, 3, 6 and 6, 9, 12, 12.
    const ai::RealPoint mid = lerp(p012, p123, t);
    *before = {b.p0, p01, p012, mid};
    *after = {mid, p123, p23, b.p3};
}

// The new anchor is p as given, while the handles come from the subdivision at t. The outline
// therefore keeps its shape only when p is the curve's own point at t.
bool insertPoint(const FigureRef& f, int k, double t, PointF p) {
    const int n = pointCount(f);
    if (n >= kMaxFigurePoints || k < 0 || k >= n)
        return false;
    // The curve has to be read before the shift below, which moves the segment's end point to
    // another index.
    const ai::Bezier curve = segmentCurve(f, k);
    ai::Bezier first, second;
    divideBezier(curve, t, &first, &second);
    const int added = k + 1;
    // Runs from the back so that each entry is copied before it is overwritten. For the closing
    // segment added equals n, and nothing is shifted.
    for (int j = n - 1; j >= added; --j)
        copyEntry(f, j, j + 1);
    // On the closing segment the point after the new one is point 0.
    const int following = k == n - 1 ? 0 : k + 2;
    f.x[added] = p.h;
    f.y[added] = p.v;
    // The two halves share out four handles: the old start and the old end get shortened ones, the
    // new point gets one on each side. With n = 4 and k = 1, the new point is 2 and the old end
    // has moved to 3; with k = 3 they are 4 and 0.
    setIn(f, k, first.p1);
    setOut(f, added, first.p2);
    setIn(f, added, second.p1);
    setOut(f, following, second.p2);
    *f.n = n + 1;
    return true;
}

bool deletePoint(const FigureRef& f, int i) {
    const int n = pointCount(f);
    if (n < 3 || i < 0 || i >= n)
        return false;
    // Runs forwards, closing the gap from i. The old last entry stays in the arrays but falls
    // outside the reduced count. Later points are renumbered, so an index held elsewhere may then
    // name another point.
    for (int j = i; j < n - 1; ++j)
        copyEntry(f, j + 1, j);
    *f.n = n - 1;
    return true;
}

int arrowPartner(int n, int i) {
    // The second modulo keeps the result in range when i exceeds n: for n = 6, i = 7 gives -1,
    // then 5. Point 0 is its own partner, and an empty figure gives 0.
    return n > 0 ? ((n - i) % n + n) % n : 0;
}

bool isArrowAxisPoint(int n, int i) {
    // These points are their own partners: 0 and 3 when n = 6, only 0 when n = 5.
    return i == 0 || (n % 2 == 0 && i == n / 2);
}

int shapePartner(int n, int i) {
    // For n = 7, 0 pairs with 6 and 3 with itself; an even count has no such middle point.
    return n - 1 - i;
}

PointF elementPosition(const EditorRef& e, int16_t selection) {
    const int i = elementPoint(selection);
    const FigureRef& f = e.fig;
    switch (elementKind(selection)) {
    case ElementKind::Point:
        return {f.x[i], f.y[i]};
    case ElementKind::InHandle:
        return {f.inH[i], f.inV[i]};
    case ElementKind::OutHandle:
        return {f.outH[i], f.outV[i]};
    case ElementKind::PoleStart:
        return e.kind == EditorKind::Arrow ? editeurFleche.DebutTraitEditableSegmentProv : PointF{};
    default:
        return {};
    }
}

namespace {

PointF mirror(float a, float b) {
    return {b, a};
}

// The new value of an element: the chosen coordinates from p, the others kept.
PointF merged(PointF old, PointF p, unsigned which) {
    // With old (3, 4), p (9, 9) and kCoordX the result is (9, 4).
    return {which & kCoordX ? p.h : old.h, which & kCoordY ? p.v : old.v};
}

// Moves the in or out handle of point i as merged gives it; returns where it went.
PointF moveHandle(const FigureRef& f, int i, bool in, PointF p, unsigned which) {
    float* hx = in ? f.inH : f.outH;
    float* hy = in ? f.inV : f.outV;
    const PointF to = merged({hx[i], hy[i]}, p, which);
    hx[i] = to.h;
    hy[i] = to.v;
    return to;
}

void changeArrowPoint(const FigureRef& f, int i, PointF p, unsigned which, bool symmetric) {
    const int n = pointCount(f);
    const PointF to = merged({f.x[i], f.y[i]}, p, which);
    if (!symmetric) {
        movePoint(f, i, to.h, to.v);
        return;
    }
    // An axis point is its own mirror image, so its y is forced to 0 whatever was asked for.
    if (isArrowAxisPoint(n, i)) {
        movePoint(f, i, to.h, 0);
        return;
    }
    movePoint(f, i, to.h, to.v);
    const int j = arrowPartner(n, i);
    // Moving a point to (12, -6) sends its partner to (12, 6). When a single coordinate is set,
    // the partner keeps its other one, and its handles follow by the same offset as its anchor.
    const PointF partner = merged({f.x[j], f.y[j]}, {to.h, -to.v}, which);
    movePoint(f, j, partner.h, partner.v);
}

void changeArrowHandle(const FigureRef& f, int i, bool in, PointF p, unsigned which,
                       bool symmetric) {
    // On an axis point the partner is the point itself, so its two handles mirror each other: in
    // at (10, -1) puts out at (10, 1).
    const PointF to = moveHandle(f, i, in, p, which);
    if (!symmetric)
        return;
    // The in handle of a point mirrors to the out handle of its partner, and the reverse.
    const int j = arrowPartner(pointCount(f), i);
    float* px = in ? f.outH : f.inH;
    float* py = in ? f.outV : f.inV;
    const PointF partner = merged({px[j], py[j]}, {to.h, -to.v}, which);
    px[j] = partner.h;
    py[j] = partner.v;
}

void changeShapePoint(const FigureRef& f, int i, PointF p, unsigned which, bool symmetric) {
    const PointF to = merged({f.x[i], f.y[i]}, p, which);
    movePoint(f, i, to.h, to.v);
    if (!symmetric)
        return;
    const int j = shapePartner(pointCount(f), i);
    // The middle point of an odd count must stay on the diagonal, and x decides: a drag to (7, 5)
    // ends at (7, 7).
    if (j == i) {
        movePoint(f, i, to.h, to.h);
        return;
    }
    const PointF at = mirror(f.x[i], f.y[i]);
    f.x[j] = at.h;
    f.y[j] = at.v;
    // The partner's handles are rewritten from point i, not shifted. They swap roles because the
    // mirror image runs through the points in reverse order: (12, 2) with in (6.5, 2) and out (12,
    // 2) gives (2, 12) with in (2, 12) and out (2, 6.5).
    const PointF in = mirror(f.outH[i], f.outV[i]);
    const PointF out = mirror(f.inH[i], f.inV[i]);
    f.inH[j] = in.h;
    f.inV[j] = in.v;
    f.outH[j] = out.h;
    f.outV[j] = out.v;
}

void changeShapeHandle(const FigureRef& f, int i, bool in, PointF p, unsigned which,
                       bool symmetric) {
    const PointF to = moveHandle(f, i, in, p, which);
    if (!symmetric)
        return;
    const int j = shapePartner(pointCount(f), i);
    const PointF m = mirror(to.h, to.v);
    if (in) {
        f.outH[j] = m.h;
        f.outV[j] = m.v;
    } else {
        f.inH[j] = m.h;
        f.inV[j] = m.v;
    }
}

void changeSelection(const EditorRef& e, PointF p, unsigned which) {
    const int16_t selection = *e.selection;
    const int i = elementPoint(selection);
    const ElementKind kind = elementKind(selection);
    const bool arrow = e.kind == EditorKind::Arrow;
    // Only points and handles index the arrays; the pole's beginning point is stored outside the
    // figure and needs no such check.
    if ((kind == ElementKind::Point || kind == ElementKind::InHandle ||
         kind == ElementKind::OutHandle) &&
        !validPoint(e.fig, i))
        return;
    switch (kind) {
    case ElementKind::Point:
        if (arrow)
            changeArrowPoint(e.fig, i, p, which, *e.symmetric);
        else
            changeShapePoint(e.fig, i, p, which, *e.symmetric);
        return;
    case ElementKind::InHandle:
    case ElementKind::OutHandle: {
        const bool in = kind == ElementKind::InHandle;
        if (arrow)
            changeArrowHandle(e.fig, i, in, p, which, *e.symmetric);
        else
            changeShapeHandle(e.fig, i, in, p, which, *e.symmetric);
        return;
    }
    case ElementKind::PoleStart:
        if (arrow) {
            PointF& start = editeurFleche.DebutTraitEditableSegmentProv;
            start = merged(start, p, which);
        }
        return;
    default:
        return;
    }
}

} // namespace

void dragSelection(const EditorRef& e, PointF p) {
    if (!std::isfinite(p.h) || !std::isfinite(p.v))
        return;
    // A drag to (-3, 5) puts the pole's beginning point at (0, 0).
    if (elementKind(*e.selection) == ElementKind::PoleStart)
        p = {std::fmax(0.0f, p.h), 0.0f};
    changeSelection(e, p, kCoordBoth);
    // Pinning comes last because the change may have moved either end off its edge. Dragging point
    // 0 to (10, 3) with symmetry sends the last point to (3, 10); pinning then leaves (10, 0) and
    // (0, 10).
    if (e.kind == EditorKind::Shape)
        pinShapeEnds(e.fig);
}

void typeSelectionCoordinate(const EditorRef& e, Coordinates which, float value) {
    if (!std::isfinite(value))
        return;
    // The value goes into both coordinates, and the mask in which decides the one that is used.
    changeSelection(e, {value, value}, which);
}

void pinShapeEnds(const FigureRef& f) {
    const int n = pointCount(f);
    if (n < 1)
        return;
    // Each anchor coordinate is set before the handle that copies it. The other handle of each
    // end, which shapes a drawn segment, is left alone.
    f.y[0] = 0;
    f.outH[0] = f.x[0];
    f.outV[0] = f.y[0];
    f.x[n - 1] = 0;
    f.inH[n - 1] = f.x[n - 1];
    f.inV[n - 1] = f.y[n - 1];
}

void recomputeAngleFlag(const EditorRef& e) {
    *e.angleFlag = isAnglePoint(e.fig, elementPoint(*e.selection));
}

namespace {

void collapseHandles(const FigureRef& f, int i) {
    // Assigning the anchor's own values makes the exact comparison in isAnglePoint succeed.
    f.inH[i] = f.outH[i] = f.x[i];
    f.inV[i] = f.outV[i] = f.y[i];
}

// Horizontal handles one unit away: the in handle towards +x, the out handle towards -x (or the
// reverse for a mirrored partner).
void openHorizontally(const FigureRef& f, int i, float direction) {
    f.inH[i] = f.x[i] + direction;
    f.outH[i] = f.x[i] - direction;
}

} // namespace

// The flag, not the handles, decides the direction, so it must describe point k when this is
// called.
void toggleRoundAngle(const EditorRef& e, int k) {
    const FigureRef& f = e.fig;
    if (!validPoint(f, k))
        return;
    *e.angleFlag = !*e.angleFlag;
    const int n = pointCount(f);
    const bool arrow = e.kind == EditorKind::Arrow;
    const bool symmetric = *e.symmetric;
    if (*e.angleFlag) {
        collapseHandles(f, k);
        if (arrow && symmetric && !isArrowAxisPoint(n, k))
            collapseHandles(f, arrowPartner(n, k));
        if (!arrow && symmetric)
            collapseHandles(f, shapePartner(n, k));
        return;
    }
    // The axis point opens vertically, so that reflection about the x axis swaps its handles: (10,
    // 0) gets in (10, -1) and out (10, 1).
    if (arrow && symmetric && isArrowAxisPoint(n, k)) {
        f.inV[k] = f.y[k] - 1;
        f.outV[k] = f.y[k] + 1;
        return;
    }
    // For a point at (5, 5) the handles become (6, 4) and (4, 6).
    if (!arrow && symmetric && shapePartner(n, k) == k) {
        // A point on the diagonal opens across it, so that its handles mirror each other.
        f.inH[k] = f.x[k] + 1;
        f.inV[k] = f.y[k] - 1;
        f.outH[k] = f.x[k] - 1;
        f.outV[k] = f.y[k] + 1;
        return;
    }
    openHorizontally(f, k, 1);
    // The opposite direction puts the partner's out handle on the same side as this point's in
    // handle, as the mirrored order requires.
    if (arrow && symmetric)
        openHorizontally(f, arrowPartner(n, k), -1);
    if (!arrow && symmetric) {
        // The partner takes the mirrored handles: in from the out handle, out from the in.
        const int j = shapePartner(n, k);
        // If (12, 8) opened to in (13, 8) and out (11, 8), its partner (8, 12) gets in (8, 11) and
        // out (8, 13).
        f.inH[j] = f.outV[k];
        f.inV[j] = f.outH[k];
        f.outH[j] = f.inV[k];
        f.outV[j] = f.inH[k];
    }
}

} // namespace zor
