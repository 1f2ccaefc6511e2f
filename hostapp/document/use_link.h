// Art that stands for another art drawn again elsewhere (an SVG <use> of an element the file
// draws): a copy the document holds like any other art, plus what it takes to write it back as a
// reference to the original. The link holds on to the records of both arts' trees as they were
// read; a change to either makes the document copy what it changes, so "unchanged" is a
// comparison of records, and a changed copy (or original) is written as the art it now is.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/types.h"

namespace rvhost {

class ArtBody;
class Document;
struct ArtProps;

// What a tree of art was at one time: each art's records in depth-first order.
struct ArtTreeState {
    struct Entry {
        std::shared_ptr<const ArtBody> body;
        std::shared_ptr<const ArtProps> props; // null: the defaults
        std::string name;
        std::vector<std::pair<std::string, std::string>> tags;
        uint32_t attr = 0;
        uint32_t children = 0;
    };
    std::vector<Entry> entries;
};

// The state of `root`'s tree: root's own records too when `withRoot`, else only what is inside.
ArtTreeState artTreeState(const Document& doc, ai::ArtHandle root, bool withRoot);
bool sameArtTree(const ArtTreeState& a, const ArtTreeState& b);

struct UseLink {
    ai::ArtHandle original;
    // The original's page coordinates to the copy's (row vectors, as QTransform); for a symbol,
    // the reference's own user space to page coordinates.
    ai::RealMatrix placement;
    // The original's id in the file, which the reference names.
    std::string id;
    // The copy's content and the original's tree as read.
    ArtTreeState copy, originalState;
    // A reference to a symbol, which the file keeps as it was (no original art): the viewport
    // the reference gives it, in its own user space.
    bool symbol = false;
    double x = 0, y = 0, width = 0, height = 0;
};

// Whether the copy `art` linked by `link` and its original are as they were read, so that the
// reference draws what the copy draws.
bool useLinkHolds(const Document& doc, ai::ArtHandle art, const UseLink& link);

} // namespace rvhost
