/*
 * Paints the panel's icons and swatches and turns clicks on them into field selection, restored
 * defaults, a mode switch or the colours dialog. The base class prepares the painter and calls
 * draw(); mouse events reach clicked() and hovered() as an x position, with the Command state for
 * clicks. Values live in the global settings and fields are found by outlet name in the panel, so
 * a missing field skips the display while the setting still changes. OutilSelectionne, set by the
 * cover's click, is shared by the views and governs their opacity and, in several of them, cursor
 * and tooltips.
 */
#include "ui/panel/drawn_views.h"

#include <cmath>
#include <utility>

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "construction/colours.h"
#include "host/plugin_globals.h"
#include "settings/figures.h"
#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/colours/colours_dialog.h"
#include "ui/panel/number_display.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_theme.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/cursors.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/modifiers.h"
#include "ui/toolkit/registry.h"

namespace zor {

namespace {
// Where the cover goes while the tool is selected: beyond the widest panel.
constexpr int kCoverAwayX = 500;
// Where the left part of the two-part views ends.
constexpr double kSwitchWidth = 10;
// The comparison with this border is strict: x = 17.9 opens the colours dialog, x = 18 already
// belongs to the field.
constexpr double kColoursWidth = 18;

const QString kColoursTip = QStringLiteral("Colors and options dialog.");

// Looked up again on each call and used within one event only; the callers test the result for
// null.
ZororadavaDialogue* thePanel() {
    return tk::findControl<ZororadavaDialogue>("GdialoguePAN");
}

// The search goes through nested children by object name, so an outlet must match the name in the
// interface file exactly, case included. Null when the panel or the field is not there.
QWidget* panelField(const char* outlet) {
    QWidget* panel = thePanel();
    return panel != nullptr ? panel->findChild<QWidget*>(QString::fromLatin1(outlet)) : nullptr;
}

void selectField(const char* outlet) {
    if (QWidget* field = panelField(outlet))
        tk::selectText(field);
}

void showInField(const char* outlet, const std::string& text) {
    if (QWidget* field = panelField(outlet))
        tk::setFieldText(field, QString::fromStdString(text));
}

// Restores a point setting to its default and shows it in the trimmed display with " pt".
void restorePoints(const char* outlet, double& setting, double byDefault) {
    // setting refers to the member of the global settings itself and is assigned first, because
    // the text shown is made from the new value.
    setting = byDefault;
    showInField(outlet, pointsText(setting, settings.VirguleOuPoint));
}

// The millimetre display with the decimal comma when the separator is ",".
std::string millimetresShown(double millimetres) {
    std::string text = millimetresText(millimetres);
    if (settings.VirguleOuPoint == ',') {
        for (char& c : text)
            if (c == '.')
                c = ',';
    }
    return text;
}

QColor gray(double level) {
    return tk::calibratedRGB(level, level, level);
}

QColor themeText() {
    return tk::calibratedRGB(RougeTexteTheme, VertTexteTheme, BleuTexteTheme);
}

bool commandHeld(const QMouseEvent* event) {
    return (tk::modifierFlags(event->modifiers()) & tk::kCommandKeyMask) != 0;
}

// A small arrowhead pointing along dir with its tip at tip.
void arrowhead(QPainter& p, QPointF tip, QPointF dir, double size, const QColor& colour) {
    // The lower limit avoids a division by zero when dir is null; d is then null too, the path
    // shrinks to the tip and nothing is filled.
    const double length = std::max(1e-9, std::hypot(dir.x(), dir.y()));
    const QPointF d = dir / length;
    // n is d turned by 90 degrees and places the two barbs. With size 5 they lie 5 behind the tip
    // and 2 to each side, and the notch between them 3.5 behind it.
    const QPointF n(-d.y(), d.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - d * size + n * (size / 2.5));
    path.lineTo(tip - d * (size * 0.7));
    path.lineTo(tip - d * size - n * (size / 2.5));
    path.closeSubpath();
    p.fillPath(path, colour);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width) {
    // The pen stays set on the painter, so an outline drawn later in the same draw() takes it
    // unless it sets its own.
    p.setPen(QPen(colour, width));
    p.drawLine(a, b);
}

// A double arrow between two points.
void doubleArrow(QPainter& p, QPointF a, QPointF b, const QColor& colour) {
    line(p, a, b, colour, 1);
    // Each head points away from the other end, so both tips lie exactly on a and b.
    arrowhead(p, a, a - b, 4, colour);
    arrowhead(p, b, b - a, 4, colour);
}

// A small T: its bar at the top, its stem down to y.
void smallT(QPainter& p, double x, double y, double w, double h, const QColor& colour) {
    // y is the foot of the stem. For x 4, y 3, w 6, h 8 the bar covers x 4 to 10 and y 9 to 11,
    // the stem x 6 to 8 and y 3 to 11.
    p.fillRect(QRectF(x, y + h - 2, w, 2), colour);
    p.fillRect(QRectF(x + w / 2 - 1, y, 2, h), colour);
}

} // namespace

DrawnView::DrawnView(QWidget* parent) : QWidget(parent) {
    // A press may take the keyboard focus from the field being edited; views that have a field
    // then hand it on through selectField().
    setFocusPolicy(Qt::ClickFocus);
    // The tracking area: entered, exited and moved events.
    setMouseTracking(true);
}

double DrawnView::viewAlpha() {
    return OutilSelectionne ? 1.0 : 0.5;
}

QColor DrawnView::mainColour() {
    return InterfaceSombre ? gray(1) : gray(0);
}

QColor DrawnView::secondaryColour() {
    return InterfaceSombre ? gray(0.6) : gray(0.4);
}

void DrawnView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(viewAlpha());
    // The origin must move to the bottom before the axis is flipped; in a view 20 high, y = 3 then
    // lies 17 below the top edge. In the other order the whole drawing would fall above the view.
    painter.translate(0, height());
    painter.scale(1, -1);
    draw(painter);
}

