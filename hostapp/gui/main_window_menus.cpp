// The menu bar: the host's commands and the items plug-ins add to the host's menu groups and
// to their own sub-menus. Each menu is filled when it opens, after the plug-ins' update
// requests, so texts and enabled states are current.
#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/canvas.h"
#include "gui/layers_panel.h"
#include "gui/main_window.h"
#include "gui/panel_docks.h"
#include "gui/selection.h"
#include "gui/toolbox.h"
#include "script/undo_history.h"
#include "suites/host.h"

namespace rvhost {

// Registers a command under name, the untranslated key by which commands_, fillMenu and
// updateCommandStates find it; text alone is translated. The action is a child of the window and
// is added to it as well as to the menus, so its shortcuts do not depend on a menu being filled.
// Registering a name twice makes the later action replace the earlier one in commands_.
QAction* MainWindow::addCommand(const QString& name, const QString& text,
                                const QList<QKeySequence>& keys, std::function<void()> run) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a);
    commands_[name] = a;
    return a;
}

QAction* MainWindow::addCommand(const QString& name, const QString& text, const QKeySequence& keys,
                                void (MainWindow::*slot)()) {
    return addCommand(name, text, QList<QKeySequence>{keys}, [this, slot] { (this->*slot)(); });
}

// Uses find, since commands_[name] would insert a null entry for an unknown name; callers get null
// instead and have to test for it.
QAction* MainWindow::command(const QString& name) const {
    const auto c = commands_.find(name);
    return c == commands_.end() ? nullptr : c->second;
}

