/*
 * Maps between artwork points and view pixels using the view's size, its zoom and the artwork
 * point at its top-left corner. The setters keep the size at least 1 and the zoom positive, so the
 * mappings can divide by the zoom, and they notify the observers. The suite calls check the view
 * handle, then the out pointer, and hand on what the mappings give.
 */
#include "suites/document_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rvhost {

namespace {
// Casting NaN or an out-of-range double to int32_t is undefined, so NaN becomes 0 and 3e9 becomes
// 2147483647.
int32_t toPixel(double v) {
    if (std::isnan(v))
        return 0;
    const double r = std::round(v);
    return static_cast<int32_t>(std::clamp(r, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}
} // namespace

void DocumentView::fitPage(double width, double height) {
    // Rounding up keeps a partly covered last pixel: a width of 595.3 gives 596.
    width_ = std::max(1, toPixel(std::ceil(width)));
    height_ = std::max(1, toPixel(std::ceil(height)));
    zoom_ = 1;
    origin_ = {0, height};
    changed.notify();
}

void DocumentView::setViewSize(int32_t width, int32_t height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    changed.notify();
}

void DocumentView::setZoom(double zoom) {
    // Written as a negation so that NaN is refused too. A zoom of 100 passes and is clamped to 64.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    zoom_ = std::clamp(zoom, 1.0 / 64, 64.0);
    changed.notify();
}

void DocumentView::setOrigin(const ai::RealPoint& topLeft) {
    if (!std::isfinite(topLeft.h) || !std::isfinite(topLeft.v))
        return;
    origin_ = topLeft;
    changed.notify();
}

ai::IntPoint DocumentView::toView(const ai::RealPoint& p) const {
    // With origin (0, 792) and zoom 2, the point (10, 782) lands on pixel (20, 20).
    return {toPixel((p.h - origin_.h) * zoom_), toPixel((origin_.v - p.v) * zoom_)};
}

ai::RealPoint DocumentView::toArtwork(const ai::IntPoint& p) const {
    return {origin_.h + p.h / zoom_, origin_.v - p.v / zoom_};
}

ai::RealRect DocumentView::bounds() const {
    // Ordered left, top, right, bottom, with top above bottom: 612 by 792 pixels at zoom 2 from
    // (0, 792) give 0, 792, 306, 396.
    return {origin_.h, origin_.v, origin_.h + width_ / zoom_, origin_.v - height_ / zoom_};
}

ai::Err DocumentView::GetDocumentViewBounds(ai::ViewHandle view, ai::RealRect* artworkBounds) {
    if (!known(view))
        return ai::kBadHandleErr;
    if (artworkBounds == nullptr)
        return ai::kBadParameterErr;
    *artworkBounds = bounds();
    return ai::kNoErr;
}

ai::Err DocumentView::ArtworkPointToViewPoint(ai::ViewHandle view, const ai::RealPoint& artwork,
                                              ai::IntPoint* viewPoint) {
    if (!known(view))
        return ai::kBadHandleErr;
    if (viewPoint == nullptr)
        return ai::kBadParameterErr;
    *viewPoint = toView(artwork);
    return ai::kNoErr;
}

ai::Err DocumentView::ViewPointToArtworkPoint(ai::ViewHandle view, const ai::IntPoint& viewPoint,
                                              ai::RealPoint* artwork) {
    if (!known(view))
        return ai::kBadHandleErr;
    if (artwork == nullptr)
        return ai::kBadParameterErr;
    *artwork = toArtwork(viewPoint);
    return ai::kNoErr;
}

ai::Err DocumentView::GetDocumentViewZoom(ai::ViewHandle view, ai::Real* zoom) {
    if (!known(view))
        return ai::kBadHandleErr;
    if (zoom == nullptr)
        return ai::kBadParameterErr;
    *zoom = zoom_;
    return ai::kNoErr;
}

} // namespace rvhost