void DrawnView::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press from going on to the parent widget. The tool's state and the mouse
    // button are not tested here, so a view that must ignore clicks while the tool is deselected
    // has to override this method.
    event->accept();
    clicked(event->position().x(), commandHeld(event));
}

void DrawnView::enterEvent(QEnterEvent* event) {
    if (!pointerActive())
        return;
    tk::setViewCursor(this, tk::pointingHandCursor());
    // Entering sets the tooltip as well as moving does, because views that turn mouse tracking off
    // get no moves while no button is down.
    hovered(event->position().x());
}

void DrawnView::leaveEvent(QEvent*) {
    if (pointerActive())
        tk::setViewCursor(this, tk::arrowCursor());
}

void DrawnView::mouseMoveEvent(QMouseEvent* event) {
    if (pointerActive())
        hovered(event->position().x());
}

BoutonReveilEtiq::BoutonReveilEtiq(QWidget* parent) : DrawnView(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(false);
}

void BoutonReveilEtiq::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Painted without the base's flipped axis, since event->rect() is in widget coordinates with y
    // downwards. Only the exposed part is filled.
    painter.fillRect(event->rect(), tk::calibratedRGB(RougeTheme, VertTheme, BleuTheme, 0.5));
}

void BoutonReveilEtiq::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OutilSelectionne)
        return;
    // Both changes come before click(), which runs directly connected slots at once: code reached
    // from there already finds the cover away and the tool marked selected.
    move(kCoverAwayX, y());
    OutilSelectionne = true;
    if (auto* button = tk::findControl<QAbstractButton>("GbidonActiveOutilEtiq"))
        button->click();
}

BoutonFlechePointEtiq::BoutonFlechePointEtiq(QWidget* parent) : DrawnView(parent) {}

void BoutonFlechePointEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor main = InterfaceSombre ? gray(0.9) : gray(0);
    const QColor secondary = gray(0.5);
    // The switch at the left: two stacked marks.
    p.fillRect(QRectF(2, 6, 5, 4), secondary);
    // Both marks end at x = 7, inside the part below kSwitchWidth that switches the mode.
    p.fillRect(QRectF(2, 13, 5, 4), secondary);
    if (settings.FlechesPoints) {
        // The heads cover x 11 to 16 and 15 to 19, and the discs below x 10.5 to 19.5, so both
        // drawings stay right of the switch.
        arrowhead(p, {11, 11}, {-1, 0}, 5, main);
        arrowhead(p, {15, 11}, {-1, 0}, 4, secondary);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    p.drawEllipse(QPointF(13, 11), 2.5, 2.5);
    p.setBrush(secondary);
    p.drawEllipse(QPointF(18, 11), 1.5, 1.5);
}