// Needs host_, toolbox_, layersPanel_, undo_ and selection_ to be ready, as they are read here or
// in the closing updateCommandStates; canvas_ is read only when a zoom command runs. Must come
// before buildMenus, whose first fill takes the actions from commands_.
void MainWindow::buildCommands() {
    addCommand("New", tr("&New"), QKeySequence::New, &MainWindow::newDocument);
    addCommand("Open", tr("&Open..."), {QKeySequence::Open}, [this] { askOpen(); });
    addCommand("Save", tr("&Save"), {QKeySequence::Save}, [this] { askSave(); });
    addCommand("Save As", tr("Save &As..."), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
               [this] { askSaveAs(); });
    addCommand("Export", tr("&Export..."), {QKeySequence(Qt::CTRL | Qt::Key_E)},
               [this] { askExport(); });
    addCommand("Quit", tr("&Quit"), QKeySequence::Quit, &MainWindow::quit);
    addCommand("Undo", tr("&Undo"), QKeySequence::Undo, &MainWindow::undo);
    addCommand("Redo", tr("&Redo"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
               [this] { redo(); });
    addCommand("Cut", tr("Cu&t"), {QKeySequence(Qt::CTRL | Qt::Key_X)}, [this] { cutSelection(); });
    addCommand("Copy", tr("&Copy"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
               [this] { copySelection(); });
    addCommand("Paste", tr("&Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
               [this] { paste(PastePlace::ViewCentre); });
    addCommand("Paste in Place", tr("Paste in P&lace"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)},
               [this] { paste(PastePlace::InPlace); });
    addCommand("Duplicate", tr("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
               [this] { duplicateSelection(); });
    addCommand("Delete", tr("&Delete"), {QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)},
               [this] { deleteSelection(); });
    addCommand("Select All", tr("Select &All"), QKeySequence::SelectAll, &MainWindow::selectAll);
    addCommand("Zoom In", tr("Zoom &In"),
               {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] { canvas_->zoomIn(); });
    addCommand("Zoom Out", tr("Zoom &Out"), {QKeySequence::ZoomOut},
               [this] { canvas_->zoomOut(); });
    addCommand("Fit Page", tr("&Fit Page"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
               [this] { canvas_->fitPage(); });
    addCommand("Actual Size", tr("&Actual Size (100 %)"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
               [this] { canvas_->actualSize(); });
    // The run function is empty because the work hangs on toggled, which fires for a change of the
    // check mark from code as well as from a click. The mark is set before connecting, so the
    // starting value does not call toggleDark.
    QAction* dark =
        addCommand("Dark Interface", tr("&Dark Interface"), QList<QKeySequence>{}, [] {});
    dark->setCheckable(true);
    dark->setChecked(host_.theme().dark());
    connect(dark, &QAction::toggled, this, [this](bool on) { toggleDark(on); });
    QAction* guides = addCommand("Smart Guides", tr("&Smart Guides"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_U)}, [] {});
    guides->setCheckable(true);
    guides->setChecked(host_.cursorSnap().smartGuides());
    connect(guides, &QAction::toggled, this, [this](bool on) { host_.setSmartGuides(on); });
    // Tools and Layers use the docks' own toggle actions, whose check marks follow the docks'
    // visibility. They bypass addCommand and are entered in commands_ by hand so that fillMenu
    // finds them.
    QAction* tools = toolbox_->toggleViewAction();
    tools->setText(tr("&Tools"));
    commands_["Tools"] = tools;
    QAction* layers = layersPanel_->toggleViewAction();
    layers->setText(tr("&Layers"));
    layers->setShortcut(QKeySequence(Qt::Key_F7));
    commands_["Layers"] = layers;
    addCommand("About Rovavu", tr("About &Rovavu"), QList<QKeySequence>{}, [this] { showAbout(); });
    updateCommandStates();
}

// The Undo and Redo items name their steps; the editing commands need a selection (Paste a
// drawing on the clipboard, which is only known when it is tried).
void MainWindow::updateCommandStates() {
    // Before buildCommands has run the map is empty, and the lookups below would insert null
    // pointers and then use them.
    if (commands_.empty())
        return;
    // An empty step name leaves the plain text; a step named Move gives "&Undo Move".
    const QString undoName = undo_->undoName(), redoName = undo_->redoName();
    commands_["Undo"]->setEnabled(undo_->canUndo());
    commands_["Undo"]->setText(undoName.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(undoName));
    commands_["Redo"]->setEnabled(undo_->canRedo());
    commands_["Redo"]->setText(redoName.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(redoName));
    const bool selected = !selection_->empty();
    for (const char* name : {"Cut", "Copy", "Duplicate", "Delete"})
        commands_[name]->setEnabled(selected);
}

void MainWindow::buildMenus() {
    for (const char* name : kHostMenus) {
        const QString title = QLatin1Char('&') + QString::fromLatin1(name);
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QStringLiteral("RovavuMenu_") + QString::fromLatin1(name));
        // The lambda keeps the pointer name, not a copy of its text, so the strings in kHostMenus
        // have to live as long as the menu.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, name] { fillMenu(menu, name); });
        // Filled once now so that the menu bar is complete before the first opening.
        fillMenu(menu, name);
    }
}

void MainWindow::fillMenu(QMenu* menu, const char* barMenu) {
    settleUndo();
    updateCommandStates();
    // Update requests for the plug-ins' items of the groups in this menu.
    for (ai::MenuGroupHandle g : host_.menus().groups()) {
        // The groups are updated before the menu is rebuilt, because addPluginItems reads text and
        // enabled state from the records once, when it makes the actions.
        const MenuGroupRecord* rec = host_.menus().group(g);
        if (rec != nullptr && rec->menu == barMenu)
            host_.menus().update(g);
    }
    // Deletes the actions the menu made itself, such as those for plug-in items and panels. The
    // host's commands belong to the window or to a dock, so they survive with their check marks
    // and shortcuts.
    menu->clear();
    const std::string which = barMenu;
    // The name has to match a key set in buildCommands letter for letter, as an unknown one would
    // put a null entry in the map.
    auto add = [&](const char* name) { menu->addAction(commands_[name]); };
    if (which == "File") {
        add("New");
        add("Open");
        fillRecentMenu(menu->addMenu(tr("Open &Recent")));
        menu->addSeparator();
        add("Save");
        add("Save As");
        add("Export");
        addPluginGroups(menu, barMenu);
        menu->addSeparator();
        add("Quit");
    } else if (which == "Edit") {
        add("Undo");
        add("Redo");
        menu->addSeparator();
        add("Cut");
        add("Copy");
        add("Paste");
        add("Paste in Place");
        add("Duplicate");
        add("Delete");
        menu->addSeparator();
        add("Select All");
        addPluginGroups(menu, barMenu);
    } else if (which == "Object") {
        // The plug-ins' object commands only.
        addPluginGroups(menu, barMenu);
    } else if (which == "View") {
        add("Zoom In");
        add("Zoom Out");
        add("Fit Page");
        add("Actual Size");
        menu->addSeparator();
        add("Dark Interface");
        add("Smart Guides");
        addPluginGroups(menu, barMenu);
    } else if (which == "Window") {
        add("Tools");
        add("Layers");
        fillWindowPanels(menu);
        addPluginGroups(menu, barMenu);
    } else {
        // Reached for a name in kHostMenus that no branch above handles; About comes last, after
        // the plug-ins' groups.
        addPluginGroups(menu, barMenu);
        menu->addSeparator();
        add("About Rovavu");
    }
}

// Appends a checkable entry for each dock whose panel still has a record. With no docks the menu
// stays as it is, without a stray separator.
void MainWindow::fillWindowPanels(QMenu* menu) {
    std::vector<PanelDock*> docks = panelDocks_->docks();
    if (docks.empty())
        return;
    menu->addSeparator();
    for (PanelDock* dock : docks) {
        const PanelRecord* rec = host_.panels().find(dock->panel());
        if (rec == nullptr)
            continue;
        QAction* a = menu->addAction(QString::fromStdString(rec->title));
        a->setCheckable(true);
        // Set before connecting, so filling the menu does not call Show.
        a->setChecked(rec->shown);
        // The handle is captured, not the dock: the dock may be gone when the entry is toggled,
        // and dockOf then returns null. The lookup and raise follow Show, so they act on the state
        // the suite has left.
        const ai::PanelHandle panel = dock->panel();
        connect(a, &QAction::toggled, this, [this, panel](bool on) {
            host_.panels().Show(panel, on);
            if (PanelDock* d = panelDocks_->dockOf(panel); d != nullptr && on)
                d->raise();
        });
    }
}

// The host groups that sit in this menu, each after a separator.
void MainWindow::addPluginGroups(QMenu* menu, const char* barMenu) {
    for (ai::MenuGroupHandle g : host_.menus().groups()) {
        // A group without items is passed over before its separator is added: of two groups with
        // one empty, the menu gets one separator.
        const MenuGroupRecord* rec = host_.menus().group(g);
        if (rec == nullptr || rec->menu != barMenu || host_.menus().itemsOf(g).empty())
            continue;
        menu->addSeparator();
        addPluginItems(menu, g);
    }
}

// Turns a group's records into menu entries, calling itself for an item that opens a sub-group;
// the nesting ends at groups whose items open none. items is a local vector, so sorting it affects
// this menu only.
void MainWindow::addPluginItems(QMenu* menu, ai::MenuGroupHandle group) {
    Menus& menus = host_.menus();
    std::vector<ai::MenuItemHandle> items = menus.itemsOf(group);
    const MenuGroupRecord* grp = menus.group(group);
    // The options are bits, so the sorting flag is tested with a mask. The sort follows the user's
    // locale and is stable: items with equal texts stay in the order itemsOf gave.
    if (grp != nullptr && (grp->options & ai::kMenuGroupSortedAlphabeticallyOption) != 0)
        std::stable_sort(items.begin(), items.end(), [&](auto a, auto b) {
            return QString::fromStdString(menus.item(a)->text)
                       .localeAwareCompare(QString::fromStdString(menus.item(b)->text)) < 0;
        });
    for (ai::MenuItemHandle i : items) {
        const MenuItemRecord* rec = menus.item(i);
        if (rec == nullptr)
            continue;
        const QString text = QString::fromStdString(rec->text);
        if (text == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // An item with a sub-group only opens its menu: it gets no triggered handler, so go is not
        // called for it.
        if (!rec->subGroup.isNull()) {
            QMenu* sub = menu->addMenu(text);
            sub->setEnabled(rec->enabled);
            addPluginItems(sub, rec->subGroup);
            continue;
        }
        QAction* a = menu->addAction(text);
        a->setEnabled(rec->enabled);
        // The handle and text are captured by value, so the step is named after the text shown
        // when the menu was filled, even if the command changes it.
        connect(a, &QAction::triggered, this, [this, i, text] {
            host_.menus().go(i);
            // The step name loses its ellipsis, in either spelling, and then its outer blanks:
            // "Offset Path ..." becomes "Offset Path".
            QString step = text;
            step.remove(QChar(0x2026)).remove(QStringLiteral("..."));
            finishCommand(step.trimmed());
        });
    }
}

} // namespace rvhost
