// Transforming art by a matrix.
#include <cmath>
#include <vector>

#include "document/document_impl.h"

namespace rvhost {

namespace {

ai::RealPoint apply(const ai::RealMatrix& m, const ai::RealPoint& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

bool finiteMatrix(const ai::RealMatrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool finitePoint(const ai::RealPoint& p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

bool staysFinite(const Node& n, const ai::RealMatrix& m) {
    if (n.type == ai::ArtType::Text)
        return finitePoint(apply(m, n.text.anchor));
    for (const ai::PathSegment& s : n.segments)
        if (!finitePoint(apply(m, s.p)) || !finitePoint(apply(m, s.in)) ||
            !finitePoint(apply(m, s.out)))
            return false;
    return true;
}

void transformPath(Node& n, const ai::RealMatrix& m, bool objects, bool lines, double lineScale) {
    if (objects)
        for (ai::PathSegment& s : n.segments) {
            s.p = apply(m, s.p);
            s.in = apply(m, s.in);
            s.out = apply(m, s.out);
        }
    if (lines)
        n.style.width *= lineScale;
}

void transformText(Node& n, const ai::RealMatrix& m) {
    n.text.anchor = apply(m, n.text.anchor);
    double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    if (scale > 0 && std::abs(scale - 1) > 1e-12) {
        n.text.chars.size *= scale;
        n.text.chars.baselineShift *= scale;
    }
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
            if (!staysFinite(d_->node(leaf), matrix))
                return ai::kBadParameterErr;
    for (uint32_t leaf : leaves) {
        d_->editLeaf(leaf, [&](Node& n) {
            if (n.type == ai::ArtType::Path)
                transformPath(n, matrix, objects, lines, lineScale);
            else if (n.type == ai::ArtType::Text && objects)
                transformText(n, matrix);
            return ai::kNoErr;
        });
    }
    return ai::kNoErr;
}

} // namespace rvhost
