// Acting on controls as a user would, for each kind of control a script meets.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include "script/controls.h"

using namespace rvhost;

namespace {

// Drives Qt widgets through the control functions and checks both the widget's state and the
// answer. The functions that act return an empty string on success and otherwise a sentence giving
// the reason, which names the control by its object name. Signals are watched as well, since code
// that listens to a control must hear of a change as if a user had made it. The widgets are never
// shown, so none of this depends on a visible window.
TEST(Controls, SetTypesIntoEveryKindOfField) {
    QWidget window;
    auto* line = new QLineEdit("old", &window);
    auto* spin = new QSpinBox(&window);
    spin->setRange(0, 100);
    auto* real = new QDoubleSpinBox(&window);
    auto* combo = new QComboBox(&window);
    // The text "typed" is not an item of the list, so the combo box has to accept free text.
    combo->setEditable(true);
    auto* text = new QPlainTextEdit("old", &window);
    // The spies must be connected before the first change, or they would miss its signal.
    QSignalSpy lineDone(line, &QLineEdit::editingFinished);
    QSignalSpy spinDone(spin, &QSpinBox::editingFinished);

    EXPECT_EQ(setControlText(line, "new text"), "");
    EXPECT_EQ(line->text(), "new text");
    EXPECT_EQ(lineDone.count(), 1);
    EXPECT_EQ(setControlText(spin, "42"), "");
    EXPECT_EQ(spin->value(), 42);
    // The line edit must finish exactly once, while the spin box may report it more than once.
    EXPECT_GE(spinDone.count(), 1);
    EXPECT_EQ(setControlText(real, "2.5"), "");
    EXPECT_DOUBLE_EQ(real->value(), 2.5);
    EXPECT_EQ(setControlText(combo, "typed"), "");
    EXPECT_EQ(combo->currentText(), "typed");
    EXPECT_EQ(setControlText(text, "two\nlines"), "");
    EXPECT_EQ(text->toPlainText(), "two\nlines");
}

// The object names matter here, because each refusal quotes the name of its control.
TEST(Controls, RefuseWhatAUserCouldNotDo) {
    QWidget window;
    auto* label = new QLabel("label", &window);
    label->setObjectName("L");
    auto* disabled = new QLineEdit(&window);
    disabled->setObjectName("D");
    disabled->setEnabled(false);
    auto* readOnly = new QLineEdit("kept", &window);
    readOnly->setObjectName("R");
    readOnly->setReadOnly(true);
    auto* combo = new QComboBox(&window);
    combo->setObjectName("C");
    combo->addItems({"a", "b"});

    EXPECT_EQ(setControlText(label, "x"), "control \"L\" takes no text");
    EXPECT_EQ(setControlText(disabled, "x"), "control \"D\" is disabled");
    // Being disabled stops a click as well as typing, with the same message.
    EXPECT_EQ(clickControl(disabled, false, 0, 0, 0), "control \"D\" is disabled");
    EXPECT_EQ(setControlText(readOnly, "x"), "control \"R\" is read-only");
    // A refusal must leave the control as it was, not just report the reason.
    EXPECT_EQ(readOnly->text(), "kept");
    // Indexes count from 0, so with two items 0 and 1 are valid and 2 is the first one refused.
    EXPECT_EQ(chooseControlIndex(combo, 2), "index 2 is past the last item of \"C\" (2 items)");
    EXPECT_EQ(chooseControlIndex(label, 0), "control \"L\" has nothing to choose from");
}

TEST(Controls, ChooseInListsGroupsAndRadioContainers) {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({"a", "b", "c"});
    // Qt emits activated when a user picks an item, not when code calls setCurrentIndex, so one
    // signal carrying index 1 shows that the choice was made the user's way.
    QSignalSpy activated(combo, &QComboBox::activated);
    EXPECT_EQ(chooseControlIndex(combo, 1), "");
    EXPECT_EQ(combo->currentIndex(), 1);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);

    auto* list = new QListWidget(&window);
    list->addItems({"x", "y"});
    EXPECT_EQ(chooseControlIndex(list, 1), "");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(controlItems(list), QStringList({"x", "y"}));

    // A plain widget can be chosen from through the radio buttons inside it, with the index
    // counting those buttons.
    auto* box = new QWidget(&window);
    box->setObjectName("Radios");
    auto* first = new QRadioButton("1", box);
    auto* second = new QRadioButton("2", box);
    // Starting with the first button checked means that the choice of index 1 has to move the
    // mark.
    first->setChecked(true);
    EXPECT_EQ(chooseControlIndex(box, 1), "");
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(chooseControlIndex(box, 2),
              "index 2 is past the last button of \"Radios\" (2 buttons)");

    // A button group is not a widget, yet it takes the same call. Buttons added without an id get
    // negative ids from Qt, so the index 0 has to mean the position in the group. The second
    // button is still checked from the step above, so the choice makes a visible change.
    QButtonGroup group;
    group.addButton(first);
    group.addButton(second);
    EXPECT_EQ(chooseControlIndex(&group, 0), "");
    EXPECT_TRUE(first->isChecked());
}

TEST(Controls, FoundByNameInThePanelFirstThenInWindows) {
    // Two separate top-level widgets: just the panel is handed to findControl, so whatever is
    // found in the window comes from a search of the application's windows. The name both share
    // shows which place wins.
    QWidget panel, window;
    auto* inPanel = new QLineEdit(&panel);
    inPanel->setObjectName("Same");
    auto* inWindow = new QLineEdit(&window);
    inWindow->setObjectName("Same");
    auto* only = new QLineEdit(&window);
    only->setObjectName("Only");
    EXPECT_EQ(findControl("Same", &panel), inPanel);
    EXPECT_EQ(findControl("Only", &panel), only);
    EXPECT_EQ(findControl("Nothing", &panel), nullptr);
}

} // namespace
