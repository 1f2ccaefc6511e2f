// The Rovavu tool: its registration and selection, the drawing cycle of a label, the hover test
// and the editing of existing labels, the annotations over the document, the cursors and the
// host's information values. The shell routes the host's messages to these functions.
#pragma once

#include <cstdint>

#include "host/messages.h"
#include "host/result.h"
#include "host/types.h"

namespace zor {

inline constexpr const char* kToolName = "Rovavu Tool";

// Registration and selection.
ai::Err AddTools(ai::PluginHandle self, ai::StartupMessage* message);
ai::Err SelectTool(ai::ToolMessage* message, ai::AnnotatorHandle annotator);
ai::Err DeselectTool(ai::ToolMessage* message, ai::AnnotatorHandle annotator);
ai::Err EditTool(ai::ToolMessage* message);

// The drawing cycle.
ai::Err ToolMouseDown(ai::ToolMessage* message);
ai::Err ToolMouseDrag(ai::ToolMessage* message);
ai::Err ToolMouseUp(ai::ToolMessage* message);
ai::Err AfficheProchainTexteAuto(ai::ToolMessage* message);

// Hover and editing.
ai::Err TrackToolCursor(ai::ToolMessage* message);
ai::Err Survol(ai::ToolMessage* message);
// One drag step of a label taken over by a click on its pole.
ai::Err dragEditedLabel(ai::ToolMessage* message);

// Plays the sound of a code: 9000 "Pop.aiff", 9002 "Bruit.aiff", any other "Tink.aiff".
void Sonorise(int16_t code);

// Fills the host's information values: the position and a line of text.
ai::Err AfficheInfos(ai::ToolMessage* message, bool option, bool shift);

// The annotator's messages.
ai::Err toolAnnotate(ai::AnnotatorMessage* message);
ai::Err InvalAnnotator(ai::AnnotatorMessage* message);

} // namespace zor
