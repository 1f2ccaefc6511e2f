// The window with drawn art on a real X server (Xvfb), compared loosely with a stored image:
// both reduced to a small thumbnail, the mean difference per channel must stay small.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

double meanDifference(const QImage& a, const QImage& b) {
    // Both images are forced to the same 120 by 90 pixels, whatever their shape, so one pair of
    // indices fits both even when the originals differ in size.
    const QSize small(120, 90);
    const QImage x = a.convertToFormat(QImage::Format_RGB32)
                         .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.convertToFormat(QImage::Format_RGB32)
                         .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int j = 0; j < small.height(); ++j) {
        for (int i = 0; i < small.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Averages over 3 * 120 * 90 = 32400 channel values, giving 0 for equal thumbnails and at most
    // 255. A red channel off by 30 everywhere, with green and blue equal, gives 10.
    return sum / (3.0 * small.width() * small.height());
}

TEST(WindowScreenshot, MatchesTheStoredImageLoosely) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shot.png"));
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Overrides an inherited platform such as offscreen, since the program must draw on the X
    // server that xvfb-run starts.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    shot.setProcessEnvironment(env);
    // With -a, xvfb-run looks for a free server number, so a display already in use does not stop
    // the run.
    shot.start(xvfb,
               {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                QStringLiteral(ROVAVU_GUI_SHOT), out});
    // Also false when the program could not be started, not only after the 60 seconds.
    ASSERT_TRUE(shot.waitForFinished(60000)) << "the screenshot program did not finish";
    ASSERT_EQ(shot.exitCode(), 0) << shot.readAllStandardError().toStdString();

    const QImage taken(out);
    const QImage stored(QStringLiteral(ROVAVU_SOURCE_DIR "/tests/hostapp/gui/fixtures/window.png"));
    ASSERT_FALSE(taken.isNull());
    ASSERT_FALSE(stored.isNull()) << "no stored image";
    EXPECT_EQ(taken.size(), stored.size());
    // The bound is strict, so a mean of exactly 10 fails.
    EXPECT_LT(meanDifference(taken, stored), 10.0);
}

} // namespace