// With the tool deselected a click only redraws the view.
void BoutonFlechePointEtiq::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OutilSelectionne)
        clicked(event->position().x(), commandHeld(event));
    // draw() picks arrowheads or discs by FlechesPoints, which clicked() may just have flipped, so
    // the repaint is requested after it.
    update();
}

void BoutonFlechePointEtiq::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Runs on release whatever the tool's state or the region, thus after the press has made its
    // changes to the settings.
    SimuleAppuiToucheFn();
}

void BoutonFlechePointEtiq::clicked(double x, bool command) {
    Settings& s = settings;
    ZororadavaDialogue* panel = thePanel();
    if (x < kSwitchWidth) {
        // Flipped first, so that the tip chosen below names the new mode. This branch returns
        // early and ignores Command.
        s.FlechesPoints = !s.FlechesPoints;
        // Without the host's suites a null pointer is passed in place of realMath.
        PointesParDefaut(s.NumeroFleche, ai::gSuites != nullptr ? ai::gSuites->realMath : nullptr);
        const QString tip = s.FlechesPoints
                                ? QStringLiteral("Arrowheads size by default (from 0%).")
                                : QStringLiteral("Points size by default (from 0%).");
        setToolTip(tip);
        if (QWidget* zoom = panelField("PANzoneZoom"))
            zoom->setToolTip(tip);
        if (panel != nullptr)
            panel->ActivePointesOuPoints();
        return;
    }
    selectField("PANzoneZoom");
    setToolTip(QStringLiteral("Arrowheads size."));
    if (!command)
        return;
    // Not done through restorePoints(), because the zoom is shown by zoomText() and not as points.
    s.Zoom = s.ZoomDefaut;
    showInField("PANzoneZoom", zoomText(s.Zoom, s.VirguleOuPoint));
}

// Concerns cursor and tooltips only; presses are held back separately in mousePressEvent().
bool BoutonFlechePointEtiq::pointerActive() const {
    return OutilSelectionne;
}

void BoutonFlechePointEtiq::hovered(double x) {
    setToolTip(x < kSwitchWidth ? QStringLiteral("Arrows/Points.")
                                : QStringLiteral("Arrowheads size."));
}

CaseCouleurPanneau::CaseCouleurPanneau(QWidget* parent) : DrawnView(parent) {
    // Entered and exited events still come from the window system; no moved events.
    setMouseTracking(false);
}

