// Tips that follow the art: when the user moves or transforms objects, the tips of labels that
// lay on those objects' outlines move with them, and each such label's pole and arrowhead are
// redrawn from the new tip, keeping their style and the text where it is.
#pragma once

#include "host/messages.h"
#include "labelset/label_scan.h"

namespace zor {

// Answers the host's notice of transformed objects. Labels that were moved themselves, or lie
// inside what moved, are left alone; a tip follows when its transformed position lies within
// the snapping distance of a moved object's outline. *moved receives how many tips moved.
ai::Err followTransformedArt(ai::Suites& s, const ai::ArtTransformNotice& notice, int* moved);

// Moves tip `arrow` of the label to `tip`: the pole's start and the arrowhead turn about the
// tip with the pole's new direction and move with it.
ai::Err moveLabelTip(ai::Suites& s, const LabelArt& label, std::size_t arrow,
                     const ai::RealPoint& tip);

} // namespace zor
