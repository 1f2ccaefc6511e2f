// The preference-file reader on arbitrary bytes. A file that is not accepted is moved aside and
// the store starts empty; a file that is accepted keeps every value through a rewrite.
#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "suites/preferences.h"
#include "targets.h"

namespace rvfuzz {
namespace {

bool sameValue(const rvhost::PreferenceValue& a, const rvhost::PreferenceValue& b) {
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x != nullptr && y != nullptr && std::isnan(*x) && std::isnan(*y))
        return true;
    return a == b;
}

bool sameSections(const rvhost::PreferenceSections& a, const rvhost::PreferenceSections& b) {
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.size() != j->second.size())
            return false;
        for (auto k = i->second.begin(), l = j->second.begin(); k != i->second.end(); ++k, ++l) {
            if (k->first != l->first || !sameValue(k->second, l->second))
                return false;
        }
    }
    return true;
}

} // namespace

int preferenceFile(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.json"));
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            return 0;
    }
    rvhost::HostLog log;
    rvhost::Preferences prefs(log);
    prefs.open(file);
    if (QFile::exists(file + QStringLiteral(".corrupt"))) {
        if (!prefs.sections().empty() || log.lines().size() != 1)
            fail("a refused file leaves values in the store or is not reported once");
        return 0;
    }
    if (!log.lines().empty())
        fail("an accepted file reported a problem");

    // A change rewrites the file; everything read before comes back from it.
    if (prefs.PutIntegerPreference("fuzz", "written", 1) != ai::kNoErr)
        fail("a put into an accepted store failed");
    rvhost::HostLog log2;
    rvhost::Preferences reread(log2);
    reread.open(file);
    if (!log2.lines().empty() || !sameSections(prefs.sections(), reread.sections()))
        fail("values changed through a rewrite of the file");
    return 0;
}

} // namespace rvfuzz
