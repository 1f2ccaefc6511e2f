// The panel's number fields and the arrowhead-size steppers: each reads its field, writes its
// setting and shows the value back in the field's format.
#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QMouseEvent>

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

// The size and the angle are shown with the decimal comma, so they are read by the decimal
// entry rule: leaving the field again must read back the value it shows, fraction included.
std::optional<double> ZororadavaDialogue::typedZoom() const {
    return decimalEntryChecked(fieldText(ui->PANzoneZoom), Sign::Unsigned);
}

void ZororadavaDialogue::PANzoomCBP() {
    if (const std::optional<double> value = typedZoom())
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
    if (const std::optional<float> value =
            decimalEntryChecked(fieldText(ui->PANzoneAngleHampe), Sign::Signed))
        label.AngleHampe[0] = *value;
    showText(ui->PANzoneAngleHampe, angleText(label.AngleHampe[0], settings.VirguleOuPoint));
    SimuleAppuiToucheFn();
}

// The increment shows what was typed; it changes the next labels, not the label drawn.
void ZororadavaDialogue::PANzoneIncrementCBP() {
    settings.IncrementNbr = tk::intValue(fieldText(ui->PANzoneIncrement));
}

bool ZororadavaDialogue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == ui->PANstepperPlusZoom || watched == ui->PANstepperMoinsZoom)) {
        stepperFlags_ = tk::modifierFlags(static_cast<QMouseEvent*>(event)->modifiers());
        stepperFlagsKept_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

// A click made by the program has no event of its own: the keys held now count.
uint32_t ZororadavaDialogue::stepperModifierFlags() {
    const uint32_t flags = stepperFlagsKept_ ? stepperFlags_ : tk::currentModifierFlags();
    stepperFlagsKept_ = false;
    return flags;
}

namespace {

// 50 with Shift held, else 5.
double zoomStep(uint32_t flags) {
    return (flags & tk::kShiftKeyMask) != 0 ? 50 : 5;
}

} // namespace

void ZororadavaDialogue::PANstepperPlusZoomCBP() {
    const std::optional<double> typed = typedZoom();
    const double value = typed.value_or(settings.Zoom) + zoomStep(stepperModifierFlags());
    if (std::isfinite(value))
        settings.Zoom = value;
    showText(ui->PANzoneZoom, zoomText(settings.Zoom, settings.VirguleOuPoint));
}

// Never below 0.
void ZororadavaDialogue::PANstepperMoinsZoomCBP() {
    const double step = zoomStep(stepperModifierFlags());
    const std::optional<double> typed = typedZoom();
    settings.Zoom = std::max(typed.value_or(settings.Zoom), step) - step;
    showText(ui->PANzoneZoom, zoomText(settings.Zoom, settings.VirguleOuPoint));
}

} // namespace zor
