#include "gui/panel_docks.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

#include "suites/preferences.h"

#include "suites/host.h"

namespace rvhost {

namespace {
// The host's own preference section, where the panels' places and shown states are kept.
constexpr const char* kHostSection = "Rovavu Host";
} // namespace

PanelDock::PanelDock(Host& host, ai::PanelHandle panel, QWidget* parent)
    : QDockWidget(parent), host_(host), panel_(panel), title_(new QLabel),
      collapseButton_(new QToolButton), flyoutButton_(new QToolButton), stack_(new QStackedWidget),
      holder_(new QWidget), collapsedIcon_(new QLabel) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 2, 2);
    collapseButton_->setAutoRaise(true);
    collapseButton_->setArrowType(Qt::DownArrow);
    collapseButton_->setToolTip(tr("Collapse"));
    connect(collapseButton_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed()); });
    flyoutButton_->setAutoRaise(true);
    flyoutButton_->setText(QStringLiteral("\u2261"));
    flyoutButton_->setToolTip(tr("Panel menu"));
    flyoutButton_->setPopupMode(QToolButton::InstantPopup);
    flyoutButton_->setObjectName(QStringLiteral("RovavuPanelFlyout"));
    auto* menu = new QMenu(flyoutButton_);
    connect(menu, &QMenu::aboutToShow, this, [this] { fillFlyoutMenu(); });
    flyoutButton_->setMenu(menu);
    auto* close = new QToolButton;
    close->setAutoRaise(true);
    close->setText(QStringLiteral("\u00D7"));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, [this] { this->close(); });
    row->addWidget(collapseButton_);
    row->addWidget(title_, 1);
    row->addWidget(flyoutButton_);
    row->addWidget(close);
    setTitleBarWidget(bar);

    // The filter sits on holder_, not on the dock, because the record's size is that of the
    // content without title bar or frame. The zero margins below let the view fill holder_
    // exactly.
    holder_->installEventFilter(this);
    auto* holderLayout = new QVBoxLayout(holder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    collapsedIcon_->setAlignment(Qt::AlignCenter);
    // The order fixes the page numbers that collapsed and setCollapsed rely on: 0 is the content,
    // 1 the icon.
    stack_->addWidget(holder_);
    stack_->addWidget(collapsedIcon_);
    setWidget(stack_);
    refresh();
}

void PanelDock::refresh() {
    const PanelRecord* rec = host_.panels().find(panel_);
    if (rec == nullptr)
        return;
    const QString title = QString::fromStdString(rec->title);
    setWindowTitle(title);
    setObjectName(QStringLiteral("RovavuPanel_") + QString::fromStdString(rec->id));
    title_->setText(title);
    if (rec->view && view_ != rec->view.get()) {
        view_ = rec->view.get();
        view_->setParent(holder_);
        holder_->layout()->addWidget(view_);
        view_->show();
    }
    const QSize size(rec->size.width, rec->size.height);
    if (rec->resizable) {
        holder_->setMinimumSize(rec->minSize.width, rec->minSize.height);
        holder_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        holder_->setFixedSize(size);
    }
    if (view_)
        view_->resize(size);
    const QImage icon = rec->collapsedIcon;
    collapsedIcon_->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
    if (icon.isNull())
        collapsedIcon_->setText(title);
    collapsedIcon_->setMinimumSize(32, 32);
    // Placement and visibility wait for the main window to be on screen; the first time, until
    // the window system shows it, as a panel shown before its main window would stand below it.
    if (parentWidget() != nullptr && !parentWidget()->isVisible())
        return;
    if (!placed_) {
        const QWindow* main = parentWidget() != nullptr ? parentWidget()->windowHandle() : nullptr;
        if (main != nullptr && !main->isExposed())
            return;
        placed_ = true;
        placeAtFirstShow();
        bool shown = true;
        if (host_.preferences().GetBooleanPreference(kHostSection, key("shown").c_str(), &shown) ==
                ai::kNoErr &&
            !shown && rec->shown) {
            host_.panels().Show(panel_, false);
            return; // the change comes back through refresh
        }
    }
    if (isFloating() && !rec->resizable)
        fitFloating();
    // A resizable panel's dock grows or shrinks by what its content lacks or has too much.
    if (isFloating() && rec->resizable && !collapsed() && holder_->size() != size) {
        resize(this->size() + (size - holder_->size()));
        keepOnScreen();
    }
    if (rec->shown == isHidden()) {
        setVisible(rec->shown);
        if (rec->shown)
            raise();
    }
    if (rec->shown != rememberedShown_) {
        rememberedShown_ = rec->shown;
        host_.preferences().PutBooleanPreference(kHostSection, key("shown").c_str(), rec->shown);
    }
}

