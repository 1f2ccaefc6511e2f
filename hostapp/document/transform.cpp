// Transforming art by a matrix.
#include <cmath>
#include <vector>

#include "document/clip_mask.h"
#include "document/document_impl.h"

namespace rvhost {

namespace {

bool finiteMatrix(const ai::RealMatrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Clips, masks and filters of the art and of everything inside it follow the art.
void movePlacements(Document::Impl& d, uint32_t slot, const QTransform& by) {
    const Node& n = d.node(slot);
    const ArtProps* props = n.props();
    if (props && (props->clip || props->mask || props->filter)) {
        ArtProps moved = *props;
        const QTransform m = toQt(moved.placement) * by;
        moved.placement = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
        d.mut(slot).setProps(moved);
    }
    if (n.container())
        for (uint32_t c = n.first; c != kNone; c = d.node(c).next)
            movePlacements(d, c, by);
}

} // namespace

ai::Err Document::transformArt(ArtHandle art, const ai::RealMatrix& matrix, double lineScale,
                               int32_t flags) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    if (!finiteMatrix(matrix) || !std::isfinite(lineScale) || lineScale < 0)
        return ai::kBadParameterErr;
    const bool objects = (flags & ai::kTransformObjects) != 0;
    const bool lines = (flags & ai::kScaleLines) != 0;
    if (!objects && !lines)
        return ai::kNoErr;
    std::vector<uint32_t> leaves;
    d_->forEachLeaf(slot, [&](uint32_t leaf) { leaves.push_back(leaf); });
    // Nothing moves when any point would leave the finite numbers.
    if (objects)
        for (uint32_t leaf : leaves)
            if (!d_->node(leaf).body->staysFinite(matrix))
                return ai::kBadParameterErr;
    const TransformRequest request{matrix, objects, lines, lineScale};
    for (uint32_t leaf : leaves)
        d_->editLeaf<ArtBody>(leaf, [&](ArtBody& body) {
            body.transform(request);
            return ai::kNoErr;
        });
    if (!objects)
        return ai::kNoErr;
    movePlacements(*d_, slot, toQt(matrix));
    // What filters paint moved with their placements, after the leaves told their new areas.
    ai::RealRect area;
    if (d_->uniteFilterAreas(slot, &area, false))
        d_->notifyArea(area);
    return ai::kNoErr;
}

} // namespace rvhost
