/*
 * Turns press, drag and release into selection changes, moves and style picks. mouseDown() chooses
 * the mode in drag_, mouseDrag() and mouseUp() act on it, and mouseUp() sets it back, so the three
 * must come in that order. Moves run through nudge(), which the drag feeds with the steps between
 * successive points. Moving, deleting, band selection and selecting all pass over objects that
 * editable() refuses.
 */
#include "gui/host_tools.h"

#include <algorithm>

#include "host/messages.h"
#include "host/suites_geometry.h"
#include "suites/host.h"

namespace rvhost {

HostTools::HostTools(Host& host, Selection& selection) : host_(host), selection_(selection) {}

// A tool record without a plug-in belongs to the host; that alone decides it, not the name.
bool HostTools::current() const {
    const ToolRecord* tool = host_.tools().current();
    return tool != nullptr && tool->plugin.isNull();
}

bool HostTools::selecting() const {
    const ToolRecord* tool = host_.tools().current();
    return tool != nullptr && tool->name == kSelectToolName;
}

bool HostTools::editable(ArtHandle object) const {
    Document& doc = host_.document();
    LayerHandle layer;
    // Both flags start false, so a layer query that fails without setting its flag leaves the
    // object uneditable.
    bool layerEditable = false, visible = false;
    uint32_t attr = 0;
    if (doc.layerOfArt(object, &layer) != ai::kNoErr)
        return false;
    doc.layerEditable(layer, &layerEditable);
    doc.layerVisible(layer, &visible);
    doc.artAttributes(object, &attr);
    return layerEditable && visible && (attr & (ai::kArtLocked | ai::kArtHidden)) == 0;
}

void HostTools::pickStyle(const ai::RealPoint& p, double tolerance) {
    Document& doc = host_.document();
    ai::HitData hit;
    // A miss leaves the current path style as it was.
    if (doc.hitTest(p, ai::kAllHitRequest, tolerance, &hit) != ai::kNoErr || !hit.hit)
        return;
    // Only paths answer with a style.
    ai::PathStyle style;
    if (doc.pathStyle(hit.art, &style) == ai::kNoErr)
        doc.setCurrentPathStyle(style);
}

void HostTools::mouseDown(const ai::RealPoint& p, int32_t modifiers, double tolerance) {
    if (!current())
        return;
    // The eyedropper does all its work on the press. It leaves drag_ alone, so the drag and
    // release that follow find no mode to act on.
    if (!selecting()) {
        pickStyle(p, tolerance);
        return;
    }
    Document& doc = host_.document();
    start_ = last_ = p;
    const bool adding = (modifiers & ai::kModifierShift) != 0;
    ai::HitData hit;
    doc.hitTest(p, ai::kAllHitRequest, tolerance, &hit);
    const ArtHandle object = hit.hit ? selection_.objectOf(hit.art) : ArtHandle{};
    // Shift keeps the present selection for the band to add to; a plain press clears it at once,
    // even if no drag follows.
    if (object.isNull()) {
        if (!adding)
            selection_.clear();
        drag_ = Drag::Band;
        band_ = QRectF(QPointF(p.h, p.v), QSizeF(0, 0));
        return;
    }
    // A plain press on an object that is already selected changes nothing, so that several
    // selected objects can be dragged together.
    if (adding)
        selection_.toggle(object);
    else if (!selection_.contains(object))
        selection_.set({object});
    // A Shift press may just have deselected the object; the drag then moves nothing instead of
    // the remaining selection.
    drag_ = selection_.contains(object) ? Drag::Move : Drag::None;
}

void HostTools::mouseDrag(const ai::RealPoint& p, int32_t) {
    if (drag_ == Drag::Band) {
        band_ = QRectF(QPointF(start_.h, start_.v), QPointF(p.h, p.v)).normalized();
        return;
    }
    if (drag_ != Drag::Move)
        return;
    // Each call moves by the step since the last point, not since the start: from 10 over 13 to 18
    // the steps are 3 and 5, 8 in all. last_ must therefore follow every step.
    nudge(p.h - last_.h, p.v - last_.v);
    last_ = p;
}

void HostTools::mouseUp(const ai::RealPoint& p, int32_t modifiers) {
    if (drag_ == Drag::Band) {
        // The band is drawn up to the release point first, since selectInBand() reads band_, which
        // must still be set then.
        band_ = QRectF(QPointF(start_.h, start_.v), QPointF(p.h, p.v)).normalized();
        selectInBand((modifiers & ai::kModifierShift) != 0);
    } else if (drag_ == Drag::Move) {
        nudge(p.h - last_.h, p.v - last_.v);
    }
    drag_ = Drag::None;
    band_.reset();
}

void HostTools::selectInBand(bool adding) {
    Document& doc = host_.document();
    const QRectF r = *band_;
    // Both sides must be zero to count as a mere click. A straight drag, 0 wide and 20 high, still
    // selects.
    if (r.width() <= 0 && r.height() <= 0)
        return;
    // QRectF calls the larger y its bottom, but artwork y grows upwards, so the two are swapped. A
    // band from (10, 20) to (40, 60) gives {10, 60, 40, 20}.
    const ai::RealRect area{r.left(), r.bottom(), r.right(), r.top()};
    std::vector<ArtHandle> picked = adding ? selection_.items() : std::vector<ArtHandle>{};
    // Several leaves can belong to one object, and with Shift the object may be selected already;
    // the search keeps it from being listed twice.
    for (ArtHandle leaf : doc.leafArtInRect(area)) {
        const ArtHandle object = selection_.objectOf(leaf);
        if (!object.isNull() && editable(object) &&
            std::find(picked.begin(), picked.end(), object) == picked.end())
            picked.push_back(object);
    }
    selection_.set(std::move(picked));
}

bool HostTools::nudge(double dx, double dy) {
    if (dx == 0 && dy == 0)
        return false;
    std::vector<ArtHandle> objects;
    for (ArtHandle a : selection_.items()) {
        if (editable(a))
            objects.push_back(a);
    }
    // Through the host, so that the plug-ins hear of the move within the same undo step.
    return host_.transformObjects(objects, ai::RealMatrix{1, 0, 0, 1, dx, dy});
}

// One object that cannot be deleted does not stop the others, and a single deletion is enough for
// true. The selection is pruned after the loop, as the loop runs over its items.
bool HostTools::deleteSelection() {
    Document& doc = host_.document();
    bool gone = false;
    for (ArtHandle a : selection_.items()) {
        if (editable(a) && doc.disposeArt(a) == ai::kNoErr)
            gone = true;
    }
    selection_.prune();
    return gone;
}

void HostTools::selectAll() {
    Document& doc = host_.document();
    std::vector<ArtHandle> all;
    for (int32_t i = 0; i < doc.layerCount(); ++i) {
        ArtHandle group, child;
        doc.layerArtGroup(doc.layerAt(i), &group);
        // Only the direct children of a layer's group are taken, so a group is selected as one
        // object and not by its parts. An empty layer yields a null child and adds nothing.
        doc.firstChild(group, &child);
        for (; !child.isNull(); doc.nextSibling(child, &child)) {
            if (editable(child))
                all.push_back(child);
        }
    }
    selection_.set(std::move(all));
}

} // namespace rvhost
