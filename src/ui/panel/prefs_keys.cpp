/*
 * Turns arrow and Tab commands in the preferences dialog's fields into new values or moves between
 * fields. doCommandBySelector is the way in: a Tab goes to moveToNeighbour, while an arrow goes
 * through prefsFieldNamed and prefsStep, and the result is written twice, as text by prefsStepText
 * and as a number by store. Fields are known by their object names, which tie kFields, kTabOrder
 * and the widgets together. The shared settings receive the number in their Prov members and also
 * supply the decimal separator.
 */
#include "ui/panel/prefs_keys.h"

#include <QWidget>

#include <cmath>
#include <iterator>

#include "settings/settings.h"
#include "ui/panel/key_steps.h"
#include "ui/panel/number_display.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

using namespace keysteps;

// A stepping field needs a row here and a case in both steppedValue and store; with no case in
// steppedValue the arrow key is taken but changes nothing. The unit carries its own leading space,
// so 15 shows as "15%" in PREzoneZoom and as "15 pt" in PREzoneCorps.
struct FieldRow {
    const char* outlet;
    PrefsField field;
    const char* unit;
};

constexpr FieldRow kFields[] = {
    {"PREzoneEpaisseur", PrefsField::Epaisseur, " pt"},
    {"PREzoneZoom", PrefsField::Zoom, "%"},
    {"PREzoneAttache", PrefsField::Attache, " mm"},
    {"PREzoneArrondi", PrefsField::Arrondi, " pt"},
    {"PREzoneMargeHoriz", PrefsField::MargeHoriz, " pt"},
    {"PREzoneMargeVerti", PrefsField::MargeVerti, " pt"},
    {"PREzoneMagnetisme", PrefsField::Magnetisme, " pt"},
    {"PREzoneCorps", PrefsField::Corps, " pt"},
    {"PREzoneDecalageX", PrefsField::DecalageX, " pt"},
    {"PREzoneDecalageY", PrefsField::DecalageY, " pt"},
};

// The Tab order; the last wraps to the first.
constexpr const char* kTabOrder[] = {
    "PREzoneEpaisseur",  "PREzoneZoom",       "PREzoneAttache",    "PREzoneArrondi",
    "PREzoneMargeHoriz", "PREzoneMargeVerti", "PREzoneMagnetisme", "PREzoneCorps",
    "PREzoneDecalageX",  "PREzoneDecalageY",  "PREnomCalque",
};
constexpr int kTabCount = static_cast<int>(std::size(kTabOrder));

// Steps to multiples of 5, or of 50 with Shift. Going up takes the floor first, so 12 becomes 15,
// 15 becomes 20 and, with Shift, 120 becomes 150. Going down, 15 gives 15 / 5 - 1 = 2 and so 10;
// from 0 the result would be -5 and is held at 0.
double zoomSteps(Arrow arrow, double v) {
    switch (arrow) {
    case Arrow::Up:
        return std::floor(v / 5) * 5 + 5;
    case Arrow::ShiftUp:
        return std::floor(v / 50) * 50 + 50;
    case Arrow::Down:
        return atLeast(nearest(v / 5 - 1) * 5, 0);
    case Arrow::ShiftDown:
        return atLeast(nearest(v / 50 - 1) * 50, 0);
    }
    return v;
}

const FieldRow* rowOf(PrefsField field) {
    for (const FieldRow& row : kFields) {
        if (row.field == field)
            return &row;
    }
    return nullptr;
}

// The provisional copy a field writes.
void store(PrefsField field, double value) {
    Settings& s = settings;
    switch (field) {
    case PrefsField::Epaisseur:
        s.EpaisseurProv = value;
        break;
    case PrefsField::Zoom:
        s.ZoomProv = value;
        break;
    case PrefsField::Attache:
        s.LongueurAttacheProv = value;
        break;
    case PrefsField::Arrondi:
        s.RadiusProv = value;
        break;
    case PrefsField::MargeHoriz:
        s.MargeHorizProv = value;
        break;
    case PrefsField::MargeVerti:
        s.MargeVertiProv = value;
        break;
    case PrefsField::DecalageX:
        s.DecalageHorizTexteEtiquetteProv = value;
        break;
    case PrefsField::DecalageY:
        s.DecalageVertiTexteEtiquetteProv = value;
        break;
    case PrefsField::Magnetisme:
        s.DistanceMagnetismeProv = static_cast<int32_t>(value);
        break;
    case PrefsField::Corps:
        s.CorpsProv = value;
        break;
    }
}

} // namespace

