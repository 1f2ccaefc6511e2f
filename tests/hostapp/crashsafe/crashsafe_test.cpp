// Saving survives being killed at any moment: a child process writes a large document (or the
// preference file) generation after generation and is killed with SIGKILL at a random time; the
// file on disk must then be one whole generation, the one before or a later one, never a file
// cut short or mixing two. ROVAVU_CRASH_ROUNDS sets the number of kills of each test.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <map>

#include "generations.h"
#include "io/svg_writer.h"
#include "suites/preferences.h"

namespace {

int rounds() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ROVAVU_CRASH_ROUNDS", &ok);
    return ok && n > 0 ? n : 25;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CrashSafe : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        seed_ = QRandomGenerator::global()->generate();
        random_.seed(seed_);
        std::printf("crash-safety seed %u, %d rounds\n", seed_, rounds());
    }

    // Starts the writer, waits until it is about to write, lets it run for a random time of up
    // to maxDelayMs and kills it.
    void killWriterAtRandom(const char* mode, const QString& file, int first, int maxDelayMs) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(CRASHSAFE_WRITER),
                     {QString::fromLatin1(mode), file, QString::number(first)});
        ASSERT_TRUE(writer.waitForStarted(30000));
        while (!writer.canReadLine())
            ASSERT_TRUE(writer.waitForReadyRead(60000)) << "the writer never became ready";
        ASSERT_EQ(writer.readLine().trimmed(), "ready");
        const int delay = static_cast<int>(random_.bounded(maxDelayMs + 1));
        QElapsedTimer ran;
        ran.start();
        while (ran.elapsed() < delay && writer.state() == QProcess::Running)
            QThread::usleep(200);
        ASSERT_EQ(writer.state(), QProcess::Running) << "the writer stopped by itself";
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(30000));
    }

    QTemporaryDir dir_;
    quint32 seed_ = 0;
    QRandomGenerator random_;
};

TEST_F(CrashSafe, DocumentOnDiskIsAlwaysOneWholeGeneration) {
    const QString file = dir_.filePath(QStringLiteral("large.svg"));
    std::map<int, QByteArray> expected;
    auto bytesOf = [&](int generation) -> const QByteArray& {
        auto it = expected.find(generation);
        if (it == expected.end())
            it = expected.emplace(generation, crashsafe::documentBytes(generation)).first;
        return it->second;
    };
    rvhost::Document document;
    crashsafe::buildDocument(document, 0);
    QElapsedTimer saving;
    saving.start();
    ASSERT_TRUE(rvhost::saveSvg(document, file).ok());
    const int saveMs = static_cast<int>(saving.elapsed());
    ASSERT_GT(bytesOf(0).size(), 500'000) << "the document is not large";

    int onDisk = 0, newer = 0;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE(round);
        // Up to three saves' time: kills fall before, inside and between saves.
        killWriterAtRandom("document", file, onDisk + 1, std::max(5, 3 * saveMs));
        const QByteArray now = readAll(file);
        const int generation = crashsafe::documentGeneration(now);
        ASSERT_GE(generation, onDisk) << "the file on disk is neither the old nor a new one";
        ASSERT_TRUE(now == bytesOf(generation))
            << "generation " << generation << " on disk is cut short or mixed (" << now.size()
            << " bytes instead of " << bytesOf(generation).size() << ")";
        newer += generation > onDisk;
        if (generation > onDisk)
            expected.erase(onDisk);
        onDisk = generation;
    }
    std::printf("document: %d rounds, %d ended with a newer file\n", rounds(), newer);
}

TEST_F(CrashSafe, PreferenceFileIsAlwaysOneWholeGeneration) {
    const QString file = dir_.filePath(QStringLiteral("preferences.json"));
    QElapsedTimer writing;
    writing.start();
    {
        rvhost::HostLog log;
        rvhost::Preferences prefs(log);
        prefs.open(file);
        ASSERT_EQ(prefs.PutStringPreference(crashsafe::kSection, crashsafe::kKey,
                                            crashsafe::preferencePayload(0)),
                  ai::kNoErr);
    }
    const int writeMs = static_cast<int>(writing.elapsed());

    int onDisk = 0, newer = 0;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE(round);
        killWriterAtRandom("preferences", file, onDisk + 1, std::max(5, 3 * writeMs));
        rvhost::HostLog log;
        rvhost::Preferences prefs(log);
        prefs.open(file);
        ASSERT_TRUE(log.lines().empty()) << log.lines().front();
        std::string payload;
        ASSERT_EQ(prefs.GetStringPreference(crashsafe::kSection, crashsafe::kKey, &payload),
                  ai::kNoErr);
        const int generation = crashsafe::payloadGeneration(payload);
        ASSERT_GE(generation, onDisk) << "the file on disk is neither the old nor a new one";
        ASSERT_TRUE(payload == crashsafe::preferencePayload(generation))
            << "generation " << generation << " on disk is mixed";
        newer += generation > onDisk;
        onDisk = generation;
    }
    std::printf("preferences: %d rounds, %d ended with a newer file\n", rounds(), newer);
}

} // namespace
