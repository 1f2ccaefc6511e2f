// The enlarged editing canvases of the two editors, 20 canvas points per figure unit, y upwards:
// EdiEtiqDessinEnGrand draws the arrow figure (origin at canvas (130, 130)), forDessinEnGrand
// the corner figure (the label's top-left corner at (110, 350), figure y downwards). They keep
// no editing state of their own; presses, drags and moves become the operations of the
// editor's working copy.
#pragma once

#include <QPointF>
#include <QWidget>

#include "ui/editors/editor_state.h"

namespace tk {
struct Cursor;
}

namespace zor {

class EditingCanvas : public QWidget {
    Q_OBJECT

  public:
    EditorKind kind() const { return kind_; }

    // Figure units to canvas points (y upwards) and back.
    QPointF toCanvas(PointF figure) const;
    PointF toFigure(QPointF canvas) const;
    // A pointer coordinate snapped to the grid step, in figure units.
    PointF snapped(QPointF canvas) const;
    // The pointer area (the inner frame) and the grid area, in canvas points.
    QRectF pointerArea() const;
    QRectF gridArea() const;
    // The canvas point of a widget position (Qt's y downwards).
    QPointF canvasPoint(QPointF widget) const;

    // Puts back the pointing hand over the whole canvas.
    void resetCursorRects();

    // The mouse operations, in canvas points; the event handlers call them.
    void pressAt(QPointF canvas);
    void releaseAt();
    void dragTo(QPointF canvas, bool shift);
    void hoverAt(QPointF canvas);

  protected:
    EditingCanvas(EditorKind kind, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The element under the pointer for the arrow tool, or -1.
    int elementUnder(QPointF canvas) const;
    // The segment under the pen and its parameter, or -1.
    int segmentUnder(QPointF canvas, float* t) const;
    void showCursor(const tk::Cursor& cursor);
    void penDelete(int point);
    void penInsert(int segment, float t, QPointF canvas);

    EditorKind kind_;
};

// The arrow editor's canvas, laid out for 460 x 260 points.
class EdiEtiqDessinEnGrand : public EditingCanvas {
    Q_OBJECT
  public:
    explicit EdiEtiqDessinEnGrand(QWidget* parent = nullptr);
};

// The shape editor's canvas, laid out for 460 x 460 points.
class forDessinEnGrand : public EditingCanvas {
    Q_OBJECT
  public:
    explicit forDessinEnGrand(QWidget* parent = nullptr);
};

// The host's light grid colour ("Grid/Color/Lite/r", "…/g", "…/b"); a light blue-gray when the
// host has no value.
QColor gridColour();
// The current label stroke colour as the editors draw the figure.
QColor figureColour();

} // namespace zor
