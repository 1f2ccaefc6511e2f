// A tiny plug-in linked into the window tests: the tool "Rovavu Test Line Tool" draws a straight
// path from the press to the cursor while dragging, refuses to draw on a locked layer with an
// alert, reports the cursor in the info values and marks it with an annotation. It records the
// tool messages it receives.
#pragma once

#include <string>
#include <vector>

#include "host/messages.h"

namespace rvtest {

constexpr const char* kLineToolName = "Rovavu Test Line Tool";
constexpr const char* kLockedAlert = "The current layer is locked.\rUnlock it to draw.";

ai::Err lineToolPluginMain(const char* caller, const char* selector, void* message);

// Selectors of "AI Tool" messages received since the last reset.
std::vector<std::string>& lineToolMessages();
void resetLineToolPlugin();

} // namespace rvtest
