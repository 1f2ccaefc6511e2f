// The rule by which two drawings of the same file count as alike: both reduced to 200 pixels on
// the long side over white, a pixel differs when either image lies more than 40/255 outside the
// range of the other's 3 x 3 neighbourhood in any channel, and the drawings match when at most
// 0.1 % of the pixels differ. The neighbourhood forgives the half-pixel shifts and the different
// anti-aliasing of two good renderers; the tolerance forgives rounding of colours and gradients.
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace rvfid {

constexpr int kLongSide = 200;
constexpr int kTolerance = 40;
constexpr double kMaxDifferingShare = 0.001;

enum class Verdict { Match, Differ, Missing };

struct Comparison {
    Verdict verdict = Verdict::Missing;
    int differing = 0;
    int total = 0;
    QSize size;                // the size both images were reduced to
    std::vector<bool> differs; // one flag a pixel, row by row; empty when the sizes disagree
    double share() const { return total > 0 ? double(differing) / total : 1.0; }
};

// The size an image of `size` is reduced to: kLongSide on its long side, the aspect kept.
QSize reducedSize(QSize size);

// `image` composited over white and scaled smoothly to `size`, as opaque RGB32.
QImage reducedImage(const QImage& image, QSize size);

// Compares two drawings by the rule above. Both are reduced to the reduced size of `a`; when
// `b`'s reduced size is more than one pixel off, the drawings differ everywhere. A null image
// gives Verdict::Missing.
Comparison compareImages(const QImage& a, const QImage& b);

// The pixels of two reduced images of the same size that differ by the rule, either way.
std::vector<bool> differingPixels(const QImage& a, const QImage& b);

} // namespace rvfid
