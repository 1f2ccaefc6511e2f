/*
 * Finds by runtime type which stored outline a resource shows through; the returned pointer lives
 * no longer than the resource.
 */
#include "document/clip_mask.h"

#include <QTransform>

namespace rvhost {

const QPainterPath* visibleArea(const Resource* resource) {
    if (const auto* clip = dynamic_cast<const ClipPath*>(resource))
        return &clip->area;
    if (const auto* mask = dynamic_cast<const Mask*>(resource))
        return &mask->area;
    return nullptr;
}

} // namespace rvhost
