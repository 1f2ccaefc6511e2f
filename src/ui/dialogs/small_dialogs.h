// The small dialogs of the interface file: the free texts dialog and the about dialog, and the
// placement of every dialog window.
#pragma once

class QWidget;

namespace zor {

class AboutDialog;
class FreeTextsDialog;

// Makes the free texts and about windows (once; later calls keep them), publishes their
// controls in the control registry, runs MODinitDialogue and ABOinitDialogue, then attaches the
// placement delegates to every dialog loaded so far. The windows are child windows of owner
// (the controller) when one is given, so they go with it.
void loadSmallDialogs(QWidget* owner = nullptr);
// Destroys both windows and removes their registry entries; detaches the placement delegates.
void unloadSmallDialogs();

FreeTextsDialog* freeTextsDialog();
AboutDialog* aboutDialog();

// The host's about item: brings the about window to the front (not modal).
void showAboutDialog();

} // namespace zor