// Builds the key from the record's id: Swatches and "x" give "Panel Swatches x". Changing this
// format would orphan the stored places and shown states.
std::string PanelDock::key(const char* what) const {
    const PanelRecord* rec = host_.panels().find(panel_);
    return "Panel " + (rec != nullptr ? rec->id : std::string()) + " " + what;
}

// The place the panel had when the last run ended; at the very first start, beside the main
// window (right of it, else left of it), so that it covers none of the artwork.
void PanelDock::placeAtFirstShow() {
    QWidget* main = parentWidget();
    const QScreen* screen = main != nullptr ? main->screen() : this->screen();
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize outer = frameGeometry().size().expandedTo(sizeHint());
    int32_t x = 0, y = 0;
    Preferences& prefs = host_.preferences();
    QPoint at;
    if (prefs.GetIntegerPreference(kHostSection, key("x").c_str(), &x) == ai::kNoErr &&
        prefs.GetIntegerPreference(kHostSection, key("y").c_str(), &y) == ai::kNoErr) {
        at = QPoint(x, y);
    } else if (main != nullptr) {
        const QRect frame = main->frameGeometry();
        const int gap = 8;
        at = QPoint(frame.right() + 1 + gap, frame.top());
        if (at.x() + outer.width() > avail.right() + 1)
            at.setX(frame.left() - gap - outer.width());
        if (at.x() < avail.left())
            at.setX(avail.right() + 1 - outer.width());
    }
    move(at);
    keepOnScreen();
}

// A panel that grows (its help shown) or a place remembered from a larger screen would reach past
// the screen's edge: the panel moves back in, by its left or top edge when it is larger.
void PanelDock::keepOnScreen() {
    if (!isFloating())
        return;
    // The screen the panel stands on, else (a place remembered from a screen that is gone) the
    // main window's.
    const QRect frame = frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize outer = frame.size().expandedTo(size());
    QPoint at = frame.topLeft();
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() + 1 - outer.width())));
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - outer.height())));
    if (at != frame.topLeft())
        move(at);
}

void PanelDock::moveEvent(QMoveEvent* event) {
    QDockWidget::moveEvent(event);
    // Only where the user leaves the floating panel counts, once it has its first place.
    if (!placed_ || !isFloating() || !isVisible())
        return;
    // The frame's corner is stored because move takes a window's frame position; storing the
    // content's corner would shift the panel at the next start.
    const QPoint at = frameGeometry().topLeft();
    host_.preferences().PutIntegerPreference(kHostSection, key("x").c_str(), at.x());
    host_.preferences().PutIntegerPreference(kHostSection, key("y").c_str(), at.y());
}

// A resizable panel the user resizes takes its new size through the panel suite, so that the
// plug-in reads what it shows.
bool PanelDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == holder_ && event->type() == QEvent::Resize && !collapsed()) {
        const PanelRecord* rec = host_.panels().find(panel_);
        const QSize size = holder_->size();
        // A size equal to the record's is not reported, which ends the circle of SetSize, refresh
        // and resize; one below the minimum is ignored.
        if (rec != nullptr && rec->resizable && size.width() >= rec->minSize.width &&
            size.height() >= rec->minSize.height &&
            (size.width() != rec->size.width || size.height() != rec->size.height))
            host_.panels().SetSize(panel_, ai::PanelSize{size.width(), size.height()});
    }
    return QDockWidget::eventFilter(watched, event);
}

// Without a parent the view is no longer deleted along with the dock. A later refresh takes it in
// again if the record still holds it, so the release has to come last.
void PanelDock::releaseView() {
    if (!view_)
        return;
    view_->hide();
    view_->setParent(nullptr);
    view_ = nullptr;
}

bool PanelDock::collapsed() const {
    return stack_->currentIndex() == 1;
}

void PanelDock::setCollapsed(bool collapsed) {
    // The page is switched first, since fitFloating and eventFilter ask collapsed.
    stack_->setCurrentIndex(collapsed ? 1 : 0);
    collapseButton_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    collapseButton_->setToolTip(collapsed ? tr("Expand") : tr("Collapse"));
    if (collapsed)
        stack_->setFixedSize(collapsedIcon_->sizeHint().expandedTo(QSize(32, 32)));
    else
        stack_->setFixedSize(holder_->size());
    if (isFloating())
        fitFloating();
}

