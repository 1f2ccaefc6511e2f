/*
 * Lets plug-ins read and replace the selection, through the read and write hooks where set and
 * own_ otherwise, and centres the view on a piece of art.
 */
#include "suites/selection_suite.h"

#include <algorithm>

namespace rvhost {

ai::ArtHandle ArtSelection::objectOf(ai::ArtHandle art) const {
    ai::ArtHandle up;
    if (doc_.parent(art, &up) != ai::kNoErr || up.isNull())
        return {};
    for (;;) {
        ai::ArtHandle above;
        doc_.parent(up, &above);
        if (above.isNull())
            return art; // up is the layer's art group
        // Climbs one level: for a path in group A directly under the layer's group, art becomes A,
        // the next parent is null and A is returned.
        art = up;
        up = above;
    }
}

ai::Err ArtSelection::GetSelectedArt(std::vector<ai::ArtHandle>* art) {
    if (art == nullptr)
        return ai::kBadParameterErr;
    *art = read ? read() : own_;
    art->erase(std::remove_if(art->begin(), art->end(),
                              [this](ai::ArtHandle a) { return !doc_.validArt(a); }),
               art->end());
    return ai::kNoErr;
}

ai::Err ArtSelection::SetSelectedArt(const std::vector<ai::ArtHandle>& art) {
    std::vector<ai::ArtHandle> objects;
    for (const ai::ArtHandle a : art) {
        if (!doc_.validArt(a))
            return ai::kBadHandleErr;
        // Parts of one group collapse into one entry and a layer's group is dropped; a bad handle
        // returns before anything is stored.
        const ai::ArtHandle object = objectOf(a);
        if (!object.isNull() && std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    }
    if (write)
        write(objects);
    else
        own_ = std::move(objects);
    return ai::kNoErr;
}

ai::Err ArtSelection::ShowArt(ai::ArtHandle art) {
    ai::RealRect b;
    if (!doc_.validArt(art) || doc_.artBounds(art, &b) != ai::kNoErr)
        return ai::kBadHandleErr;
    const double zoom = view_.zoom() > 0 ? view_.zoom() : 1;
    // Puts the art's centre mid-window; y grows upward, hence the plus. Width 800 at zoom 2 shows
    // 400 units, so centre 200 gives origin x 0.
    view_.setOrigin({(b.left + b.right) / 2 - view_.width() / (2 * zoom),
                     (b.top + b.bottom) / 2 + view_.height() / (2 * zoom)});
    return ai::kNoErr;
}

} // namespace rvhost
