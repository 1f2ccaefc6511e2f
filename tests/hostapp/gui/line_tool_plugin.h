// A tiny plug-in linked into the window tests: the tool "Rovavu Test Line Tool" draws a straight
// path from the press to the cursor while dragging, refuses to draw on a locked layer with an
// alert, reports the cursor in the info values and marks it with an annotation. It also makes a
// panel with a flyout menu, a menu item with a sub-menu in the "Tool Palettes" group, and a
// brightness notifier. It records the messages it receives.
#pragma once

#include <string>
#include <vector>

#include "host/messages.h"

namespace rvtest {

constexpr const char* kLineToolName = "Rovavu Test Line Tool";
constexpr const char* kLockedAlert = "The current layer is locked.\rUnlock it to draw.";

ai::Err lineToolPluginMain(const char* caller, const char* selector, void* message);

constexpr const char* kTestPanelId = "rovavu.test.panel";
constexpr const char* kTestMenuText = "Line Test Palette";
constexpr const char* kTestSubMenuText = "Line Test Choice";

// Selectors of "AI Tool" messages received since the last reset.
std::vector<std::string>& lineToolMessages();
// "AI Menu" selectors with the item's text, flyout items chosen, brightness notifications.
std::vector<std::string>& lineToolMenuMessages();
std::vector<uint32_t>& lineToolFlyoutChoices();
int lineToolBrightnessNotes();
void resetLineToolPlugin();

} // namespace rvtest
