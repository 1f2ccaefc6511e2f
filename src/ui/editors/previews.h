// The actual-size previews next to each canvas, y upwards: the arrow figure at both ends of a
// pole (2 points per figure unit) and a label rectangle whose corners take the corner figure
// (1 point per figure unit). They read the working copies and keep no state.
#pragma once

#include <QPainterPath>
#include <QWidget>

namespace zor {

// The arrowheads of the arrow preview: the left one, then both; and the pole line.
QPainterPath arrowPreviewLeft();
QPainterPath arrowPreviewBoth();
QPainterPath arrowPreviewPole();
// The whole shape preview: the four edges and the corner curves, in one path.
QPainterPath shapePreviewPath();

class EdiEtiqDessinEchelleUn : public QWidget {
    Q_OBJECT
  public:
    explicit EdiEtiqDessinEchelleUn(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class forDessinEchelleUn : public QWidget {
    Q_OBJECT
  public:
    explicit forDessinEchelleUn(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zor
