// The labels of the document: every group that holds a point text first and a "Poles" group of
// paths tagged "lab", found on every layer, with their parts, tips and texts.
#pragma once

#include <string>
#include <vector>

#include "host/plugin_globals.h"
#include "labelset/label_values.h"

namespace zor {

struct LabelArt {
    ai::ArtHandle group;
    ai::ArtHandle text;
    ai::ArtHandle shape;                  // the "Label" path, or null
    ai::ArtHandle poles;                  // the "Poles" group
    ai::ArtHandle arrows;                 // the "Arrows" group, or null
    std::vector<ai::ArtHandle> poleList;  // from the first child on
    std::vector<ai::ArtHandle> arrowList; // from the first child on; may be shorter
    std::vector<ai::RealPoint> tips;      // one per pole
    std::string contents;                 // UTF-8
    LabelValue value;
    ai::LayerHandle layer;
    bool editable = false; // on an unlocked layer
};

// Every label of the document in the order they were drawn: layers from the bottom one up and,
// in each, from the bottom of the stack up (a new label goes on top). The panel's fixed texts
// `before` and `after` (UTF-8) help to find each value.
ai::Err findLabels(ai::Suites& s, const std::string& before, const std::string& after,
                   std::vector<LabelArt>* labels);

// The same with the panel's fixed texts as they stand now.
ai::Err findLabels(ai::Suites& s, std::vector<LabelArt>* labels);

// The label that holds art (the art itself or any of its parents), or null.
ai::ArtHandle labelGroupOf(ai::Suites& s, ai::ArtHandle art);

// True when art is container or lies inside it.
bool isInside(ai::Suites& s, ai::ArtHandle art, ai::ArtHandle container);

// True when the label is selected, lies inside a selected object or holds one.
bool isSelected(ai::Suites& s, const LabelArt& label, const std::vector<ai::ArtHandle>& selected);

// True when the group has a label's structure.
bool isLabelGroup(ai::Suites& s, ai::ArtHandle group);

// The bounds of the label's box: its shape, or its text without one.
ai::RealRect labelBox(ai::Suites& s, const LabelArt& label);

// The anchors of a path, in order.
std::vector<ai::PathSegment> pathSegments(ai::Suites& s, ai::ArtHandle path);

} // namespace zor
