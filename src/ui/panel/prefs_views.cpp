/*
 * Draws the small icons of the preferences dialog and turns clicks on them into a field selection,
 * a switch of marks or the colours dialog. PrefsDrawnView takes the Qt events: paintEvent flips
 * the y axis and calls draw, and mousePressEvent passes the x position to clicked, which the
 * subclasses fill in. The pictures are made from the shared settings and theme variables at each
 * paint, so a changed value shows at the next repaint. Fields are reached through the control
 * registry by name, and no pointer to the dialog is kept.
 */
#include "ui/panel/prefs_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "construction/colours.h"
#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/colours/colours_dialog.h"
#include "ui/panel/panel_theme.h"
#include "ui/panel/prefs_dialog.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

// Where the left part of the two-part views ends.
constexpr double kSwitchWidth = 10;
// The swatch, x 7 to 16, lies wholly inside this part; the large T, x 14 to 25, is cut by it, so
// its stem, from x 18, already belongs to the field.
constexpr double kColoursWidth = 18;

// Looked up afresh at each call because the dialog can be unloaded, which removes its registry
// entries. Null then means no dialog or no such child, and selectField does nothing.
QWidget* prefsField(const char* outlet) {
    QWidget* dialog = tk::findControl("GdialoguePRE");
    return dialog != nullptr ? dialog->findChild<QWidget*>(QString::fromLatin1(outlet)) : nullptr;
}

void selectField(const char* outlet) {
    if (QWidget* field = prefsField(outlet))
        tk::selectText(field);
}

// The colours dialog runs modally and redraws the view that opened it when it closes.
void openColours(colours::ColoursOrigin origin) {
    colours::openColoursDialog(origin);
}

QColor gray(double level) {
    return tk::calibratedRGB(level, level, level);
}

QColor themeText() {
    return tk::calibratedRGB(RougeTexteTheme, VertTexteTheme, BleuTexteTheme);
}

// A small arrowhead pointing left with its tip at (x, y).
void arrowhead(QPainter& p, double x, double y, double size, const QColor& colour) {
    // Four points, the third being a notch in the back. For a tip at (12, 10) and size 7 the back
    // corners are (19, 12.8) and (19, 7.2), with the notch at (16.9, 10).
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + size, y + size / 2.5);
    path.lineTo(x + size * 0.7, y);
    path.lineTo(x + size, y - size / 2.5);
    path.closeSubpath();
    p.fillPath(path, colour);
}

// A double arrow between two points.
void doubleArrow(QPainter& p, QPointF a, QPointF b, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.drawLine(a, b);
    // The unit vector from a to b; the lower limit of 1 avoids a division by zero when the points
    // coincide. n is d turned by a right angle and gives the heads their width. From (2, 15) to
    // (26, 15), d is (1, 0), so the head at a has its base corners at (6, 17.5) and (6, 12.5).
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    const QPointF n(-d.y(), d.x());
    for (const auto& [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip + dir * 4 + n * 2.5);
        head.lineTo(tip + dir * 4 - n * 2.5);
        head.closeSubpath();
        p.fillPath(head, colour);
    }
}

// A small T of the theme's main colour.
void smallT(QPainter& p, double x, double y, double w, double h, const QColor& colour) {
    // With y upwards, y + h - 2 puts the bar at the top. For x 11, y 4, w 6, h 8 the bar covers y
    // 10 to 12 and the stem x 13 to 15.
    p.fillRect(QRectF(x, y + h - 2, w, 2), colour);
    p.fillRect(QRectF(x + w / 2 - 1, y, 2, h), colour);
}

} // namespace

PrefsDrawnView::PrefsDrawnView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events come only while a button is held, and the tooltips of the
    // two-part views would not follow the pointer.
    setMouseTracking(true);
}

QColor PrefsDrawnView::mainColour() const {
    return InterfaceSombre ? gray(1) : gray(0);
}

QColor PrefsDrawnView::secondaryColour() const {
    return InterfaceSombre ? gray(0.6) : gray(0.4);
}

