// Finishing a write through QSaveFile: the new file replaces the old one only when every byte was
// written.
#pragma once

#include <QSaveFile>
#include <QString>

#include "io/io_result.h"

namespace rvhost {

// Flushes and commits; on any write error (a full disk among them) the temporary file is thrown
// away, the old file stays, and the result says why. `verb` starts the message ("Cannot save").
IoResult finishSave(QSaveFile& file, const QString& verb);

// The message for a file that could not be opened or written.
IoResult saveFailure(const QSaveFile& file, const QString& verb, const QString& why = {});

} // namespace rvhost
