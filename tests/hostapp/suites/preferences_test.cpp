// The preference store: typed values, failed reads that leave the variable alone, byte strings
// that survive the file, the host's own keys, corrupt files kept aside, atomic rewrites, a full
// disk, special files and what killed writers leave behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "hostapp/suites/fixture.h"
#include "suites/preferences.h"
#include "support/small_disk.h"

namespace {

struct Store {
    QTemporaryDir dir;
    rvhost::HostLog log;
    std::unique_ptr<rvhost::Preferences> prefs;
    QString file() const { return dir.filePath("sub/preferences.json"); }
    Store() { reopen(); }
    void reopen() {
        prefs = std::make_unique<rvhost::Preferences>(log);
        prefs->open(file());
    }
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("sub"));
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(Preferences, TypedValuesComeBackFromTheFileAndWrongReadsLeaveTheVariable) {
    Store s;
    ai::PreferenceSuite& p = *s.prefs;
    ASSERT_EQ(p.PutBooleanPreference("QOREtiq", "Fond", false), ai::kNoErr);
    ASSERT_EQ(p.PutIntegerPreference("QOREtiq", "Magnetisme", -2147483647 - 1), ai::kNoErr);
    ASSERT_EQ(p.PutRealPreference("QOREtiq", "Zoom", 0.1 + 0.2), ai::kNoErr);
    ASSERT_EQ(p.PutStringPreference("QOREtiq", "NomCalque", "Rovavu"), ai::kNoErr);
    s.reopen();
    ai::PreferenceSuite& q = *s.prefs;

    bool b = true;
    int32_t i = 7;
    double r = 0;
    std::string str;
    EXPECT_EQ(q.GetBooleanPreference("QOREtiq", "Fond", &b), ai::kNoErr);
    EXPECT_FALSE(b);
    EXPECT_EQ(q.GetIntegerPreference("QOREtiq", "Magnetisme", &i), ai::kNoErr);
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_EQ(q.GetRealPreference("QOREtiq", "Zoom", &r), ai::kNoErr);
    EXPECT_EQ(r, 0.1 + 0.2);
    EXPECT_EQ(q.GetStringPreference("QOREtiq", "NomCalque", &str), ai::kNoErr);
    EXPECT_EQ(str, "Rovavu");

    // Missing keys, another section, and values of another type fail and change nothing.
    i = 42;
    EXPECT_EQ(q.GetIntegerPreference("QOREtiq", "Absent", &i), ai::kNotFoundErr);
    EXPECT_EQ(q.GetIntegerPreference("Other", "Magnetisme", &i), ai::kNotFoundErr);
    EXPECT_EQ(q.GetIntegerPreference("QOREtiq", "Zoom", &i), ai::kWrongTypeErr);
    EXPECT_EQ(q.GetIntegerPreference("QOREtiq", "Fond", &i), ai::kWrongTypeErr);
    EXPECT_EQ(i, 42);
    r = 3.5;
    EXPECT_EQ(q.GetRealPreference("QOREtiq", "Magnetisme", &r), ai::kWrongTypeErr);
    EXPECT_EQ(r, 3.5);
    str = "kept";
    EXPECT_EQ(q.GetStringPreference("QOREtiq", "Fond", &str), ai::kWrongTypeErr);
    EXPECT_EQ(str, "kept");

    // A put of another type replaces the value; a removed key is missing.
    EXPECT_EQ(q.PutStringPreference("QOREtiq", "Zoom", "150"), ai::kNoErr);
    EXPECT_EQ(q.GetRealPreference("QOREtiq", "Zoom", &r), ai::kWrongTypeErr);
    EXPECT_EQ(q.RemovePreference("QOREtiq", "Zoom"), ai::kNoErr);
    EXPECT_EQ(q.RemovePreference("QOREtiq", "Zoom"), ai::kNotFoundErr);
    EXPECT_EQ(q.PutBooleanPreference("QOREtiq", nullptr, true), ai::kBadParameterErr);
    EXPECT_EQ(q.PutBooleanPreference("QOREtiq", "", true), ai::kBadParameterErr);
    EXPECT_TRUE(s.log.lines().empty());
}

TEST(Preferences, ByteStringsKeepEveryByteAndRealsKeepInfinities) {
    Store s;
    const std::string bytes("a\0b\x80\xff\xe9 \"\\\n\r", 11);
    const std::string utf8 = "Légende ✓";
    ASSERT_EQ(s.prefs->PutStringPreference("QOREtiq", "Raw", bytes), ai::kNoErr);
    ASSERT_EQ(s.prefs->PutStringPreference("QOREtiq", "Text", utf8), ai::kNoErr);
    ASSERT_EQ(s.prefs->PutStringPreference("QOREtiq", "Empty", ""), ai::kNoErr);
    ASSERT_EQ(s.prefs->PutRealPreference("QOREtiq", "Inf", -INFINITY), ai::kNoErr);
    s.reopen();
    std::string got;
    EXPECT_EQ(s.prefs->GetStringPreference("QOREtiq", "Raw", &got), ai::kNoErr);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(s.prefs->GetStringPreference("QOREtiq", "Text", &got), ai::kNoErr);
    EXPECT_EQ(got, utf8);
    EXPECT_EQ(s.prefs->GetStringPreference("QOREtiq", "Empty", &got), ai::kNoErr);
    EXPECT_EQ(got, "");
    double r = 0;
    EXPECT_EQ(s.prefs->GetRealPreference("QOREtiq", "Inf", &r), ai::kNoErr);
    EXPECT_EQ(r, -INFINITY);
    // Readable text stays readable in the file.
    QFile f(s.file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Légende ✓"));
}

TEST(Preferences, TheHostSectionIsTheEmptyOneAndHasDefaults) {
    Store s;
    s.prefs->setHostDefault("snapomatic/Color/red", 0.25);
    double r = 0;
    EXPECT_EQ(s.prefs->GetRealPreference(nullptr, "snapomatic/Color/red", &r), ai::kNoErr);
    EXPECT_EQ(r, 0.25);
    EXPECT_EQ(s.prefs->PutRealPreference("", "snapomatic/Color/red", 0.5), ai::kNoErr);
    EXPECT_EQ(s.prefs->GetRealPreference(nullptr, "snapomatic/Color/red", &r), ai::kNoErr);
    EXPECT_EQ(r, 0.5);
    // Defaults answer only for the host's section and are not stored.
    EXPECT_EQ(s.prefs->GetRealPreference("QOREtiq", "snapomatic/Color/red", &r), ai::kNotFoundErr);
    EXPECT_EQ(s.prefs->sections().size(), 1u);
}

TEST(Preferences, ACorruptFileIsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
    const QByteArray broken[] = {
        "{ not json",
        "[1, 2, 3]",
        R"({"format": "rovavu-preferences", "version": 9, "sections": {}})",
        R"({"format": "rovavu-preferences", "version": 1, "sections": {"S": {"k": {"type": "int", "value": 1.5}}}})",
        R"({"format": "rovavu-preferences", "version": 1, "sections": {"S": {"k": {"type": "string", "base64": "!!"}}}})",
        R"({"format": "rovavu-preferences", "version": 1, "sections": {"S": {"k": {"type": "colour", "value": 1}}}})",
    };
    for (const QByteArray& contents : broken) {
        Store s;
        s.writeFile(contents);
        s.log = rvhost::HostLog{};
        s.reopen();
        EXPECT_EQ(s.log.lines().size(), 1u) << contents.constData();
        EXPECT_TRUE(s.prefs->sections().empty());
        QFile aside(s.file() + ".corrupt");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << contents.constData();
        EXPECT_EQ(aside.readAll(), contents);
        // The next put writes a fresh file; the corrupt one stays.
        EXPECT_EQ(s.prefs->PutIntegerPreference("S", "k", 2), ai::kNoErr);
        s.reopen();
        int32_t v = 0;
        EXPECT_EQ(s.prefs->GetIntegerPreference("S", "k", &v), ai::kNoErr);
        EXPECT_EQ(v, 2);
        EXPECT_TRUE(QFile::exists(s.file() + ".corrupt"));
        EXPECT_EQ(s.log.lines().size(), 1u);
    }
}

TEST(Preferences, EveryPutReplacesTheFileWhole) {
    Store s;
    ASSERT_EQ(s.prefs->PutIntegerPreference("S", "a", 1), ai::kNoErr);
    const ino_t first = inode(s.file());
    ASSERT_NE(first, 0u);
    ASSERT_EQ(s.prefs->PutIntegerPreference("S", "b", 2), ai::kNoErr);
    // A new file took the old one's name (written beside it, then renamed over it).
    EXPECT_NE(inode(s.file()), first);
    EXPECT_EQ(QDir(s.dir.filePath("sub")).entryList(QDir::Files), QStringList{"preferences.json"});
    // The file on disk is complete after each put.
    rvhost::HostLog log;
    rvhost::Preferences other(log);
    other.open(s.file());
    int32_t v = 0;
    EXPECT_EQ(other.GetIntegerPreference("S", "b", &v), ai::kNoErr);
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(log.lines().empty());
}

namespace {

TEST(Preferences, AFullDiskKeepsTheWholeOldFileAndTheChangesInMemory) {
    rvtest::SmallDisk disk;
    RV_SMALL_DISK_OR_SKIP(disk);
    const QString file = disk.filePath("preferences.json");
    rvhost::HostLog log;
    rvhost::Preferences prefs(log);
    prefs.open(file);
    ASSERT_EQ(prefs.PutIntegerPreference("S", "kept", 7), ai::kNoErr);
    const QByteArray before = contentsOf(file);
    ASSERT_FALSE(before.isEmpty());
    // Room for the start of the new file only; the file (smaller than the write buffer) reaches
    // the disk only when it is flushed.
    disk.fill(4096);

    ASSERT_EQ(prefs.PutStringPreference("S", "large", std::string(12 * 1024, 'x')), ai::kNoErr);
    ASSERT_EQ(prefs.PutIntegerPreference("S", "small", 1), ai::kNoErr);

    EXPECT_EQ(contentsOf(file), before) << "the old file is replaced only by a whole new one";
    ASSERT_EQ(log.lines().size(), 1u) << "the failure is reported once";
    EXPECT_NE(log.lines().front().find("cannot write preference file"), std::string::npos);
    EXPECT_EQ(QDir(disk.filePath(".")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "preferences.json"}))
        << "no temporary file is left behind";
    // Once there is room again, the next change writes everything kept in memory.
    ASSERT_TRUE(QFile::remove(disk.filePath("filler")));
    ASSERT_EQ(prefs.PutIntegerPreference("S", "after", 2), ai::kNoErr);
    rvhost::HostLog again;
    rvhost::Preferences reread(again);
    reread.open(file);
    std::string large;
    EXPECT_EQ(reread.GetStringPreference("S", "large", &large), ai::kNoErr);
    EXPECT_EQ(large.size(), 12u * 1024);
    EXPECT_TRUE(again.lines().empty());
}

TEST(Preferences, TemporaryFilesOfAKilledWriterGoWhenTheStoreOpens) {
    Store s;
    ASSERT_EQ(s.prefs->PutIntegerPreference("S", "k", 1), ai::kNoErr);
    const QDir dir(s.dir.filePath("sub"));
    for (const char* name : {"preferences.json.partial-a1B2c3", "preferences.json.partial-Zz9yX8",
                             "preferences.json.backup", "preferences.json.partial-copy"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{");
    }
    // A writer still at work holds its temporary file locked.
    const int busy =
        ::open(QFile::encodeName(dir.filePath("preferences.json.partial-Zz9yX8")), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    s.reopen();
    ::close(busy);

    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name),
              (QStringList{"preferences.json", "preferences.json.backup",
                           "preferences.json.partial-Zz9yX8", "preferences.json.partial-copy"}));
    EXPECT_TRUE(s.log.lines().empty());
}

// Special files a user may name as the preference file: a pipe and a device, both made in the
// test's folder (a device only where this user may make one).
TEST(Preferences, DevicesAndPipesAreNeitherReadNorReplaced) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo), 0600), 0);
    QStringList special{fifo, QStringLiteral("/dev/zero")};
    const QString device = dir.filePath("full.json");
    if (::mknod(QFile::encodeName(device), S_IFCHR | 0600, makedev(1, 7)) == 0)
        special << device;
    for (const QString& path : special) {
        SCOPED_TRACE(path.toStdString());
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path), &before), 0);
        rvhost::HostLog log;
        rvhost::Preferences prefs(log);
        prefs.open(path); // neither blocks on the pipe nor reads /dev/zero for ever
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines().front().find("not a regular file"), std::string::npos)
            << log.lines().front();
        if (path.startsWith(dir.path())) {
            EXPECT_EQ(prefs.PutIntegerPreference("S", "k", 1), ai::kNoErr);
        }
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the special file is still there";
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
              special.size() - 1)
        << "nothing was moved aside or written beside them";
}

