// The preference store: typed values, failed reads that leave the variable alone, byte strings
// that survive the file, the host's own keys, corrupt files kept aside, and atomic rewrites.
#include <sys/stat.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "suites/preferences.h"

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
