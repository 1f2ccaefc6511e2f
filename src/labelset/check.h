// Checking the labels of the document as a set: values used twice, values missing from the
// sequence, tips that point at no art, poles that cross another label, texts that overlap.
#pragma once

#include <string>
#include <vector>

#include "labelset/label_scan.h"

namespace zor {

enum class CheckKind { Duplicate, Gap, TipOffArt, PoleCrossesPole, PoleCrossesText, Overlap };

struct CheckEntry {
    CheckKind kind;
    std::size_t label; // index in the labels checked
    std::string text;  // UTF-8, as listed
};

// The entries for the labels, in the order above and, within a kind, by label. A tip is off the
// art when no outline of a path that is not part of a label lies within `tolerance` points;
// gaps count with the step |increment| (1 for an increment of 0).
std::vector<CheckEntry> checkLabels(ai::Suites& s, const std::vector<LabelArt>& labels,
                                    double tolerance, int32_t increment);

// The distance from p to the nearest outline of a path of the document that is not part of a
// label (a large number when there is none).
double distanceToArt(ai::Suites& s, const ai::RealPoint& p);

// The distance from p to the nearest outline of the given art (paths, and the paths inside
// groups that are not labels); a large number when they have none.
double distanceToOutlines(ai::Suites& s, const std::vector<ai::ArtHandle>& art,
                          const ai::RealPoint& p);

} // namespace zor
