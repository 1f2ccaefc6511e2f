// The panel's drawn views, placed by the interface file as promoted widgets. The wake-up cover
// veils the panel while the tool is not selected and selects it when clicked; the other views
// are the places of the icons and swatches beside the fields, which draw nothing yet.
#pragma once

#include <QWidget>

namespace zor {

// A view the program draws itself.
class DrawnView : public QWidget {
    Q_OBJECT
  public:
    explicit DrawnView(QWidget* parent = nullptr);
};

// The veil over the panel: the theme colour at half opacity. A click moves it out of sight,
// marks the tool selected and clicks the hidden button that asks the host to select the tool.
class BoutonReveilEtiq : public DrawnView {
    Q_OBJECT
  public:
    explicit BoutonReveilEtiq(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class BoutonFlechePointEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class CaseCouleurPanneau : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class DessinTEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonDecalageXEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonDecalageYEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonMargeXEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonMargeYEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonLongueurAttache : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonLongueurHampe : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};
class BoutonAngleEtiq : public DrawnView {
    Q_OBJECT
  public:
    using DrawnView::DrawnView;
};

} // namespace zor
