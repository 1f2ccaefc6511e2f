// The tool's operations as the plug-in object offers them to the host: registration at
// start-up, the tool messages and the annotator's messages. The Rovavu tool supplies their
// work; until it does, each answers 0 and changes nothing.
#include "shell/zororadava_plugin.h"

namespace ai {

// Reads the saved settings, then registers the Rovavu tool and its information variables.
Err ZororadavaPlugIn::AddTools(StartupMessage*) {
    return kNoErr;
}

Err ZororadavaPlugIn::EditTool(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::TrackToolCursor(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::ToolMouseDown(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::ToolMouseDrag(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::ToolMouseUp(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::SelectTool(ToolMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::DeselectTool(ToolMessage*) {
    return kNoErr;
}

// Draws the hover marks and the next label's text over the document.
Err ZororadavaPlugIn::toolAnnotate(AnnotatorMessage*) {
    return kNoErr;
}
Err ZororadavaPlugIn::InvalAnnotator(AnnotatorMessage*) {
    return kNoErr;
}

// Asks the host to repaint the annotations of the whole document view.
Err ZororadavaPlugIn::InvalidateWholeView() {
    return kNoErr;
}

} // namespace ai
