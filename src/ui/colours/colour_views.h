// The colours dialog's drawn views: the colour box, the with/without-background switch and the
// two arrowhead pictures that show and change the arrowhead angles. They draw the dialog's
// working copies and reach the other controls through the control registry. Pictures are drawn
// in y-up coordinates from the bottom-left corner of the view.
#pragma once

#include <QWidget>

#include "ui/toolkit/cursors.h"

namespace zor::colours {

// The horizontal index cursor of the arrowhead pictures. The plug-in builds its cursors when
// the interface is loaded and hands this one over; until then a pointing hand of that name is
// shown.
void setCurseurIndexHoriz(const tk::Cursor& cursor);
const tk::Cursor& curseurIndexHoriz();

// A view of the dialog: y-up painting, no background of its own.
class ColourView : public QWidget {
    Q_OBJECT
  public:
    explicit ColourView(QWidget* parent);

  protected:
    // A painter whose y runs upwards from the view's bottom edge.
    void flipPainter(QPainter& painter) const;
    // A mouse position in the view's y-up coordinates.
    QPointF upwards(const QPointF& position) const;
};

// The colour box: the colour in edit, or a red cross-out when the fill is in edit and labels
// have no background.
class CaseCouleurEtiq : public ColourView {
    Q_OBJECT
  public:
    explicit CaseCouleurEtiq(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The background switch, shown while the fill is in edit: it shows what a click gives.
class AvecSansFond : public ColourView {
    Q_OBJECT
  public:
    explicit AvecSansFond(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The vector arrowhead at AnglePointe1Prov; dragging steps the angle.
class PointeAngleUnEtiq : public ColourView {
    Q_OBJECT
  public:
    explicit PointeAngleUnEtiq(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The triangle arrowhead at AnglePointe2Prov; its lower strip switches solid and hollow, and
// dragging above it steps the angle.
class PointeAngleDeuxEtiq : public ColourView {
    Q_OBJECT
  public:
    explicit PointeAngleDeuxEtiq(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The tooltip of the triangle arrowhead's angle for the hollow flag.
const char* triangleAngleTooltip(bool hollow);

// Steps an arrowhead angle (1 or 2) by one degree per drag event, towards 0 when x is below 20,
// kept within 0 to 90, and shows it in the angle field.
void stepArrowheadAngle(int arrowhead, double x);

// Flips the triangle arrowhead between solid and hollow: its tooltips, the panel's triangle
// buttons and the picture follow.
void switchTriangleHollow();

} // namespace zor::colours