std::optional<PrefsField> prefsFieldNamed(std::string_view outlet) {
    for (const FieldRow& row : kFields) {
        if (outlet == row.outlet)
            return row.field;
    }
    return std::nullopt;
}

namespace {

std::optional<double> steppedValue(PrefsField field, Arrow arrow, std::string_view text) {
    // Text that would read as an infinite number steps from 0 instead.
    const double v = leadingFloatChecked(text).value_or(0.0f);
    // Used by the tenthSteps fields alone; the others step from v.
    const double d = decimalEntryChecked(text, Sign::Unsigned).value_or(0.0f);
    switch (field) {
    case PrefsField::Epaisseur:
    case PrefsField::Corps:
        return tenthSteps(arrow, v, d, 0);
    case PrefsField::Zoom:
        return zoomSteps(arrow, v);
    // Passes no bound, where the other wholeSteps fields pass 0.
    case PrefsField::Attache:
        return wholeSteps(arrow, v, 5, std::nullopt);
    // Truncated here, before the text is built, so that the field does not show a fraction which
    // the integer cast in store would then drop.
    case PrefsField::Magnetisme:
        // Stored as an integer.
        return std::trunc(wholeSteps(arrow, v, 2, 0.0));
    case PrefsField::Arrondi:
    case PrefsField::MargeHoriz:
    case PrefsField::MargeVerti:
    case PrefsField::DecalageX:
    case PrefsField::DecalageY:
        return wholeSteps(arrow, v, 5, 0.0);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> prefsStep(PrefsField field, std::string_view command, std::string_view text) {
    const std::optional<Arrow> arrow = arrowOf(command);
    if (!arrow)
        return std::nullopt;
    const std::optional<double> stepped = steppedValue(field, *arrow, text);
    return stepped ? std::optional<double>(typeable(*stepped)) : std::nullopt;
}

std::string prefsStepText(PrefsField field, double value, char separator) {
    const FieldRow* row = rowOf(field);
    return shortText(value, row != nullptr ? row->unit : "", separator);
}

// Adding kTabCount - 1 steps back without a negative index: with 11 entries, going back from index
// 0 gives 10 % 11 = 10, the layer name, and going forward from 10 gives 11 % 11 = 0. A name
// outside the order gives an empty string, which ends the search in moveToNeighbour.
std::string prefsTabNeighbour(std::string_view outlet, bool forward) {
    for (int i = 0; i < kTabCount; ++i) {
        if (outlet == kTabOrder[i])
            return kTabOrder[(i + (forward ? 1 : kTabCount - 1)) % kTabCount];
    }
    return {};
}

bool DelegatePrefsTouchesEtiq::doCommandBySelector(QWidget* control, const std::string& command) {
    const bool tab = command == "insertTab:";
    const bool backtab = command == "insertBacktab:";
    // False leaves the command to the caller. From here on the answer is true, even when nothing
    // could be changed.
    if (!tab && !backtab && !arrowOf(command))
        return false;
    if (control == nullptr)
        return true;
    if (tab || backtab) {
        moveToNeighbour(control, tab);
        return true;
    }
    const std::optional<PrefsField> field = prefsFieldNamed(control->objectName().toStdString());
    // PREnomCalque is in the Tab order but has no row in kFields, so arrow commands there are
    // taken without effect.
    if (!field)
        return true;
    // The step starts from the text on show, not from the provisional copy, so a number typed but
    // not yet stored counts.
    const std::optional<double> value =
        prefsStep(*field, command, tk::fieldText(control).toStdString());
    // Leaves both the text and the copy untouched; a non-finite number must not reach the integer
    // cast in store either.
    if (!value || !std::isfinite(*value))
        return true;
    tk::setFieldText(
        control, QString::fromStdString(prefsStepText(*field, *value, settings.VirguleOuPoint)));
    store(*field, *value);
    return true;
}

// Starts from the control's name and tries each neighbour in turn. After kTabCount steps the
// search is back at the starting field, which is then selected again if it is the only usable one;
// if none is usable, nothing moves.
void DelegatePrefsTouchesEtiq::moveToNeighbour(QWidget* control, bool forward) {
    if (window_ == nullptr)
        return;
    std::string name = control->objectName().toStdString();
    // At most one round through the order; fields hidden or disabled are skipped.
    for (int i = 0; i < kTabCount; ++i) {
        name = prefsTabNeighbour(name, forward);
        if (name.empty())
            return;
        auto* next = window_->findChild<QWidget*>(QString::fromStdString(name));
        if (usable(next)) {
            tk::selectText(next);
            return;
        }
    }
}

} // namespace zor
