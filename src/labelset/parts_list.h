// The parts list: a description per label value, kept as a tag on each label group carrying
// that value (so it is saved with the document and stays with its label when renumbered),
// drawn as a table on a layer of its own, and written as CSV.
#pragma once

#include <string>
#include <vector>

#include "labelset/label_scan.h"

namespace zor {

inline constexpr const char* kTagPartDescription = "RovavuPart";
inline constexpr const char* kPartsListLayer = "Parts list";
inline constexpr const char* kPartsListGroup = "Parts list table";

enum class TableCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

struct PartRow {
    std::string value;       // the label value (the whole text of a label without one), UTF-8
    std::string description; // UTF-8
};

// One row per distinct value, numbers first, then capitals, then small letters, each in
// sequence; labels without a value after them by text.
std::vector<PartRow> partRows(ai::Suites& s, const std::vector<LabelArt>& labels);

// Stores the description on every label whose value is row.value (an empty one removes it).
ai::Err storePartDescription(ai::Suites& s, const std::vector<LabelArt>& labels,
                             const PartRow& row);

// Draws the rows as a two-column table (value, description) in the label font and size, with
// its frame and row lines in the label's text colour, at the chosen corner of the drawing
// (above it for a top corner, below it for a bottom one, 12 points away), on the layer
// "Parts list" (made above all when missing; a table placed before is
// replaced). kLockedErr with the alert when that layer is locked.
ai::Err placePartsList(ai::Suites& s, const std::vector<PartRow>& rows, TableCorner corner);

// The rows as CSV (a "Value,Description" header line, fields quoted when they need it, lines
// ended by CR LF).
std::string partsListCsv(const std::vector<PartRow>& rows);

// Writes the CSV atomically; the reason when it fails, or empty.
std::string writePartsListCsv(const std::vector<PartRow>& rows, const std::string& path);

} // namespace zor
