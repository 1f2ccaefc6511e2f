// Document resources: what art shares by reference instead of holding a copy (paint servers such
// as gradients and patterns, markers; pictures, clip paths and masks as they come). The document
// keeps them in a table of generational handles that is part of every undo snapshot, so a handle
// taken before an undo names the same resource after it.
#pragma once

#include <memory>

#include "document/compositing.h"
#include "document/kept.h"
#include "host/types.h"

namespace rvhost {

struct UseLink;
using ResourceHandle = ai::Handle<struct ResourceTag>;

enum class ResourceKind : int32_t {
    LinearGradient = 1,
    RadialGradient = 2,
    Pattern = 3,
    ClipPath = 4,
    Mask = 5,
    Picture = 6,
    Marker = 7,
    Filter = 8,
};

// A resource's contents. Resources are immutable once in the document: a change replaces the
// resource under its handle, so snapshots keep the old one.
class Resource {
  public:
    virtual ~Resource() = default;
    virtual ResourceKind kind() const = 0;
};

// The paint of a fill or a stroke: none, a colour, or a resource (a gradient or pattern), which
// keeps a colour to fall back on where the resource cannot be drawn.
struct Paint {
    enum class Kind : int32_t { None = 0, Colour = 1, Server = 2 };
    Kind kind = Kind::None;
    ai::Colour colour;
    ResourceHandle server;
    ai::RealMatrix placement; // of a server: its user space to page coordinates
};

// Properties that any art may carry besides its kind's own: kept apart from its children and
// its geometry. Null handles mean no clip and no mask (see clip_mask.h); a null `kept`, no
// kept markup.
struct ArtProps {
    double opacity = 1; // 0..1, the art drawn as a whole then composited
    ResourceHandle clip;
    ResourceHandle mask;
    ResourceHandle filter; // see filter.h
    // The content coordinates of the clip, the mask and the filter to artwork coordinates: it
    // follows the art when the art is transformed.
    ai::RealMatrix placement;
    // What the art's element in the file held beyond what the document models (see kept.h).
    std::shared_ptr<const KeptMarkup> kept;
    // How the art is laid onto what is beneath it (see compositing.h); the paint order is that
    // of paths and texts, isolation that of groups.
    BlendMode blend = BlendMode::Normal;
    bool isolate = false;
    PaintOrder paintOrder;
    // A copy of other art that the file drew by reference (see use_link.h); null for most art.
    std::shared_ptr<const UseLink> use;
    bool operator==(const ArtProps& o) const {
        return opacity == o.opacity && clip == o.clip && mask == o.mask && filter == o.filter &&
               placement == o.placement && blend == o.blend && isolate == o.isolate &&
               paintOrder == o.paintOrder &&
               (kept == o.kept || (kept && o.kept && *kept == *o.kept)) && use == o.use;
    }
    bool isDefault() const { return *this == ArtProps(); }
};

} // namespace rvhost
