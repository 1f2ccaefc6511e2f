// The toolbox: a button per toolbox slot (tools sharing a toolset share a slot; its other tools
// are in the button's menu), slots of one group together, icons from the tools' records,
// tooltips and one-letter shortcuts. A click selects the tool; a double click on the selected
// tool's icon asks it for its options.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QIcon>
#include <QToolBar>

class QToolButton;
class QAction;

namespace rvhost {

class Host;

class Toolbox : public QToolBar {
    Q_OBJECT
  public:
    explicit Toolbox(Host& host, QWidget* parent = nullptr);
    ~Toolbox() override;

    // The letter that selects a tool (empty when it has none), for tooltips and tests.
    QString shortcutOf(const std::string& toolName) const;
    // The button showing the tool (null when it is not shown in its slot right now).
    QToolButton* buttonOf(const std::string& toolName) const;
    // Rebuilds the buttons from the host's tools (new tools, theme change).
    void rebuild();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new palette (the dark interface) draws the icons again in its text colour.
    void changeEvent(QEvent* event) override;

  private:
    struct Slot {
        QToolButton* button = nullptr;
        std::vector<int16_t> tools; // tool numbers, in registration order
        int16_t shown = 0;
    };
    QIcon iconOf(int16_t number) const;
    void choose(int16_t number);
    void showSelection();
    void assignShortcuts();

    Host& host_;
    std::vector<Slot> slots_;
    std::map<std::string, QString> letters_;
    std::vector<QAction*> shortcutActions_;
    std::vector<int> observerIds_;
};

// The icons the host draws for its own tools.
QIcon selectionToolIcon(const QColor& ink);
QIcon eyedropperToolIcon(const QColor& ink);

} // namespace rvhost
