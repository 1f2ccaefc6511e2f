// The document view: which part of the artwork is shown and at what zoom, and the mapping
// between artwork points (y upwards) and view pixels (y downwards). Headless, the view shows
// the page at 100 %.
#pragma once

#include "host/suites_view.h"
#include "suites/support.h"

namespace rvhost {

class DocumentView : public ai::DocumentViewSuite {
  public:
    // The one view of the host's document.
    static constexpr ai::ViewHandle kView{0, 1};

    // Shows the whole page at 100 %: the view is the page's size, its top-left corner at the
    // page's top-left corner (0, height).
    void fitPage(double width, double height);
    // View size in pixels; zoom (1 = 100 %) and the artwork point at the view's top-left.
    void setViewSize(int32_t width, int32_t height);
    void setZoom(double zoom);
    void setOrigin(const ai::RealPoint& topLeft);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    double zoom() const { return zoom_; }
    const ai::RealPoint& origin() const { return origin_; }
    ai::IntPoint toView(const ai::RealPoint& artwork) const;
    ai::RealPoint toArtwork(const ai::IntPoint& view) const;
    ai::RealRect bounds() const;

    Observers<> changed;

    ai::Err GetDocumentViewBounds(ai::ViewHandle view, ai::RealRect* artworkBounds) override;
    ai::Err ArtworkPointToViewPoint(ai::ViewHandle view, const ai::RealPoint& artwork,
                                    ai::IntPoint* viewPoint) override;
    ai::Err ViewPointToArtworkPoint(ai::ViewHandle view, const ai::IntPoint& viewPoint,
                                    ai::RealPoint* artwork) override;
    ai::Err GetDocumentViewZoom(ai::ViewHandle view, ai::Real* zoom) override;

  private:
    static bool known(ai::ViewHandle view) { return view.isNull() || view == kView; }

    int32_t width_ = 612;
    int32_t height_ = 792;
    double zoom_ = 1;
    ai::RealPoint origin_{0, 792};
};

} // namespace rvhost
