// A placed picture: a frame (the x, y, width and height of the picture's own user space, where
// y runs downwards as in SVG) that the picture is fitted into, and the matrix that places that
// space on the page. Transforms change the matrix only, so the frame stays as the file gave it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/art_body.h"
#include "document/picture.h"
#include "host/types.h"

namespace rvhost {

// How a picture's pixels are scaled: smoothly, or each pixel kept as a sharp square.
enum class ImageRendering : int32_t {
    Auto = 0,
    OptimizeQuality = 1,
    OptimizeSpeed = 2,
    CrispEdges = 3,
    Pixelated = 4,
};

class ImageBody : public ArtBody {
  public:
    std::shared_ptr<const Picture> picture; // never null in the document
    double x = 0, y = 0, width = 0, height = 0;
    ai::RealMatrix matrix; // the frame's space to page coordinates
    // How the picture fits the frame, as SVG writes it; empty for the default (xMidYMid meet).
    std::string preserveAspectRatio;
    ImageRendering rendering = ImageRendering::Auto;
    // The reference was written as xlink:href (else as SVG 2's plain href).
    bool xlinkHref = true;

    ai::ArtType type() const override { return ai::ArtType::Image; }
    bool acceptable() const override;
    std::unique_ptr<ArtBody> clone() const override { return std::make_unique<ImageBody>(*this); }
    bool bounds(ai::RealRect* bounds) const override;
    void indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const override;
    void hit(HitProbe& probe, uint32_t part, const ai::RealRect& bounds) const override;
    bool staysFinite(const ai::RealMatrix& matrix) const override;
    void transform(const TransformRequest& request) override;
    bool readOutline(std::vector<ai::PathSegment>* segments, bool* closed) const override;

    // The frame's corners on the page: top left, top right, bottom right, bottom left (as the
    // frame's own space has them).
    std::vector<ai::PathSegment> frameOutline() const;
};

} // namespace rvhost
