/*
 * Rebuilds one document inside another by reading from the source and making everything anew in
 * the target. copyDocument empties the target and sets up its layers, then walks each layer's art
 * tree; copyChildren and copyArt call each other down the tree, and copyCommon finishes an object
 * with its name, tags and attributes. Handles of the source are never used on the target: the
 * handle of a newly made group is passed down as the parent of what it holds.
 */
#include "document_copy.h"

namespace rvhost {

namespace {

void copyArt(const Document& from, ArtHandle art, Document& to, ArtHandle targetGroup);

// Comes last for an object, when a path has its segments and a group its children, so a lock set
// here cannot get in the way of filling it.
void copyCommon(const Document& from, ArtHandle art, Document& to, ArtHandle made) {
    std::string name;
    from.artName(art, &name);
    if (!name.empty())
        to.setArtName(made, name);
    std::vector<std::pair<std::string, std::string>> tags;
    from.tags(art, &tags);
    for (const auto& [key, value] : tags)
        to.setTag(made, key, value);
    uint32_t attr = 0;
    from.artAttributes(art, &attr);
    if (attr != 0)
        to.setArtAttributes(made, ai::kArtLocked | ai::kArtHidden, attr);
}

void copyChildren(const Document& from, ArtHandle group, Document& to, ArtHandle targetGroup) {
    ArtHandle child;
    from.firstChild(group, &child);
    // Children A, B, C are made in that order, each at the bottom of the target group, so C ends
    // up lowest.
    while (child) {
        copyArt(from, child, to, targetGroup);
        ArtHandle next;
        from.nextSibling(child, &next);
        child = next;
    }
}

void copyArt(const Document& from, ArtHandle art, Document& to, ArtHandle targetGroup) {
    ai::ArtType type = ai::ArtType::Unknown;
    from.artType(art, &type);
    ArtHandle made;
    if (type == ai::ArtType::Group || type == ai::ArtType::Path) {
        // An object that cannot be made is left out, and for a group so is all it holds, as there
        // is no parent to put it in.
        if (to.newArt(type, ai::PaintOrder::InsideOnBottom, targetGroup, &made) != ai::kNoErr)
            return;
    }
    if (type == ai::ArtType::Group) {
        copyChildren(from, art, to, made);
    } else if (type == ai::ArtType::Path) {
        std::vector<ai::PathSegment> segments;
        bool closed = false;
        ai::PathStyle style;
        from.segments(art, &segments);
        from.pathClosed(art, &closed);
        from.pathStyle(art, &style);
        // Style and closing first: the path enters the document's index once, with its anchors.
        to.setPathStyle(made, style);
        to.setPathClosed(made, closed);
        to.setSegments(made, segments);
    } else if (type == ai::ArtType::Text) {
        ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
        ai::RealPoint anchor;
        std::string contents;
        CharStyle cs;
        ParaStyle ps;
        from.textOrientation(art, &orientation);
        from.textAnchor(art, &anchor);
        from.textContents(art, &contents);
        from.charStyle(art, &cs);
        from.paraStyle(art, &ps);
        if (to.newPointText(ai::PaintOrder::InsideOnBottom, targetGroup, orientation, anchor,
                            &made) != ai::kNoErr)
            return;
        to.setTextContents(made, contents);
        to.setCharStyle(made, cs);
        to.setParaStyle(made, ps);
    } else {
        // Nothing was made for other kinds, so copyCommon must not be reached with the empty
        // handle.
        return;
    }
    copyCommon(from, art, to, made);
}

} // namespace

void copyDocument(const Document& from, Document& to) {
    to.clear();
    to.setPageSize(from.pageWidth(), from.pageHeight());
    const int32_t count = from.layerCount();
    // Counts on clear leaving one layer: a source with three layers needs two insertions.
    for (int32_t i = 1; i < count; ++i) {
        LayerHandle made;
        to.insertLayer(LayerHandle{}, ai::PaintOrder::Below, &made);
    }
    // The second bound keeps the loop to layers that exist if an insertion above did not succeed.
    for (int32_t i = 0; i < count && i < to.layerCount(); ++i) {
        const LayerHandle src = from.layerAt(i), dst = to.layerAt(i);
        std::string title;
        bool editable = true, visible = true;
        ai::RGBColour16 colour;
        from.layerTitle(src, &title);
        from.layerEditable(src, &editable);
        from.layerVisible(src, &visible);
        from.layerColour(src, &colour);
        to.setLayerTitle(dst, title);
        to.setLayerVisible(dst, visible);
        to.setLayerColour(dst, colour);
        ArtHandle srcGroup, dstGroup;
        from.layerArtGroup(src, &srcGroup);
        to.layerArtGroup(dst, &dstGroup);
        copyChildren(from, srcGroup, to, dstGroup);
        // Locked last, so that nothing refuses the art placed in it.
        to.setLayerEditable(dst, editable);
        if (from.currentLayer() == src)
            to.setCurrentLayer(dst);
    }
}

} // namespace rvhost
