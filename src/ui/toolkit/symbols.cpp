#include "ui/toolkit/symbols.h"

#include "ui/toolkit/controls.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>

// The symbols are Qt resources of the plug-in that nothing refers to by symbol, so the static
// library's linker would drop them: they are registered on first use. Q_INIT_RESOURCE must be
// used outside any namespace.
static void InitSymbolResources() {
    Q_INIT_RESOURCE(zororadava_symbols);
}

namespace tk {
namespace {

void applySymbol(QWidget* control, const QString& name) {
    const QColor colour = control->palette().color(QPalette::WindowText);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const int side = std::max(12, std::min(button->width(), button->height()) - 8);
        button->setText(QString());
        button->setIconSize(QSize(side, side));
        const QIcon icon = symbolIcon(name, colour, side);
        // A choice button shows the image of its state; the symbol serves both states.
        if (auto* choice = qobject_cast<ChoiceButton*>(button))
            choice->setStateIcon(0, icon);
        else
            button->setIcon(icon);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        const int side = std::max(12, std::min(label->width(), label->height()) - 2);
        label->setText(QString());
        label->setPixmap(symbolIcon(name, colour, side).pixmap(side, side));
    }
}

// Draws the symbol again in the new text colour after a change of the interface's theme.
class SymbolRefresher : public QObject {
  public:
    SymbolRefresher(QWidget* control, const QString& name)
        : QObject(control), control_(control), name_(name) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ && event->type() == QEvent::PaletteChange)
            applySymbol(control_, name_);
        return false;
    }

  private:
    QWidget* control_;
    QString name_;
};

} // namespace

QIcon symbolIcon(const QString& name, const QColor& colour, int size) {
    static const bool registered = (InitSymbolResources(), true);
    (void)registered;
    QFile file(QStringLiteral(":/Zororadava/symbols/") + name + QStringLiteral(".svg"));
    if (size <= 0 || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", colour.name().toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void showSymbol(QWidget* control, const QString& name) {
    if (control == nullptr)
        return;
    control->setProperty("symbol", name);
    applySymbol(control, name);
    new SymbolRefresher(control, name); // owned by the control
}

} // namespace tk
