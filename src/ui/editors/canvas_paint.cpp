// The drawing of the editing canvases: frames, grid, guides, the figure in the label stroke
// colour, points and handles in blue, and the selection mark.
#include "ui/editors/canvas.h"

#include <QPainter>
#include <QPainterPath>

#include "construction/colours.h"
#include "host/plugin_globals.h"
#include "ui/editors/figure_model.h"
#include "ui/toolkit/drawing.h"

namespace zor {
namespace {

// The host's grid colour when it has none: a light blue-gray.
constexpr double kDefaultGrid[3] = {0.75, 0.8, 0.9};

const QColor kFrameGray = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kBlue = QColor::fromRgbF(0, 0, 1);

} // namespace

// The three components are read separately and each keeps its default when the host has no value
// for it, so the result can mix host and default values.
QColor gridColour() {
    static const char* const keys[3] = {"Grid/Color/Lite/r", "Grid/Color/Lite/g",
                                        "Grid/Color/Lite/b"};
    double c[3] = {kDefaultGrid[0], kDefaultGrid[1], kDefaultGrid[2]};
    ai::PreferenceSuite* prefs = ai::gSuites != nullptr ? ai::gSuites->preference : nullptr;
    for (int k = 0; k < 3 && prefs != nullptr; ++k) {
        ai::Real value = c[k];
        if (prefs->GetRealPreference(nullptr, keys[k], &value) == ai::kNoErr)
            c[k] = value;
    }
    return tk::calibratedRGB(c[0], c[1], c[2], 1);
}

QColor figureColour() {
    return screenColour(strokeColourSetting());
}

void EditingCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Canvas points with y upwards.
    painter.translate(0, height());
    // Together with the shift this maps canvas y to height minus y: in a canvas 260 high, y = 30
    // is drawn at widget y = 230. It is the same flip canvasPoint applies to the mouse, so drawing
    // and picking agree.
    painter.scale(1, -1);
    const bool arrow = kind_ == EditorKind::Arrow;
    const QRectF bounds(0, 0, width(), height());
    const EditorRef e = editor(kind_);
    const FigureRef& f = e.fig;
    const int n = pointCount(f);

