#include "save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rvhost {

namespace {

QString reason(const QSaveFile& file) {
    // After a failed flush Qt keeps the error code but not always a message.
    if (file.error() == QFileDevice::WriteError &&
        file.errorString() == QLatin1String("Unknown error"))
        return QStringLiteral("writing failed (is the disk full?)");
    return file.errorString();
}

// The temporary files of writeWholeFile: the target's name, ".partial-" and six letters or digits.
const QString kPartial = QStringLiteral(".partial-XXXXXX");

bool isTemporaryName(const QString& name, const QString& target) {
    const QString prefix = target + kPartial.left(kPartial.size() - 6);
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        if (!name.at(i).isLetterOrNumber() || name.at(i).unicode() > 0x7f)
            return false;
    }
    return true;
}

// True when no process holds the file locked (the lock goes with its writer's death).
bool unlocked(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

IoResult saveFailure(const QSaveFile& file, const QString& verb, const QString& why) {
    const QString because = why.isEmpty() ? reason(file) : why;
    if (verb.isEmpty())
        return IoResult::failure(because);
    return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(verb, file.fileName(), because));
}

IoResult finishSave(QSaveFile& file, const QString& verb) {
    // QSaveFile::commit does not notice every failed write of its buffer: check first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        IoResult r = saveFailure(file, verb);
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return r;
    }
    if (!file.commit())
        return saveFailure(file, verb);
    return {};
}

IoResult writeWholeFile(const QString& path, const QByteArray& bytes, const QString& verb) {
    auto failed = [&](const QString& why) {
        if (verb.isEmpty())
            return IoResult::failure(why);
        return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(verb, path, why));
    };
    // Beside the file, so that the rename below stays on one file system; removed on failure.
    QTemporaryFile file(path + kPartial);
    if (!file.open())
        return failed(file.errorString());
    // Released when the file is closed, or when this process dies.
    ::flock(file.handle(), LOCK_EX);
    const QFileInfo old(path);
    file.setPermissions(old.exists() ? old.permissions()
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return failed(file.error() == QFileDevice::NoError || file.errorString().isEmpty()
                          ? QStringLiteral("writing failed (is the disk full?)")
                          : file.errorString());
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false); // it has the file's name now
    return {};
}

void removeStrayTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QString name = target.fileName();
    const QStringList found =
        dir.entryList({name + kPartial.left(kPartial.size() - 6) + QStringLiteral("??????")},
                      QDir::Files | QDir::Hidden);
    for (const QString& entry : found) {
        const QString stray = dir.filePath(entry);
        if (isTemporaryName(entry, name) && unlocked(stray))
            QFile::remove(stray);
    }
}

} // namespace rvhost
