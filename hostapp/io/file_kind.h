// The files the program reads and writes are regular files: a device or a pipe would never end
// (/dev/zero), block (a FIFO) or be replaced by a regular file on saving (/dev/full).
#pragma once

#include <QString>

namespace rvhost {

enum class FileUse {
    Read, // an existing regular file
    // An existing regular file or a pipe: for a read the user can cancel while the pipe waits
    // for its writer (the window's Open).
    ReadCancellable,
    Write, // an existing regular file, or a name that does not exist yet
};

// Why path cannot be used so (naming neither the file nor the command), or an empty text.
QString fileRefusal(const QString& path, FileUse use);

} // namespace rvhost
