// A copy read from a <use> that still draws what its original draws is written back as the
// <use>: the reference to the original's id, placed by the transform between the two.
#include "document/matrix.h"
#include "document/use_link.h"
#include "svg_art_writer.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// Whether the original is written under the id the reference names.
bool writtenUnder(const Document& doc, ArtHandle original, const std::string& id) {
    ArtProps props;
    doc.artProps(original, &props);
    if (!props.kept)
        return false;
    for (const KeptAttribute& a : props.kept->attributes)
        if (a.uri.empty() && a.prefix.empty() && a.name == "id")
            return a.value == id;
    return false;
}

// Whether a filter is in the tree: its kept element is in the user space the art had when read,
// which our files say as page coordinates, and a reference would move the art away from it.
bool hasFilter(const ArtTreeState& tree) {
    for (const ArtTreeState::Entry& e : tree.entries)
        if (e.props && e.props->filter)
            return true;
    return false;
}

} // namespace

bool writeUseArt(ArtWriter& w, ArtHandle art, const UseLink& link) {
    // A clip, mask or filter would be in the reference's user space, which its transform
    // moves: the copy is written as it is then.
    ArtProps props;
    w.doc().artProps(art, &props);
    if (props.clip || props.mask || props.filter || hasFilter(link.originalState))
        return false;
    if (!useLinkHolds(w.doc(), art, link) || !writtenUnder(w.doc(), link.original, link.id))
        return false;
    // The saved file's coordinates are page points with y down: the placement, which maps
    // artwork coordinates, is seen through that flip.
    const QTransform flip(1, 0, 0, -1, 0, w.flip({0, 0}).v);
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("use"));
    w.writeCommon(art);
    w.xml().writeAttribute(QLatin1String(kXLinkNs), QStringLiteral("href"),
                           QString::fromStdString("#" + link.id));
    const QTransform placement = flip * toQt(link.placement) * flip;
    if (!placement.isIdentity())
        w.attr("transform", matrixText(placement));
    w.writeKeptChildren(art);
    w.xml().writeEndElement();
    return true;
}

} // namespace rvhost::svg
