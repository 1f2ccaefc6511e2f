// Finishing a write through QSaveFile: the new file replaces the old one only when every byte was
// written.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "io/io_result.h"

namespace rvhost {

// Flushes and commits; on any write error (a full disk among them) the temporary file is thrown
// away, the old file stays, and the result says why. `verb` starts the message ("Cannot save")
// with the file's name after it; without a verb the message is the reason alone.
IoResult finishSave(QSaveFile& file, const QString& verb);

// The message for a file that could not be opened or written.
IoResult saveFailure(const QSaveFile& file, const QString& verb, const QString& why = {});

// Writes bytes as the whole new contents of path: into a temporary file beside it
// (path + ".partial-XXXXXX"), flushed to the disk, then renamed over path; on any failure the old
// file stays. The temporary file is locked while it is written, so that removeStrayTemporaries
// knows it from one left by a writer that was killed.
IoResult writeWholeFile(const QString& path, const QByteArray& bytes, const QString& verb);

// Removes the temporary files of writeWholeFile (path + ".partial-XXXXXX") that a killed writer
// left beside path: those no live writer holds locked.
void removeStrayTemporaries(const QString& path);

} // namespace rvhost
