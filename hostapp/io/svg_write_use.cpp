// A copy read from a <use> that still draws what its original draws is written back as the
// <use>: the reference to the original's id, placed by the transform between the two.
#include "document/clip_mask.h"
#include "document/matrix.h"
#include "document/use_link.h"
#include "svg_art_writer.h"
#include "svg_number.h"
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

// Whether the copy may be written as its reference. A clip, mask or filter would be in the
// reference's user space, which its transform moves; only a symbol's clip to its viewport, which
// the reference makes itself, goes. Style sheets might style a reference otherwise than the
// group the copy was.
bool referenceDrawsAlike(ArtWriter& w, ArtHandle art, const UseLink& link) {
    ArtProps props;
    w.doc().artProps(art, &props);
    if (props.mask || props.filter)
        return false;
    if (!link.symbol)
        return !props.clip && !hasFilter(link.originalState) && useLinkHolds(w.doc(), art, link) &&
               writtenUnder(w.doc(), link.original, link.id);
    const auto* clip = dynamic_cast<const ClipPath*>(w.doc().resource(props.clip).get());
    return (!props.clip || (clip != nullptr && clip->viewport)) && !w.explicitStyle() &&
           useLinkHolds(w.doc(), art, link);
}

} // namespace

bool writeUseArt(ArtWriter& w, ArtHandle art, const UseLink& link) {
    if (!referenceDrawsAlike(w, art, link))
        return false;
    // The saved file's coordinates are page points with y down: the placement, which maps
    // artwork coordinates, is seen through that flip.
    const QTransform flip(1, 0, 0, -1, 0, w.flip({0, 0}).v);
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("use"));
    w.writeCommon(art);
    w.xml().writeAttribute(QLatin1String(kXLinkNs), QStringLiteral("href"),
                           QString::fromStdString("#" + link.id));
    // A symbol's reference keeps its viewport in its own user space, which the placement puts
    // on the page; another reference moves its original to the copy.
    const QTransform placement =
        link.symbol ? toQt(link.placement) * flip : flip * toQt(link.placement) * flip;
    if (link.symbol) {
        w.attr("x", formatNumber(link.x));
        w.attr("y", formatNumber(link.y));
        w.attr("width", formatNumber(link.width));
        w.attr("height", formatNumber(link.height));
    }
    if (!placement.isIdentity())
        w.attr("transform", matrixText(placement));
    w.writeKeptChildren(art);
    w.xml().writeEndElement();
    return true;
}

} // namespace rvhost::svg