// A first start writes many keys: the plug-ins' start-up reaches the file in one write, so a
// kill during it leaves no file rather than a file with a few keys.
TEST(Preferences, WhatPlugInsWriteWhileStartingIsWrittenOnce) {
    rvtest::HostFixture f;
    bool fileDuringStartup = true;
    rvtest::recorder(0).handler = [&](const char* caller, const char* selector, void*) {
        if (std::string(caller) != ai::kSPInterfaceCaller || std::string(selector) != "Startup")
            return ai::kNoErr;
        auto* p = rvtest::suite<ai::PreferenceSuite>(*f.host);
        p->PutIntegerPreference("S", "first", 1);
        p->PutIntegerPreference("S", "second", 2);
        fileDuringStartup = QFile::exists(f.prefsFile());
        return ai::kNoErr;
    };
    f.add(0, "Writer");
    f.host->start();

    EXPECT_FALSE(fileDuringStartup);
    rvhost::HostLog log;
    rvhost::Preferences reread(log);
    reread.open(f.prefsFile());
    int32_t v = 0;
    EXPECT_EQ(reread.GetIntegerPreference("S", "second", &v), ai::kNoErr);
    EXPECT_EQ(v, 2);
    // After the start every change is written at once again.
    rvtest::suite<ai::PreferenceSuite>(*f.host)->PutIntegerPreference("S", "later", 3);
    reread.open(f.prefsFile());
    EXPECT_EQ(reread.GetIntegerPreference("S", "later", &v), ai::kNoErr);
}

} // namespace
