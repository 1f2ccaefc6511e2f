/*
 * Builds a column of tool buttons from the host's tool records and keeps it in step with the
 * current tool. rebuild() makes slots, buttons, menus and shortcut actions afresh when the tools
 * or the palette change; showSelection() then sets the icon, tooltip and checked state of the
 * buttons in place. Clicks, menu entries and letters all go through choose(), which hands the
 * tool's name to the host. Tool numbers serve throughout as indexes into the host's tool list, and
 * button callbacks hold slot indexes, so both must stay valid until the next rebuild.
 */
#include "gui/toolbox.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "suites/data_filters.h"
#include "suites/host.h"

namespace rvhost {

namespace {

// Four characters packed into one 32-bit value, the first in the highest byte.
constexpr int32_t kIconResourceType = ('P' << 24) | ('N' << 16) | ('G' << 8) | 'I';

// 48 device pixels at a ratio of 2 make a canvas of 24 by 24 units, the toolbar's icon size. The
// drawing functions below therefore use coordinates from 0 to 24 and stay sharp on dense screens.
QPixmap blankIcon() {
    QPixmap pm(48, 48);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    return pm;
}

// The fallback icon: the first letter of the title, in upper case, inside a rounded frame. An
// empty title leaves just the frame.
QIcon letterIcon(const QString& title, const QColor& ink) {
    QPixmap pm = blankIcon();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2));
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 3, 3);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, title.left(1).toUpper());
    return QIcon(pm);
}

} // namespace

QIcon selectionToolIcon(const QColor& ink) {
    QPixmap pm = blankIcon();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(7, 3);
    arrow.lineTo(7, 19);
    arrow.lineTo(11, 15);
    arrow.lineTo(14, 21);
    arrow.lineTo(16.5, 20);
    arrow.lineTo(13.5, 14);
    arrow.lineTo(19, 14);
    arrow.closeSubpath();
    p.fillPath(arrow, ink);
    return QIcon(pm);
}

QIcon eyedropperToolIcon(const QColor& ink) {
    QPixmap pm = blankIcon();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 19), QPointF(14, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The turn by 45 degrees applies to the bulb alone; restore() brings back plain coordinates
    // for the drop at the tip.
    p.save();
    p.translate(16, 8);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-3.5, -6, 7, 12), 2, 2);
    p.restore();
    p.drawEllipse(QPointF(4.5, 19.5), 1.5, 1.5);
    return QIcon(pm);
}

Toolbox::Toolbox(Host& host, QWidget* parent) : QToolBar(parent), host_(host) {
    setObjectName(QStringLiteral("RovavuToolbox"));
    setWindowTitle(tr("Tools"));
    setOrientation(Qt::Vertical);
    setMovable(false);
    setIconSize(QSize(24, 24));
    // The order matters: the destructor removes entry 0 from toolsChanged and entry 1 from
    // selectionChanged.
    observerIds_ = {host_.tools().toolsChanged.add([this] { rebuild(); }),
                    host_.tools().selectionChanged.add([this] { showSelection(); })};
    rebuild();
}

// The callbacks capture this, and the host's tools can outlive the toolbar, so both must be
// removed here.
Toolbox::~Toolbox() {
    host_.tools().toolsChanged.remove(observerIds_[0]);
    host_.tools().selectionChanged.remove(observerIds_[1]);
}

void Toolbox::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

// A tool without a plug-in is one of the host's own and gets a drawn icon. For the others the dark
// icon is used when the theme is dark and the record has one, else the normal icon; if no id is
// set or the image does not load, the letter icon stands in.
QIcon Toolbox::iconOf(int16_t number) const {
    const ToolRecord& rec = host_.tools().tools()[size_t(number)];
    const QColor ink = palette().color(QPalette::WindowText);
    if (rec.plugin.isNull())
        return rec.name == kSelectToolName ? selectionToolIcon(ink) : eyedropperToolIcon(ink);
    const PluginRecord* plugin = host_.plugins().find(rec.plugin);
    const int32_t id = host_.theme().dark() && rec.data.darkIconResID != 0
                           ? rec.data.darkIconResID
                           : rec.data.normalIconResID;
    if (plugin != nullptr && id != 0) {
        const QPixmap pm(resourcePath(plugin->name, kIconResourceType, id, nullptr));
        if (!pm.isNull())
            return QIcon(pm);
    }
    return letterIcon(QString::fromStdString(rec.data.title.empty() ? rec.name : rec.data.title),
                      ink);
}

void Toolbox::assignShortcuts() {
    letters_.clear();
    letters_[kSelectToolName] = QStringLiteral("V");
    letters_[kEyedropperToolName] = QStringLiteral("I");
    QString taken = QStringLiteral("VI");
    for (const ToolRecord& rec : host_.tools().tools()) {
        if (rec.gone || rec.plugin.isNull())
            continue;
        // The first free letter of the title, else the first free letter of the alphabet.
        const QString title = QString::fromStdString(rec.data.title + rec.name).toUpper() +
                              QStringLiteral("ABCDEFGHJKLMNOPQRSTUWXYZ");
        for (const QChar c : title) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && !taken.contains(c)) {
                letters_[rec.name] = QString(c);
                taken += c;
                break;
            }
        }
    }
}