// Any mouse button counts as a click. Only x is passed on, and since the flip in paintEvent leaves
// x alone, it can be compared directly with the drawing coordinates.
void PrefsDrawnView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    clicked(event->position().x());
}

void PrefsDrawnView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The translation must come before the scaling: a drawn y then lands at height() - y, so in a
    // view 20 high y 17 is 3 below the top edge. Text drawn through this painter would come out
    // mirrored, which the T shapes made of rectangles avoid.
    painter.translate(0, height());
    painter.scale(1, -1);
    draw(painter);
}

BoutonPrefsFlechePointEtiq::BoutonPrefsFlechePointEtiq(QWidget* parent) : PrefsDrawnView(parent) {}

void BoutonPrefsFlechePointEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // This view has its own greys, slightly softer than mainColour() in the dark interface.
    const QColor main = InterfaceSombre ? gray(0.9) : gray(0);
    const QColor secondary = gray(0.5);
    // The switch at the left: two stacked marks.
    p.fillRect(QRectF(2, 4, 5, 4), secondary);
    p.fillRect(QRectF(2, 12, 5, 4), secondary);
    if (settings.FlechesPointsProv) {
        arrowhead(p, 12, 10, 7, main);
        arrowhead(p, 21, 10, 5, secondary);
    } else {
        p.setBrush(main);
        // An outline would make the points larger than their radii; 3.5 and 2.5 match the
        // arrowhead sizes 7 and 5.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(15, 10), 3.5, 3.5);
        p.setBrush(secondary);
        p.drawEllipse(QPointF(23, 10), 2.5, 2.5);
    }
}

void BoutonPrefsFlechePointEtiq::clicked(double x) {
    auto* dialog = qobject_cast<PreferencesDialog*>(tk::findControl("GdialoguePRE"));
    if (x < kSwitchWidth) {
        // Flipped before the dialog is told, because ActivePointesOuPointsPrefs sets the buttons
        // from this value. The switch takes effect even when no dialog is found.
        settings.FlechesPointsProv = !settings.FlechesPointsProv;
        if (dialog != nullptr)
            dialog->ActivePointesOuPointsPrefs();
        setToolTip(QStringLiteral("Arrows/Points."));
        update();
        return;
    }
    selectField("PREzoneZoom");
    setToolTip(QStringLiteral("Arrowheads size by default (from 0%)."));
}

// Follows a press on either part of the view, and also when the pointer has left it meanwhile,
// since Qt sends the release to the widget that took the press.
void BoutonPrefsFlechePointEtiq::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    SimuleAppuiToucheFn();
}

void BoutonPrefsFlechePointEtiq::mouseMoveEvent(QMouseEvent* event) {
    setToolTip(event->position().x() < kSwitchWidth
                   ? QStringLiteral("Arrows/Points.")
                   : QStringLiteral("Arrowheads size by default (from 0%)."));
}

// Sets the text on entry, before the first move event; the limit must stay the one clicked uses,
// or the tooltip would announce the wrong action.
void BoutonPrefsFlechePointEtiq::enterEvent(QEnterEvent* event) {
    setToolTip(event->position().x() < kSwitchWidth
                   ? QStringLiteral("Arrows/Points.")
                   : QStringLiteral("Arrowheads size by default (from 0%)."));
}

CaseCouleurPrefs::CaseCouleurPrefs(QWidget* parent) : PrefsDrawnView(parent) {}

