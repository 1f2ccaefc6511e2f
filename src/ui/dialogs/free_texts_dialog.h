// The free texts dialog "MODdialogue": the ten customisable free texts of the panel's free-text
// list. OK stores them and puts them into the panel's list; Cancel brings back the stored ones;
// Default puts the factory texts into the fields only. It is not modal: the panel's list opens
// it from its eleventh entry.
#pragma once

#include <memory>

#include <QDialog>

class QLineEdit;

namespace Ui {
class FreeTextsDialogUi;
}

namespace zor {

class FreeTextsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FreeTextsDialog(QWidget* parent = nullptr);
    ~FreeTextsDialog() override;

    // Fills the fields and the panel's list from the stored texts.
    void MODinitDialogue();
    void registerControls();
    // Field i (1 to 10), or null.
    QLineEdit* field(int i) const;

  public slots:
    void MODok();
    void MODannuler();
    void MODdefaut();

  protected:
    // Escape and the close box are Cancel.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+D in a field reaches the Default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Entries 0 to 9 of the panel's list take the ten fields' texts.
    void fillPanelList();

    std::unique_ptr<Ui::FreeTextsDialogUi> ui;
};

} // namespace zor
