#include "save_file.h"

namespace rvhost {

namespace {

QString reason(const QSaveFile& file) {
    // After a failed flush Qt keeps the error code but not always a message.
    if (file.error() == QFileDevice::WriteError &&
        file.errorString() == QLatin1String("Unknown error"))
        return QStringLiteral("writing failed (is the disk full?)");
    return file.errorString();
}

} // namespace

IoResult saveFailure(const QSaveFile& file, const QString& verb, const QString& why) {
    return IoResult::failure(QStringLiteral("%1 \"%2\": %3")
                                 .arg(verb, file.fileName(), why.isEmpty() ? reason(file) : why));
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

} // namespace rvhost
