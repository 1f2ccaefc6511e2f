#include "ui/toolkit/compact_fields.h"

#include <QComboBox>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

namespace tk {

namespace {

// The application's style with a narrower list arrow in editable combo boxes. The arrow and the
// edit field are the only parts it moves; drawing follows them, as the styles place their parts
// through the proxy.
class CompactFieldStyle : public QProxyStyle {
  public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || combo == nullptr || !combo->editable)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        constexpr int frame = 2;
        switch (part) {
        case SC_ComboBoxArrow:
            return visualRect(
                option->direction, r,
                QRect(r.right() + 1 - kCompactArrowWidth, r.top(), kCompactArrowWidth, r.height()));
        case SC_ComboBoxEditField:
            return visualRect(option->direction, r,
                              QRect(r.left() + frame, r.top() + frame,
                                    r.width() - frame - 1 - kCompactArrowWidth,
                                    r.height() - 2 * frame));
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

} // namespace

void useCompactFields(QWidget* root) {
    if (root == nullptr)
        return;
    auto* style = new CompactFieldStyle;
    style->setParent(root);
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (combo->isEditable())
            combo->setStyle(style);
    }
}

} // namespace tk
