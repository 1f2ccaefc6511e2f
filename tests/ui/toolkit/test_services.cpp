/*
 * Checks that time, cursors, sounds and web addresses go to an installed host, and that time and
 * sounds still work without one. The fake host records what reaches it, so a test calls a toolkit
 * function and then reads the record. The host is a process-wide pointer that the fixture sets
 * before a test and clears afterwards, and the tests outside the fixture rely on it being clear.
 * The last test covers an event that has to travel through Qt's queue.
 */
#include "host/events.h"
#include "host/suites_app.h"
#include "ui/toolkit/cursors.h"
#include "ui/toolkit/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Host services as a headless host gives them: a clock that scripts advance, and records.
class FakeHostServices : public ai::HostServicesSuite {
  public:
    ai::Real Now() override { return clock; }
    ai::Err SetCursor(const char* name, const QImage* image, int32_t hotX, int32_t hotY) override {
        cursorName = name;
        // A null pointer is stored as a null image, which lets a test tell a cursor known by name
        // from one with a picture. It also wipes the picture of an earlier call.
        cursorImage = image != nullptr ? *image : QImage();
        hotSpot = QPoint(hotX, hotY);
        return ai::kNoErr;
    }
    ai::Err NoteSoundPlayed(const std::string& file) override {
        // The name is recorded without looking for the file, so a missing sound still appears in
        // the list.
        sounds.push_back(file);
        return ai::kNoErr;
    }
    ai::Err OpenURL(const std::string& url) override {
        urls.push_back(url);
        return ai::kNoErr;
    }
    bool IsHeadless() override { return true; }

    // Time stands still until a test changes this value, so exact comparisons such as 102.5 are
    // possible.
    double clock = 100;
    std::string cursorName;
    QImage cursorImage;
    QPoint hotSpot;
    std::vector<std::string> sounds, urls;
};

class Services : public ::testing::Test {
  protected:
    void SetUp() override { tk::installHostServices(&host); }
    // The host is a member of the fixture and is destroyed soon after this call, so the toolkit
    // must drop its pointer first.
    void TearDown() override { tk::installHostServices(nullptr); }
    FakeHostServices host;
};

TEST_F(Services, ClockComesFromTheHost) {
    EXPECT_EQ(tk::now(), 100);
    host.clock += 2.5;
    EXPECT_EQ(tk::now(), 102.5);

    // Null removes the host, and the clock falls back to the system.
    tk::installHostServices(nullptr);
    const double a = tk::now();
    const double b = tk::now();
    // Two quick readings may be equal, so the check allows equality.
    EXPECT_LE(a, b); // the system clock never runs backwards
}

TEST_F(Services, CursorGoesToTheHost) {
    const QImage picture = tk::CursorPicture().white(0, 0, 4, 4).image();
    tk::setCursor(tk::makeCursor("CurseurPointille", picture, QPoint(7, 8)));
    EXPECT_EQ(host.cursorName, "CurseurPointille");
    EXPECT_EQ(host.cursorImage, picture);
    EXPECT_EQ(host.hotSpot, QPoint(7, 8));

    // A standard cursor reaches the host as a name without a picture.
    tk::setCursor(tk::arrowCursor());
    EXPECT_EQ(host.cursorName, "arrow");
    EXPECT_TRUE(host.cursorImage.isNull());
}

TEST_F(Services, SoundsAreRecordedAndMissingFilesAreSilent) {
    tk::playSound("Pop.aiff");
    tk::playSound("NoSuchSound.aiff");
    // An empty name is dropped before it reaches the host, so the list below has two entries after
    // three calls.
    tk::playSound("");
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"Pop.aiff", "NoSuchSound.aiff"}));

    // Without a host a missing file is skipped quietly too.
    tk::installHostServices(nullptr);
    tk::playSound("NoSuchSound.aiff");
    // A bare file name is looked up in the built-in resources, while an absolute path is used as
    // it stands.
    EXPECT_EQ(tk::soundPath("Tink.aiff"), ":/sounds/Tink.aiff");
    EXPECT_EQ(tk::soundPath("/tmp/x.aiff"), "/tmp/x.aiff");
}

TEST_F(Services, WebAddressesGoToTheHost) {
    EXPECT_TRUE(tk::openURL("https://example.org/labels"));
    // Empty text and text without a scheme are refused before the host is asked, so its list holds
    // the one accepted address.
    EXPECT_FALSE(tk::openURL(""));
    EXPECT_FALSE(tk::openURL("no scheme"));
    EXPECT_EQ(host.urls, std::vector<std::string>{"https://example.org/labels"});
}

// Qt takes a plain function as message handler, which cannot capture a local variable, so the
// target list is reached through this pointer.
std::vector<QString>* capturedMessages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (capturedMessages != nullptr)
        capturedMessages->push_back(text);
}

TEST(Sounds, UnplayableFilesAreSilentWithoutAHost) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notWav = dir.filePath("Pop.aiff");
    const QString brokenWav = dir.filePath("Bruit.wav");
    for (const auto& [path, bytes] :
         {std::pair{notWav, QByteArray("FORM\0\0\0\x04"
                                       "AIFF")},
          std::pair{brokenWav, QByteArray("RIFF\x04\0\0\0WAVEjunk", 16)}}) {
        // The file object closes at the end of each pass, so the bytes are on disk before the
        // sounds are played.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::vector<QString> messages;
    capturedMessages = &messages;
    // The list is set before the handler is installed, and the previous handler is kept so that it
    // can be put back.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // The third path is not created above, so it covers a missing file beside the two unplayable
    // ones.
    for (const QString& path : {notWav, brokenWav, dir.filePath("Tink.aiff")})
        tk::playSound(path.toStdString());
    QElapsedTimer wait;
    wait.start();
    // Loading a sound may report its errors later from the event loop, so events are processed for
    // 200 ms while messages are still captured.
    while (wait.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

// Counts the synthetic events the application object receives.
class SyntheticEventCounter : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object also sees events meant for other objects, so the
        // receiver is compared as well as the type.
        if (watched == qApp && event->type() == ai::kSyntheticFunctionKeyEvent)
            ++count;
        // False lets the event continue to its receiver, so counting does not change delivery.
        return false;
    }
};

TEST(SyntheticEvent, ArrivesThroughTheQueue) {
    SyntheticEventCounter counter;
    qApp->installEventFilter(&counter);
    tk::postFunctionKeyEvent();
    EXPECT_EQ(counter.count, 0); // never delivered during the call
    // This delivers the pending events of this type to the application at once, without running
    // the whole event loop.
    QCoreApplication::sendPostedEvents(qApp, ai::kSyntheticFunctionKeyEvent);
    EXPECT_EQ(counter.count, 1);
    qApp->removeEventFilter(&counter);
}

} // namespace
