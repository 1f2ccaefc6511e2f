/*
 * Works out the picture's geometry afresh on each call from the frame's four corners, mapped to
 * the page by the matrix. Bounds, finiteness checks and outline reading use those corners
 * directly. Indexing and hit testing wrap them in a temporary path and hand over to PathBody, so
 * both must build the same path for the part numbers to agree.
 */
#include "document/kinds/image_body.h"

#include <cmath>

#include "document/bezier.h"
#include "document/hit_probe.h"
#include "document/kinds/path_body.h"
#include "document/matrix.h"

namespace rvhost {

namespace {

bool finite(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

// The frame as a closed path whose inside is hit: the frame's corners are its anchors, its
// sides its curves.
PathBody framePath(const ImageBody& image) {
    PathBody path;
    path.segments = image.frameOutline();
    path.closed = true;
    // PathBody::hit reports the inside only when a fill is set.
    path.style.fillPaint = true;
    return path;
}

} // namespace

std::vector<ai::PathSegment> ImageBody::frameOutline() const {
    const ai::RealPoint corners[] = {
        {x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    std::vector<ai::PathSegment> out;
    for (const ai::RealPoint& c : corners) {
        const ai::RealPoint p = apply(matrix, c);
        // Handles lie on their anchor, which makes the sides straight.
        out.push_back({p, p, p, true});
    }
    return out;
}

bool ImageBody::acceptable() const {
    if (!picture || !(width >= 0) || !(height >= 0) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(width) || !std::isfinite(height))
        return false;
    // Finite fields can still overflow here: x and width of 1e308 add up to infinity.
    for (const ai::PathSegment& s : frameOutline())
        if (!finite(s.p))
            return false;
    return true;
}

bool ImageBody::bounds(ai::RealRect* r) const {
    const std::vector<ai::PathSegment> corners = frameOutline();
    *r = pointRect(corners.front().p);
    for (const ai::PathSegment& s : corners)
        *r = unite(*r, pointRect(s.p));
    return true;
}

void ImageBody::indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const {
    // Four curves fit one run, so the sides and the inside share a single whole-part entry.
    framePath(*this).indexEntries(bounds, sink);
}

void ImageBody::hit(HitProbe& probe, uint32_t part, const ai::RealRect& bounds) const {
    framePath(*this).hit(probe, part, bounds);
}

bool ImageBody::staysFinite(const ai::RealMatrix& m) const {
    for (const ai::PathSegment& s : frameOutline())
        if (!finite(apply(m, s.p)))
            return false;
    return true;
}

void ImageBody::transform(const TransformRequest& request) {
    // A request for lines alone changes nothing here.
    if (request.objects)
        matrix = concat(matrix, request.matrix);
}

bool ImageBody::readOutline(std::vector<ai::PathSegment>* segments, bool* closed) const {
    *segments = frameOutline();
    *closed = true;
    return true;
}

} // namespace rvhost
