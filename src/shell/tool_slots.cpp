// The tool's operations as the plug-in object offers them to the host: registration at
// start-up, the tool messages and the annotator's messages, all done by the Rovavu tool.
#include "shell/zororadava_plugin.h"
#include "tool/annotations.h"
#include "tool/tool.h"

namespace ai {

// Reads the saved settings, then registers the Rovavu tool and its information variables.
Err ZororadavaPlugIn::AddTools(StartupMessage* message) {
    return zor::AddTools(self(), message);
}

Err ZororadavaPlugIn::EditTool(ToolMessage* message) {
    return zor::EditTool(message);
}
Err ZororadavaPlugIn::TrackToolCursor(ToolMessage* message) {
    return zor::TrackToolCursor(message);
}
Err ZororadavaPlugIn::ToolMouseDown(ToolMessage* message) {
    return zor::ToolMouseDown(message);
}
Err ZororadavaPlugIn::ToolMouseDrag(ToolMessage* message) {
    return zor::ToolMouseDrag(message);
}
Err ZororadavaPlugIn::ToolMouseUp(ToolMessage* message) {
    return zor::ToolMouseUp(message);
}
Err ZororadavaPlugIn::SelectTool(ToolMessage* message) {
    return zor::SelectTool(message, annotatorHandle_);
}
Err ZororadavaPlugIn::DeselectTool(ToolMessage* message) {
    return zor::DeselectTool(message, annotatorHandle_);
}

// Draws the hover marks and the next label's text over the document.
Err ZororadavaPlugIn::toolAnnotate(AnnotatorMessage* message) {
    return zor::toolAnnotate(message);
}
Err ZororadavaPlugIn::InvalAnnotator(AnnotatorMessage* message) {
    return zor::InvalAnnotator(message);
}

// Asks the host to repaint the annotations of the whole document view.
Err ZororadavaPlugIn::InvalidateWholeView() {
    return zor::invalidateWholeView(ViewHandle{});
}

} // namespace ai
