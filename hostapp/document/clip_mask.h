// Clipping paths and opacity masks, as documents keep them: resources that art refers to through
// its properties (ArtProps::clip, ArtProps::mask). Their content is art of a document of its own
// in content coordinates, which the art's placement (ArtProps::placement) takes to the page; when
// they are read, content coordinates are the page's artwork coordinates (y upwards).
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <memory>

#include "document/matrix.h"
#include "document/resources.h"

namespace rvhost {

class Document;

// A clipping path: art shows only inside it.
class ClipPath : public Resource {
  public:
    // The area left visible, in content coordinates: the outlines of the content (each with its
    // clip rule, each cut by its own clip) united, then cut by `clip`.
    QPainterPath area;
    // The art that makes the clip, kept to be written back.
    std::shared_ptr<const Document> content;
    // The clip of the clipping path itself; null when it has none.
    std::shared_ptr<const ClipPath> clip;
    // A nested viewport's own clip (not one the file named): it keeps art that blends from
    // blending beyond it no more than a plain group does.
    bool viewport = false;
    // Other vocabularies' attributes and elements the file's clipPath held; null for none.
    std::shared_ptr<const KeptMarkup> kept;

    ResourceKind kind() const override { return ResourceKind::ClipPath; }
};

// An opacity mask: art shows as much as the content's luminance (or alpha) at each point.
class Mask : public Resource {
  public:
    enum class Type : int32_t { Luminance = 0, Alpha = 1 };
    Type type = Type::Luminance;
    // Outside the region (content coordinates) the mask hides everything.
    QPainterPath region;
    // What may show at all: the region cut down to the content's bounds (for hit tests).
    QPainterPath area;
    std::shared_ptr<const Document> content;
    // Other vocabularies' attributes and elements the file's mask held; null for none.
    std::shared_ptr<const KeptMarkup> kept;

    ResourceKind kind() const override { return ResourceKind::Mask; }
};

// The area a clip or mask leaves visible, in content coordinates; null for other resources.
const QPainterPath* visibleArea(const Resource* resource);

} // namespace rvhost
