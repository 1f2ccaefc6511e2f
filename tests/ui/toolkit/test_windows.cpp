/*
 * Exercises modal sessions, bottom-up window frames and window delegates on real Qt widgets, so a
 * QApplication must exist before the tests run. The modal tests that need a running session queue
 * a zero-delay timer first, because runModal blocks; its loop then fires the timer, whose lambda
 * ends the session. The frame tests convert between Qt's downward y and a y measured up from the
 * bottom of the primary screen.
 */
#include "ui/toolkit/windows.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Modal, RunsUntilStoppedFromATimer) {
    QDialog dialog;
    bool visibleWhileRunning = false;
    bool modalWhileRunning = false;
    QTimer::singleShot(0, [&] {
        // Sampled inside the session, since both states are undone by the time runModal returns.
        visibleWhileRunning = dialog.isVisible();
        modalWhileRunning = tk::modalWindow() == &dialog && dialog.isModal();
        tk::orderOut(&dialog);
        tk::stopModal(); // after orderOut, as the dialogs close
    });
    EXPECT_EQ(tk::runModal(&dialog), tk::kModalResponseStop);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_TRUE(modalWhileRunning);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(tk::modalWindow(), nullptr);
    EXPECT_FALSE(dialog.isModal()); // the window's own modality comes back
}

TEST(Modal, StopCodeAndNesting) {
    QDialog outer, inner;
    std::vector<int> order;
    QTimer::singleShot(0, [&] {
        // Must be queued before the nested runModal blocks this lambda; the inner loop then fires
        // it, pushing 1 and stopping with 7, which is pushed next.
        QTimer::singleShot(0, [&] {
            order.push_back(1);
            tk::stopModal(7); // ends the inner session only
        });
        order.push_back(tk::runModal(&inner));
        EXPECT_EQ(tk::modalWindow(), &outer);
        tk::stopModal(9);
    });
    EXPECT_EQ(tk::runModal(&outer), 9);
    EXPECT_EQ(order, (std::vector<int>{1, 7}));
}

TEST(Modal, StoppedBeforeTheLoopStarts) {
    // A stop requested while the window is being shown ends the session at once.
    class StopOnShow : public QDialog {
      protected:
        // Runs inside runModal before its loop starts, so the stop has to be remembered; if it
        // were lost, nothing else would end the session and the test would hang.
        void showEvent(QShowEvent*) override { tk::stopModal(3); }
    } dialog;
    EXPECT_EQ(tk::runModal(&dialog), 3);
}

TEST(Modal, ClosingOrDestroyingTheWindowEndsTheSession) {
    QDialog dialog;
    QTimer::singleShot(0, [&] { dialog.close(); });
    EXPECT_EQ(tk::runModal(&dialog), tk::kModalResponseAbort);

    // On the heap because the timer deletes it mid-session; runModal must still return without
    // touching the window.
    auto* doomed = new QDialog;
    QTimer::singleShot(0, [&] { delete doomed; });
    EXPECT_EQ(tk::runModal(doomed), tk::kModalResponseAbort);

    EXPECT_EQ(tk::runModal(nullptr), tk::kModalResponseAbort);
    tk::stopModal(); // no session: nothing happens
}

TEST(Modal, PostedEventsRunWhileTheSessionRuns) {
    // A script runner posts its commands to the event queue; they must run inside the session.
    QDialog dialog;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // Queued from inside the session, so it needs a further pass of the loop; without that
        // pass stopModal is never reached.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                ran = true;
                tk::stopModal();
            },
            Qt::QueuedConnection);
    });
    tk::runModal(&dialog);
    EXPECT_TRUE(ran);
}

TEST(Frames, YUpwardsFromTheBottomOfThePrimaryScreen) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // A window whose top-left corner is at the top-left of the screen has its frame's y at the
    // screen height minus the window height.
    const tk::Frame f = tk::toFrame(QRectF(primary.x(), primary.y(), 200, 100));
    EXPECT_EQ(f, (tk::Frame{0, double(primary.height() - 100), 200, 100}));

    const tk::Frame any{523.5, 348.67, 393, 354};
    const QRectF global = tk::toGlobalRect(any);
    // On a screen 1080 high with its top at 0, this gives 1080 - 348.67 - 354 = 377.33.
    EXPECT_DOUBLE_EQ(global.y(), primary.y() + primary.height() - 348.67 - 354);
    const tk::Frame back = tk::toFrame(global);
    EXPECT_DOUBLE_EQ(back.x, any.x);
    EXPECT_DOUBLE_EQ(back.y, any.y);
    EXPECT_DOUBLE_EQ(back.width, any.width);
    EXPECT_DOUBLE_EQ(back.height, any.height);
}

TEST(Frames, SetFrameThenFrameRoundTrips) {
    QWidget window;
    window.show();
    const tk::Frame wanted{40, 60, 300, 200};
    tk::setFrame(&window, wanted);
    EXPECT_EQ(tk::frame(&window), wanted);

    // A fractional frame lands on the nearest pixels.
    tk::setFrame(&window, {10.4, 20.6, 100.2, 50.7});
    const tk::Frame rounded = tk::frame(&window);
    EXPECT_NEAR(rounded.x, 10.4, 0.5);
    // Wider tolerance because y depends on both top and height: at 1080 high, top 1008.7 rounds to
    // 1009 and height 50.7 to 51, giving y 20, which is 0.6 off.
    EXPECT_NEAR(rounded.y, 20.6, 1.0);
    EXPECT_NEAR(rounded.width, 100.2, 0.5);
    EXPECT_NEAR(rounded.height, 50.7, 0.5);

    // Nonsense frames are ignored.
    tk::setFrame(&window, {std::nan(""), 0, 10, 10});
    // One NaN coordinate rejects the whole frame, so the valid size of 10 by 10 is not applied
    // either.
    EXPECT_EQ(tk::frame(&window), rounded);
}

TEST(Frames, VisibleFrameOfTheMainScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const tk::Frame visible = tk::visibleFrame();
    EXPECT_EQ(visible, tk::toFrame(QRectF(screen->availableGeometry())));
    EXPECT_GT(visible.width, 0);
    EXPECT_GT(visible.height, 0);
}

class RecordingWindowDelegate : public tk::WindowDelegate {
  public:
    void windowDidBecomeMain(QWidget*) override { ++becameMain; }
    void windowDidResignMain(QWidget*) override { ++resignedMain; }
    void windowDidMove(QWidget*) override { ++moved; }
    int becameMain = 0, resignedMain = 0, moved = 0;
};

TEST(WindowDelegates, MovesAndActivation) {
    QWidget a, b;
    RecordingWindowDelegate delegate;
    tk::setWindowDelegate(&a, &delegate);
    tk::makeKeyAndOrderFront(&a);
    tk::setFrame(&a, {100, 100, 200, 150});
    EXPECT_GE(delegate.moved, 1);

    QApplication::setActiveWindow(&a);
    // Activating b takes main status from a, whose delegate counts the loss.
    QApplication::setActiveWindow(&b);
    b.show();
    EXPECT_GE(delegate.becameMain, 1);
    EXPECT_GE(delegate.resignedMain, 1);

    tk::setWindowDelegate(&a, nullptr);
    const int moves = delegate.moved;
    // x changes from 100 to 150, a real move that a delegate still attached would count.
    tk::setFrame(&a, {150, 100, 200, 150});
    EXPECT_EQ(delegate.moved, moves);
}

} // namespace
