// The panel's drawn views, placed by the interface file as promoted widgets. The wake-up cover
// veils the panel while the tool is not selected and selects it when clicked; the other views
// are the icons and swatches beside the fields: a click puts the keyboard into the view's
// field, with Command it also restores the field's default, and some have two click regions.
#pragma once

#include <QWidget>

namespace zor {

// A view the program draws itself, in its own coordinates with y upwards from the bottom-left
// corner, at full opacity while the Rovavu tool is selected and at half opacity otherwise.
class DrawnView : public QWidget {
    Q_OBJECT
  public:
    explicit DrawnView(QWidget* parent = nullptr);

    // The opacity of the panel's drawings: 1 with the tool selected, 0.5 without.
    static double viewAlpha();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Draws with the opacity already set.
    virtual void draw(QPainter&) {}
    // A click at x (the view's own coordinates); command: the Command key was held.
    virtual void clicked(double, bool) {}
    // Whether the cursor and tooltips follow the pointer now.
    virtual bool pointerActive() const { return true; }
    // Entering and moving set the tooltip of the region under the pointer.
    virtual void hovered(double) {}
    void mouseMoveEvent(QMouseEvent* event) override;
    // Black, or white in the dark interface; gray 0.4, or 0.6 in the dark interface.
    static QColor mainColour();
    static QColor secondaryColour();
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
    void enterEvent(QEnterEvent*) override {}
    void leaveEvent(QEvent*) override {}
};

// Two arrowheads, or two discs in point mode; its left part switches between the two modes.
class BoutonFlechePointEtiq : public DrawnView {
    Q_OBJECT
  public:
    explicit BoutonFlechePointEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void clicked(double x, bool command) override;
    bool pointerActive() const override;
    void hovered(double x) override;
};

// The stroke and fill swatch; its left part opens the colours dialog.
class CaseCouleurPanneau : public DrawnView {
    Q_OBJECT
  public:
    explicit CaseCouleurPanneau(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void clicked(double x, bool command) override;
    bool pointerActive() const override;
    void hovered(double x) override;
};

// A large T in the label text colour beside a small T; its left part opens the colours dialog.
class DessinTEtiq : public DrawnView {
    Q_OBJECT
  public:
    explicit DessinTEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void clicked(double x, bool command) override;
    bool pointerActive() const override;
    void hovered(double x) override;
};

// An icon that puts the keyboard into its field and, with Command, restores the field's
// default (for the fields that have one).
class FieldIconView : public DrawnView {
    Q_OBJECT
  public:
    FieldIconView(const char* field, QWidget* parent);

  protected:
    void clicked(double x, bool command) override;
    virtual void restoreDefault() {}

  private:
    const char* field_;
};

class BoutonDecalageXEtiq : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonDecalageXEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void restoreDefault() override;
};

class BoutonDecalageYEtiq : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonDecalageYEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void restoreDefault() override;
};

class BoutonMargeXEtiq : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonMargeXEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void restoreDefault() override;
};

class BoutonMargeYEtiq : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonMargeYEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void restoreDefault() override;
};

// Arrowhead, pole and a thick tie line, as the pole type (TypeHampes) places them.
class BoutonLongueurAttache : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonLongueurAttache(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void restoreDefault() override;
};

class BoutonLongueurHampe : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonLongueurHampe(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

class BoutonAngleEtiq : public FieldIconView {
    Q_OBJECT
  public:
    explicit BoutonAngleEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    bool pointerActive() const override;
};

// Invisible click zones: with Command the horizontal (left zone) or vertical (right zone) gap
// takes its default and its field shows the bare number.
class ClicZoneDecalageGauche : public DrawnView {
    Q_OBJECT
  public:
    explicit ClicZoneDecalageGauche(QWidget* parent = nullptr);

  protected:
    void clicked(double x, bool command) override;
    void enterEvent(QEnterEvent*) override {}
    void leaveEvent(QEvent*) override {}
};

class ClicZoneDecalageDroite : public DrawnView {
    Q_OBJECT
  public:
    explicit ClicZoneDecalageDroite(QWidget* parent = nullptr);

  protected:
    void clicked(double x, bool command) override;
    void enterEvent(QEnterEvent*) override {}
    void leaveEvent(QEvent*) override {}
};

} // namespace zor
