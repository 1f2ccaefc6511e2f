// A plain-text account of what the plug-ins registered with the host: tools, menus, notifiers
// and panels. The headless run prints it.
#pragma once

#include <string>

namespace rvhost {

class Host;

std::string listRegistrations(Host& host);

} // namespace rvhost
