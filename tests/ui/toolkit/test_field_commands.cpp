#include "ui/toolkit/field_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Records the commands it is asked about and consumes those it is told to.
class RecordingDelegate : public tk::FieldDelegate {
  public:
    bool doCommandBySelector(QWidget* control, const std::string& command) override {
        controls.push_back(control);
        commands.push_back(command);
        return consume.count(command) > 0;
    }
    std::vector<QWidget*> controls;
    std::vector<std::string> commands;
    std::set<std::string> consume;
};

// The window around the fields: keys a field does not use come up to it.
class KeyRecorder : public QWidget {
  public:
    std::vector<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class FieldCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        first = new QLineEdit("12 pt", &window);
        second = new QLineEdit(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItems({"one", "two", "three"});
        window.show();
        first->setFocus();
    }

    KeyRecorder window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QComboBox* combo = nullptr;
    RecordingDelegate delegate;
};

TEST_F(FieldCommands, KeysBecomeCommands) {
    tk::setFieldDelegate(first, &delegate);
    QTest::keyClick(first, Qt::Key_Up);
    QTest::keyClick(first, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(first, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier); // some keyboards send this
    // Not commands: other keys, and arrows with Ctrl, Alt or Meta.
    QTest::keyClick(first, Qt::Key_A);
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);

    const std::vector<std::string> expected = {
        "moveUp:",        "moveUpAndModifySelection:",
        "moveDown:",      "moveDownAndModifySelection:",
        "insertTab:",     "insertBacktab:",
        "insertBacktab:",
    };
    EXPECT_EQ(delegate.commands, expected);
    for (QWidget* control : delegate.controls)
        EXPECT_EQ(control, first);
}

TEST_F(FieldCommands, TrueConsumesFalseLetsTheFieldHaveTheKey) {
    tk::setFieldDelegate(first, &delegate);

    // Declined: the field gets the key; a line edit has no use for Down and passes it up.
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Down});

    // Consumed: neither the field nor anything around it sees the key.
    delegate.consume = {"moveUp:"};
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Down});
}

TEST_F(FieldCommands, ConsumedTabKeepsTheFocus) {
    QApplication::setActiveWindow(&window);
    first->setFocus();
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    tk::setFieldDelegate(first, &delegate);

    delegate.consume = {"insertTab:"};
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);

    delegate.consume.clear();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(FieldCommands, EditableComboBoxReportsItselfAsTheControl) {
    tk::setFieldDelegate(combo, &delegate);
    combo->setCurrentIndex(1);

    delegate.consume = {"moveDown:"};
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1); // consumed: the list did not move
    // A key typed into the inner line edit comes back to the combo box once.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(delegate.commands.size(), 2u);
    EXPECT_EQ(delegate.controls, (std::vector<QWidget*>{combo, combo}));

    delegate.consume.clear();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2); // declined: the combo box handles it
}

TEST_F(FieldCommands, SendingACommandActsLikeItsKey) {
    tk::setFieldDelegate(first, &delegate);

    delegate.consume = {"moveUp:"};
    EXPECT_TRUE(tk::sendFieldCommand(first, "moveUp:"));
    EXPECT_FALSE(tk::sendFieldCommand(first, "moveDown:"));
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Down}); // the declined Down went on
    EXPECT_EQ(delegate.commands, (std::vector<std::string>{"moveUp:", "moveDown:"}));

    // A command without a key goes to the delegate only.
    delegate.consume.insert("insertNewline:");
    EXPECT_TRUE(tk::sendFieldCommand(first, "insertNewline:"));
    EXPECT_FALSE(tk::sendFieldCommand(first, "cancelOperation:"));

    // Without a delegate the key still reaches the field.
    EXPECT_FALSE(tk::sendFieldCommand(second, "moveDown:"));
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));
    EXPECT_FALSE(tk::sendFieldCommand(nullptr, "moveDown:"));

    // A disabled field takes no command at all.
    first->setEnabled(false);
    const std::size_t asked = delegate.commands.size();
    EXPECT_FALSE(tk::sendFieldCommand(first, "moveUp:"));
    EXPECT_EQ(delegate.commands.size(), asked);
}

TEST_F(FieldCommands, DetachedDelegateIsNoLongerAsked) {
    tk::setFieldDelegate(first, &delegate);
    EXPECT_EQ(tk::fieldDelegate(first), &delegate);
    tk::setFieldDelegate(first, nullptr);
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_TRUE(delegate.commands.empty());
    EXPECT_EQ(tk::fieldDelegate(first), nullptr);
}

} // namespace