void CaseCouleurPanneau::draw(QPainter& p) {
    const QRectF outer(7, 0, 9, 17);
    // The stroke colour fills the whole outer box and the inner box is laid over it, which leaves
    // the stroke as a frame around the fill.
    p.fillRect(outer, screenColour(strokeColourSetting()));
    p.setPen(QPen(themeText(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer);
    const QRectF inner(10, 3, 4, 12);
    if (settings.AvecFond) {
        p.fillRect(inner, screenColour(fillColourSetting()));
        return;
    }
    // No fill: a white square crossed by a red stepped diagonal.
    p.fillRect(inner, Qt::white);
    // Four steps, each 1 wide and 3 high, climb from (10, 3) to (14, 15), exactly from corner to
    // corner of the inner box.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(10 + i, 3 + i * 3, 1, 3), QColor(255, 0, 0));
}

void CaseCouleurPanneau::clicked(double x, bool command) {
    if (x < kColoursWidth) {
        setToolTip(kColoursTip);
        colours::openColoursDialog(colours::ColoursOrigin::kPanelColourBox);
        // draw() reads the colour settings afresh each time, so a repaint is enough to bring the
        // swatch up to date.
        update();
        return;
    }
    setToolTip(QStringLiteral("Lines weights."));
    selectField("PANzoneEpaisseur");
    if (command)
        restorePoints("PANzoneEpaisseur", settings.Epaisseur, settings.EpaisseurDefaut);
}

bool CaseCouleurPanneau::pointerActive() const {
    return OutilSelectionne;
}

void CaseCouleurPanneau::hovered(double x) {
    setToolTip(x < kColoursWidth ? kColoursTip : QStringLiteral("Lines weights."));
}

DessinTEtiq::DessinTEtiq(QWidget* parent) : DrawnView(parent) {}

void DessinTEtiq::draw(QPainter& p) {
    // The large T (x 14 to 25, y 1 to 13) in the label text colour, the small one (x 10 to 17,
    // y 1 to 8) in the theme's text colour.
    const QColor text = screenColour(textColourSetting());
    p.fillRect(QRectF(14, 10, 11, 3), text);
    p.fillRect(QRectF(18, 1, 3, 9), text);
    smallT(p, 10, 1, 7, 7, themeText());
}

void DessinTEtiq::clicked(double x, bool command) {
    // The border at 18 cuts through the large T: a click at x = 16 opens the dialog, one at x = 20
    // selects the text size field.
    if (x < kColoursWidth) {
        setToolTip(kColoursTip);
        colours::openColoursDialog(colours::ColoursOrigin::kPanelTextSize);
        update();
        return;
    }
    setToolTip(QStringLiteral("Size of the text."));
    selectField("PANzoneCorps");
    if (command)
        restorePoints("PANzoneCorps", settings.Corps, settings.CorpsDefaut);
}

bool DessinTEtiq::pointerActive() const {
    return OutilSelectionne;
}

void DessinTEtiq::hovered(double x) {
    setToolTip(x < kColoursWidth ? kColoursTip : QStringLiteral("Size of the text."));
}

FieldIconView::FieldIconView(const char* field, QWidget* parent)
    : DrawnView(parent), field_(field) {}

void FieldIconView::clicked(double, bool command) {
    selectField(field_);
    // The base restoreDefault() is empty: icons that don't override it, such as the pole length
    // and the pole angle, just select their field.
    if (command)
        restoreDefault();
}

BoutonDecalageXEtiq::BoutonDecalageXEtiq(QWidget* parent)
    : FieldIconView("PANzoneDecalageX", parent) {}

void BoutonDecalageXEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    smallT(p, 4, 3, 6, 8, secondaryColour());
    doubleArrow(p, {1, 15}, {13, 15}, mainColour());
}

void BoutonDecalageXEtiq::restoreDefault() {
    restorePoints("PANzoneDecalageX", settings.DecalageHorizTexteEtiquette,
                  settings.DecalageHorizTexteEtiquetteDefaut);
}

BoutonDecalageYEtiq::BoutonDecalageYEtiq(QWidget* parent)
    : FieldIconView("PANzoneDecalageY", parent) {}

void BoutonDecalageYEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    smallT(p, 1, 6, 6, 8, secondaryColour());
    doubleArrow(p, {10, 2}, {10, 18}, mainColour());
}

void BoutonDecalageYEtiq::restoreDefault() {
    restorePoints("PANzoneDecalageY", settings.DecalageVertiTexteEtiquette,
                  settings.DecalageVertiTexteEtiquetteDefaut);
}

BoutonMargeXEtiq::BoutonMargeXEtiq(QWidget* parent) : FieldIconView("PANzoneMargeHoriz", parent) {}

void BoutonMargeXEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    line(p, {1.5, 3}, {1.5, 17}, secondaryColour(), 1);
    smallT(p, 8, 6, 4, 8, secondaryColour());
    doubleArrow(p, {2, 10}, {8, 10}, mainColour());
}

void BoutonMargeXEtiq::restoreDefault() {
    restorePoints("PANzoneMargeHoriz", settings.MargeHoriz, settings.MargeHorizDefaut);
}

BoutonMargeYEtiq::BoutonMargeYEtiq(QWidget* parent) : FieldIconView("PANzoneMargeVerti", parent) {}

void BoutonMargeYEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    line(p, {1, 18.5}, {11, 18.5}, secondaryColour(), 1);
    smallT(p, 5, 1, 6, 7, secondaryColour());
    doubleArrow(p, {3, 9}, {3, 18}, mainColour());
}

void BoutonMargeYEtiq::restoreDefault() {
    restorePoints("PANzoneMargeVerti", settings.MargeVerti, settings.MargeVertiDefaut);
}

