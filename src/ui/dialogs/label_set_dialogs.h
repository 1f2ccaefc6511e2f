// The dialogs of the commands on the labels as a set: Renumber Labels, Check Labels and Parts
// List, each run modally from its menu item (their changes to the art happen inside that
// message, as one undo step), and the help window they share.
#pragma once

#include <QDialog>

#include "host/result.h"

class QLabel;
class QPushButton;

namespace zor {

ai::Err runRenumberDialog();
ai::Err runCheckDialog();
ai::Err runPartsListDialog();

// The help page of a command ("renumber", "check", "parts", "continue"), modally.
void showLabelHelp(const QString& page);

// The look the dialogs share with the panel: its small font, a title line, and a row of
// buttons at the bottom right (help on the left).
class LabelSetDialog : public QDialog {
  public:
    LabelSetDialog(const QString& name, const QString& title, const QString& helpPage);

  protected:
    // Ends the dialog's modal session and hides it.
    void finish();
    QPushButton* addButton(const QString& name, const QString& text);
    QLabel* message_ = nullptr;
    void reject() override { finish(); }
    void closeEvent(QCloseEvent* event) override;
    void showMessage(const QString& text);
    class QVBoxLayout* body_ = nullptr;
    class QHBoxLayout* buttons_ = nullptr;

  private:
    QString helpPage_;
};

} // namespace zor
