// The annotations the tool draws over the document while it is selected: the mark of what lies
// under the cursor and the next label's text beside the cursor.
#pragma once

#include "host/messages.h"
#include "host/result.h"
#include "host/types.h"

namespace zor {

// Artwork rectangle to view pixels through its top-left and bottom-right corners; a failing
// conversion raises ai::Error with the host's code.
void ArtworkBoundsToViewBounds(ai::ViewHandle view, const ai::RealRect& artwork,
                               ai::IntRect* viewBounds);

// Asks the host to repaint the annotations over an artwork rectangle.
ai::Err InvalidateRect(ai::ViewHandle view, const ai::RealRect& artwork);

// Asks the host to repaint the annotations of the whole document view.
ai::Err invalidateWholeView(ai::ViewHandle view);

ai::Err TraceAnnoteSegment(ai::AnnotatorMessage* message, ai::RealPoint a, ai::RealPoint b,
                           const ai::RGBColour16& colour);
ai::Err TraceAnnoteCourbeEntiereBezier(ai::AnnotatorMessage* message, const ai::RGBColour16& colour,
                                       double width, ai::ArtHandle path);
ai::Err TraceAnnoteTexteEtiquette(ai::AnnotatorMessage* message, const ai::RGBColour16& colour);

} // namespace zor
