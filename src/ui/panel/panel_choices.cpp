// The panel's choice buttons: label shapes, arrowheads or points, pole types.
#include "host/plugin_globals.h"
#include "settings/figures.h"
#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/panel/panel_controller.h"
#include "ui/panel/panel_modes.h"
#include "ui/toolkit/text.h"
#include "ui_panel_view.h"

namespace zor {
namespace {

// Loads the figure of a number into the current figure exactly as PointesParDefaut does, but
// leaves the default figure number alone: choosing in the panel changes only the next label.
void loadFigure(int32_t figure) {
    const int32_t defaultNumber = settings.NumeroFlecheDefaut;
    PointesParDefaut(figure, ai::gSuites != nullptr ? ai::gSuites->realMath : nullptr);
    settings.NumeroFlecheDefaut = defaultNumber;
}

} // namespace

void ZororadavaDialogue::chooseShape(int32_t shape) {
    settings.NumeroEtiq = shape;
    ActiveZororadava();
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANEtiqSansCBP() {
    chooseShape(kShapeNone);
}
void ZororadavaDialogue::PANEtiqRectCBP() {
    chooseShape(kShapeRectangle);
}
void ZororadavaDialogue::PANEtiqCercleCBP() {
    chooseShape(kShapeEllipse);
}
void ZororadavaDialogue::PANEtiqTriangleCBP() {
    chooseShape(kShapeTrapezoid);
}
void ZororadavaDialogue::PANEtiqEditableCBP() {
    chooseShape(kShapeCustom);
}

// The same actions serve the arrowhead and the point buttons.
void ZororadavaDialogue::chooseFigure(int32_t figure) {
    settings.NumeroFleche = figure;
    ActivePointesOuPoints();
    loadFigure(figure);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::FlElegantCBP() {
    chooseFigure(kFigureElegantOrDisc);
}
void ZororadavaDialogue::FlVecteurCBP() {
    chooseFigure(kFigureVectorOrCircle);
}
void ZororadavaDialogue::FlPleineCBP() {
    chooseFigure(kFigureTriangleOrSquare);
}
void ZororadavaDialogue::FlCreuseCBP() {
    chooseFigure(kFigureTriangleOrSquare);
}
void ZororadavaDialogue::FlEditableCBP() {
    chooseFigure(kFigureCustomOrHollowSquare);
}

// The pole type sets the angle it implies; it redraws the tie-line view but asks for no
// redraw of the label.
void ZororadavaDialogue::choosePoleType(int32_t kind, float angle) {
    settings.TypeHampes = kind;
    ActiveTypeHampes();
    label.AngleHampe[0] = angle;
    tk::setFieldText(ui->PANzoneAngleHampe,
                     QString::fromStdString(shortText(angle, " \u00b0", settings.VirguleOuPoint)));
    showTieTooltip();
    ui->PANAttacheNSView->update();
}

void ZororadavaDialogue::PANHampesClassiquesCBP() {
    choosePoleType(kPolesOblique, 30);
}
void ZororadavaDialogue::PANHampesHorizontalesCBP() {
    choosePoleType(kPolesHorizontal, 0);
}
void ZororadavaDialogue::PANHampesVerticalesCBP() {
    choosePoleType(kPolesVertical, 90);
}

} // namespace zor
