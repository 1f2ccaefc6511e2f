/*
 * Flattens a tree of art into a list of entries and compares such lists, to tell whether a linked
 * copy and its original are still as they were read. artTreeState() walks the tree with its own
 * stack, entryOf() gathers one art's records, and useLinkHolds() takes fresh states and holds them
 * against those kept in the link.
 */
#include "document/use_link.h"

#include "document/document.h"

namespace rvhost {

namespace {

ArtTreeState::Entry entryOf(const Document& doc, ai::ArtHandle art) {
    ArtTreeState::Entry e;
    e.body = doc.artBody(art);
    ArtProps props;
    doc.artProps(art, &props);
    // Without its own link: a copy inside its original (a <use> of a group around it) would
    // otherwise hold on to its link through it, and never be freed.
    props.use.reset();
    if (!props.isDefault())
        e.props = std::make_shared<const ArtProps>(std::move(props));
    doc.artName(art, &e.name);
    doc.tags(art, &e.tags);
    doc.artAttributes(art, &e.attr);
    return e;
}

bool sameEntry(const ArtTreeState::Entry& a, const ArtTreeState::Entry& b) {
    // entryOf() makes a new props object at each call, so differing pointers still need a
    // comparison by value. Bodies compare by address alone.
    const bool sameProps = a.props == b.props || (a.props && b.props && *a.props == *b.props);
    return a.body == b.body && sameProps && a.name == b.name && a.tags == b.tags &&
           a.attr == b.attr && a.children == b.children;
}

} // namespace

ArtTreeState artTreeState(const Document& doc, ai::ArtHandle root, bool withRoot) {
    ArtTreeState state;
    std::vector<ai::ArtHandle> todo{root};
    while (!todo.empty()) {
        const ai::ArtHandle art = todo.back();
        todo.pop_back();
        const size_t before = todo.size();
        doc.forEachChildBottomUp(art, [&todo](ai::ArtHandle child) { todo.push_back(child); });
        if (art == root && !withRoot)
            continue;
        ArtTreeState::Entry e = entryOf(doc, art);
        // The children just pushed. In depth-first order these counts fix the tree's shape: 2, 0,
        // 0 is a parent of two, 1, 1, 0 a chain.
        e.children = uint32_t(todo.size() - before);
        state.entries.push_back(std::move(e));
    }
    return state;
}

bool sameArtTree(const ArtTreeState& a, const ArtTreeState& b) {
    if (a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i)
        if (!sameEntry(a.entries[i], b.entries[i]))
            return false;
    return true;
}

bool useLinkHolds(const Document& doc, ai::ArtHandle art, const UseLink& link) {
    if (!doc.validArt(art) || (!link.symbol && !doc.validArt(link.original)))
        return false;
    if (!sameArtTree(artTreeState(doc, art, false), link.copy))
        return false;
    return link.symbol || sameArtTree(artTreeState(doc, link.original, true), link.originalState);
}

} // namespace rvhost
