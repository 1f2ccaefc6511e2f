// The drawn views of the preferences dialog: the icons beside its number fields, the colour
// swatch, the text-size drawing, the corner of the rounded rectangle and the engraved frame.
// A click puts the keyboard into the view's field; the swatch and the text-size drawing open
// the colours dialog from their left part, and the arrowhead-size view switches between
// arrowheads and points from its left part.
#pragma once

#include <QWidget>

namespace zor {

// A view of the preferences dialog: pointing-hand cursor over it, antialiased strokes in the
// theme's main colour (black, or white in the dark interface) and secondary colour.
class PrefsDrawnView : public QWidget {
    Q_OBJECT
  public:
    explicit PrefsDrawnView(QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws in the view's own coordinates, y upwards from the bottom-left corner.
    virtual void draw(QPainter& painter) = 0;
    // A click at x (the view's own coordinates).
    virtual void clicked(double x) = 0;
    QColor mainColour() const;
    QColor secondaryColour() const;
};

class BoutonPrefsFlechePointEtiq : public PrefsDrawnView {
    Q_OBJECT
  public:
    explicit BoutonPrefsFlechePointEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void clicked(double x) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};

class CaseCouleurPrefs : public PrefsDrawnView {
    Q_OBJECT
  public:
    explicit CaseCouleurPrefs(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void clicked(double x) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};

class DessinPrefsTEtiq : public PrefsDrawnView {
    Q_OBJECT
  public:
    explicit DessinPrefsTEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
    void clicked(double x) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};

// The icons that only put the keyboard into their field.
class PrefsFieldIcon : public PrefsDrawnView {
    Q_OBJECT
  public:
    PrefsFieldIcon(const char* field, QWidget* parent);

  protected:
    void clicked(double x) override;

  private:
    const char* field_;
};

class BoutonPrefsDecalageX : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsDecalageX(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

class BoutonPrefsDecalageY : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsDecalageY(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

class BoutonPrefsMargeXEtiq : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsMargeXEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

class BoutonPrefsMargeYEtiq : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsMargeYEtiq(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

class BoutonPrefsLongueurAttache : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsLongueurAttache(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& painter) override;
};

// The corner of a label: square for a zero radius, an outward arc for a positive one, an
// inward arc for a negative one (RadiusProv).
class BoutonPrefsRayon : public PrefsFieldIcon {
    Q_OBJECT
  public:
    explicit BoutonPrefsRayon(QWidget* parent = nullptr);

    enum class Corner { Square = 0, Outward = 1, Inward = 2 };
    // The corner drawn for a radius.
    static Corner cornerFor(double radius);

  protected:
    void draw(QPainter& painter) override;
};

// The engraved frame around the dialog's settings; it takes no clicks.
class PrefsCadreEtiq : public QWidget {
    Q_OBJECT
  public:
    explicit PrefsCadreEtiq(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zor
