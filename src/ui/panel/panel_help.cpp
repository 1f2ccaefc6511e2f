// The help pages' buttons and counter.
#include <QTextEdit>

#include "ui/panel/help_pages.h"
#include "ui/panel/panel_controller.h"
#include "ui/toolkit/text.h"
#include "ui_panel_view.h"

namespace zor {

// Clamps at page 1: from page 2 the counter reaches 1 and the button is disabled, and a call made
// on page 1 goes to 0 and is put back to 1.
void ZororadavaDialogue::PANaideAvant() {
    --PageAide;
    if (PageAide > 1) {
        ui->PANaidePageAvant->setToolTip(QStringLiteral("Help previous page."));
        ui->PANaidePageAvant->setEnabled(true);
    } else {
        ui->PANaidePageAvant->setToolTip(QStringLiteral("Help first page."));
        ui->PANaidePageAvant->setEnabled(false);
        PageAide = 1;
    }
    // Going back makes a next page reachable again, so this undoes the disabled state PANaideApres
    // sets on the last page.
    ui->PANaidePageApres->setToolTip(QStringLiteral("Help next page."));
    ui->PANaidePageApres->setEnabled(true);
    TexteAide();
}

void ZororadavaDialogue::PANaideApres() {
    ++PageAide;
    if (PageAide < NbrPages) {
        ui->PANaidePageApres->setToolTip(QStringLiteral("Help next page."));
        ui->PANaidePageApres->setEnabled(true);
    } else {
        ui->PANaidePageApres->setToolTip(QStringLiteral("Help last page."));
        ui->PANaidePageApres->setEnabled(false);
        PageAide = NbrPages;
    }
    ui->PANaidePageAvant->setToolTip(QStringLiteral("Help previous page."));
    ui->PANaidePageAvant->setEnabled(true);
    TexteAide();
}

void ZororadavaDialogue::TexteAide() {
    const std::string_view page = helpPageText(PageAide);
    // An empty page keeps the text already displayed, while the counter below still shows the new
    // number.
    if (!page.empty()) {
        QString text = QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()));
        // Each carriage return becomes one line feed, so a CR LF pair would show as two line
        // breaks.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        ui->PANaide->setPlainText(text);
    }
    ui->PANnumeroPage->setText(QString::fromStdString(tk::format("%d", int{PageAide}) + "/" +
                                                      tk::format("%d", int{NbrPages})));
}

} // namespace zor
