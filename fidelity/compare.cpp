/*
 * Decides whether two drawings look alike and which pixels set them apart. compareImages derives
 * one common size from the first image, reduces both to it over white, and has differingPixels
 * test each pixel against the other image's neighbourhood in both directions. The count of flagged
 * pixels then gives the verdict. The pixel loops read rows as 32-bit values and take the bounds
 * from one image, so they rely on the format and size that reducedImage gives.
 */
#include "compare.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rvfid {
namespace {

int channel(QRgb pixel, int c) {
    switch (c) {
    case 0:
        return qRed(pixel);
    case 1:
        return qGreen(pixel);
    default:
        return qBlue(pixel);
    }
}

// Whether `pixel` lies within the tolerance of the range its 3 x 3 neighbourhood in `other`
// spans, channel by channel.
bool withinNeighbourhood(QRgb pixel, const QImage& other, int x, int y) {
    // The window is clipped at the borders, so a corner pixel is compared with four pixels instead
    // of nine.
    const int x0 = std::max(0, x - 1), x1 = std::min(other.width() - 1, x + 1);
    const int y0 = std::max(0, y - 1), y1 = std::min(other.height() - 1, y + 1);
    for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (int ny = y0; ny <= y1; ++ny) {
            const auto* row = reinterpret_cast<const QRgb*>(other.constScanLine(ny));
            for (int nx = x0; nx <= x1; ++nx) {
                const int v = channel(row[nx], c);
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        const int v = channel(pixel, c);
        // With a neighbourhood spanning 100 to 120, values from 60 to 160 pass and 161 fails.
        if (v < low - kTolerance || v > high + kTolerance)
            return false;
    }
    return true;
}

} // namespace

QSize reducedSize(QSize size) {
    if (size.isEmpty())
        return {};
    // An 816 x 1056 image becomes 155 x 200. The lower bound of 1 keeps very thin images from
    // vanishing: 5000 x 10 would otherwise round to a height of 0.
    if (size.width() >= size.height())
        return {kLongSide,
                std::max(1, int(std::lround(double(size.height()) * kLongSide / size.width())))};
    return {std::max(1, int(std::lround(double(size.width()) * kLongSide / size.height()))),
            kLongSide};
}

QImage reducedImage(const QImage& image, QSize size) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter must end before the image is scaled, hence the inner scope.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    // The aspect is ignored because the size comes from the first image, and the second may be a
    // pixel off. The conversion guarantees the QRgb rows that the comparison reads.
    return flat.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

std::vector<bool> differingPixels(const QImage& a, const QImage& b) {
    std::vector<bool> differs(size_t(a.width()) * a.height(), false);
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Both directions are needed: where only `a` has a thin black line on white, the white
        // pixel of `b` lies within the range of `a`, but the black pixel of `a` lies outside that
        // of `b`.
        for (int x = 0; x < a.width(); ++x)
            differs[size_t(y) * a.width() + x] =
                !withinNeighbourhood(rowA[x], b, x, y) || !withinNeighbourhood(rowB[x], a, x, y);
    }
    return differs;
}

Comparison compareImages(const QImage& a, const QImage& b) {
    Comparison result;
    if (a.isNull() || b.isNull())
        return result;
    result.size = reducedSize(a.size());
    result.total = result.size.width() * result.size.height();
    const QSize other = reducedSize(b.size());
    // One pixel of difference can come from rounding alone. Beyond that the flags stay empty while
    // the count is full, so a reader of `differs` must check for emptiness first.
    if (std::abs(other.width() - result.size.width()) > 1 ||
        std::abs(other.height() - result.size.height()) > 1) {
        result.verdict = Verdict::Differ;
        result.differing = result.total;
        return result;
    }
    result.differs = differingPixels(reducedImage(a, result.size), reducedImage(b, result.size));
    result.differing = int(std::count(result.differs.begin(), result.differs.end(), true));
    // At 155 x 200 there are 31000 pixels, so 31 differing ones still match and 32 do not.
    result.verdict = result.share() <= kMaxDifferingShare ? Verdict::Match : Verdict::Differ;
    return result;
}

} // namespace rvfid
