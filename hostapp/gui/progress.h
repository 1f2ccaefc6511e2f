// Reading and writing files (opening, saving, exporting) on a worker thread. When it lasts over a
// half second, the window shows a progress bar with a Cancel button in its status bar; until it
// ends or is cancelled the window takes no other input, so the document stays as it was. The
// work must not touch a document: documents and their fonts belong to the window's thread.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "io/io_result.h"

class QMainWindow;

namespace rvhost {

// How long the work runs before the progress bar shows (tests shorten it).
void setProgressDelay(int milliseconds);

// Runs work on a worker thread and waits for it in a local event loop; nullopt when the user
// cancelled, after onCancel ran (on this thread). The work must own everything it touches: after
// a cancel it runs on until it ends, and its result is thrown away.
std::optional<IoResult> runWithProgress(QMainWindow& window, const QString& what,
                                        std::function<IoResult()> work,
                                        std::function<void()> onCancel = {});

} // namespace rvhost
