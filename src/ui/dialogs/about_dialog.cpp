/*
 * Fills and runs the about window and sends its ways of closing through the OK button.
 * ABOinitDialogue() sets the texts and fetches the web address, which must happen before
 * ABOadresseCBP() has an address to open. Escape and the close box click OK, so ABOok() remains
 * the one place that calls closeDialogWindow() with this dialog's position.
 */
#include "ui/dialogs/about_dialog.h"

#include <QCloseEvent>

#include "host/plugin_globals.h"
#include "settings/preferences.h"
#include "ui/dialogs/placement.h"
#include "ui/panel/dialog_frames.h"
#include "ui/panel/panel_controller.h"
#include "ui/toolkit/registry.h"
#include "ui/toolkit/services.h"
#include "ui_about_dialog.h"

namespace zor {

std::string makerWebAddress() {
    std::string address = kDefaultWebAddress;
    if (ai::gSuites != nullptr && ai::gSuites->preference != nullptr) {
        // Read into its own string, so a failed call can't disturb the built-in address.
        std::string stored;
        if (ai::gSuites->preference->GetStringPreference(kPrefsSection, kWebAddressKey, &stored) ==
            ai::kNoErr)
            address = stored;
    }
    return address;
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutDialogUi>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("ABOdialogue"));
    setWindowFlag(Qt::Window);
    // Keeps Qt from making either button the dialog's default when it takes the focus.
    ui->ABOadresse->setAutoDefault(false);
    ui->ABOokBT->setAutoDefault(false);
    connect(ui->ABOokBT, &QPushButton::clicked, this, &AboutDialog::ABOok);
    connect(ui->ABOadresse, &QPushButton::clicked, this, &AboutDialog::ABOadresseCBP);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
AboutDialog::~AboutDialog() = default;

void AboutDialog::registerControls() {
    tk::registerControl("GdialogueABO", this);
    tk::registerControl("GaboOKbouton", ui->ABOokBT);
}

void AboutDialog::ABOinitDialogue() {
    const QString name = QString::fromLatin1(kProductName);
    const QString version = QString::fromLatin1(kProductVersion);
    setWindowTitle(QStringLiteral("About QOR-%1").arg(name));
    QFont big = ui->ABOnom->font();
    big.setPointSize(28);
    big.setBold(true);
    ui->ABOnom->setFont(big);
    ui->ABOnom->setText(name);
    ui->ABOversion->setText(QStringLiteral("%1 %2").arg(name, version));
    webAddress_ = makerWebAddress();
    ui->ABOadresse->setText(QString::fromStdString(webAddress_));
    ui->ABOadresse->setToolTip(QStringLiteral("Rovavu on the web."));
    // With no address the button is hidden, so it can't be clicked to open an empty one.
    ui->ABOadresse->setHidden(webAddress_.empty());
    ui->ABOokBT->setText(QStringLiteral("OK"));
}

void AboutDialog::ABOok() {
    closeDialogWindow(this, PositionDialogueAbo);
}

void AboutDialog::ABOadresseCBP() {
    tk::openURL(webAddress_);
}

void AboutDialog::reject() {
    ui->ABOokBT->click();
}

void AboutDialog::closeEvent(QCloseEvent* event) {
    // Clicks OK only while the window is visible, so a close event for a window already hidden
    // doesn't run ABOok() again.
    if (isVisible())
        ui->ABOokBT->click();
    event->accept();
}

} // namespace zor
