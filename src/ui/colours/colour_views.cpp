/*
 * Draws the small colour and arrowhead views of the colours dialog and turns mouse actions on them
 * into changes of the working settings. Painting reads the settings afresh, so a change is shown
 * by writing the setting and then asking for a repaint, often of a widget found by name. Drawings
 * use coordinates with y upwards, and mouse positions are flipped the same way where their height
 * matters. Both arrowhead views share one stepping function, which also rewrites the angle's text
 * field.
 */
#include "ui/colours/colour_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/colours/channels.h"
#include "ui/colours/colours_dialog.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/registry.h"

namespace zor::colours {
namespace {

// Built at first use and returned by reference, so a cursor stored by setCurseurIndexHoriz is the
// one later calls of curseurIndexHoriz return.
tk::Cursor& indexCursor() {
    static tk::Cursor cursor{"CurseurIndexHoriz", {}, QPoint(0, 7), Qt::PointingHandCursor};
    return cursor;
}

const QColor& frameGray() {
    static const QColor gray = tk::calibratedRGB(0.4, 0.4, 0.4);
    return gray;
}

// Only the fill can be absent, so for the stroke and the text this is false whatever AvecFondProv
// holds.
bool fillWithoutBackground() {
    return settings.ContourFondTexte == kTargetFill && !settings.AvecFondProv;
}

// A line between two points of the y-up view, on pixel centres.
void line(QPainter& painter, double x1, double y1, double x2, double y2) {
    // Whole coordinates fall on pixel edges, so (2, 1) is drawn at (2.5, 1.5).
    painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

// A name with no registered control is ignored, so callers need not check that the widget exists.
void redraw(const char* name) {
    if (QWidget* w = tk::findControl(name))
        w->update();
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

QPen strokePen() {
    QPen pen(provisionalScreenColour(kTargetStroke));
    pen.setWidthF(1);
    return pen;
}

} // namespace

void setCurseurIndexHoriz(const tk::Cursor& cursor) {
    indexCursor() = cursor;
}

const tk::Cursor& curseurIndexHoriz() {
    return indexCursor();
}

ColourView::ColourView(QWidget* parent) : QWidget(parent) {}

// A point is scaled first and then moved, so y lands at height - y. With the two calls swapped,
// the drawing would end up above the widget.
void ColourView::flipPainter(QPainter& painter) const {
    painter.translate(0, height());
    painter.scale(1, -1);
}

// The mouse counterpart of flipPainter: it brings a widget position into the coordinates the views
// draw in.
QPointF ColourView::upwards(const QPointF& position) const {
    return QPointF(position.x(), height() - position.y());
}

CaseCouleurEtiq::CaseCouleurEtiq(QWidget* parent) : ColourView(parent) {}

void CaseCouleurEtiq::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The white fill is one pixel smaller on each side, which leaves the gray as a frame. Both use
    // widget coordinates and so come before the flip.
    painter.fillRect(rect(), frameGray());
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    flipPainter(painter);
    if (fillWithoutBackground()) {
        // Three neighbouring diagonals form one thick red bar, the sign for no fill.
        painter.setPen(QColor(Qt::red));
        line(painter, 2, 1, 19, 18);
        line(painter, 1, 1, 19, 19);
        line(painter, 1, 2, 18, 19);
    } else {
        const QPointF corners[] = {{2, 2}, {18, 2}, {19, 19}, {2, 19}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            provisionalScreenColour(static_cast<ColourTarget>(settings.ContourFondTexte)));
        painter.drawPolygon(corners, 4);
    }
    // The with-or-without-fill button also shows the fill colour, so it must repaint along with
    // this view. Its own painting does not call back here, so the two cannot repaint each other
    // endlessly.
    if (settings.ContourFondTexte == kTargetFill)
        redraw("GAvecSansFond");
}

AvecSansFond::AvecSansFond(QWidget* parent) : ColourView(parent) {
    setCursor(tk::toQCursor(tk::pointingHandCursor()));
}

void AvecSansFond::paintEvent(QPaintEvent*) {
    // For the stroke and the text nothing is drawn, as only the fill can be switched off.
    if (settings.ContourFondTexte != kTargetFill)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), frameGray());
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    // The button shows what a click would bring: the fill colour while there is no fill, the red
    // bar while there is one.
    if (!settings.AvecFondProv) {
        painter.fillRect(inside, provisionalScreenColour(kTargetFill));
        return;
    }
    painter.fillRect(inside, Qt::white);
    flipPainter(painter);
    painter.setPen(QColor(Qt::red));
    line(painter, 2, 1, 12, 11);
    line(painter, 1, 1, 12, 12);
    line(painter, 1, 2, 11, 12);
}

