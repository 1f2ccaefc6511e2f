// "Parts List…": a description per label value, the table placed in a corner of the drawing,
// and the list written as CSV.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "host/plugin_globals.h"
#include "labelset/parts_list.h"
#include "ui/dialogs/label_set_dialogs.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

// Edits the descriptions in rows_, where row n of list_ shows rows_[n]. The two are filled
// together in load() and neither is reordered afterwards, so the list's current row serves as the
// index into rows_. Errors met while the dialog is open are kept in result_ for the caller.
class PartsListDialog : public LabelSetDialog {
  public:
    PartsListDialog()
        : LabelSetDialog(QStringLiteral("LABparts"), QStringLiteral("Parts list (QOR-Rovavu)."),
                         QStringLiteral("parts")) {
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("LABpartsList"));
        list_->setMinimumSize(380, 200);
        description_ = new QLineEdit(this);
        description_->setObjectName(QStringLiteral("LABpartsDescription"));
        description_->setToolTip(QStringLiteral("Description of the chosen value (Return)."));
        corner_ = new QComboBox(this);
        corner_->setObjectName(QStringLiteral("LABpartsCorner"));
        // The order of these items matters: placeTable casts the index straight to TableCorner.
        corner_->addItems({QStringLiteral("Top left"), QStringLiteral("Top right"),
                           QStringLiteral("Bottom left"), QStringLiteral("Bottom right")});
        file_ = new QLineEdit(this);
        file_->setObjectName(QStringLiteral("LABpartsFile"));
        file_->setToolTip(QStringLiteral("The CSV file to write."));
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(file_, 1);
        auto* choose = new QPushButton(QStringLiteral("Choose\u2026"), this);
        choose->setObjectName(QStringLiteral("LABpartsChoose"));
        choose->setAutoDefault(false);
        fileRow->addWidget(choose);
        auto* exportCsv = new QPushButton(QStringLiteral("Export CSV"), this);
        exportCsv->setObjectName(QStringLiteral("LABpartsExport"));
        exportCsv->setAutoDefault(false);
        fileRow->addWidget(exportCsv);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Description"), description_);
        form->addRow(QStringLiteral("Corner"), corner_);
        form->addRow(QStringLiteral("CSV file"), fileRow);
        body_->addWidget(list_);
        body_->addLayout(form);
        QPushButton* place = addButton(QStringLiteral("LABpartsPlace"), QStringLiteral("Place"));
        // No default button: Return in the description stores it and keeps the dialog open.
        QPushButton* close = addButton(QStringLiteral("LABpartsClose"), QStringLiteral("Close"));
        // Connected before load() fills the list, so that selecting the first row there also fills
        // the description field.
        connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { chosen(row); });
        // Qt emits this on Return and when the field loses the keyboard. Clicking another row
        // takes the focus first, so the text is stored under the old row before the current row
        // changes.
        connect(description_, &QLineEdit::editingFinished, this, [this] { storeDescription(); });
        connect(place, &QPushButton::clicked, this, [this] { placeTable(); });
        connect(choose, &QPushButton::clicked, this, [this] { chooseFile(); });
        connect(exportCsv, &QPushButton::clicked, this, [this] { exportFile(); });
        connect(close, &QPushButton::clicked, this, [this] { finish(); });
    }

    // Called before the dialog is shown, since an error here means it doesn't open at all. A
    // document without labels is no error: the dialog opens with a message and the description
    // field disabled.
    ai::Err load() {
        ai::Suites* s = ai::gSuites;
        if (s == nullptr)
            return ai::kNoSuiteErr;
        if (const ai::Err e = findLabels(*s, &labels_))
            return e;
        rows_ = partRows(*s, labels_);
        list_->clear();
        for (const PartRow& row : rows_)
            list_->addItem(rowText(row));
        description_->setEnabled(!rows_.empty());
        if (!rows_.empty())
            list_->setCurrentRow(0);
        else
            showMessage(QStringLiteral("There is no label in the document."));
        return ai::kNoErr;
    }

    ai::Err result() const { return result_; }

  private:
    // Value "3" with description "Bolt" is shown as "3: Bolt".
    static QString rowText(const PartRow& row) {
        return QString::fromStdString(row.value) + QStringLiteral(": ") +
               QString::fromStdString(row.description);
    }

    // Qt passes -1 when no row is current; the field then keeps its text. setText doesn't emit
    // editingFinished, so showing a description never stores it.
    void chosen(int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
            return;
        description_->setText(
            QString::fromStdString(rows_[static_cast<std::size_t>(row)].description));
    }

    // Also called by placeTable and exportFile, because a click on a button doesn't take the focus
    // from the field on every platform and the last text may still be unstored.
    void storeDescription() {
        const int row = list_->currentRow();
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || ai::gSuites == nullptr)
            return;
        PartRow& part = rows_[static_cast<std::size_t>(row)];
        const std::string text = description_->text().trimmed().toStdString();
        // Spaces at the ends don't count, so "Bolt " leaves "Bolt" as it is. Without this test,
        // merely leaving the field would write to the document.
        if (text == part.description)
            return;
        part.description = text;
        list_->item(row)->setText(rowText(part));
        // If the write fails, the new text still stays in rows_ and the list, so the table and the
        // CSV use it. The error is kept, and a later success doesn't clear it.
        if (const ai::Err e = storePartDescription(*ai::gSuites, labels_, part))
            result_ = e;
    }

    void placeTable() {
        storeDescription();
        if (ai::gSuites == nullptr)
            return;
        // An index of -1, meaning no current item, becomes 0, the first corner.
        const auto corner = static_cast<TableCorner>(std::max(0, corner_->currentIndex()));
        const ai::Err e = placePartsList(*ai::gSuites, rows_, corner);
        // kLockedErr isn't passed on to the caller, but like other errors it clears the message
        // line.
        if (e != ai::kNoErr && e != ai::kLockedErr)
            result_ = e;
        showMessage(e == ai::kNoErr
                        ? QStringLiteral("The parts list is placed on the layer \"%1\".")
                              .arg(QString::fromLatin1(kPartsListLayer))
                        : QString());
    }

    // Only fills in the path; exportFile does the writing. Cancelling gives an empty path, and the
    // earlier one is kept.
    void chooseFile() {
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Export the parts list"), file_->text(),
            QStringLiteral("CSV files (*.csv);;All files (*)"));
        if (!path.isEmpty())
            file_->setText(path);
    }

    void exportFile() {
        storeDescription();
        // An empty string means success; otherwise the string is the message to show. A failed
        // export doesn't touch result_.
        const std::string problem = writePartsListCsv(rows_, file_->text().trimmed().toStdString());
        showMessage(problem.empty() ? QStringLiteral("%1 rows written.").arg(rows_.size())
                                    : QString::fromStdString(problem));
    }

    QListWidget* list_;
    QLineEdit* description_;
    QComboBox* corner_;
    QLineEdit* file_;
    // Kept from load() because storePartDescription needs the labels as well as the row.
    std::vector<LabelArt> labels_;
    std::vector<PartRow> rows_;
    ai::Err result_ = ai::kNoErr;
};

} // namespace

// A load error returns before any window appears. Otherwise runModal blocks until finish(), and
// the last error kept during the session is returned.
ai::Err runPartsListDialog() {
    PartsListDialog dialog;
    if (const ai::Err e = dialog.load())
        return e;
    tk::runModal(&dialog);
    return dialog.result();
}

} // namespace zor
