// The Rovavu plug-in object: start-up in its fixed order, the guarded message handler, and the
// operations the plug-in supplies for notifications, menus and the tool.
#pragma once

#include "host/messages.h"
#include "host/types.h"
#include "shell/plugin.h"

namespace ai {

class ZororadavaPlugIn : public Plugin {
  public:
    explicit ZororadavaPlugIn(PluginHandle self);
    ~ZororadavaPlugIn() override;

    // Base start-up, plug-in options, AddTools, AddAnnotator, AddMenus, AddNotifier; stops at
    // the first non-zero code.
    Err StartupPlugin(StartupMessage* message) override;
    // Flyout menu, panel, collapsed icon, panel view, then the host's selection tool.
    Err PostStartupPlugin() override;
    // The base router inside a guard, with the annotator's messages as a fallback.
    Err Message(const char* caller, const char* selector, void* message) override;
    Err Notify(NotifierMessage* message) override;
    Err GoMenuItem(MenuMessage* message) override;
    Err UpdateMenuItem(MenuMessage* message) override;
    Err EditTool(ToolMessage* message) override;
    Err TrackToolCursor(ToolMessage* message) override;
    Err ToolMouseDown(ToolMessage* message) override;
    Err ToolMouseDrag(ToolMessage* message) override;
    Err ToolMouseUp(ToolMessage* message) override;
    Err SelectTool(ToolMessage* message) override;
    Err DeselectTool(ToolMessage* message) override;

    MenuItemHandle aboutPluginMenu() const { return aboutPluginMenu_; }
    MenuItemHandle showHidePanelMenu() const { return showHidePanelMenu_; }
    AnnotatorHandle annotatorHandle() const { return annotatorHandle_; }
    NotifierHandle selectionChangedNotifier() const { return selectionChangedNotifier_; }
    NotifierHandle brightnessChangedNotifier() const { return brightnessChangedNotifier_; }

  protected:
    // Start-up steps after the base start-up.
    Err SetPluginOptions();
    virtual Err AddTools(StartupMessage* message);
    Err AddAnnotator(StartupMessage* message);
    Err AddMenus(StartupMessage* message);
    Err AddNotifier(StartupMessage* message);

    // The annotator's messages ("AI Annotation" / "AI Draw" and "AI Invalidate").
    virtual Err toolAnnotate(AnnotatorMessage* message);
    virtual Err InvalAnnotator(AnnotatorMessage* message);

    // Parts of post-start-up.
    Err CreateFlyoutMenu();
    Err CreatePanel();
    void SetIconePanneauReduit();
    Err AddWidgets();
    Err SelectHostSelectionTool();

  private:
    Err AnnotationMessage(const char* selector, AnnotatorMessage* message);
    Err InvalidateWholeView();
    Err NotifyBrightnessChanged(NotifierMessage* message);
    Err ShowAboutWindow();
    Err FindOrAddAboutGroup();
    Err FindOrAddToolsGroup();
    // The "Labels" sub-menu of the host's Object menu and its commands (label_commands.cpp).
    Err AddLabelMenus();
    Err AddLabelNotifiers();
    // True when the item was one of the label commands (then *error holds its answer).
    bool GoLabelMenuItem(MenuItemHandle item, Err* error);
    // True when the item was one of the label options (its text then says what it will do).
    bool UpdateLabelMenuItem(MenuItemHandle item);
    // The label notifications; kUnhandledMsgErr for any other notifier.
    Err NotifyLabels(NotifierMessage* message);

    MenuItemHandle aboutPluginMenu_;
    MenuItemHandle showHidePanelMenu_;
    AnnotatorHandle annotatorHandle_;
    NotifierHandle selectionChangedNotifier_;
    NotifierHandle brightnessChangedNotifier_;
    MenuItemHandle continueNumberingMenu_;
    MenuItemHandle renumberMenu_;
    MenuItemHandle checkMenu_;
    MenuItemHandle partsListMenu_;
    MenuItemHandle continueOnOpenMenu_;
    MenuItemHandle followArtMenu_;
    NotifierHandle documentOpenedNotifier_;
    NotifierHandle artTransformedNotifier_;
};

// Makes the Rovavu plug-in object (the entry point's allocator); null when memory runs out.
Plugin* AllocatePlugin(PluginHandle self);

// The flyout menu's callback, given to the host at post-start-up.
void MenuCB(PanelHandle panel, uint32_t item);

} // namespace ai
