/*
 * Turns key commands in the panel's number fields into new setting values or focus moves.
 * doCommandBySelector takes the command: Tab goes to moveToNeighbour, while an arrow goes through
 * panelFieldNamed, panelStep, store and panelStepText in that order, so a value reaches the field
 * only after store has accepted it. The starting number comes from the field's text and not from
 * the stored setting. The shared settings and label objects receive the results, and settings also
 * decides the separator and the Tab order.
 */
#include "ui/panel/panel_keys.h"

#include <QWidget>

#include <cmath>
#include <iterator>

#include "settings/redraw_request.h"
#include "settings/settings.h"
#include "ui/panel/key_steps.h"
#include "ui/panel/number_display.h"
#include "ui/toolkit/controls.h"

namespace zor {
namespace {

using namespace keysteps;

struct FieldRow {
    const char* outlet;
    PanelField field;
    const char* unit;
};

// Read in both directions: panelFieldNamed goes from outlet name to field, rowOf from field to
// unit. A field added to the enum needs a row here and a case in both steppedValue and store,
// since store returns true without writing when no case matches.
constexpr FieldRow kFields[] = {
    {"PANzoneZoom", PanelField::Zoom, "%"},
    {"PANzoneEpaisseur", PanelField::Epaisseur, " pt"},
    {"PANzoneCorps", PanelField::Corps, " pt"},
    {"PANzoneDecalageX", PanelField::DecalageX, " pt"},
    {"PANzoneDecalageY", PanelField::DecalageY, " pt"},
    {"PANzoneMargeHoriz", PanelField::MargeHoriz, " pt"},
    {"PANzoneMargeVerti", PanelField::MargeVerti, " pt"},
    {"PANzoneAngleHampe", PanelField::AngleHampe, " \u00b0"},
    {"PANzoneAttache", PanelField::Attache, " mm"},
    {"PANzoneLongueurHampe", PanelField::LongueurHampe, " mm"},
    {"PANzoneIncrement", PanelField::Increment, ""},
};

// The multiple of step strictly below v.
double multipleBelow(double v, double step) {
    // Subtracts a full step first, then rounds up when that lands between multiples: with step 5,
    // 100 gives 95 directly, while 102 gives 97, a ratio of 19.4, and so 20 * 5 = 100.
    const double t = v - step;
    const double ratio = t / step;
    return ratio == std::floor(ratio) ? t : std::ceil(ratio) * step;
}

// Up to the next multiple of 5 (50 with Shift), down to the multiple below, never below 0.
double zoomSteps(Arrow arrow, double v) {
    switch (arrow) {
    case Arrow::Up:
        // Adding the step after rounding down also moves a value already on a multiple: 100 goes
        // to 105, and so does 102.
        return std::floor(v / 5) * 5 + 5;
    case Arrow::ShiftUp:
        return std::floor(v / 50) * 50 + 50;
    case Arrow::Down:
        return atLeast(multipleBelow(v, 5), 0);
    case Arrow::ShiftDown:
        return atLeast(multipleBelow(v, 50), 0);
    }
    return v;
}

// Whole degrees (5 with Shift); past a full turn the angle starts again from one step.
double angleSteps(Arrow arrow, double v) {
    const double result = wholeSteps(arrow, v, 5, std::nullopt);
    const bool shift = arrow == Arrow::ShiftUp || arrow == Arrow::ShiftDown;
    const double step = shift ? 5 : 1;
    // Only a result beyond a full turn wraps, so 360 itself is kept; 361 becomes 1 with a plain
    // arrow, and 363 becomes 5 with Shift.
    if (result > 360)
        return step;
    if (result < -360)
        return -step;
    return result;
}

const FieldRow* rowOf(PanelField field) {
    for (const FieldRow& row : kFields) {
        if (row.field == field)
            return &row;
    }
    return nullptr;
}

// The setting a field writes; false when the value does not fit it (nothing is written).
bool store(PanelField field, double value) {
    Settings& s = settings;
    switch (field) {
    case PanelField::Zoom:
        s.Zoom = value;
        break;
    case PanelField::Epaisseur:
        s.Epaisseur = value;
        break;
    case PanelField::Corps:
        s.Corps = value;
        break;
    case PanelField::DecalageX:
        s.DecalageHorizTexteEtiquette = value;
        break;
    case PanelField::DecalageY:
        s.DecalageVertiTexteEtiquette = value;
        break;
    case PanelField::MargeHoriz:
        s.MargeHoriz = value;
        break;
    case PanelField::MargeVerti:
        s.MargeVerti = value;
        break;
    case PanelField::AngleHampe:
        label.AngleHampe[0] = static_cast<float>(value);
        break;
    case PanelField::Attache:
        // Millimetres become points at 72 per 25.4, so 25.4 mm is stored as 72.
        s.LongueurAttache = value * (72.0 / 25.4);
        break;
    case PanelField::LongueurHampe: {
        const float points = static_cast<float>(value) * kPointsPerMillimetre;
        // The product can overflow single precision even when the millimetres fit, so it is tested
        // before the label is touched.
        if (!std::isfinite(points))
            return false;
        label.LongueurHampe[0] = points;
        break;
    }
    case PanelField::Increment:
        // The cast is undefined outside the int32_t range, so the value must arrive already
        // bounded.
        s.IncrementNbr = static_cast<int32_t>(value);
        break;
    }
    return true;
}

std::optional<double> steppedValue(PanelField field, Arrow arrow, std::string_view text) {
    // Text that would read as an infinite number steps from 0 instead.
    const double v = leadingFloatChecked(text).value_or(0.0f);
    // tenthSteps receives this second reading of the same text, taken by the unsigned decimal
    // entry rule, next to v.
    const double d = decimalEntryChecked(text, Sign::Unsigned).value_or(0.0f);
    switch (field) {
    case PanelField::Zoom:
        return zoomSteps(arrow, v);
    case PanelField::Epaisseur:
        return tenthSteps(arrow, v, d, 0);
    case PanelField::Corps:
        return tenthSteps(arrow, v, d, 0.1);
    case PanelField::DecalageX:
    case PanelField::DecalageY:
        return wholeSteps(arrow, v, 10, std::nullopt);
    case PanelField::MargeHoriz:
    case PanelField::MargeVerti:
    case PanelField::Attache:
    case PanelField::LongueurHampe:
        return wholeSteps(arrow, v, 5, std::nullopt);
    case PanelField::AngleHampe:
        return angleSteps(arrow, v);
    case PanelField::Increment: {
        const double stepped = wholeSteps(arrow, v, 5, 1.0);
        // Within the integer range before the truncation.
        return std::trunc(std::fmin(stepped, 2147483647.0));
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<PanelField> panelFieldNamed(std::string_view outlet) {
    for (const FieldRow& row : kFields) {
        if (outlet == row.outlet)
            return row.field;
    }
    return std::nullopt;
}

std::optional<double> panelStep(PanelField field, std::string_view command, std::string_view text) {
    const std::optional<Arrow> arrow = arrowOf(command);
    if (!arrow)
        return std::nullopt;
    // Adding 0 turns a negative zero into 0, so that no field shows "-0".
    const std::optional<double> stepped = steppedValue(field, *arrow, text);
    return stepped ? std::optional<double>(typeable(*stepped) + 0.0) : std::nullopt;
}

std::string panelStepText(PanelField field, double value, char separator) {
    const FieldRow* row = rowOf(field);
    return shortText(value, row != nullptr ? row->unit : "", separator);
}

// Names must match the widgets' object names, as moveToNeighbour finds both the current field and
// the next one by them. Oblique poles with automatic text give 12 entries, another pole type with
// free text gives 9.
std::vector<std::string> panelTabOrder(int poleKind, bool automaticText) {
    std::vector<std::string> order = {"PANzoneZoom", "PANzoneEpaisseur", "PANzoneLongueurHampe",
                                      "PANzoneMargeHoriz"};
    if (poleKind == kPolesOblique) {
        order.emplace_back("PANzoneAttache");
        order.emplace_back("PANzoneAngleHampe");
    }
    for (const char* name : {"PANzoneMargeVerti", "PANzoneDecalageX", "PANzoneDecalageY"})
        order.emplace_back(name);
    if (automaticText) {
        order.emplace_back("PANzoneTexteAuto");
        order.emplace_back("PANzoneIncrement");
    } else {
        order.emplace_back("PANzoneTexteLibre");
    }
    order.emplace_back("PANzoneCorps");
    return order;
}

bool DelegateTouchesEtiq::doCommandBySelector(QWidget* control, const std::string& command) {
    const bool tab = command == "insertTab:";
    const bool backtab = command == "insertBacktab:";
    // False hands back only commands that are neither Tab nor an arrow; every path after this
    // point returns true, even when nothing changes.
    if (!tab && !backtab && !arrowOf(command))
        return false;
    if (control == nullptr)
        return true;
    if (tab || backtab) {
        moveToNeighbour(control, tab);
        return true;
    }
    const std::optional<PanelField> field = panelFieldNamed(control->objectName().toStdString());
    if (!field)
        return true;
    const std::optional<double> value =
        panelStep(*field, command, tk::fieldText(control).toStdString());
    // The tests run left to right, so store never receives a missing or infinite value, and a
    // refusal leaves both the setting and the field's text as they were.
    if (!value || !std::isfinite(*value) || !store(*field, *value))
        return true;
    tk::setFieldText(
        control, QString::fromStdString(panelStepText(*field, *value, settings.VirguleOuPoint)));
    // The increment changes the next labels, not the one drawn.
    if (*field != PanelField::Increment)
        SimuleAppuiToucheFn();
    return true;
}

void DelegateTouchesEtiq::moveToNeighbour(QWidget* control, bool forward) {
    if (panel_ == nullptr)
        return;
    const std::vector<std::string> order = panelTabOrder(settings.TypeHampes, settings.FlagAuto);
    const int count = static_cast<int>(order.size());
    const std::string name = control->objectName().toStdString();
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (order[i] == name)
            at = i;
    }
    // A control the current order leaves out has no neighbour, so nothing moves.
    if (at < 0)
        return;
    // At most one round through the order; fields hidden or disabled are skipped.
    for (int i = 1; i < count; ++i) {
        // Going back adds count * count first to keep the dividend positive: with 9 names, from
        // position 0, (0 + 81 - 1) % 9 gives 8, the last one.
        const int index = (at + (forward ? i : count * count - i)) % count;
        auto* next = panel_->findChild<QWidget*>(QString::fromStdString(order[index]));
        if (usable(next)) {
            tk::selectText(next);
            return;
        }
    }
}

} // namespace zor
