// The host's own tools: the selection tool ("Adobe Select Tool": click and rubber-band
// selection, Shift adds, dragging moves, arrow keys nudge, Delete removes) and the eyedropper
// ("Adobe Eyedropper Tool": the clicked path's style becomes the current path style). The
// canvas hands them the events of the current tool when it is one of these.
#pragma once

#include <optional>

#include <QRectF>

#include "gui/selection.h"
#include "host/types.h"

namespace rvhost {

class Host;

class HostTools {
  public:
    HostTools(Host& host, Selection& selection);

    // True when the current tool is the selection tool or the eyedropper.
    bool current() const;
    bool selecting() const;

    // Events in artwork points; tolerance is the hit distance in points.
    void mouseDown(const ai::RealPoint& p, int32_t modifiers, double tolerance);
    void mouseDrag(const ai::RealPoint& p, int32_t modifiers);
    void mouseUp(const ai::RealPoint& p, int32_t modifiers);

    // Moves the selected objects on editable layers; false when nothing moved.
    bool nudge(double dx, double dy);
    // Disposes of the selected objects on editable layers; false when nothing went.
    bool deleteSelection();
    // Selects every object of the editable, visible layers.
    void selectAll();

    // True when the object lies on an editable, visible layer and is neither locked nor hidden.
    bool editable(ArtHandle object) const;

    // The rubber band being dragged, in artwork coordinates.
    std::optional<QRectF> rubberBand() const { return band_; }

  private:
    enum class Drag { None, Move, Band };
    void selectInBand(bool adding);
    void pickStyle(const ai::RealPoint& p, double tolerance);

    Host& host_;
    Selection& selection_;
    Drag drag_ = Drag::None;
    ai::RealPoint start_, last_;
    std::optional<QRectF> band_;
};

} // namespace rvhost
