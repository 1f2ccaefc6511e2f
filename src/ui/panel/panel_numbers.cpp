// The panel's number fields and the arrowhead-size steppers: each reads its field, writes its
// setting and shows the value back in the field's format.
#include <algorithm>
#include <cmath>

#include <QComboBox>

#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/panel/panel_controller.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/modifiers.h"
#include "ui/toolkit/text.h"
#include "ui_panel_view.h"

namespace zor {
namespace {

std::string fieldText(const QWidget* field) {
    return tk::fieldText(field).toStdString();
}

void showText(QWidget* field, const std::string& text) {
    tk::setFieldText(field, QString::fromStdString(text));
}

constexpr double kPointsPerMillimetreDouble = 72.0 / 25.4;

} // namespace

void ZororadavaDialogue::showPoints(QWidget* field, double value) {
    showText(field, pointsText(value, settings.VirguleOuPoint));
}

void ZororadavaDialogue::readPointField(QWidget* field, Sign sign, double& setting) {
    if (const std::optional<float> value = decimalEntryChecked(fieldText(field), sign))
        setting = *value;
    showPoints(field, setting);
}

void ZororadavaDialogue::PANzoomCBP() {
    if (const std::optional<double> value = leadingDoubleChecked(fieldText(ui->PANzoneZoom)))
        settings.Zoom = *value;
    showText(ui->PANzoneZoom, zoomText(settings.Zoom, settings.VirguleOuPoint));
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANepaisCBP() {
    readPointField(ui->PANzoneEpaisseur, Sign::Unsigned, settings.Epaisseur);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANcorpsCBP() {
    readPointField(ui->PANzoneCorps, Sign::Unsigned, settings.Corps);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANdecalageXCBP() {
    readPointField(ui->PANzoneDecalageX, Sign::Signed, settings.DecalageHorizTexteEtiquette);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANdecalageYCBP() {
    readPointField(ui->PANzoneDecalageY, Sign::Signed, settings.DecalageVertiTexteEtiquette);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANzoneMargeHorizCBP() {
    readPointField(ui->PANzoneMargeHoriz, Sign::Signed, settings.MargeHoriz);
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANzoneMargeVertiCBP() {
    readPointField(ui->PANzoneMargeVerti, Sign::Signed, settings.MargeVerti);
    SimuleAppuiToucheFn();
}

// The tie line is typed in millimetres and kept in points.
void ZororadavaDialogue::PANattacheCBP() {
    double millimetres = settings.LongueurAttache / kPointsPerMillimetreDouble;
    if (const std::optional<float> value =
            decimalEntryChecked(fieldText(ui->PANzoneAttache), Sign::Signed)) {
        millimetres = *value;
        settings.LongueurAttache = millimetres * kPointsPerMillimetreDouble;
    }
    showText(ui->PANzoneAttache, millimetresText(millimetres));
    SimuleAppuiToucheFn();
}

// The pole length is typed in millimetres and kept in points, in single precision: a length
// whose points would not fit is refused.
void ZororadavaDialogue::PANlongueurHampeCBP() {
    float millimetres = label.LongueurHampe[0] / kPointsPerMillimetre;
    if (const std::optional<float> value =
            decimalEntryChecked(fieldText(ui->PANzoneLongueurHampe), Sign::Signed)) {
        const float points = *value * kPointsPerMillimetre;
        if (std::isfinite(points)) {
            millimetres = *value;
            label.LongueurHampe[0] = points;
        }
    }
    showText(ui->PANzoneLongueurHampe, millimetresText(millimetres));
    SimuleAppuiToucheFn();
}

void ZororadavaDialogue::PANangleHampeCBP() {
    if (const std::optional<float> value = leadingFloatChecked(fieldText(ui->PANzoneAngleHampe)))
        label.AngleHampe[0] = *value;
    showText(ui->PANzoneAngleHampe, angleText(label.AngleHampe[0], settings.VirguleOuPoint));
    SimuleAppuiToucheFn();
}

// The increment shows what was typed; it changes the next labels, not the label drawn.
void ZororadavaDialogue::PANzoneIncrementCBP() {
    settings.IncrementNbr = tk::intValue(fieldText(ui->PANzoneIncrement));
}

namespace {

// 50 with Shift held, else 5.
double zoomStep() {
    return (tk::currentModifierFlags() & tk::kShiftKeyMask) != 0 ? 50 : 5;
}

} // namespace

void ZororadavaDialogue::PANstepperPlusZoomCBP() {
    const std::optional<double> typed = leadingDoubleChecked(fieldText(ui->PANzoneZoom));
    const double value = typed.value_or(settings.Zoom) + zoomStep();
    if (std::isfinite(value))
        settings.Zoom = value;
    showText(ui->PANzoneZoom, zoomText(settings.Zoom, settings.VirguleOuPoint));
}

// Never below 0.
void ZororadavaDialogue::PANstepperMoinsZoomCBP() {
    const double step = zoomStep();
    const std::optional<double> typed = leadingDoubleChecked(fieldText(ui->PANzoneZoom));
    settings.Zoom = std::max(typed.value_or(settings.Zoom), step) - step;
    showText(ui->PANzoneZoom, zoomText(settings.Zoom, settings.VirguleOuPoint));
}

} // namespace zor
