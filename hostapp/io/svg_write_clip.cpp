// Writing the clips and masks of art: before the art's element, a clipPath or mask of its own
// for each use, in the written file's coordinates (the art's points are written on the page, so
// each use carries the placement the art has), with the content as the file had it.
#include "document/clip_mask.h"
#include "svg_art_writer.h"
#include "svg_number.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

// Content coordinates (as written, y downwards from the content's page) to the file's.
QTransform contentToFile(ArtWriter& w, const Document& content, const QTransform& placement) {
    const ai::RealPoint origin = w.flip({0, 0});
    return QTransform(1, 0, 0, -1, 0, content.pageHeight()) * placement *
           QTransform(1, 0, 0, -1, origin.h, origin.v);
}

std::string writeClip(ArtWriter& w, const ClipPath& clip, const QTransform& placement) {
    const std::string inner = clip.clip ? writeClip(w, *clip.clip, placement) : std::string();
    const std::string id = w.newId("rvclip");
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("clipPath"));
    w.attr("id", id);
    w.attr("clipPathUnits", "userSpaceOnUse");
    if (clip.viewport)
        w.rv("viewport", "true"); // our own files say which clips are viewports' (no isolation)
    if (!inner.empty())
        w.attr("clip-path", "url(#" + inner + ")");
    if (clip.kept)
        w.writeKeptAttributes(clip.kept->attributes);
    if (clip.content) {
        const QTransform toFile = contentToFile(w, *clip.content, placement);
        if (!toFile.isIdentity())
            w.attr("transform", matrixText(toFile));
        w.writeContentOf(*clip.content, true);
    }
    if (clip.kept)
        w.writeKeptNodes(*clip.kept);
    w.xml().writeEndElement();
    return id;
}

std::string writeMask(ArtWriter& w, const Mask& mask, const QTransform& placement) {
    const std::string id = w.newId("rvmask");
    const ai::RealPoint origin = w.flip({0, 0});
    const QRectF region =
        (placement * QTransform(1, 0, 0, -1, origin.h, origin.v)).map(mask.region).boundingRect();
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("mask"));
    w.attr("id", id);
    w.attr("maskUnits", "userSpaceOnUse");
    w.attr("maskContentUnits", "userSpaceOnUse");
    w.attr("x", formatNumber(region.x()));
    w.attr("y", formatNumber(region.y()));
    w.attr("width", formatNumber(region.width()));
    w.attr("height", formatNumber(region.height()));
    if (mask.type == Mask::Type::Alpha)
        w.attr("mask-type", "alpha");
    if (mask.kept)
        w.writeKeptAttributes(mask.kept->attributes);
    if (!mask.content) {
        w.xml().writeEndElement();
        return id;
    }
    // Content that is where the art is needs no transform (no group that a reopened file would
    // keep, and a next save wrap again).
    const QTransform toFile = contentToFile(w, *mask.content, placement);
    if (!toFile.isIdentity()) {
        w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
        w.attr("transform", matrixText(toFile));
    }
    w.writeContentOf(*mask.content);
    if (!toFile.isIdentity())
        w.xml().writeEndElement();
    if (mask.kept)
        w.writeKeptNodes(*mask.kept);
    w.xml().writeEndElement();
    return id;
}

// Art that shares a clip or mask in the same place shares its definition.
std::string useKey(const char* kind, const Resource* resource, const QTransform& placement) {
    std::string key = kind + std::to_string(reinterpret_cast<uintptr_t>(resource));
    for (double v : {placement.m11(), placement.m12(), placement.m21(), placement.m22(),
                     placement.dx(), placement.dy()})
        key += ' ' + formatNumber(v);
    return key;
}

} // namespace

ClipMaskIds writeClipAndMask(ArtWriter& w, const ArtProps& props) {
    ClipMaskIds ids;
    const auto clip = std::dynamic_pointer_cast<const ClipPath>(w.doc().resource(props.clip));
    const auto mask = std::dynamic_pointer_cast<const Mask>(w.doc().resource(props.mask));
    const QTransform placement = toQt(props.placement);
    std::string* clipId = clip ? &w.definitionId(useKey("clip", clip.get(), placement)) : nullptr;
    std::string* maskId = mask ? &w.definitionId(useKey("mask", mask.get(), placement)) : nullptr;
    const bool newClip = clipId != nullptr && clipId->empty();
    const bool newMask = maskId != nullptr && maskId->empty();
    if (newClip || newMask) {
        w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("defs"));
        if (newClip)
            *clipId = writeClip(w, *clip, placement);
        if (newMask)
            *maskId = writeMask(w, *mask, placement);
        w.xml().writeEndElement();
    }
    ids.clip = clipId != nullptr ? *clipId : std::string();
    ids.mask = maskId != nullptr ? *maskId : std::string();
    return ids;
}

} // namespace rvhost::svg
