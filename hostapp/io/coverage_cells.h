// The cells fillOnImage and strokeOnImage add a path's coverage up in (coverage_fill.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rvhost::coverage {

// Curves are flattened within a tenth of a pixel: chords lose area on every bend, and coarser
// ones would lose more ink than the painter's own flattening.
constexpr double kTolerance = 0.1;
// Pieces a curve is cut into at most: beyond, a quarter of a pixel is lost on a curve of
// millions of pixels only.
constexpr int kMostPieces = 4096;
// Boxes of more cells are left to the painter: their cells would take too much memory.
constexpr qint64 kMostCells = qint64(1) << 23;
// Cells a thread keeps between paths at most (4 MB).
constexpr size_t kKeptCells = size_t(1) << 20;

// x * a / 255 on each of the four bytes of x, rounded.
inline QRgb scaled(QRgb x, uint a) {
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t) | QRgb(t >> 24);
}

// `colour` laid over `count` pixels with `cover` of each.
inline void layRun(QRgb* pixel, int count, QRgb colour, uint cover) {
    if (cover == 0 || count <= 0)
        return;
    if (cover < 255)
        colour = scaled(colour, cover);
    const uint rest = 255 - qAlpha(colour);
    if (rest == 0) {
        std::fill_n(pixel, count, colour);
        return;
    }
    for (int i = 0; i < count; ++i)
        pixel[i] = colour + scaled(pixel[i], rest);
}

// The cells of the box a path covers on the image: one a pixel and two more a row, each holding
// how much of the pixel's area the path covers more than the pixel on its left. Each row is
// independent of the others, so a path drawn in bands gives the pixels it gives drawn whole.
class Cells {
  public:
    // Each thread keeps its cells from path to path, left cleared, unless a large path needed
    // more than kKeptCells of them.
    explicit Cells(const QRect& box)
        : cells_(store()), box_(box), stride_(size_t(box.width()) + 2) {
        const size_t needed = stride_ * size_t(box.height());
        if (cells_.size() < needed)
            cells_.resize(needed, 0.f);
        thread_local std::vector<std::pair<int, int>> rows;
        rows.assign(size_t(box.height()), {box.width() + 2, -1});
        touched_ = rows.data();
    }
    ~Cells() {
        if (cells_.size() > kKeptCells)
            std::vector<float>().swap(cells_);
    }
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;

    // An edge from a to b, in image pixels.
    void edge(QPointF a, QPointF b) {
        const double h = box_.height();
        double ax = a.x() - box_.left(), ay = a.y() - box_.top();
        double bx = b.x() - box_.left(), by = b.y() - box_.top();
        if (ay == by || (ay <= 0 && by <= 0) || (ay >= h && by >= h))
            return;
        if (ay >= 0 && ay <= h && by >= 0 && by <= h) {
            columns(ax, ay, bx, by);
            return;
        }
        // Rows outside the box take no part.
        const double x0 = ax, y0 = ay, dxdy = (bx - ax) / (by - ay);
        auto xAt = [&](double y) { return x0 + dxdy * (y - y0); };
        if (ay < 0 || ay > h) {
            ay = std::clamp(ay, 0.0, h);
            ax = xAt(ay);
        }
        if (by < 0 || by > h) {
            by = std::clamp(by, 0.0, h);
            bx = xAt(by);
        }
        columns(ax, ay, bx, by);
    }

