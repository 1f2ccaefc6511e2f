// Exact values of the Rovavu namespace: byte strings, colour records and anchors written so that
// reading them back gives the same bytes and the same bits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "document/anchor_list.h"
#include "document/marker.h"
#include "host/types.h"

namespace rvhost::svg {

// Valid UTF-8 is kept as it is, except '%', control characters and the characters in `extra`,
// which become %XX like every byte of invalid UTF-8; decoding gives the original bytes.
std::string encodeBytes(std::string_view bytes, std::string_view extra = {});
std::string decodeBytes(std::string_view text);

// True when the bytes are valid UTF-8 without control characters, i.e. safe as XML text.
bool isPlainText(std::string_view bytes);

// What XML can carry of a string, for the copies other programs read: invalid UTF-8 becomes
// U+FFFD, control characters and the non-characters U+FFFE, U+FFFF are left out.
QString readableCopy(std::string_view bytes);

// "name=value;name=value" with '=', ';' and '%' escaped inside names and values.
std::string encodeTags(const std::vector<std::pair<std::string, std::string>>& tags);
std::optional<std::vector<std::pair<std::string, std::string>>> decodeTags(std::string_view text);

// "KIND c0 c1 c2 c3": the kind's number and the four float components.
std::string encodeColour(const ai::Colour& colour);
std::optional<ai::Colour> decodeColour(std::string_view text);

// The colour shown for a colour record, components 0..1: gray is the amount of black, process
// colours are turned into red, green and blue by 1 - min(1, c (1 - k) + k).
void screenColour(const ai::Colour& colour, double& r, double& g, double& b);
// "#rrggbb" of screenColour.
std::string hexColour(const ai::Colour& colour);

// Seven numbers per anchor: p, in, out, and 1 for a corner or 0.
std::string encodeSegments(const AnchorList& segments);
std::optional<std::vector<ai::PathSegment>> decodeSegments(std::string_view text);

// Where a path's vertices differ from its anchors, per outline separated by " | ": "r" when the
// closing anchor was repeated, else "-", then the inner anchors' indexes, then for each arc "a"
// and its first anchor, pieces, radii, turn and flags. Decoding drops what it cannot read.
std::string encodeMarkerVertices(const std::vector<PathMarkers::Outline>& outlines);
std::vector<PathMarkers::Outline> decodeMarkerVertices(std::string_view text);

// A list of numbers separated by spaces; no value when any is not a finite number.
std::optional<std::vector<double>> decodeNumbers(std::string_view text);

} // namespace rvhost::svg
