// "Check Labels…": the problems of the labels as a list; choosing an entry shows its label.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "host/plugin_globals.h"
#include "labelset/check.h"
#include "settings/settings.h"
#include "ui/dialogs/label_set_dialogs.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

// Keeps the labels found and the problems found in them side by side. Each entry refers to its
// label by index into labels_, so the two vectors must come from the same check, and list rows
// must stay in the order of entries_.
class CheckDialog : public LabelSetDialog {
  public:
    CheckDialog()
        : LabelSetDialog(QStringLiteral("LABcheck"), QStringLiteral("Check labels (QOR-Rovavu)."),
                         QStringLiteral("check")) {
        summary_ = new QLabel(this);
        summary_->setObjectName(QStringLiteral("LABcheckSummary"));
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("LABcheckList"));
        list_->setMinimumSize(380, 220);
        body_->addWidget(summary_);
        body_->addWidget(list_);
        QPushButton* again =
            addButton(QStringLiteral("LABcheckAgain"), QStringLiteral("Check Again"));
        QPushButton* close = addButton(QStringLiteral("LABcheckClose"), QStringLiteral("Close"));
        close->setDefault(true);
        connect(again, &QPushButton::clicked, this, [this] { check(); });
        connect(close, &QPushButton::clicked, this, [this] { finish(); });
        // Follows the current row, so moving through the list with the arrow keys shows labels
        // just as a click does.
        connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { show(row); });
    }

    // Starts afresh each time: the old rows and entries go first, so if there are no suites or the
    // search fails, the list stays empty and the error is returned.
    ai::Err check() {
        list_->clear();
        entries_.clear();
        ai::Suites* s = ai::gSuites;
        if (s == nullptr)
            return ai::kNoSuiteErr;
        if (const ai::Err e = findLabels(*s, &labels_))
            return e;
        // The distance passed on is at least 1, even if the setting is 0 or negative.
        entries_ = checkLabels(*s, labels_, std::max<int32_t>(settings.DistanceMagnetisme, 1),
                               settings.IncrementNbr);
        for (const CheckEntry& entry : entries_)
            list_->addItem(QString::fromStdString(entry.text));
        // Three wordings, for none, one and several problems; the label count is that of all
        // labels found, not only of those with problems.
        summary_->setText(entries_.empty()
                              ? QStringLiteral("No problem found in %1 labels.").arg(labels_.size())
                          : entries_.size() == 1
                              ? QStringLiteral("1 problem found in %1 labels.").arg(labels_.size())
                              : QStringLiteral("%1 problems found in %2 labels.")
                                    .arg(entries_.size())
                                    .arg(labels_.size()));
        return ai::kNoErr;
    }

  private:
    // The chosen entry's label is selected and brought into view; the message says where.
    void show(int row) {
        // The row is -1 when the list has no current entry, as after it is cleared, so it is
        // tested before the cast to an unsigned index.
        if (row < 0 || static_cast<std::size_t>(row) >= entries_.size() || ai::gSuites == nullptr)
            return;
        const LabelArt& label = labels_[entries_[static_cast<std::size_t>(row)].label];
        // Without the selection suite nothing is selected or scrolled, but the message still
        // appears.
        if (ai::SelectionSuite* selection = ai::gSuites->selection) {
            selection->SetSelectedArt({label.group});
            selection->ShowArt(label.group);
        }
        // The place given is the middle of the label's box, to one decimal: left 10 and right 25
        // give x 17.5.
        const ai::RealRect box = labelBox(*ai::gSuites, label);
        showMessage(QStringLiteral("Label %1 at x %2, y %3.")
                        .arg(QString::fromStdString(label.contents))
                        .arg((box.left + box.right) / 2, 0, 'f', 1)
                        .arg((box.top + box.bottom) / 2, 0, 'f', 1));
    }

    QLabel* summary_;
    QListWidget* list_;
    std::vector<LabelArt> labels_;
    std::vector<CheckEntry> entries_;
};

} // namespace

// The first check runs before the window opens, so its result is there at once. The dialog opens
// even if that check failed, and the error returned is that of the first check; later ones from
// the Check Again button don't change it.
ai::Err runCheckDialog() {
    CheckDialog dialog;
    const ai::Err error = dialog.check();
    tk::runModal(&dialog);
    return error;
}

} // namespace zor
