// The art of one label in the document: a group per label holding, topmost first, the point
// text, the shape path "Label", the group "Poles" (one path per arrow, tagged "lab") and the
// group "Arrows" (one arrowhead or point path per arrow, tagged by where its tip lies).
#pragma once

#include <cstdint>

#include "host/messages.h"
#include "host/plugin_globals.h"
#include "host/result.h"
#include "host/suites_geometry.h"
#include "host/types.h"

namespace zor {

// Names and tags of the label art. Stored documents rely on them, the trapezoid's spelling
// included.
inline constexpr const char* kNameArrows = "Arrows";
inline constexpr const char* kNamePoles = "Poles";
inline constexpr const char* kNameShape = "Label";
inline constexpr const char* kTagPole = "lab";
inline constexpr const char* kTagTipFirst = "FlEl";   // segment 0 is the tip
inline constexpr const char* kTagTipSecond = "FlTri"; // segment 1 is the tip
inline constexpr const char* kTagTipCentre = "FlPo";  // the midpoint of segments 0 and 2
inline constexpr const char* kTagValue = "jj";
inline constexpr const char* kLockedLayerAlert = "Impossible, locked layer!";

// Creates the label group on the labels layer (or the current layer) with its "Arrows" and
// "Poles" groups, and names it. A locked target layer shows the alert and returns kLockedErr
// with nothing created. A previous label group left empty is disposed of first.
ai::Err CreationGroupes(const ai::ToolMessage* message);

// Names the label group after the chosen shape.
ai::Err AdapteNomGroupe();

// Creates the shape path "Label" directly below the text frame.
ai::Err CreationTraceEtiquette();

// Creates the label's point text at the origin, topmost in the label group, into AHTexte.
ai::Err createTextFrame();

// Creates the paths of arrow i: its arrowhead path topmost in "Arrows" (tagged after the current
// figure; skipped when the label has no "Arrows" group), then its pole path topmost in "Poles",
// tagged "lab".
ai::Err createArrowPaths(int i);

// The tip tag the current figure calls for: "FlEl" for the elegant and the custom arrowhead,
// "FlTri" for the vector and the triangle, "FlPo" for every point.
const char* tipTagForFigure();

// Gives an arrowhead path exactly the tip tag of the current figure, so that reading the label
// back finds its tip where the drawn figure has it.
ai::Err setTipTag(ai::ArtHandle arrowhead);

// Brings the tip tags of the label's arrowheads in line with the current figure (used when the
// reader recreates the arrowheads). "FlTri" is never removed.
void ActualiseTags();

// The tip of an arrowhead path, found where its tag says (the "FlPo" centre between segments 0
// and 2, segment 0 for "FlEl", segment 1 otherwise). A path too short for its tag gives its
// first anchor; false, with tip unchanged, when it has none.
bool readArrowheadTip(ai::Suites& s, ai::ArtHandle arrowhead, ai::RealPoint* tip);

// Disposes of the art if it still exists; the handle is left as it is.
void DetruitTrace(const ai::ArtHandle& art);

// Takes over the label whose pole is hit: finds its parts, recovers the tips, adapts the shape
// and the arrowheads to the current settings. The tool then rebuilds the label.
ai::Err RecuperationTraces(const ai::HitData& hit, const ai::ToolMessage* message);

} // namespace zor
