// Gradients, as documents keep them: paint servers shared by the art that uses them. Their
// geometry is in the gradient's own space; the art that uses one places that space on the page
// (PathBody::fillPlacement, strokePlacement) and, for bounding-box units, on its own bounds.
#pragma once

#include <vector>

#include "document/resources.h"

namespace rvhost {

struct GradientStop {
    double offset = 0; // 0..1, never less than the stop before
    ai::Colour colour; // RGB
    double opacity = 1;
    bool operator==(const GradientStop&) const = default;
};

class Gradient : public Resource {
  public:
    enum class Units : int32_t { UserSpace = 0, BoundingBox = 1 };
    enum class Spread : int32_t { Pad = 0, Reflect = 1, Repeat = 2 };

    bool radial = false;
    std::vector<GradientStop> stops;
    Units units = Units::BoundingBox;
    Spread spread = Spread::Pad;
    ai::RealMatrix matrix; // the gradient's transform, within its units
    // Linear: from (x1, y1) to (x2, y2).
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    // Radial: the circle (cx, cy, r) and the focal circle (fx, fy, fr).
    double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5, fr = 0;
    // Other vocabularies' attributes and elements the file's gradient held (an editor's own
    // stops, say): written back with it; null for none.
    std::shared_ptr<const KeptMarkup> kept;

    ResourceKind kind() const override {
        return radial ? ResourceKind::RadialGradient : ResourceKind::LinearGradient;
    }
};

} // namespace rvhost
