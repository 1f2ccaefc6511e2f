// Transforming art by a matrix.
#include <cmath>
#include <vector>

#include "document/document_impl.h"

namespace rvhost {

namespace {

bool finiteMatrix(const ai::RealMatrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

} // namespace

ai::Err Document::transformArt(ArtHandle art, const ai::RealMatrix& matrix, double lineScale,
                               int32_t flags) {
    uint32_t slot = d_->resolve(art);
    if (slot == kNone)
        return ai::kBadArtErr;
    // A line scale of zero is accepted; negative or non-finite values are not. These checks run
    // before the flags are looked at, so bad numbers fail even when neither flag is set.
    if (!finiteMatrix(matrix) || !std::isfinite(lineScale) || lineScale < 0)
        return ai::kBadParameterErr;
    const bool objects = (flags & ai::kTransformObjects) != 0;
    const bool lines = (flags & ai::kScaleLines) != 0;
    if (!objects && !lines)
        return ai::kNoErr;
    // The leaves are collected before any is edited. This lets the check below cover the whole
    // group first, so one failing leaf leaves all of them unchanged, and no edit happens while the
    // tree is being walked.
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
    return ai::kNoErr;
}

} // namespace rvhost