    // Lays `colour` (premultiplied) over the image's pixels by their coverage, and clears the
    // cells for the next path. Only the cells edges touched are read: before the first of a
    // row nothing is covered, after the last the coverage stays what it is.
    void lay(QImage& image, QRgb colour, Qt::FillRule rule) {
        const int w = box_.width();
        const bool evenOdd = rule == Qt::OddEvenFill;
        auto coverOf = [evenOdd](float sum) {
            float c = std::abs(sum);
            if (evenOdd) {
                c -= 2 * std::floor(c / 2);
                c = c > 1 ? 2 - c : c;
            } else {
                c = std::min(c, 1.f);
            }
            return uint(c * 255 + 0.5f);
        };
        uchar* bits = image.bits();
        const qsizetype perLine = image.bytesPerLine();
        for (int row = 0; row < box_.height(); ++row) {
            const auto [first, last] = touched_[row];
            if (last < first)
                continue;
            float* cell = cells_.data() + size_t(row) * stride_;
            auto* pixel =
                reinterpret_cast<QRgb*>(bits + (box_.top() + row) * perLine) + box_.left();
            const int end = std::min(last + 1, w);
            float sum = 0;
            uint cover = 0;
            for (int x = first; x < end;) {
                if (cell[x] != 0) {
                    sum += cell[x];
                    cell[x] = 0;
                    cover = coverOf(sum);
                }
                // Up to the next edge the pixels are covered as this one.
                int next = x + 1;
                while (next < end && cell[next] == 0)
                    ++next;
                layRun(pixel + x, next - x, colour, cover);
                x = next;
            }
            for (int x = end; x <= last; ++x)
                cell[x] = 0;
            layRun(pixel + end, w - end, colour, cover);
        }
    }

    // Whether the coverage added up passes a whole pixel anywhere: the outline covers some of the
    // image more than once (it crosses itself), where the added areas overstate what a pixel
    // partly covered twice shows.
    bool coversMoreThanOnce() const {
        for (int row = 0; row < box_.height(); ++row) {
            const auto [first, last] = touched_[row];
            const float* cell = cells_.data() + size_t(row) * stride_;
            float sum = 0;
            for (int x = first; x <= last; ++x) {
                sum += cell[x];
                if (std::abs(sum) > 1.0001f)
                    return true;
            }
        }
        return false;
    }

    // Clears the cells for the next path without laying anything.
    void clear() {
        for (int row = 0; row < box_.height(); ++row) {
            const auto [first, last] = touched_[row];
            float* cell = cells_.data() + size_t(row) * stride_;
            for (int x = first; x <= last; ++x)
                cell[x] = 0;
        }
    }

  private:
    static std::vector<float>& store() {
        thread_local std::vector<float> cells;
        return cells;
    }

    // An edge within the box's rows, cut where it crosses the box's left and right sides. Left
    // of the box an edge changes the coverage of every pixel of the row, as it would on the
    // box's left side; right of it, of none, as on the cells past the row's end.
    void columns(double ax, double ay, double bx, double by) {
        const double w = box_.width();
        if (ax >= 0 && ax <= w && bx >= 0 && bx <= w) {
            inside(ax, ay, bx, by);
            return;
        }
        for (const double side : {0.0, w}) {
            if ((ax < side) != (bx < side) && ax != side && bx != side) {
                const double y = ay + (by - ay) * ((side - ax) / (bx - ax));
                columns(ax, ay, side, y);
                columns(side, y, bx, by);
                return;
            }
        }
        inside(std::clamp(ax, 0.0, w), ay, std::clamp(bx, 0.0, w), by);
    }

