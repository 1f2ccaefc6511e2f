/*
 * Keeps the picked objects in the order they were picked and notifies observers when that list
 * changes. Handles are checked against the document on the way in and again on reading, so a
 * handle that has gone stale may stay in items_ unseen until prune() or set() drops it. Bounds are
 * computed from the document on request, not stored.
 */
#include "gui/selection.h"

#include <algorithm>

namespace rvhost {

std::vector<ArtHandle> Selection::items() const {
    std::vector<ArtHandle> out;
    for (ArtHandle a : items_) {
        if (doc_.validArt(a))
            out.push_back(a);
    }
    return out;
}

bool Selection::contains(ArtHandle art) const {
    return doc_.validArt(art) && std::find(items_.begin(), items_.end(), art) != items_.end();
}

void Selection::set(std::vector<ArtHandle> items) {
    std::erase_if(items, [this](ArtHandle a) { return !doc_.validArt(a); });
    // Order counts here: the same objects in another order are a change and notify.
    if (items == items_)
        return;
    items_ = std::move(items);
    changed.notify();
}

void Selection::add(ArtHandle art) {
    if (!doc_.validArt(art) || contains(art))
        return;
    items_.push_back(art);
    changed.notify();
}

void Selection::toggle(ArtHandle art) {
    if (contains(art)) {
        std::erase(items_, art);
        changed.notify();
        return;
    }
    add(art);
}

void Selection::clear() {
    if (items_.empty())
        return;
    items_.clear();
    changed.notify();
}

void Selection::prune() {
    const size_t before = items_.size();
    std::erase_if(items_, [this](ArtHandle a) { return !doc_.validArt(a); });
    if (items_.size() != before)
        changed.notify();
}

ArtHandle Selection::objectOf(ArtHandle art) const {
    ArtHandle up;
    if (doc_.parent(art, &up) != ai::kNoErr || up.isNull())
        return {};
    // Climbs until up has no parent. For a path in a group in a layer, art moves from the path to
    // the group, then up is the layer's art group and the group is returned.
    for (;;) {
        ArtHandle above;
        doc_.parent(up, &above);
        if (above.isNull())
            return art; // up is the layer's art group
        art = up;
        up = above;
    }
}

QRectF Selection::boundsOf(ArtHandle art) const {
    ai::RealRect b;
    bool has = false;
    if (doc_.artBounds(art, &b, &has) != ai::kNoErr || !has)
        return {};
    return QRectF(QPointF(b.left, b.bottom), QPointF(b.right, b.top)).normalized();
}

QRectF Selection::bounds() const {
    QRectF all;
    for (ArtHandle a : items())
        all |= boundsOf(a);
    return all;
}

} // namespace rvhost
