#include "ui/panel/drawn_views.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "host/plugin_globals.h"
#include "ui/panel/panel_theme.h"
#include "ui/toolkit/drawing.h"
#include "ui/toolkit/registry.h"

namespace zor {

namespace {
// Where the cover goes while the tool is selected: beyond the widest panel.
constexpr int kCoverAwayX = 500;
} // namespace

DrawnView::DrawnView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

BoutonReveilEtiq::BoutonReveilEtiq(QWidget* parent) : DrawnView(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void BoutonReveilEtiq::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), tk::calibratedRGB(RougeTheme, VertTheme, BleuTheme, 0.5));
}

void BoutonReveilEtiq::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (OutilSelectionne)
        return;
    move(kCoverAwayX, y());
    OutilSelectionne = true;
    if (auto* button = tk::findControl<QAbstractButton>("GbidonActiveOutilEtiq"))
        button->click();
}

} // namespace zor