    // An edge within the box: on each row it crosses, the area right of it in each pixel it
    // passes through, and the whole of its height for the pixels after. Coordinates are never
    // negative here, so truncating is flooring.
    void inside(double x0, double y0, double x1, double y1) {
        if (y0 == y1)
            return;
        double dir = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dir = -1;
        }
        const double w = box_.width();
        const double dxdy = (x1 - x0) / (y1 - y0);
        const int rowEnd = std::min(box_.height(), ceiling(y1));
        double x = x0;
        for (int row = int(y0); row < rowEnd; ++row) {
            float* cell = cells_.data() + size_t(row) * stride_;
            const double top = row > y0 ? row : y0, bottom = row + 1 < y1 ? row + 1 : y1;
            const double dy = bottom - top;
            const double next = std::clamp(x + dxdy * dy, 0.0, w);
            const double d = dy * dir;
            const double left = x < next ? x : next, right = x < next ? next : x;
            const int li = int(left), ri = ceiling(right);
            if (ri <= li + 1) {
                // Within one pixel: the part of it right of the edge's middle.
                const double middle = 0.5 * (x + next) - li;
                cell[li] += float(d - d * middle);
                cell[li + 1] += float(d * middle);
            } else {
                const double s = 1 / (right - left);
                const double lf = left - li;
                const double first = 0.5 * s * (1 - lf) * (1 - lf);
                const double rf = right - ri + 1;
                const double last = 0.5 * s * rf * rf;
                cell[li] += float(d * first);
                if (ri == li + 2) {
                    cell[li + 1] += float(d * (1 - first - last));
                } else {
                    const double second = s * (1.5 - lf);
                    cell[li + 1] += float(d * (second - first));
                    const float each = float(d * s);
                    for (int xi = li + 2; xi < ri - 1; ++xi)
                        cell[xi] += each;
                    const double before = second + (ri - li - 3) * s;
                    cell[ri - 1] += float(d * (1 - before - last));
                }
                cell[ri] += float(d * last);
            }
            std::pair<int, int>& touched = touched_[row];
            touched.first = std::min(touched.first, li);
            touched.second = std::max(touched.second, std::max(ri, li + 1));
            x = next;
        }
    }

    // The smallest whole number not below v (v at least 0).
    static int ceiling(double v) {
        const int i = int(v);
        return i + (v > i ? 1 : 0);
    }

    std::vector<float>& cells_;
    const QRect box_;
    const size_t stride_;
    std::pair<int, int>* touched_; // of each row, the first and last cells edges changed
};

// A cubic curve as lines within `tolerance`: cut in n equal steps of its parameter, n from the
// largest second difference of its control points. `to` gets the end of each line in turn.
template <class To>
void flattenCurve(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, To&& to) {
    const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
    const double bend =
        std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / tolerance))), 1, kMostPieces);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        to(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    to(p3);
}

// The pixels of the image the path's control points reach; empty when none.
inline QRect boxOf(const QRectF& bounds, const QImage& image) {
    const double left = std::max(bounds.left(), 0.0), top = std::max(bounds.top(), 0.0);
    const double right = std::min(bounds.right(), double(image.width()));
    const double bottom = std::min(bounds.bottom(), double(image.height()));
    if (!(left < right && top < bottom))
        return {};
    return QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                 QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
}

// Polygons one after the other: their points, and where each starts.
struct Polygons {
    std::vector<QPointF> points;
    std::vector<size_t> starts;
    void clear() {
        points.clear();
        starts.clear();
    }
    void begin() { starts.push_back(points.size()); }
    size_t end(size_t polygon) const {
        return polygon + 1 < starts.size() ? starts[polygon + 1] : points.size();
    }
    // Each polygon's edges, the closing one included, to `edge`.
    template <class Edge> void forEachEdge(Edge&& edge) const {
        for (size_t k = 0; k < starts.size(); ++k) {
            const size_t first = starts[k], last = end(k);
            for (size_t i = first; i < last; ++i)
                edge(points[i], points[i + 1 < last ? i + 1 : first]);
        }
    }
};

// Lays `colour` (premultiplied) over the pixels of `box` inside `polygons` (image pixels) by the
// part of each pixel they cover, overlaps counted once: each pixel row sampled on fifteen lines
// across it, the spans inside the polygons on each line exact to the pixel's width
// (coverage_union.cpp). Slower than the cells; for outlines that cover pixels more than once.
void layUnion(QImage& image, const Polygons& polygons, const QRect& box, QRgb colour,
              Qt::FillRule rule);
// Whether two pieces of the polylines that are not neighbours cross (a line that crosses
// itself, or two that cross each other); true also for lines too long to look at every pair.
bool crossesItself(const Polygons& lines);

// The subpaths of `path` mapped by t and flattened within `tolerance`, into `out` (cleared).
void flattenPath(const QPainterPath& path, const QTransform& t, double tolerance, Polygons& out);

// The image a painter draws on, when fillsOnImage holds.
inline QImage& imageOf(QPainter& painter) {
    return *static_cast<QImage*>(painter.device());
}

} // namespace rvhost::coverage