// The floating dock takes the size of its content at once (a panel that hides its options
// shrinks now, not at the next layout pass).
void PanelDock::fitFloating() {
    if (!collapsed()) {
        stack_->setMinimumSize(0, 0);
        stack_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    for (QWidget* w : {static_cast<QWidget*>(holder_), static_cast<QWidget*>(stack_),
                       static_cast<QWidget*>(this)}) {
        if (w->layout() != nullptr)
            w->layout()->activate();
    }
    resize(sizeHint());
    keepOnScreen();
}

void PanelDock::fillFlyoutMenu() {
    QMenu* menu = flyoutButton_->menu();
    menu->clear();
    const PanelRecord* rec = host_.panels().find(panel_);
    const FlyoutMenuRecord* items = rec ? host_.flyoutMenus().find(rec->flyout) : nullptr;
    if (items == nullptr)
        return;
    for (const FlyoutItem& item : items->items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(item.text));
        a->setEnabled(item.enabled);
        // Copied, because item refers into the record, which may have changed by the time the
        // entry is chosen.
        const uint32_t n = item.number;
        connect(a, &QAction::triggered, this, [this, n] {
            host_.panels().chooseFlyoutItem(panel_, n);
            emit commandDone();
        });
    }
}

void PanelDock::closeEvent(QCloseEvent* event) {
    if (!closingWithWindow_)
        host_.panels().Show(panel_, false);
    QDockWidget::closeEvent(event);
}

PanelDocks::PanelDocks(Host& host, QMainWindow& window) : host_(host), window_(window) {
    observerId_ = host_.panels().changed.add([this](ai::PanelHandle p) { panelChanged(p); });
    for (ai::PanelHandle p : host_.panels().handles())
        panelChanged(p);
}

PanelDocks::~PanelDocks() {
    // The callback holds this, so it is removed before anything else is taken down.
    host_.panels().changed.remove(observerId_);
    releaseAll();
}

void PanelDocks::refreshAll() {
    for (auto& [index, dock] : docks_) {
        if (dock)
            dock->refresh();
    }
}

void PanelDocks::mainWindowShown() {
    if (!watching_ && window_.windowHandle() != nullptr) {
        watching_ = true;
        window_.windowHandle()->installEventFilter(this);
    }
    refreshAll();
}

bool PanelDocks::eventFilter(QObject* watched, QEvent* event) {
    // The window reads as exposed from the moment its expose event comes. Only the first one
    // matters: later ones come with every uncovered part of the window.
    if (event->type() == QEvent::Expose && watched == window_.windowHandle() &&
        window_.windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        refreshAll();
    }
    return QObject::eventFilter(watched, event);
}

void PanelDocks::closingWithWindow() {
    for (PanelDock* dock : docks())
        dock->closingWithWindow();
}

void PanelDocks::releaseAll() {
    for (auto& [index, dock] : docks_) {
        if (dock)
            dock->releaseView();
    }
}

PanelDock* PanelDocks::dockOf(ai::PanelHandle panel) const {
    // docks_ is keyed by the index alone, so the whole handle is also checked with find; one the
    // suite no longer knows gives null.
    const auto d = docks_.find(panel.index);
    return d == docks_.end() || host_.panels().find(panel) == nullptr ? nullptr : d->second.data();
}

std::vector<PanelDock*> PanelDocks::docks() const {
    std::vector<PanelDock*> out;
    for (const auto& [index, dock] : docks_) {
        if (dock)
            out.push_back(dock);
    }
    return out;
}

void PanelDocks::panelChanged(ai::PanelHandle panel) {
    const PanelRecord* rec = host_.panels().find(panel);
    auto existing = docks_.find(panel.index);
    if (rec == nullptr) {
        if (existing != docks_.end()) {
            if (existing->second)
                existing->second->deleteLater();
            docks_.erase(existing);
            emit docksChanged();
        }
        return;
    }
    if (existing != docks_.end() && existing->second) {
        existing->second->refresh();
        return;
    }
    auto* dock = new PanelDock(host_, panel, &window_);
    window_.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setFloating(true);
    // Hidden until it has its place: a floating dock would otherwise show with the main window,
    // before the window system knows whose tool window it is.
    dock->hide();
    connect(dock, &PanelDock::commandDone, this, &PanelDocks::commandDone);
    docks_[panel.index] = dock;
    dock->refresh();
    emit docksChanged();
}

} // namespace rvhost