void AvecSansFond::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    settings.AvecFondProv = !settings.AvecFondProv;
    // The channels follow the new state, so the flag has to be flipped first. Without a dialog
    // only the setting changes.
    if (ColoursDialog* dialog = ColoursDialog::instance())
        dialog->enableChannels(settings.AvecFondProv);
    update();
}

PointeAngleUnEtiq::PointeAngleUnEtiq(QWidget* parent) : ColourView(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void PointeAngleUnEtiq::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    flipPainter(painter);
    // The two barbs end 15 cos(a) across and 15 sin(a) above and below the axis at y = 12. At 30
    // degrees that is about (13, 19.5) and (13, 4.5), both joined to the tip at (1, 12).
    const double a = radians(settings.AnglePointe1Prov);
    QPainterPath path;
    path.moveTo(1, 12);
    path.lineTo(24, 12);
    path.moveTo(15 * std::cos(a), 12 + 15 * std::sin(a));
    path.lineTo(1, 12);
    path.lineTo(15 * std::cos(a), 12 - 15 * std::sin(a));
    painter.strokePath(path, strokePen());
}

void PointeAngleUnEtiq::enterEvent(QEnterEvent*) {
    tk::setViewCursor(this, tk::pointingHandCursor());
}

void PointeAngleUnEtiq::leaveEvent(QEvent*) {
    tk::setViewCursor(this, tk::arrowCursor());
}

void PointeAngleUnEtiq::mouseMoveEvent(QMouseEvent* event) {
    tk::setViewCursor(this, curseurIndexHoriz());
    // A move event carries no button of its own, so the held buttons are tested. Each such event
    // steps the angle by one degree, however far the mouse moved.
    if (event->buttons() & Qt::LeftButton)
        stepArrowheadAngle(1, event->position().x());
}

void PointeAngleUnEtiq::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        tk::selectText(tk::findControl("GanglePointeUn"));
}

PointeAngleDeuxEtiq::PointeAngleDeuxEtiq(QWidget* parent) : ColourView(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void PointeAngleDeuxEtiq::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    flipPainter(painter);
    const double a = radians(settings.AnglePointe2Prov);
    // The x of the triangle's base, whose tip is at (13, 12). At 45 degrees it is about 22.6, with
    // corners at y 22.6 and 1.4.
    const double bx = 12 + 15 * std::cos(a);
    QPainterPath triangle;
    triangle.moveTo(bx, 12 + 15 * std::sin(a));
    triangle.lineTo(13, 12);
    triangle.lineTo(bx, 12 - 15 * std::sin(a));
    triangle.closeSubpath();
    const QColor colour = provisionalScreenColour(kTargetStroke);
    // A hollow triangle skips the fill; the outline is stroked in both states.
    if (!settings.FlagFlechePleinCreuxCreuseProv)
        painter.fillPath(triangle, colour);
    QPainterPath path = triangle;
    // The shaft starts at the base, not at the tip, so it does not cross the inside of a hollow
    // triangle.
    path.moveTo(bx, 12);
    path.lineTo(36, 12);
    painter.strokePath(path, strokePen());
}

