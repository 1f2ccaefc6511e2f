// `rovavu --script FILE`: runs a script on the host without a window.
#pragma once

#include <QString>

namespace rvhost {

class Host;

// The host clock's reading when a script starts (seconds since 2001-01-01, in 2026).
constexpr double kScriptClockStart = 800000000;

// Reads and parses the script, then runs it inside the application's event loop (this function
// runs QCoreApplication::exec). Lines `prefs FILE` that come before any other command are
// applied before the host starts its plug-ins; the host is started, when it does not run yet,
// right before the first other command. Returns the exit status: 0 when every command
// succeeded, 1 when one failed, 2 when the script cannot be read or does not parse; the reason
// goes to stderr as "FILE:LINE: reason".
int runScriptFile(Host& host, const QString& path);

} // namespace rvhost