void Toolbox::rebuild() {
    clear();
    slots_.clear();
    // These actions belong to the toolbar object and were added to the parent widget, so clear()
    // does not reach them. Left alive, they would make their letters ambiguous with the new
    // actions.
    for (QAction* a : shortcutActions_)
        delete a;
    shortcutActions_.clear();
    assignShortcuts();

    const auto& tools = host_.tools().tools();
    std::map<int32_t, size_t> slotOfToolset;
    std::vector<int32_t> groupOfSlot;
    for (const ToolRecord& rec : tools) {
        if (rec.gone)
            continue;
        // slots_.size() is the index the new slot is about to get; try_emplace ignores it when the
        // toolset already has a slot. The first tool of a toolset thus decides the slot's group
        // and the tool it shows at first.
        auto [it, fresh] = slotOfToolset.try_emplace(rec.toolset, slots_.size());
        if (fresh) {
            slots_.push_back(Slot{nullptr, {}, rec.number});
            groupOfSlot.push_back(rec.group);
        }
        slots_[it->second].tools.push_back(rec.number);
    }
    // Slots of one group sit together, groups in the order they first appear.
    std::vector<size_t> order;
    std::vector<int32_t> groups;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (std::find(groups.begin(), groups.end(), groupOfSlot[i]) == groups.end())
            groups.push_back(groupOfSlot[i]);
    }
    // With slots of groups 1, 2, 1 the buttons come out as slots 0 and 2, a separator, then slot
    // 1. The indexes into slots_ do not change; only the order on screen does.
    for (int32_t g : groups) {
        if (!order.empty())
            addSeparator();
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (groupOfSlot[i] != g)
                continue;
            Slot& slot = slots_[i];
            auto* button = new QToolButton(this);
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setIconSize(iconSize());
            button->installEventFilter(this);
            // eventFilter() finds the slot of a double-clicked button through this property.
            button->setProperty("rovavuSlot", int(i));
            // Captures the index, not the tool, so that a click picks whatever the slot shows at
            // that moment.
            connect(button, &QToolButton::clicked, this, [this, i] { choose(slots_[i].shown); });
            if (slot.tools.size() > 1) {
                auto* menu = new QMenu(button);
                for (int16_t n : slot.tools) {
                    const ToolRecord& rec = tools[size_t(n)];
                    QAction* a = menu->addAction(iconOf(n), QString::fromStdString(rec.data.title));
                    connect(a, &QAction::triggered, this, [this, n] { choose(n); });
                }
                button->setMenu(menu);
                // A short click still selects the shown tool; holding the button down opens the
                // menu.
                button->setPopupMode(QToolButton::DelayedPopup);
            }
            slot.button = button;
            addWidget(button);
            order.push_back(i);
        }
    }
    // One window-wide action per tool letter.
    for (const ToolRecord& rec : tools) {
        const auto letter = letters_.find(rec.name);
        if (rec.gone || letter == letters_.end())
            continue;
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(letter->second));
        // The shortcut works in the whole window because the action is also added to the parent
        // widget below, not just to the toolbar.
        a->setShortcutContext(Qt::WindowShortcut);
        const int16_t n = rec.number;
        connect(a, &QAction::triggered, this, [this, n] { choose(n); });
        if (parentWidget() != nullptr)
            parentWidget()->addAction(a);
        shortcutActions_.push_back(a);
    }
    showSelection();
}

// Ignores numbers out of range and tools that are gone.
void Toolbox::choose(int16_t number) {
    const auto& tools = host_.tools().tools();
    if (number < 0 || size_t(number) >= tools.size() || tools[size_t(number)].gone)
        return;
    host_.selectTool(tools[size_t(number)].name);
    // Needed even when the tool was already current: a click on a checkable button flips its
    // checked state, and no change of tool may follow to set it right.
    showSelection();
}

// When a slot holds the current tool it shows that tool, and it goes on showing it after another
// slot's tool is selected. With no current tool, no button is checked.
void Toolbox::showSelection() {
    const ToolRecord* current = host_.tools().current();
    const auto& tools = host_.tools().tools();
    for (Slot& slot : slots_) {
        const bool holds = current != nullptr && std::find(slot.tools.begin(), slot.tools.end(),
                                                           current->number) != slot.tools.end();
        if (holds)
            slot.shown = current->number;
        const ToolRecord& rec = tools[size_t(slot.shown)];
        slot.button->setIcon(iconOf(slot.shown));
        QString tip =
            QString::fromStdString(rec.data.tooltip.empty() ? rec.data.title : rec.data.tooltip);
        if (const auto l = letters_.find(rec.name); l != letters_.end())
            tip += QStringLiteral(" (%1)").arg(l->second);
        slot.button->setToolTip(tip);
        slot.button->setObjectName(QString::fromStdString(rec.name));
        slot.button->setChecked(holds);
    }
}

QString Toolbox::shortcutOf(const std::string& toolName) const {
    const auto l = letters_.find(toolName);
    return l == letters_.end() ? QString() : l->second;
}

// Compares against the shown tool alone, so a tool that sits only in a slot's menu gives null.
QToolButton* Toolbox::buttonOf(const std::string& toolName) const {
    const auto& tools = host_.tools().tools();
    for (const Slot& slot : slots_) {
        if (tools[size_t(slot.shown)].name == toolName)
            return slot.button;
    }
    return nullptr;
}

// Selects the shown tool first, so that the options asked for are those of the tool under the
// pointer. Returning true keeps the double click from the button itself. A negative slot number
// turns into a huge size_t and fails the range check.
bool Toolbox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant slot = watched->property("rovavuSlot");
        if (slot.isValid() && size_t(slot.toInt()) < slots_.size()) {
            choose(slots_[size_t(slot.toInt())].shown);
            host_.editToolOptions();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace rvhost
