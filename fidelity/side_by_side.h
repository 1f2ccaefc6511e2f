// The picture written for a file rovavu draws differently: rovavu | rsvg-convert | Inkscape |
// the differing pixels, each reduced as it was compared.
#pragma once

#include <QImage>

#include "compare.h"

namespace rvfid {

struct Drawings {
    QImage ours, rsvg, inkscape;
};

// `diff` compares `ours` with the peer it is closest to (`closest`).
QImage sideBySide(const Drawings& drawings, const QImage& closest, const Comparison& diff);

} // namespace rvfid
