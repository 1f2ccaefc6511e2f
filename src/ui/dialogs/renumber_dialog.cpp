// "Renumber Labels…": the order, the start value and the increment; Renumber carries it out.
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "labelset/renumber.h"
#include "settings/settings.h"
#include "ui/dialogs/label_set_dialogs.h"
#include "ui/toolkit/windows.h"

namespace zor {
namespace {

// Collects a RenumberRequest from the four fields and carries it out once. Input that fails a
// check leaves the dialog open with a message; once the request passes, the dialog closes whether
// or not the renumbering succeeds, and the error goes to the caller through result().
class RenumberDialog : public LabelSetDialog {
  public:
    RenumberDialog()
        : LabelSetDialog(QStringLiteral("LABrenumber"),
                         QStringLiteral("Renumber labels (QOR-Rovavu)."),
                         QStringLiteral("renumber")) {
        auto* form = new QFormLayout;
        scope_ = new QComboBox(this);
        scope_->setObjectName(QStringLiteral("LABrenumberScope"));
        // The item order must follow RenumberScope, since renumber() casts the index to it. The
        // same holds for the order box below and LabelOrder.
        scope_->addItems({QStringLiteral("All the labels"), QStringLiteral("Selected labels")});
        scope_->setToolTip(QStringLiteral("The labels of the document, or those selected."));
        order_ = new QComboBox(this);
        order_->setObjectName(QStringLiteral("LABrenumberOrder"));
        order_->addItems({QStringLiteral("Creation order"), QStringLiteral("Reading order"),
                          QStringLiteral("Clockwise")});
        order_->setToolTip(QStringLiteral(
            "Creation order: as the labels were drawn. Reading order: rows from top to bottom, "
            "left to right. Clockwise: around the drawing's centre, from twelve o'clock."));
        start_ = new QLineEdit(QStringLiteral("1"), this);
        start_->setObjectName(QStringLiteral("LABrenumberStart"));
        start_->setToolTip(QStringLiteral("First value: a number, or letters (A, a)."));
        // Starts from the increment in the settings, with 0 replaced by 1: a setting of 5 shows
        // "5", a setting of 0 shows "1". A value typed here isn't written back to the settings.
        increment_ = new QLineEdit(
            QString::number(settings.IncrementNbr == 0 ? 1 : settings.IncrementNbr), this);
        increment_->setObjectName(QStringLiteral("LABrenumberIncrement"));
        increment_->setToolTip(QStringLiteral("Step between two labels."));
        form->addRow(QStringLiteral("Labels"), scope_);
        form->addRow(QStringLiteral("Order"), order_);
        form->addRow(QStringLiteral("Start"), start_);
        form->addRow(QStringLiteral("Increment"), increment_);
        body_->addLayout(form);
        auto* note = new QLabel(
            QStringLiteral("The labels counted like the start value (numbers, capitals or small "
                           "letters) are renumbered; each keeps its fixed texts, its shape and "
                           "its style."),
            this);
        note->setWordWrap(true);
        body_->addWidget(note);
        QPushButton* cancel =
            addButton(QStringLiteral("LABrenumberCancel"), QStringLiteral("Cancel"));
        QPushButton* ok = addButton(QStringLiteral("LABrenumberOK"), QStringLiteral("Renumber"));
        // addButton turned auto-default off, so this one button answers Return from any of the
        // fields.
        ok->setDefault(true);
        connect(cancel, &QPushButton::clicked, this, [this] { finish(); });
        connect(ok, &QPushButton::clicked, this, [this] { renumber(); });
    }

    ai::Err result() const { return result_; }

  private:
    // The checks run before renumberLabels, so a refused request changes no label and the user can
    // correct the field and try again.
    void renumber() {
        RenumberRequest request;
        request.scope = static_cast<RenumberScope>(std::max(0, scope_->currentIndex()));
        request.order = static_cast<LabelOrder>(std::max(0, order_->currentIndex()));
        request.start = start_->text().trimmed().toStdString();
        bool ok = false;
        // toInt sets ok to false for text such as "1.5", "two" or an empty field, and for numbers
        // too large for an int. " 2 " passes as 2 after trimming, and "-1" also passes this test,
        // so its sign is left to renumberProblem.
        const int increment = increment_->text().trimmed().toInt(&ok);
        if (!ok) {
            showMessage(QStringLiteral("The increment must be a whole number."));
            return;
        }
        request.increment = increment;
        // Problems with the request as a whole come back as a sentence to show; an empty string
        // means it can be carried out.
        if (const std::string problem = renumberProblem(request); !problem.empty()) {
            showMessage(QString::fromStdString(problem));
            return;
        }
        int count = 0;
        // The result is stored before finish(), because runRenumberDialog reads it as soon as the
        // modal session ends.
        result_ = renumberLabels(request, &count);
        finish();
    }

    QComboBox* scope_;
    QComboBox* order_;
    QLineEdit* start_;
    QLineEdit* increment_;
    // Stays kNoErr when the dialog is cancelled, so the caller sees a cancel as success.
    ai::Err result_ = ai::kNoErr;
};

} // namespace

// The dialog lives on the stack and outlasts the modal session, so its result can still be read
// after runModal returns.
ai::Err runRenumberDialog() {
    RenumberDialog dialog;
    tk::runModal(&dialog);
    return dialog.result();
}

} // namespace zor
