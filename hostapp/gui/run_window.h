// The window's program, for main(): shows the main window (with the document `file` when one is
// given) and runs the event loop until the window closes. Returns the exit status.
#pragma once

#include <QString>

namespace rvhost {

class Host;

int runWindow(Host& host, const QString& file = {});

} // namespace rvhost
