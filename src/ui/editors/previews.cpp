/*
 * Turns the working figures into painter paths, and two widgets stroke or fill them. The path
 * functions map figure units to a y-upwards space with its origin at the bottom left, which begin
 * sets up on the painter, so a path must be drawn after begin to appear the right way up. The
 * paths are rebuilt from the editor state at every paint, so a repaint is enough to show a change.
 */
#include "ui/editors/previews.h"

#include <QPainter>

#include "ui/editors/canvas.h"
#include "ui/editors/editor_state.h"

namespace zor {
namespace {

// Adds the arrow figure mapped by a transform of figure points.
template <typename Map> void addArrowFigure(QPainterPath& path, Map map) {
    const FigureRef f = editor(EditorKind::Arrow).fig;
    const int n = pointCount(f);
    if (n == 0)
        return;
    path.moveTo(map(f.x[0], f.y[0]));
    // A closed figure has one segment more, from the last point back to point 0; an open one stops
    // at the last point.
    const int segments = editeurFleche.FlagFlecheEditableFermeeProv ? n : n - 1;
    for (int k = 0; k < segments; ++k) {
        const int next = (k + 1) % n;
        path.cubicTo(map(f.inH[k], f.inV[k]), map(f.outH[next], f.outV[next]),
                     map(f.x[next], f.y[next]));
    }
}

// The tip lands at (10, 14) and the figure grows to the right: (10, -5) goes to (30, 4).
QPointF leftMap(float x, float y) {
    return {2.0 * x + 10, 2.0 * y + 14};
}

// The mirror image of leftMap across the 458 wide view: (10, -5) goes to (428, 4).
QPointF rightMap(float x, float y) {
    return {448 - 2.0 * x, 2.0 * y + 14};
}

void fillOrStroke(QPainter& painter, const QPainterPath& path, const QColor& ink) {
    if (editeurFleche.FlagFlecheEditableCreuseProv)
        painter.strokePath(path, QPen(ink, 1));
    else
        painter.fillPath(path, ink);
}

// Prepares a y-upwards painter with the preview's drawing settings.
void begin(QPainter& painter, const QWidget* view) {
    // The origin moves to the bottom edge before the flip. In a view 28 high, y = 4 then shows 24
    // below the top.
    painter.translate(0, view->height());
    painter.scale(1, -1);
    painter.setRenderHint(QPainter::Antialiasing, true);
}

} // namespace

QPainterPath arrowPreviewLeft() {
    QPainterPath path;
    addArrowFigure(path, leftMap);
    return path;
}

QPainterPath arrowPreviewBoth() {
    QPainterPath path = arrowPreviewLeft();
    addArrowFigure(path, rightMap);
    return path;
}

QPainterPath arrowPreviewPole() {
    const PointF b = editeurFleche.DebutTraitEditableSegmentProv;
    QPainterPath path;
    // A pole start of (2, 0) gives a line from (14, 14) to (444, 14).
    path.moveTo(leftMap(b.h, b.v));
    path.lineTo(rightMap(b.h, b.v));
    return path;
}

QPainterPath shapePreviewPath() {
    const ShapeEditorState& e = editeurForme;
    const FigureRef f = editor(EditorKind::Shape).fig;
    const int n = pointCount(f);
    QPainterPath path;
    if (n == 0)
        return path;
    // The figure's ends say how much of each edge a corner takes: x0 along the horizontal edges,
    // yn along the vertical ones. The empty figure has returned already, as n - 1 would not be an
    // index.
    const double x0 = f.x[0];
    const double yn = f.y[n - 1];
    auto edge = [&](QPointF from, QPointF to) {
        path.moveTo(from);
        path.lineTo(to);
    };
    // With x0 = 12 and both top corners on, the top edge runs from 102 to 18; a corner that is off
    // leaves its edge running to the full 114 or 6.
    edge({e.CoinHDProv ? 114 - x0 : 114, 54}, {e.CoinHGProv ? 6 + x0 : 6, 54});
    edge({e.CoinBDProv ? 114 - x0 : 114, 6}, {e.CoinBGProv ? 6 + x0 : 6, 6});
    edge({6, e.CoinHGProv ? 54 - yn : 54}, {6, e.CoinBGProv ? 6 + yn : 6});
    edge({114, e.CoinHDProv ? 54 - yn : 54}, {114, e.CoinBDProv ? 6 + yn : 6});

    using Corner = QPointF (*)(float, float);
    const Corner corners[4] = {
        [](float x, float y) { return QPointF(6 + x, 54 - y); },
        [](float x, float y) { return QPointF(114 - x, 54 - y); },
        [](float x, float y) { return QPointF(114 - x, 6 + y); },
        [](float x, float y) { return QPointF(6 + x, 6 + y); },
    };
    // Must keep the order of the corners array: top left, top right, bottom right, bottom left.
    const bool on[4] = {e.CoinHGProv, e.CoinHDProv, e.CoinBDProv, e.CoinBGProv};
    // The closing segment is left out, because the edges carry on from the figure's two ends.
    for (int k = 0; k + 1 < n; ++k) {
        for (int c = 0; c < 4; ++c) {
            if (!on[c])
                continue;
            const Corner map = corners[c];
            // The inner loop goes from corner to corner, so each piece has to start with its own
            // move.
            path.moveTo(map(f.x[k], f.y[k]));
            path.cubicTo(map(f.inH[k], f.inV[k]), map(f.outH[k + 1], f.outV[k + 1]),
                         map(f.x[k + 1], f.y[k + 1]));
        }
    }
    return path;
}

EdiEtiqDessinEchelleUn::EdiEtiqDessinEchelleUn(QWidget* parent) : QWidget(parent) {
    setMinimumSize(458, 28);
}

void EdiEtiqDessinEchelleUn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter, this);
    const QColor ink = figureColour();
    fillOrStroke(painter, arrowPreviewLeft(), ink);
    QPainterPath both = arrowPreviewBoth();
    fillOrStroke(painter, both, ink);
    // The pole is added after the heads have been filled, so it is only stroked.
    both.addPath(arrowPreviewPole());
    painter.strokePath(both, QPen(ink, 1));
}

forDessinEchelleUn::forDessinEchelleUn(QWidget* parent) : QWidget(parent) {
    // Leaves a margin of 6 around the rectangle from (6, 6) to (114, 54).
    setMinimumSize(120, 60);
}

void forDessinEchelleUn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter, this);
    painter.strokePath(shapePreviewPath(), QPen(figureColour(), 1));
}

} // namespace zor
