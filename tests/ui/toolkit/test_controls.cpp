/*
 * Checks how toolkit controls hold a 0 or 1 state, how field text is set and selected, how
 * modifiers become bits, how controls are found by name and how cursor pictures are drawn. State
 * can be reached through methods, the "state" property and free functions, and the tests write by
 * one route and read by another. The widgets are real and receive simulated clicks, so a
 * QApplication must exist first. The name registry is shared by the whole process, so its test
 * empties it before and after use.
 */
#include "ui/toolkit/controls.h"
#include "ui/toolkit/cursors.h"
#include "ui/toolkit/modifiers.h"
#include "ui/toolkit/registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// For a choice button state 0 means chosen and checked, the reverse of a check box. A click emits
// its signal but leaves the state alone, so the handler must update the group itself.
TEST(Controls, ChoiceButtonKeepsItsStateOnClick) {
    tk::ChoiceButton button;
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setState(1);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button.state(), 1); // the program sets the states of a group, not the click
    EXPECT_EQ(button.property("state").toInt(), 1);
    EXPECT_FALSE(button.isChecked()); // state 1 is drawn raised

    // Writing the property has to go through the same path as setState, so the drawn state changes
    // with it.
    button.setProperty("state", 0);
    EXPECT_EQ(button.state(), 0);
    EXPECT_TRUE(button.isChecked()); // the chosen one is drawn pressed
    // Values other than 0 are reduced to 1, so 5 reads back as 1.
    button.setState(5);
    EXPECT_EQ(button.state(), 1);
}

TEST(Controls, ToggleButtonFlipsBeforeItsAction) {
    tk::ChoiceButton lock;
    lock.setToggles(true);
    // The value -1 is no valid state, so it would reveal an action that did not run.
    int stateSeenByAction = -1;
    // The action reads the state during the clicked signal, so the flip must come before the
    // signal: 1 on the first click, 0 on the second.
    QObject::connect(&lock, &QAbstractButton::clicked, [&] { stateSeenByAction = lock.state(); });
    QTest::mouseClick(&lock, Qt::LeftButton);
    EXPECT_EQ(stateSeenByAction, 1);
    QTest::mouseClick(&lock, Qt::LeftButton);
    EXPECT_EQ(stateSeenByAction, 0);
}

TEST(Controls, StateOfCheckBoxes) {
    tk::CheckBox box;
    box.setState(1);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.property("state").toInt(), 1);
    box.click();
    EXPECT_EQ(box.property("state").toInt(), 0);

    // A plain check box of an interface file, bound afterwards, follows clicks and setState.
    QCheckBox plain;
    // Binding gives a plain QCheckBox the "state" property, starting from its current check mark.
    // Later changes then pass in both directions.
    tk::bindState(&plain);
    EXPECT_EQ(plain.property("state").toInt(), 0);
    plain.setChecked(true);
    EXPECT_EQ(plain.property("state").toInt(), 1);
    tk::setState(&plain, 0);
    EXPECT_FALSE(plain.isChecked());
    EXPECT_EQ(tk::state(&plain), 0);

    // A push button is not checkable by default, so its state cannot be kept in the check mark and
    // must still read back as 1.
    QPushButton momentary;
    tk::setState(&momentary, 1);
    EXPECT_EQ(tk::state(&momentary), 1);
    // A null control reads as state 0.
    EXPECT_EQ(tk::state(nullptr), 0);
}

TEST(Controls, SelectTextSelectsTheWholeField) {
    QWidget window;
    auto* edit = new QLineEdit("12 pt", &window);
    auto* combo = new QComboBox(&window);
    // Without this the combo box has no inner line edit, and lineEdit() would return null below.
    combo->setEditable(true);
    combo->setEditText("Free text");
    window.show();

    tk::selectText(edit);
    EXPECT_EQ(edit->selectedText(), "12 pt");
    tk::selectText(combo);
    EXPECT_EQ(combo->lineEdit()->selectedText(), "Free text");
    tk::selectText(nullptr);

    // The combo box has no items, so the text goes to its edit line and need not match a list
    // entry.
    tk::setFieldText(combo, "Other");
    EXPECT_EQ(tk::fieldText(combo), "Other");
    tk::setFieldText(edit, "3 mm");
    EXPECT_EQ(tk::fieldText(edit), "3 mm");
}

TEST(Controls, ModifierFlagsUseAppKitBits) {
    EXPECT_EQ(tk::modifierFlags(Qt::NoModifier), 0u);
    EXPECT_EQ(tk::modifierFlags(Qt::ControlModifier), 1u << 20); // Command
    EXPECT_EQ(tk::modifierFlags(Qt::ShiftModifier | Qt::AltModifier), (1u << 17) | (1u << 19));
    // The keypad modifier adds no bit, so only the Control bit remains.
    EXPECT_EQ(tk::modifierFlags(Qt::MetaModifier | Qt::KeypadModifier), 1u << 18); // Control
}

TEST(Registry, FindsLiveControlsOnly) {
    tk::clearControls();
    auto field = std::make_unique<QLineEdit>();
    QComboBox combo;
    tk::registerControl("GzoneZoom", field.get());
    tk::registerControl("GlistePolices", &combo);

    EXPECT_EQ(tk::findControl("GzoneZoom"), field.get());
    EXPECT_EQ(tk::findControl<QLineEdit>("GzoneZoom"), field.get());
    // The typed lookup returns null when the name exists but the widget has another class.
    EXPECT_EQ(tk::findControl<QComboBox>("GzoneZoom"), nullptr); // another class
    EXPECT_EQ(tk::findControl("GnoSuchControl"), nullptr);

    // The widget is destroyed without being unregistered. Its entry must vanish by itself, or the
    // lookup would return a dangling pointer.
    field.reset();
    EXPECT_EQ(tk::findControl("GzoneZoom"), nullptr);
    EXPECT_EQ(tk::registeredControls(), std::vector<std::string>{"GlistePolices"});

    // Registering null under a name removes that name.
    tk::registerControl("GlistePolices", nullptr);
    EXPECT_EQ(tk::findControl("GlistePolices"), nullptr);
    tk::registerControl("GlistePolices", &combo);
    tk::clearControls();
    EXPECT_TRUE(tk::registeredControls().empty());
}

TEST(Cursors, WhiteUnderBlackOnTransparent) {
    // An outline: a white 3 x 3 square with a black centre given before it.
    const QImage image = tk::CursorPicture().black(1, 1, 1, 1).white(0, 0, 3, 3).image();
    ASSERT_EQ(image.size(), QSize(16, 16));
    // Black wins at the centre although it was given first, so the drawing order does not follow
    // the call order.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // The square covers pixels 0 to 2, so (3, 3) is the first one diagonally outside it.
    EXPECT_EQ(image.pixelColor(3, 3).alpha(), 0);

    // Rectangles reaching past the picture are clipped.
    const QImage edge = tk::drawCursorImage({QRect(14, 14, 5, 5)}, {});
    EXPECT_EQ(edge.pixelColor(15, 15), QColor(Qt::white));

    // The hot spot is kept inside the 16 x 16 picture: y = 40 becomes 15, the last row, and x = 6
    // stays.
    const tk::Cursor c = tk::makeCursor("CurseurRect", image, QPoint(6, 40));
    EXPECT_EQ(c.hotSpot, QPoint(6, 15));
    EXPECT_EQ(tk::toQCursor(c).hotSpot(), QPoint(6, 15));
    EXPECT_EQ(tk::toQCursor(tk::pointingHandCursor()).shape(), Qt::PointingHandCursor);
}

} // namespace