    // Smoothing is off for the frame and grid, whose straight lines would blur, and comes back on
    // for the curves.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(bounds, kFrameGray);
    // The white area is one point smaller on each side, which leaves a thin gray border from the
    // fill before it.
    painter.fillRect(bounds.adjusted(1, 1, -1, -1), Qt::white);
    painter.setPen(QPen(kFrameGray, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(10, 10, -10, -10));

    const QColor grid = gridColour();
    const QRectF area = gridArea();
    if (*e.gridShown) {
        const int s = *e.gridStep > 0 ? *e.gridStep : 20;
        painter.setPen(QPen(grid, 1));
        // The last line falls on the edge when the step divides the size: with 20, there are 21
        // vertical lines from 30 to 430, and 11 horizontal ones in the arrow editor's 200 points
        // of height.
        for (int k = 0; k <= 400 / s; ++k)
            painter.drawLine(QPointF(30 + k * s, 30), QPointF(30 + k * s, area.bottom()));
        for (int k = 0; k <= static_cast<int>(area.height()) / s; ++k)
            painter.drawLine(QPointF(30, 30 + k * s), QPointF(430, 30 + k * s));
    }
    if (arrow) {
        painter.setPen(QPen(grid, 2));
        // The two strokes cross at (130, 130), the arrow figure's origin.
        painter.drawLine(QPointF(124, 124), QPointF(136, 136));
        painter.drawLine(QPointF(124, 136), QPointF(136, 124));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!arrow) {
        // 0.5523 is the usual ratio of handle to radius for a quarter circle drawn as one Bezier
        // curve, and 240 is the radius, from 110 to 350. The two arcs bulge to opposite sides of
        // the line joining their ends.
        const double c = 0.5523 * 240;
        QPainterPath guides;
        guides.moveTo(110, 110);
        guides.cubicTo(110, 110 + c, 350 - c, 350, 350, 350);
        guides.moveTo(110, 110);
        guides.cubicTo(110 + c, 110, 350, 350 - c, 350, 350);
        guides.moveTo(430, 30);
        guides.lineTo(30, 430);
        painter.setPen(QPen(grid, 1));
        painter.drawPath(guides);
    }

    auto at = [&](float x, float y) { return toCanvas({x, y}); };
    QPainterPath figure;
    if (n > 0) {
        if (!arrow) {
            // The label's two edges are extended from the corner figure: the left edge from its
            // last point down to 30, the top edge from 430 back to its first point. They show how
            // the corner joins the label.
            figure.moveTo(110, at(f.x[n - 1], f.y[n - 1]).y());
            figure.lineTo(110, 30);
            figure.moveTo(430, 350);
            figure.lineTo(at(f.x[0], f.y[0]).x(), 350);
        }
        figure.moveTo(at(f.x[0], f.y[0]));
        // For a closed arrow the extra segment leads from the last point to the first, through the
        // modulo below.
        const int segments = arrow && editeurFleche.FlagFlecheEditableFermeeProv ? n : n - 1;
        for (int k = 0; k < segments; ++k) {
            const int next = (k + 1) % n;
            // A segment leaves point k by its in handle and reaches the next point by that point's
            // out handle, so the names run against the drawing direction. segmentCurve must agree
            // with this, or the pen would test another curve than the one seen.
            figure.cubicTo(at(f.inH[k], f.inV[k]), at(f.outH[next], f.outV[next]),
                           at(f.x[next], f.y[next]));
        }
    }
    const QColor ink = figureColour();
    if (arrow) {
        // The filling is done before the pole is added to the path, so it covers the outline only.
        // Qt fills an open path as if it were closed.
        if (!editeurFleche.FlagFlecheEditableCreuseProv)
            painter.fillPath(figure, ink);
        const QPointF start = toCanvas(editeurFleche.DebutTraitEditableSegmentProv);
        figure.moveTo(start);
        figure.lineTo(430, start.y());
    }
    painter.strokePath(figure, QPen(ink, 1));

    painter.setPen(QPen(kBlue, 1));
    // The handle lines come before the marks, so that the dots and squares lie on top of them.
    for (int i = 0; i < n; ++i) {
        painter.drawLine(at(f.inH[i], f.inV[i]), at(f.x[i], f.y[i]));
        painter.drawLine(at(f.outH[i], f.outV[i]), at(f.x[i], f.y[i]));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    auto square = [&](QPointF c, double size) {
        return QRectF(c.x() - size / 2, c.y() - size / 2, size, size);
    };
    for (int i = 0; i < n; ++i) {
        painter.drawEllipse(square(at(f.inH[i], f.inV[i]), 4));
        painter.drawEllipse(square(at(f.outH[i], f.outV[i]), 4));
        painter.drawRect(square(at(f.x[i], f.y[i]), 4));
    }
    if (arrow)
        painter.drawRect(square(toCanvas(editeurFleche.DebutTraitEditableSegmentProv), 4));

    const ElementKind selected = elementKind(*e.selection);
    if (selected == ElementKind::Nothing)
        return;
    // A selected number at or past the count has no position to read. The pole's start is exempt
    // because it is not a numbered point.
    if (selected != ElementKind::PoleStart && elementPoint(*e.selection) >= n)
        return;
    // The mark is 6 wide against 4 for the ordinary marks and is filled with white, so it covers
    // the blue one below. Its shape repeats the distinction made above: square for points and the
    // pole's start, round for handles.
    const QRectF mark = square(toCanvas(elementPosition(e, *e.selection)), 6);
    painter.setPen(QPen(kBlue, 1));
    painter.setBrush(Qt::white);
    if (selected == ElementKind::Point || selected == ElementKind::PoleStart)
        painter.drawRect(mark);
    else
        painter.drawEllipse(mark);
}

} // namespace zor
