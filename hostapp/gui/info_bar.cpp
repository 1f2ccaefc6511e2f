/*
 * Shows the position and text that the tools publish, reading them all again whenever infoChanged
 * fires. The zoom takes a separate way: it is set from outside through showZoom().
 */
#include "gui/info_bar.h"

#include <QLabel>

#include "suites/host.h"

namespace rvhost {

namespace {

// A missing value, or one that is not a double, gives an empty label instead of a false 0. A value
// of 12.5 reads "X: 12.50 pt".
QString numberOf(const std::map<int32_t, ai::ToolInfoValue>& info, int32_t var, const char* name) {
    const auto v = info.find(var);
    if (v == info.end() || !std::holds_alternative<double>(v->second))
        return QString();
    return QStringLiteral("%1: %2 pt")
        .arg(QLatin1String(name))
        .arg(std::get<double>(v->second), 0, 'f', 2);
}

} // namespace

InfoBar::InfoBar(Host& host, QWidget* parent)
    : QStatusBar(parent), host_(host), x_(new QLabel(this)), y_(new QLabel(this)),
      text_(new QLabel(this)), zoom_(new QLabel(this)) {
    setObjectName(QStringLiteral("RovavuInfoBar"));
    x_->setMinimumWidth(90);
    y_->setMinimumWidth(90);
    addWidget(x_);
    addWidget(y_);
    addWidget(text_, 1);
    addPermanentWidget(zoom_);
    observerId_ = host_.tools().infoChanged.add([this] { refresh(); });
    refresh();
}

InfoBar::~InfoBar() {
    // The callback holds this, so it must be removed before the bar goes.
    host_.tools().infoChanged.remove(observerId_);
}

void InfoBar::refresh() {
    const auto& info = host_.tools().infoValues();
    x_->setText(numberOf(info, ai::kInfoPageX, "X"));
    y_->setText(numberOf(info, ai::kInfoPageY, "Y"));
    const auto t = info.find(ai::kInfoText);
    text_->setText(t != info.end() && std::holds_alternative<std::string>(t->second)
                       ? QString::fromStdString(std::get<std::string>(t->second))
                       : QString());
}

void InfoBar::showZoom(double zoom) {
    // Below 10 % one decimal is kept: a zoom of 1/32 shows "3.1 %", one of 1.5 "150 %".
    zoom_->setText(QStringLiteral("%1 %").arg(zoom * 100, 0, 'f', zoom < 0.1 ? 1 : 0));
}

QString InfoBar::positionText() const {
    return x_->text() + QLatin1Char(' ') + y_->text();
}

QString InfoBar::lineText() const {
    return text_->text();
}

} // namespace rvhost
