/*
 * Turns mouse positions on the two enlarged canvases into edits of the working copy reached
 * through editor(kind_). Widget positions are first flipped into canvas points, which toCanvas and
 * toFigure relate to figure units. With the arrow tool, a press sets PasEncore, the drag looks for
 * an element and moves it, and the release ends the search. With the pen, a press only arms the
 * tool; the deletion or insertion happens in hoverAt, on a move made with the left button up.
 * Edits finish by refreshing the editor's fields and redrawing.
 */
#include "ui/editors/canvas.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>

#include "host/plugin_globals.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/figure_model.h"
#include "ui/editors/pen_cursors.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/cursors.h"

namespace zor {
namespace {

constexpr double kScale = 20;
constexpr double kPickDistance = 6;
constexpr double kPenPointDistance = 5;
constexpr double kPenCurveDistance = 4;

inline constexpr const char* kAlertMaximum =
    "You reached the maximum, adding a point is impossible.";
inline constexpr const char* kAlertDeletion = "Deletion impossible.";

// Stays silent when the host's user suite is absent; the refused edit is refused all the same.
void alert(const char* text) {
    if (ai::gSuites != nullptr && ai::gSuites->user != nullptr)
        ai::gSuites->user->MessageAlert(text);
}

// Uses the host's distance when its math suite is there and the plain Euclidean one otherwise, so
// picking works without the host.
double distance(QPointF a, QPointF b) {
    if (ai::gSuites != nullptr && ai::gSuites->realMath != nullptr)
        return ai::gSuites->realMath->PointDistance({a.x(), a.y()}, {b.x(), b.y()});
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Halves round away from zero.
double roundAway(double q) {
    // 2.5 gives 3 and -2.5 gives -3, which makes snapping behave alike on both sides of the
    // origin.
    return q > 0 ? std::floor(q + 0.5) : std::ceil(q - 0.5);
}

// Compares each axis separately, so the picking zone is a square, not a disc: with a limit of 6,
// an offset of (5, 5) is a hit and (6, 0) is not.
bool near(QPointF a, QPointF b, double limit) {
    return std::fabs(a.x() - b.x()) < limit && std::fabs(a.y() - b.y()) < limit;
}

} // namespace

EditingCanvas::EditingCanvas(EditorKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // Without tracking, Qt reports moves only while a button is held, and hoverAt would never run.
    setMouseTracking(true);
    resetCursorRects();
}

EdiEtiqDessinEnGrand::EdiEtiqDessinEnGrand(QWidget* parent)
    : EditingCanvas(EditorKind::Arrow, parent) {
    setMinimumSize(460, 260);
}

forDessinEnGrand::forDessinEnGrand(QWidget* parent) : EditingCanvas(EditorKind::Shape, parent) {
    setMinimumSize(460, 460);
}

// The figure point (2, 1) lands on (170, 150) in the arrow editor and on (150, 330) in the shape
// editor, where v grows downwards. toFigure and snapped repeat these origins and must change with
// them.
QPointF EditingCanvas::toCanvas(PointF f) const {
    if (kind_ == EditorKind::Arrow)
        return {kScale * f.h + 130, kScale * f.v + 130};
    return {kScale * f.h + 110, 350 - kScale * f.v};
}

PointF EditingCanvas::toFigure(QPointF c) const {
    if (kind_ == EditorKind::Arrow)
        return {static_cast<float>((c.x() - 130) / kScale),
                static_cast<float>((c.y() - 130) / kScale)};
    return {static_cast<float>((c.x() - 110) / kScale), static_cast<float>((350 - c.y()) / kScale)};
}

// Rounds in canvas points, then converts to figure units. In the arrow editor with a step of 5, x
// = 143 is 13 from the origin, or 2.6 steps; that rounds to 3 steps, 15 points, and gives 0.75. A
// step of zero or less counts as 20, which also avoids a division by zero.
PointF EditingCanvas::snapped(QPointF c) const {
    const double s = *editor(kind_).gridStep > 0 ? *editor(kind_).gridStep : 20;
    const bool arrow = kind_ == EditorKind::Arrow;
    const double qx = (c.x() - (arrow ? 130 : 110)) / s;
    const double qy = arrow ? (c.y() - 130) / s : (350 - c.y()) / s;
    return {static_cast<float>(roundAway(qx) * s / kScale),
            static_cast<float>(roundAway(qy) * s / kScale)};
}

QRectF EditingCanvas::pointerArea() const {
    return kind_ == EditorKind::Arrow ? QRectF(10, 10, 440, 240) : QRectF(10, 10, 440, 440);
}

QRectF EditingCanvas::gridArea() const {
    return kind_ == EditorKind::Arrow ? QRectF(30, 30, 400, 200) : QRectF(30, 30, 400, 400);
}

QPointF EditingCanvas::canvasPoint(QPointF widget) const {
    return {widget.x(), height() - widget.y()};
}

void EditingCanvas::showCursor(const tk::Cursor& cursor) {
    tk::setViewCursor(this, cursor);
    setProperty("cursorName", QString::fromStdString(cursor.name));
}

void EditingCanvas::resetCursorRects() {
    showCursor(tk::pointingHandCursor());
}

void EditingCanvas::mousePressEvent(QMouseEvent* event) {
    pressAt(canvasPoint(event->position()));
}

void EditingCanvas::mouseReleaseEvent(QMouseEvent*) {
    releaseAt();
}

void EditingCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF c = canvasPoint(event->position());
    if (event->buttons() & Qt::LeftButton)
        dragTo(c, event->modifiers() & Qt::ShiftModifier);
    else
        hoverAt(c);
}

// The position is ignored: the arrow tool picks its element at the first drag move, so a click
// without movement neither selects nor shifts anything. An arrow press also disarms a pen click
// left waiting.
void EditingCanvas::pressAt(QPointF) {
    const EditorRef e = editor(kind_);
    if (*e.tool == kToolPen) {
        *e.armed = true;
        return;
    }
    PasEncore = true;
    *e.armed = false;
}

void EditingCanvas::releaseAt() {
    if (*editor(kind_).tool == kToolArrow)
        PasEncore = false;
}

// The order of the loops decides overlaps: a point wins over a handle lying on it, and the pole's
// start comes last. Handles return their index plus an offset, the same code the selection stores.
int EditingCanvas::elementUnder(QPointF c) const {
    const EditorRef e = editor(kind_);
    const FigureRef& f = e.fig;
    const int n = pointCount(f);
    for (int i = 0; i < n; ++i) {
        if (near(c, toCanvas({f.x[i], f.y[i]}), kPickDistance))
            return i;
    }
    for (int i = 0; i < n; ++i) {
        if (near(c, toCanvas({f.inH[i], f.inV[i]}), kPickDistance))
            return kSelectInHandle + i;
    }
    for (int i = 0; i < n; ++i) {
        if (near(c, toCanvas({f.outH[i], f.outV[i]}), kPickDistance))
            return kSelectOutHandle + i;
    }
    if (kind_ == EditorKind::Arrow &&
        near(c, toCanvas(editeurFleche.DebutTraitEditableSegmentProv), kPickDistance))
        return kSelectPoleStart;
    return -1;
}

void EditingCanvas::dragTo(QPointF c, bool shift) {
    const EditorRef e = editor(kind_);
    if (*e.tool != kToolArrow)
        return;
    const QRectF area = pointerArea();
    c = {std::clamp(c.x(), area.left(), area.right()),
         std::clamp(c.y(), area.top(), area.bottom())};
    // The search is repeated on each move until an element is found, then stops, so the dragged
    // element is not exchanged for another one the pointer passes over.
    if (PasEncore) {
        const int found = elementUnder(c);
        if (found >= 0) {
            *e.selection = static_cast<int16_t>(found);
            PasEncore = false;
        }
    }
    const ElementKind kind = elementKind(*e.selection);
    if (kind == ElementKind::Nothing)
        return;
    // The pole's start is held to the grid's width, 30 to 430, which is narrower than the 10 to
    // 450 allowed to the other elements.
    if (kind == ElementKind::PoleStart)
        c.setX(std::clamp(c.x(), gridArea().left(), gridArea().right()));
    // Shift inverts the magnetism: it frees the pointer when the grid is magnetic and snaps it
    // when the grid is not.
    const bool snap = *e.magnetic != shift;
    dragSelection(e, snap ? snapped(c) : toFigure(c));
    if (kind == ElementKind::PoleStart) {
        disablePointNumber(kind_);
    } else {
        // Moving a point or handle can change whether the angle is round, so the flag is
        // recomputed after the move. The pole's start has no number and no angle.
        showPointNumber(kind_, elementPoint(*e.selection));
        recomputeAngleFlag(e);
        showAngleFlag(kind_);
    }
    showModeButtons(kind_);
    showSelectedPosition(kind_);
    redrawEditor(kind_);
}

int EditingCanvas::segmentUnder(QPointF c, float* tFound) const {
    const FigureRef& f = editor(kind_).fig;
    const int n = pointCount(f);
    // An open figure of n points has segments 0 to n - 2; a closed arrow has one more, from the
    // last point to the first. An empty figure gives -1 and the loop does not run.
    int last = n - 2;
    if (kind_ == EditorKind::Arrow && editeurFleche.FlagFlecheEditableFermeeProv)
        last = n - 1;
    for (int k = 0; k <= last; ++k) {
        const ai::Bezier b = segmentCurve(f, k);
        auto canvas = [this](ai::RealPoint p) {
            const QPointF q = toCanvas({static_cast<float>(p.h), static_cast<float>(p.v)});
            return ai::RealPoint{q.x(), q.y()};
        };
        // Converting the four control points is enough, since the mapping only scales and shifts;
        // the distance is then measured in canvas points whatever the scale.
        const ai::Bezier onCanvas{canvas(b.p0), canvas(b.p1), canvas(b.p2), canvas(b.p3)};
        // Samples about a thousand positions and takes the first one close enough, not the
        // nearest. The parameter is written only on a hit.
        for (float t = 0; t < 1; t += 0.001f) {
            const ai::RealPoint p = bezierPoint(onCanvas, t);
            if (distance({p.h, p.v}, c) < kPenCurveDistance) {
                *tFound = t;
                return k;
            }
        }
    }
    return -1;
}

void EditingCanvas::hoverAt(QPointF c) {
    const EditorRef e = editor(kind_);
    if (*e.tool != kToolPen)
        return;
    // The selection is cleared on each pen move and set again only over a point; the former value
    // tells whether an old mark has to be erased by a redraw.
    const int16_t before = *e.selection;
    *e.selection = kSelectNothing;
    if (!pointerArea().contains(c)) {
        showCursor(tk::arrowCursor());
        if (before != kSelectNothing)
            redrawCanvas(kind_);
        return;
    }
    const FigureRef& f = e.fig;
    // Points are tested before segments because a point also lies on the curve; the other order
    // would insert beside it instead of deleting it.
    for (int i = 0; i < pointCount(f); ++i) {
        if (near(c, toCanvas({f.x[i], f.y[i]}), kPenPointDistance)) {
            *e.selection = static_cast<int16_t>(i);
            showCursor(CurseurPlumeMoins());
            if (*e.armed)
                penDelete(i);
            redrawCanvas(kind_);
            return;
        }
    }
    float t = 0;
    const int segment = segmentUnder(c, &t);
    if (segment >= 0) {
        showCursor(CurseurPlumePlus());
        if (*e.armed)
            penInsert(segment, t, c);
    } else {
        showCursor(tk::arrowCursor());
    }
    if (before != kSelectNothing)
        redrawCanvas(kind_);
}

// Disarms before trying, so one click makes one attempt and a refusal does not repeat its alert on
// the next move. After a deletion the selection is dropped, because the old index would name
// another point or none.
void EditingCanvas::penDelete(int point) {
    const EditorRef e = editor(kind_);
    *e.armed = false;
    if (!deletePoint(e.fig, point)) {
        alert(kAlertDeletion);
        return;
    }
    *e.selection = kSelectNothing;
    showPointCount(kind_);
    rebuildPointList(kind_);
    redrawEditor(kind_);
}

void EditingCanvas::penInsert(int segment, float t, QPointF c) {
    const EditorRef e = editor(kind_);
    *e.armed = false;
    // The new point takes the pointer's own position, up to 4 canvas points off the curve, while t
    // tells where the segment is divided.
    const PointF p = toFigure(c);
    if (!insertPoint(e.fig, segment, t, p)) {
        alert(kAlertMaximum);
        return;
    }
    showPointCount(kind_);
    rebuildPointList(kind_);
    tk::setFieldText(editorControl(kind_, "PositionX"),
                     QString::fromStdString(editorNumberText(p.h)));
    tk::setFieldText(editorControl(kind_, "PositionY"),
                     QString::fromStdString(editorNumberText(p.v)));
    redrawEditor(kind_);
}

} // namespace zor
