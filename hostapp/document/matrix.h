// The arithmetic of the interface's matrices that the document and its drawing share: a point
// mapped, one matrix after another, and the matrix as Qt's.
#pragma once

#include <QTransform>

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

// The same matrix for Qt's drawing.
inline QTransform toQt(const ai::RealMatrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

} // namespace rvhost
