#include "coverage_fill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rvhost {

namespace {

// Curves are flattened within a tenth of a pixel: chords lose area on every bend, and coarser
// ones would lose more ink than the painter's own flattening.
constexpr double kTolerance = 0.1;
// Pieces a curve is cut into at most: beyond, a quarter of a pixel is lost on a curve of
// millions of pixels only.
constexpr int kMostPieces = 4096;
// Boxes of more cells are left to the painter: their cells would take too much memory.
constexpr qint64 kMostCells = qint64(1) << 23;

// x * a / 255 on each of the four bytes of x, rounded.
inline QRgb scaled(QRgb x, uint a) {
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t) | QRgb(t >> 24);
}

// A premultiplied colour laid over a premultiplied pixel with `cover` (0 to 255) of its area.
inline QRgb over(QRgb pixel, QRgb colour, uint cover) {
    if (cover < 255)
        colour = scaled(colour, cover);
    const uint alpha = qAlpha(colour);
    return alpha == 255 ? colour : colour + scaled(pixel, 255 - alpha);
}

// The cells of the box a path covers on the image: one a pixel and two more a row, each holding
// how much of the pixel's area the path covers more than the pixel on its left. Each row is
// independent of the others, so a path drawn in bands gives the pixels it gives drawn whole.
class Cells {
  public:
    Cells(std::vector<float>& store, const QRect& box)
        : cells_(store), box_(box), stride_(size_t(box.width()) + 2) {
        const size_t needed = stride_ * size_t(box.height());
        if (cells_.size() < needed)
            cells_.resize(needed, 0.f);
    }

    // An edge from a to b, in image pixels.
    void edge(QPointF a, QPointF b) {
        const double h = box_.height();
        double ax = a.x() - box_.left(), ay = a.y() - box_.top();
        double bx = b.x() - box_.left(), by = b.y() - box_.top();
        if (ay == by || (ay <= 0 && by <= 0) || (ay >= h && by >= h))
            return;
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
    // cells for the next path.
    void lay(QImage& image, QRgb colour, Qt::FillRule rule) {
        const int w = box_.width();
        const bool evenOdd = rule == Qt::OddEvenFill;
        for (int row = 0; row < box_.height(); ++row) {
            float* cell = cells_.data() + size_t(row) * stride_;
            auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(box_.top() + row)) + box_.left();
            float sum = 0;
            for (int x = 0; x < w; ++x) {
                sum += cell[x];
                cell[x] = 0;
                float c = std::abs(sum);
                if (evenOdd) {
                    c -= 2 * std::floor(c / 2);
                    c = c > 1 ? 2 - c : c;
                } else {
                    c = std::min(c, 1.f);
                }
                const uint cover = uint(c * 255 + 0.5f);
                if (cover > 0)
                    pixel[x] = over(pixel[x], colour, cover);
            }
            cell[w] = cell[w + 1] = 0;
        }
    }

  private:
    // An edge within the box's rows, cut where it crosses the box's left and right sides. Left
    // of the box an edge changes the coverage of every pixel of the row, as it would on the
    // box's left side; right of it, of none, as on the cells past the row's end.
    void columns(double ax, double ay, double bx, double by) {
        const double w = box_.width();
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
    // passes through, and the whole of its height for the pixels after.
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
        const int rowEnd = std::min(box_.height(), int(std::ceil(y1)));
        double x = x0;
        for (int row = int(y0); row < rowEnd; ++row) {
            float* cell = cells_.data() + size_t(row) * stride_;
            const double dy = std::min(row + 1.0, y1) - std::max(double(row), y0);
            const double next = std::clamp(x + dxdy * dy, 0.0, w);
            const double d = dy * dir;
            const double left = std::min(x, next), right = std::max(x, next);
            const double leftFloor = std::floor(left), rightCeil = std::ceil(right);
            const int li = int(leftFloor), ri = int(rightCeil);
            if (ri <= li + 1) {
                // Within one pixel: the part of it right of the edge's middle.
                const double middle = 0.5 * (x + next) - leftFloor;
                cell[li] += float(d - d * middle);
                cell[li + 1] += float(d * middle);
            } else {
                const double s = 1 / (right - left);
                const double lf = left - leftFloor;
                const double first = 0.5 * s * (1 - lf) * (1 - lf);
                const double rf = right - rightCeil + 1;
                const double last = 0.5 * s * rf * rf;
                cell[li] += float(d * first);
                if (ri == li + 2) {
                    cell[li + 1] += float(d * (1 - first - last));
                } else {
                    const double second = s * (1.5 - lf);
                    cell[li + 1] += float(d * (second - first));
                    for (int xi = li + 2; xi < ri - 1; ++xi)
                        cell[xi] += float(d * s);
                    const double before = second + (ri - li - 3) * s;
                    cell[ri - 1] += float(d * (1 - before - last));
                }
                cell[ri] += float(d * last);
            }
            x = next;
        }
    }

    std::vector<float>& cells_;
    const QRect box_;
    const size_t stride_;
};

// A cubic curve as lines within kTolerance: cut in n equal steps of its parameter, n from the
// largest second difference of its control points.
void addCurve(Cells& cells, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
    const double bend =
        std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / kTolerance))), 1, kMostPieces);
    QPointF from = p0;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const QPointF at =
            u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        cells.edge(from, at);
        from = at;
    }
    cells.edge(from, p3);
}

// The pixels of the image the path's control points reach; empty when none.
QRect boxOf(const QRectF& bounds, const QImage& image) {
    const double left = std::max(bounds.left(), 0.0), top = std::max(bounds.top(), 0.0);
    const double right = std::min(bounds.right(), double(image.width()));
    const double bottom = std::min(bounds.bottom(), double(image.height()));
    if (!(left < right && top < bottom))
        return {};
    return QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                 QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
}

} // namespace

bool fillsOnImage(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devType() != QInternal::Image)
        return false;
    return static_cast<const QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied &&
           painter.testRenderHint(QPainter::Antialiasing) && !painter.hasClipping() &&
           painter.opacity() >= 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

bool fillOnImage(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    if (!fillsOnImage(painter))
        return false;
    auto& image = *static_cast<QImage*>(painter.device());
    const QTransform t = painter.deviceTransform();
    const QRectF bounds = t.mapRect(path.controlPointRect());
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) ||
        !std::isfinite(bounds.top()) || !std::isfinite(bounds.bottom()))
        return false;
    const QRect box = boxOf(bounds, image);
    if (box.isEmpty() || colour.alpha() == 0)
        return true;
    if (qint64(box.width() + 2) * box.height() > kMostCells)
        return false;
    // Each thread keeps its cells from path to path; they are left cleared.
    thread_local std::vector<float> store;
    Cells cells(store, box);
    const int count = path.elementCount();
    QPointF start, last;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            cells.edge(last, start); // every subpath is filled closed
            start = last = p;
            break;
        case QPainterPath::LineToElement:
            cells.edge(last, p);
            last = p;
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPointF c2 = t.map(QPointF(path.elementAt(i + 1)));
                const QPointF end = t.map(QPointF(path.elementAt(i + 2)));
                addCurve(cells, last, p, c2, end);
                last = end;
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    cells.edge(last, start);
    cells.lay(image, qPremultiply(colour.rgba()), path.fillRule());
    return true;
}

void fillSolid(QPainter& painter, const QPainterPath& path, const QColor& colour) {
    if (!fillOnImage(painter, path, colour))
        painter.fillPath(path, colour);
}

} // namespace rvhost
