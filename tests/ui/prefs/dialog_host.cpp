#include "ui/prefs/dialog_host.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/toolkit/controls.h"

namespace dialogtest {

void typeInto(QWidget* field, const QString& text) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    // Typed over the whole text, as a user does, then the editing ends.
    edit->selectAll();
    edit->insert(text);
    emit edit->editingFinished();
}

} // namespace dialogtest
