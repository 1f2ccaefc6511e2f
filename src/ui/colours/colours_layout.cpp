// The dialog's layouts per colour type and the colours of its labels.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "construction/colours.h"
#include "ui/colours/colours_dialog.h"
#include "ui/colours/sliders.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/windows.h"
#include "ui_colours_dialog.h"

namespace zor::colours {
namespace {

// Window heights per colour type, in points.
constexpr int kHeights[] = {213, 251, 271};

// The lower controls, by their distance from the window's bottom edge (y upwards); the
// buttons, the target selector, the lock and the target labels as the layouts move them, the
// others where the interface file puts them.
struct LowerControl {
    const char* name;
    int y;
};
constexpr LowerControl kLowerControls[] = {
    {"COUannulerBT", 12},
    {"COUdefautBT", 12},
    {"COUokBT", 12},
    {"COUcontoursFondsOuTexte", 61},
    {"COUcadenas", 61},
    {"COUtraitsLabel", 47},
    {"COUfondsLabel", 47},
    {"COUtexteLabel", 47},
    {"COUtypeCouleur", 92},
    {"COUCaseCouleurEtiq", 94},
    {"COUAvecSansFond", 98},
    {"COUdessinAnglePointeUn", 120},
    {"COUanglePointeUn", 121},
    {"COUdessinAnglePointeDeux", 92},
    {"COUanglePointeDeux", 93},
};

// Gray needs one sign and takes the first, CMYK uses all four, and for any other type none is
// shown, so RGB values stand without a sign.
void showPercentSigns(Ui::ColoursDialogUi& u, int32_t type) {
    QLabel* signs[] = {u.COUlabelPourCentUn, u.COUlabelPourCentDeux, u.COUlabelPourCentTrois,
                       u.COUlabelPourCentQuatre};
    const int shown = type == kColourGray ? 1 : (type == kColourCMYK ? 4 : 0);
    for (int i = 0; i < 4; ++i)
        signs[i]->setVisible(i < shown);
}

} // namespace

// Frame y counts upwards from the bottom edge, so a change of height must move y as well. With y
// 100 and height 213, a new height of 271 gives a bottom of 42, and the top stays at 313.
void ColoursDialog::setWindowHeight(int height) {
    // The top edge stays: the new bottom is the old bottom plus the old height minus the new.
    const tk::Frame old = tk::frame(window_);
    const double bottom = std::round(old.y + old.height - height);
    tk::setFrame(window_, {std::round(old.x), bottom, std::round(old.width), double(height)});
}

// Turns each distance from the bottom edge into Qt's y, which counts down from the top: in a
// window 213 high, a control 20 high at distance 12 goes to 213 - 12 - 20 = 181. It reads the
// window's current height, so it has to run after setWindowHeight(). A name that isn't found is
// skipped, and x is left alone.
void ColoursDialog::placeLowerControls() {
    const int contentHeight = window_->height();
    for (const LowerControl& c : kLowerControls) {
        if (auto* w = window_->findChild<QWidget*>(QString::fromLatin1(c.name)))
            w->move(w->x(), contentHeight - c.y - w->height());
    }
}

// Sets height and lower controls again for the active type without changing which channels are
// shown.
void ColoursDialog::fitWindow() {
    const int32_t type = settings.TypeCouleurActif;
    // The type indexes kHeights below, so a value outside the three types must leave here.
    if (type < kColourGray || type > kColourCMYK)
        return;
    setWindowHeight(kHeights[type]);
    placeLowerControls();
    // A field that still has the focus and is visible keeps it; otherwise the first channel of the
    // type gets it.
    QWidget* focused = window_->focusWidget();
    if (focused == nullptr || !focused->isVisible())
        tk::selectText(fields_[firstChannel(type)]);
}

void ColoursDialog::applyLayout(int32_t type) {
    switch (type) {
    case kColourGray:
        COUactiverZonesGris();
        break;
    case kColourRGB:
        COUactiverZonesRVB();
        break;
    case kColourCMYK:
        COUactiverZonesCMJN();
        break;
    default:
        break;
    }
}

// Shared by the three COUactiverZones methods. The type indexes kHeights without a check here, so
// callers must pass one of the three colour types. Channels are switched before the first field is
// selected, so that the field is already set visible by then.
void ColoursDialog::showChannelsOf(int32_t type) {
    for (int c = 0; c < kChannelCount; ++c) {
        const bool shown = channelType(static_cast<Channel>(c)) == type;
        sliders_[c]->setVisible(shown);
        fields_[c]->setVisible(shown);
        labels_[c]->setVisible(shown);
        // A channel may have no bar, so its entry can be null, unlike the slider, field and label.
        if (bars_[c] != nullptr)
            bars_[c]->setVisible(shown);
    }
    showPercentSigns(*ui_, type);
    setWindowHeight(kHeights[type]);
    placeLowerControls();
    tk::selectText(fields_[firstChannel(type)]);
}

void ColoursDialog::COUactiverZonesGris() {
    showChannelsOf(kColourGray);
}

void ColoursDialog::COUactiverZonesRVB() {
    showChannelsOf(kColourRGB);
}

void ColoursDialog::COUactiverZonesCMJN() {
    showChannelsOf(kColourCMYK);
}

// Follows the type of the colour in edit, which comes from provisionalType() and not from the
// active type in the settings. It switches only channel labels and percent signs; sliders, fields
// and window height stay as they are.
void ColoursDialog::COUajusteCouleurRovavu() {
    Ui::ColoursDialogUi& u = *ui_;
    const Settings& s = settings;
    const auto target = static_cast<ColourTarget>(s.ContourFondTexte);
    const int32_t type = provisionalType(target);
    for (int c = 0; c < kChannelCount; ++c)
        labels_[c]->setVisible(channelType(static_cast<Channel>(c)) == type);
    showPercentSigns(u, type);
    if (target == kTargetStroke || target == kTargetFill) {
        u.COUdessinAnglePointeUn->update();
        u.COUdessinAnglePointeDeux->update();
    }
    // With the lock on, the fill and text labels take the stroke's colour, whatever their own
    // provisional colours are.
    const QColor stroke = provisionalScreenColour(kTargetStroke);
    tk::setTextColor(u.COUtraitsLabel, stroke);
    tk::setTextColor(u.COUfondsLabel,
                     s.CadenasCouleursProv ? stroke : provisionalScreenColour(kTargetFill));
    tk::setTextColor(u.COUtexteLabel,
                     s.CadenasCouleursProv ? stroke : provisionalScreenColour(kTargetText));
}

} // namespace zor::colours