BoutonLongueurAttache::BoutonLongueurAttache(QWidget* parent)
    : FieldIconView("PANzoneAttache", parent) {}

void BoutonLongueurAttache::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor pole = secondaryColour();
    const QColor tie = mainColour();
    switch (settings.TypeHampes) {
    case kPolesOblique:
        arrowhead(p, {1, 2}, {-1, -1}, 5, pole);
        line(p, {2, 3}, {9, 12}, pole, 1);
        line(p, {9, 12}, {15, 12}, tie, 3);
        break;
    // The tie stands at a right angle to the pole here and in the vertical case, but runs
    // horizontally from an oblique pole.
    case kPolesHorizontal:
        arrowhead(p, {1, 4}, {-1, 0}, 5, pole);
        line(p, {2, 4}, {12, 4}, pole, 1);
        line(p, {12, 4}, {12, 17}, tie, 3);
        break;
    case kPolesVertical:
        arrowhead(p, {4, 1}, {0, -1}, 5, pole);
        line(p, {4, 2}, {4, 12}, pole, 1);
        line(p, {4, 12}, {15, 12}, tie, 3);
        break;
    // An unknown pole type leaves the icon empty.
    default:
        break;
    }
}

void BoutonLongueurAttache::restoreDefault() {
    Settings& s = settings;
    // The default is kept in millimetres and the setting in points, at 72 points to 25.4 mm: 10 mm
    // becomes about 28.35. The field shows the default itself, not a value converted back.
    s.LongueurAttache = s.LongueurAttacheDefaut * (72.0 / 25.4);
    showInField("PANzoneAttache", millimetresShown(s.LongueurAttacheDefaut));
}

BoutonLongueurHampe::BoutonLongueurHampe(QWidget* parent)
    : FieldIconView("PANzoneLongueurHampe", parent) {}

void BoutonLongueurHampe::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // The emphasis is the reverse of BoutonLongueurAttache: the pole is thick in the main colour,
    // the tie thin in the secondary one.
    arrowhead(p, {1, 2}, {-1, -1.6}, 4, mainColour());
    line(p, {2, 4}, {7, 12}, mainColour(), 3);
    line(p, {7, 12}, {10, 12}, secondaryColour(), 1);
}

BoutonAngleEtiq::BoutonAngleEtiq(QWidget* parent) : FieldIconView("PANzoneAngleHampe", parent) {}

void BoutonAngleEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Two sides meeting at the left and the arc between them.
    line(p, {1, 4}, {13, 4}, mainColour(), 1);
    // Rises 12 over a run of 10, about 50 degrees from the first side.
    line(p, {1, 4}, {11, 16}, mainColour(), 1);
    p.setPen(QPen(secondaryColour(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-6, -3, 14, 14), 0, 50 * 16);
}

// The other field icons keep the base's answer, true, and so show the hand cursor even while the
// tool is deselected.
bool BoutonAngleEtiq::pointerActive() const {
    return OutilSelectionne;
}

ClicZoneDecalageGauche::ClicZoneDecalageGauche(QWidget* parent) : DrawnView(parent) {
    setMouseTracking(false);
}

void ClicZoneDecalageGauche::clicked(double, bool command) {
    // A plain click does nothing here, not even selecting the field.
    if (!command)
        return;
    settings.DecalageHorizTexteEtiquette = settings.DecalageHorizTexteEtiquetteDefaut;
    // Same setting and field as BoutonDecalageXEtiq, but written directly, because restorePoints()
    // would add the unit.
    showInField("PANzoneDecalageX", shortText(settings.DecalageHorizTexteEtiquette, ""));
}

ClicZoneDecalageDroite::ClicZoneDecalageDroite(QWidget* parent) : DrawnView(parent) {
    setMouseTracking(false);
}

void ClicZoneDecalageDroite::clicked(double, bool command) {
    if (!command)
        return;
    settings.DecalageVertiTexteEtiquette = settings.DecalageVertiTexteEtiquetteDefaut;
    showInField("PANzoneDecalageY", shortText(settings.DecalageVertiTexteEtiquette, ""));
}

} // namespace zor