void PointeAngleDeuxEtiq::enterEvent(QEnterEvent* event) {
    // The cursor tells the two halves apart: below the axis a click switches between hollow and
    // solid, above it a drag changes the angle.
    const bool lower = upwards(event->position()).y() < 12;
    tk::setViewCursor(this, lower ? tk::pointingHandCursor() : curseurIndexHoriz());
}

void PointeAngleDeuxEtiq::leaveEvent(QEvent*) {
    tk::setViewCursor(this, tk::arrowCursor());
}

void PointeAngleDeuxEtiq::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = upwards(event->position());
    if (!(event->buttons() & Qt::LeftButton)) {
        tk::setViewCursor(this, p.y() < 12 ? tk::pointingHandCursor() : curseurIndexHoriz());
        return;
    }
    // A drag steps the angle down to y = 10, not 12, so a hand that slips slightly under the axis
    // does not interrupt it.
    if (p.y() > 10) {
        tk::setViewCursor(this, curseurIndexHoriz());
        stepArrowheadAngle(2, p.x());
    } else {
        tk::setViewCursor(this, tk::pointingHandCursor());
    }
}

void PointeAngleDeuxEtiq::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Only a press in the lower half switches the triangle, but a press in either half selects the
    // angle's text.
    if (upwards(event->position()).y() < 12)
        switchTriangleHollow();
    tk::selectText(tk::findControl("GanglePointeDeux"));
}

const char* triangleAngleTooltip(bool hollow) {
    return hollow ? "Angle of the hollow arrowhead (from 0° to 90°)."
                  : "Angle of the solid arrowhead (from 0° to 90°).";
}

// The side of x = 20 gives the direction: to the left one degree less, otherwise one more. The
// result stays within 0 to 90, so 89.5 stepped up gives 90. Any arrowhead number but 1 means the
// second.
void stepArrowheadAngle(int arrowhead, double x) {
    // A reference, so the clamped result is written straight into the settings before the field
    // and the drawing are refreshed.
    double& angle = arrowhead == 1 ? settings.AnglePointe1Prov : settings.AnglePointe2Prov;
    angle = std::clamp(angle + (x < 20 ? -1.0 : 1.0), 0.0, 90.0);
    tk::setFieldText(tk::findControl(arrowhead == 1 ? "GanglePointeUn" : "GanglePointeDeux"),
                     QString::fromStdString(angleFieldText(angle)));
    redraw(arrowhead == 1 ? "GdessinAnglePointeUn" : "GdessinAnglePointeDeux");
}

void switchTriangleHollow() {
    Settings& s = settings;
    s.FlagFlechePleinCreuxCreuseProv = !s.FlagFlechePleinCreuxCreuseProv;
    // Taken after the flip, so the tooltip of both the drawing and the field describes the new
    // state.
    const QString tip = QString::fromUtf8(triangleAngleTooltip(s.FlagFlechePleinCreuxCreuseProv));
    for (const char* name : {"GdessinAnglePointeDeux", "GanglePointeDeux"}) {
        if (QWidget* w = tk::findControl(name))
            w->setToolTip(tip);
    }
    // The panel's triangle button of the new state takes the place of the other, when the panel
    // shows arrowheads at all.
    if (!s.FlechesPoints) {
        // The panel's buttons are left as they are here; only the dialog's drawing changes.
        redraw("GdessinAnglePointeDeux");
        return;
    }
    QWidget* hollow = tk::findControl("GFlCreuse");
    QWidget* solid = tk::findControl("GFlPleine");
    // Each button is checked on its own, since either may be missing. When the state is hollow,
    // GFlCreuse shows and GFlPleine hides.
    if (hollow != nullptr)
        hollow->setHidden(!s.FlagFlechePleinCreuxCreuseProv);
    if (solid != nullptr)
        solid->setHidden(s.FlagFlechePleinCreuxCreuseProv);
    redraw("GdessinAnglePointeDeux");
}

} // namespace zor::colours
