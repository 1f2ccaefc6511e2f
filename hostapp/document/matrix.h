// The arithmetic of the interface's matrices that the art kinds share: a point mapped, and one
// matrix after another.
#pragma once

#include "host/types.h"

namespace rvhost {

inline ai::RealPoint apply(const ai::RealMatrix& m, const ai::RealPoint& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// m, then n.
inline ai::RealMatrix concat(const ai::RealMatrix& m, const ai::RealMatrix& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,          m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.tx * n.a + m.ty * n.c + n.tx, m.tx * n.b + m.ty * n.d + n.ty};
}

} // namespace rvhost