void CaseCouleurPrefs::draw(QPainter& p) {
    const Settings& s = settings;
    const QRectF outer(7, 0, 9, 17);
    // The stroke colour fills the whole outer box, and the inner box painted over it leaves a
    // border of that colour.
    p.fillRect(outer, screenColour(provisionalColourSetting(kTargetStroke)));
    p.setPen(QPen(themeText(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer);
    const QRectF inner(10, 3, 4, 12);
    if (s.AvecFondProv) {
        p.fillRect(inner, screenColour(provisionalColourSetting(kTargetFill)));
        return;
    }
    // No fill: a white square crossed by a red stepped diagonal.
    p.fillRect(inner, Qt::white);
    // Four blocks, 1 wide and 3 high, climb from (10, 3) to (13, 12), the last ending at y 15, so
    // they cross the 4 by 12 inner box exactly from corner to corner.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(10 + i, 3 + i * 3, 1, 3), QColor(255, 0, 0));
}

void CaseCouleurPrefs::clicked(double x) {
    if (x < kColoursWidth) {
        setToolTip(QStringLiteral("Colors and options dialog."));
        openColours(colours::ColoursOrigin::kPrefsColourBox);
        // The colours dialog is modal, so this runs once it has closed and repaints with the
        // colours then in force.
        update();
        return;
    }
    setToolTip(QStringLiteral("Lines weights by default."));
    selectField("PREzoneEpaisseur");
}

void CaseCouleurPrefs::mouseMoveEvent(QMouseEvent* event) {
    setToolTip(event->position().x() < kColoursWidth ? QStringLiteral("Colors and options dialog.")
                                                     : QStringLiteral("Lines weights by default."));
}

void CaseCouleurPrefs::enterEvent(QEnterEvent* event) {
    setToolTip(event->position().x() < kColoursWidth ? QStringLiteral("Colors and options dialog.")
                                                     : QStringLiteral("Lines weights."));
}

DessinPrefsTEtiq::DessinPrefsTEtiq(QWidget* parent) : PrefsDrawnView(parent) {}

void DessinPrefsTEtiq::draw(QPainter& p) {
    // The large T (x 14 to 25, y 1 to 13) in the label text colour, the small one (x 10 to 17,
    // y 1 to 8) in the theme's text colour.
    const QColor text = screenColour(textColourSetting());
    p.fillRect(QRectF(14, 10, 11, 3), text);
    p.fillRect(QRectF(18, 1, 3, 9), text);
    smallT(p, 10, 1, 7, 7, themeText());
}

// Left of the limit lie the small T and the left end of the large bar.
void DessinPrefsTEtiq::clicked(double x) {
    if (x < kColoursWidth) {
        setToolTip(QStringLiteral("Colors and options dialog."));
        openColours(colours::ColoursOrigin::kPrefsTextSize);
        update();
        return;
    }
    selectField("PREzoneCorps");
}

void DessinPrefsTEtiq::mouseMoveEvent(QMouseEvent* event) {
    setToolTip(event->position().x() < kColoursWidth ? QStringLiteral("Colors and options dialog.")
                                                     : QStringLiteral("Size of the text."));
}

void DessinPrefsTEtiq::enterEvent(QEnterEvent* event) {
    setToolTip(event->position().x() < kColoursWidth ? QStringLiteral("Colors and options dialog.")
                                                     : QStringLiteral("Size of the text."));
}

// Only the pointer is kept, so the name must outlive the view; the subclasses here pass string
// literals.
PrefsFieldIcon::PrefsFieldIcon(const char* field, QWidget* parent)
    : PrefsDrawnView(parent), field_(field) {}

void PrefsFieldIcon::clicked(double) {
    selectField(field_);
}

BoutonPrefsDecalageX::BoutonPrefsDecalageX(QWidget* parent)
    : PrefsFieldIcon("PREzoneDecalageX", parent) {}

// In this icon and the next four, the distance the field sets is drawn in the main colour and its
// surroundings in the secondary one.
void BoutonPrefsDecalageX::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    smallT(p, 11, 4, 6, 8, secondaryColour());
    doubleArrow(p, {2, 15}, {26, 15}, mainColour());
}

BoutonPrefsDecalageY::BoutonPrefsDecalageY(QWidget* parent)
    : PrefsFieldIcon("PREzoneDecalageY", parent) {}

void BoutonPrefsDecalageY::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    smallT(p, 4, 6, 6, 8, secondaryColour());
    doubleArrow(p, {18, 1}, {18, 19}, mainColour());
}

BoutonPrefsMargeXEtiq::BoutonPrefsMargeXEtiq(QWidget* parent)
    : PrefsFieldIcon("PREzoneMargeHoriz", parent) {}

void BoutonPrefsMargeXEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(secondaryColour(), 1));
    // The label's left edge; the arrow fills the gap from it to the T, which starts at x 18.
    p.drawLine(QPointF(2, 3), QPointF(2, 17));
    smallT(p, 18, 6, 7, 8, secondaryColour());
    doubleArrow(p, {3, 10}, {16, 10}, mainColour());
}

BoutonPrefsMargeYEtiq::BoutonPrefsMargeYEtiq(QWidget* parent)
    : PrefsFieldIcon("PREzoneMargeVerti", parent) {}

void BoutonPrefsMargeYEtiq::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(secondaryColour(), 1));
    // The label's top edge; the arrow runs from just above the T's top, y 8, up to this line.
    p.drawLine(QPointF(4, 19), QPointF(26, 19));
    smallT(p, 12, 1, 7, 7, secondaryColour());
    doubleArrow(p, {9, 9}, {9, 18}, mainColour());
}

BoutonPrefsLongueurAttache::BoutonPrefsLongueurAttache(QWidget* parent)
    : PrefsFieldIcon("PREzoneAttache", parent) {}

void BoutonPrefsLongueurAttache::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    arrowhead(p, 2, 3, 6, secondaryColour());
    p.setPen(QPen(secondaryColour(), 1));
    p.drawLine(QPointF(5, 4), QPointF(16, 15));
    // The thick level stroke stands for the length being set; it starts where the slanting line
    // ends.
    p.setPen(QPen(mainColour(), 3));
    p.drawLine(QPointF(16, 15), QPointF(27, 15));
}

BoutonPrefsRayon::BoutonPrefsRayon(QWidget* parent) : PrefsFieldIcon("PREzoneArrondi", parent) {}

// Compares with exactly zero, so even a tiny radius counts as rounded.
BoutonPrefsRayon::Corner BoutonPrefsRayon::cornerFor(double radius) {
    if (radius > 0)
        return Corner::Outward;
    if (radius < 0)
        return Corner::Inward;
    return Corner::Square;
}

void BoutonPrefsRayon::draw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mainColour(), 2));
    p.setBrush(Qt::NoBrush);
    // The top-left corner of a label: its left side going down, its top side going right.
    constexpr double left = 6, top = 17, bottom = 2, right = 26, r = 9;
    QPainterPath path;
    path.moveTo(left, bottom);
    // Only the sign of RadiusProv matters; the arc is drawn with the fixed r whatever the radius.
    switch (cornerFor(settings.RadiusProv)) {
    case Corner::Square:
        path.lineTo(left, top);
        path.lineTo(right, top);
        break;
    case Corner::Outward:
        // Stops at y 8 and curves to (15, 17). The control point is the corner itself, (6, 17),
        // which makes the arc bulge outwards.
        path.lineTo(left, top - r);
        path.quadTo(left, top, left + r, top);
        path.lineTo(right, top);
        break;
    case Corner::Inward:
        // Same end points as the outward arc, but the control point (15, 8) lies on the opposite
        // side, so the curve bites into the label.
        path.lineTo(left, top - r);
        path.quadTo(left + r, top - r, left + r, top);
        path.lineTo(right, top);
        break;
    }
    p.drawPath(path);
}

PrefsCadreEtiq::PrefsCadreEtiq(QWidget* parent) : QWidget(parent) {
    // Lets clicks through to the widgets that the frame covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PrefsCadreEtiq::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The same flip as in PrefsDrawnView, repeated because this class derives from QWidget
    // directly.
    p.translate(0, height());
    p.scale(1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));
    // The coordinates are fixed and do not follow the widget's size. At the top and the bottom the
    // white line lies one unit below the dark one, 263 against 264 and 1 against 2, which gives
    // the engraved look.
    p.drawRect(QRectF(QPointF(1, 1), QPointF(369, 263)));
    QColor black(0, 0, 0);
    black.setAlphaF(0.8f);
    p.setPen(QPen(black, 1));
    p.drawRect(QRectF(QPointF(2, 2), QPointF(368, 264)));
}

} // namespace zor
