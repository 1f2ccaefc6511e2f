/*
 * Turns editing commands from the dialog's value fields into focus moves and value steps.
 * doCommandBySelector() sorts a command into tab, step or other, and its result tells the caller
 * whether it was consumed. Tabs go to moveFocus(), which builds its ring afresh from the active
 * colour type. Steps go to step(), which reads the field's text, computes the new value with
 * steppedValue() and stores it through the settings for angles or the dialog for channels.
 */
#include "ui/colours/keyboard.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

#include "ui/colours/colour_views.h"
#include "ui/colours/colours_dialog.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"

namespace zor::colours {
namespace {

bool isStep(const std::string& command) {
    return command == "moveUp:" || command == "moveDown:" ||
           command == "moveUpAndModifySelection:" || command == "moveDownAndModifySelection:";
}

bool isTab(const std::string& command) {
    return command == "insertTab:" || command == "insertBacktab:";
}

// Plain steps add or subtract 1 and round to a whole number. Shift steps work in tens: 17 up gives
// 2.7, rounded to 3, so 30; 17 down gives 0.7, rounded to 1, so 10. The limit comes after the
// rounding, so 250 with a maximum of 255 goes to 260 and is cut to 255.
double steppedValueOrMinusZero(const std::string& command, double v, double maximum) {
    if (command == "moveUp:")
        return std::min(roundHalfAway(v + 1), maximum);
    if (command == "moveDown:")
        return std::max(roundHalfAway(v - 1), 0.0);
    if (command == "moveUpAndModifySelection:")
        return std::min(10 * roundHalfAway(v / 10 + 1), maximum);
    if (command == "moveDownAndModifySelection:")
        return std::max(10 * roundHalfAway(v / 10 - 1), 0.0);
    return v;
}

} // namespace

double steppedValue(const std::string& command, double v, double maximum) {
    // Adding 0 turns a rounded -0 (down from 0.4) into 0.
    return steppedValueOrMinusZero(command, v, maximum) + 0.0;
}

bool DelegateCouleursEtiq::doCommandBySelector(QWidget* control, const std::string& command) {
    if (isTab(command)) {
        moveFocus(control, command == "insertTab:");
        return true;
    }
    if (isStep(command)) {
        step(control, command);
        return true;
    }
    return false;
}

void DelegateCouleursEtiq::moveFocus(QWidget* control, bool forward) {
    // The ring: both angle fields, then the fields of the type shown.
    std::vector<QWidget*> ring = {dialog_.angleField(1), dialog_.angleField(2)};
    const int32_t type = settings.TypeCouleurActif;
    const Channel first = firstChannel(type);
    // Relies on the channels of one type having consecutive values from the first one on.
    for (int32_t i = 0; i < channelCount(type); ++i)
        ring.push_back(dialog_.field(static_cast<Channel>(first + i)));
    // A control outside the ring moves nothing, though the command still counts as consumed.
    const auto at = std::find(ring.begin(), ring.end(), control);
    if (at == ring.end())
        return;
    const std::size_t i = static_cast<std::size_t>(at - ring.begin());
    const std::size_t n = ring.size();
    // Going back adds n - 1 because the index is unsigned: from 0 in a ring of 5 it gives 4, the
    // last field.
    tk::selectText(ring[forward ? (i + 1) % n : (i + n - 1) % n]);
}

// An angle is written to its setting here, then shown in the field, and its picture is repainted
// if it is registered. A channel is handed to setChannel() instead. A control that is neither is
// left unchanged.
void DelegateCouleursEtiq::step(QWidget* control, const std::string& command) {
    for (int arrowhead : {1, 2}) {
        if (control != dialog_.angleField(arrowhead))
            continue;
        const double v = typedValue(tk::fieldText(control).toStdString(), 90);
        const double angle = steppedValue(command, v, 90);
        (arrowhead == 1 ? settings.AnglePointe1Prov : settings.AnglePointe2Prov) = angle;
        tk::setFieldText(control, QString::fromStdString(angleFieldText(angle)));
        if (QWidget* picture =
                tk::findControl(arrowhead == 1 ? "GdessinAnglePointeUn" : "GdessinAnglePointeDeux"))
            picture->update();
        return;
    }
    for (int32_t c = 0; c < kChannelCount; ++c) {
        const Channel channel = static_cast<Channel>(c);
        if (control != dialog_.field(channel))
            continue;
        const double maximum = channelMaximum(channel);
        const double v = typedValue(tk::fieldText(control).toStdString(), maximum);
        dialog_.setChannel(channel, steppedValue(command, v, maximum));
        return;
    }
}

} // namespace zor::colours
