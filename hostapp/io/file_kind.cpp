/*
 * Decides from a single stat call whether a path can be used for the given purpose: an empty text
 * means yes, anything else is the reason, worded from the system error or from the type bits of
 * the file's mode.
 */
#include "file_kind.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace rvhost {

namespace {

const char* kindName(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "a special file";
}

} // namespace

QString fileRefusal(const QString& path, FileUse use) {
    if (path.isEmpty())
        return QStringLiteral("no file name");
    struct stat st {};
    // stat follows links: what counts is the file that would be read or replaced.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Kept at once, because later library calls may change errno.
        const int error = errno;
        // Only a write accepts a missing name.
        if (error == ENOENT && use == FileUse::Write)
            return {};
        return QString::fromLocal8Bit(std::strerror(error));
    }
    if (S_ISREG(st.st_mode) || (S_ISFIFO(st.st_mode) && use == FileUse::ReadCancellable))
        return {};
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kindName(st.st_mode)));
}

} // namespace rvhost
