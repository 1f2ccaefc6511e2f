// Patterns, as documents keep them: a tile of art repeated over the art that uses it, a paint
// server shared by that art like a gradient. The tile's art is a document of its own whose page
// coordinates (y upwards from its page's foot) are the pattern's content coordinates.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "document/resources.h"

namespace rvhost {

class Document;

class Pattern : public Resource {
  public:
    enum class Units : int32_t { UserSpace = 0, BoundingBox = 1 };

    Units units = Units::BoundingBox;           // of the tile's x, y, width, height
    Units contentUnits = Units::UserSpace;      // of the content, when there is no view box
    double x = 0, y = 0, width = 0, height = 0; // the tile
    ai::RealMatrix matrix;                      // the pattern's transform
    bool hasViewBox = false;
    double viewBox[4] = {0, 0, 0, 0};
    std::string preserveAspectRatio; // empty: the default
    std::shared_ptr<const Document> content;

    ResourceKind kind() const override { return ResourceKind::Pattern; }
};

} // namespace rvhost
