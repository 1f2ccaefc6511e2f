/*
 * Replays a recorded list of drawing operations through a QPainter and works out the area such a
 * list may touch. Both walks go through the list in order, because colour, width and font
 * operations draw nothing themselves but set the state for what follows. They share the same
 * helpers for rectangles and curves, so the bounds follow the shapes painted. An operation that
 * starts to draw something needs a case in both walks, or its area will not be repainted.
 */
#include "gui/annotation_painter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace rvhost {

namespace {

QColor colourOf(const ai::RGBColour16& c) {
    return QColor::fromRgba64(c.red, c.green, c.blue);
}

// The corners may come in either order. QRect built from two points includes both of them, so left
// 10 and right 20 give a width of 11.
QRect rectOf(const ai::IntRect& r) {
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QPoint(std::max(r.left, r.right), std::max(r.top, r.bottom)));
}

// The run starts at a; each curve then adds two control points and its end point, starting where
// the last one ended.
QPainterPath bezierPath(const DrawOp& op) {
    QPainterPath path(QPointF(op.a.h, op.a.v));
    for (const ai::DrawerCurve& c : op.curves)
        path.cubicTo(c.c1.h, c.c1.v, c.c2.h, c.c2.v, c.p.h, c.p.v);
    if (op.closed)
        path.closeSubpath();
    return path;
}

// Font presets of the drawer: 0 the host's annotation font; above it a larger bold one.
QFont presetFont(int32_t preset) {
    QFont font;
    font.setPixelSize(preset <= 0 ? 11 : 12);
    font.setBold(preset > 0);
    return font;
}

int alignmentOf(const DrawOp& op) {
    int flags = 0;
    switch (op.horizontal) {
    case ai::DrawerAlign::Near:
        flags |= Qt::AlignLeft;
        break;
    case ai::DrawerAlign::Centre:
        flags |= Qt::AlignHCenter;
        break;
    case ai::DrawerAlign::Far:
        flags |= Qt::AlignRight;
        break;
    }
    switch (op.vertical) {
    case ai::DrawerAlign::Near:
        flags |= Qt::AlignTop;
        break;
    case ai::DrawerAlign::Centre:
        flags |= Qt::AlignVCenter;
        break;
    case ai::DrawerAlign::Far:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

} // namespace

void paintDrawOps(QPainter& painter, const std::vector<DrawOp>& ops) {
    if (ops.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor colour(Qt::black);
    double width = 1;
    // The pen is built anew for each use, since the lambda reads the colour and width in force at
    // that moment. It is cosmetic, so the width stays in pixels under any painter transform, and a
    // negative width is raised to 0.
    auto pen = [&] {
        QPen p(colour, std::max(0.0, width));
        p.setCosmetic(true);
        return p;
    };
    painter.setFont(presetFont(0));
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawOpKind::Colour:
            colour = colourOf(op.colour);
            break;
        case DrawOpKind::LineWidth:
            width = op.width;
            break;
        case DrawOpKind::Line:
            painter.setPen(pen());
            painter.drawLine(QPointF(op.a.h, op.a.v), QPointF(op.b.h, op.b.v));
            break;
        case DrawOpKind::Rect:
            if (op.fill) {
                painter.fillRect(rectOf(op.rect), colour);
            } else {
                painter.setPen(pen());
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rectOf(op.rect));
            }
            break;
        case DrawOpKind::BezierRun: {
            const QPainterPath path = bezierPath(op);
            if (op.fill)
                painter.fillPath(path, colour);
            else
                painter.strokePath(path, pen());
            break;
        }
        case DrawOpKind::FontPreset:
            painter.setFont(presetFont(op.preset));
            break;
        case DrawOpKind::Text:
            // Text takes only the colour; the line width has no part in it.
            painter.setPen(colour);
            painter.drawText(rectOf(op.rect), alignmentOf(op), QString::fromStdString(op.text));
            break;
        }
    }
    painter.restore();
}

QRect drawOpsBounds(const std::vector<DrawOp>& ops) {
    QRectF all;
    double width = 1;
    for (const DrawOp& op : ops) {
        QRectF r;
        switch (op.kind) {
        // The width is followed just as in painting, since it decides how far the later shapes are
        // widened.
        case DrawOpKind::LineWidth:
            width = op.width;
            continue;
        case DrawOpKind::Line:
            r = QRectF(QPointF(op.a.h, op.a.v), QPointF(op.b.h, op.b.v)).normalized();
            break;
        case DrawOpKind::Rect:
        case DrawOpKind::Text:
            r = rectOf(op.rect);
            break;
        case DrawOpKind::BezierRun:
            // A Bezier curve never leaves the hull of its control points, so their rectangle
            // covers it, though it may be larger than the curve itself.
            r = bezierPath(op).controlPointRect();
            break;
        default:
            // Colour and font changes cover no area and must not reach the union below.
            continue;
        }
        // The margin leaves room for the pen and antialiasing: width 1 gives 3 pixels, width 2.5
        // gives 5. It also gives a horizontal or vertical line, whose own rectangle has no height
        // or no width, a real area.
        const double pad = std::ceil(std::max(1.0, width)) + 2;
        all |= r.adjusted(-pad, -pad, pad, pad);
    }
    return all.toAlignedRect();
}

} // namespace rvhost
