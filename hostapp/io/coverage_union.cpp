// Coverage with overlaps counted once: where an outline crosses itself, the areas the cells add
// up count the pixels it covers twice twice; sampling each row on lines across it and taking the
// spans inside the outline on each line counts them once.
#include <algorithm>

#include "coverage_cells.h"

namespace rvhost::coverage {

namespace {

// Lines a pixel row is sampled on, as other SVG programs sample theirs.
constexpr int kUnionRows = 15;

struct Edge {
    double x0, y0, y1, dxdy;
    int dir;
};

// The edges of the polygons within the box's coordinates, downwards, ordered by their tops.
std::vector<Edge> edgesOf(const Polygons& polygons, const QRect& box) {
    std::vector<Edge> edges;
    polygons.forEachEdge([&](QPointF a, QPointF b) {
        double ax = a.x() - box.left(), ay = a.y() - box.top();
        double bx = b.x() - box.left(), by = b.y() - box.top();
        if (ay == by)
            return;
        int dir = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            dir = -1;
        }
        edges.push_back({ax, ay, by, (bx - ax) / (by - ay), dir});
    });
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    return edges;
}

// A row's coverage: exact areas at the ends of spans, and the whole pixels between them as a
// running difference.
class Row {
  public:
    explicit Row(int width) : width_(width), area_(size_t(width) + 2), step_(size_t(width) + 2) {}

    void span(double a, double b, float weight) {
        a = std::clamp(a, 0.0, double(width_));
        b = std::clamp(b, 0.0, double(width_));
        if (!(a < b))
            return;
        const int ia = int(a), ib = int(b);
        first_ = std::min(first_, ia);
        last_ = std::max(last_, ib);
        if (ia == ib) {
            area_[size_t(ia)] += weight * float(b - a);
            return;
        }
        area_[size_t(ia)] += weight * float(ia + 1 - a);
        step_[size_t(ia) + 1] += weight;
        step_[size_t(ib)] -= weight;
        area_[size_t(ib)] += weight * float(b - ib);
    }

    void lay(QRgb* pixels, QRgb colour) {
        float running = 0;
        for (int x = first_; x <= last_ && x < width_; ++x) {
            running += step_[size_t(x)];
            const float cover = std::min(1.f, std::max(0.f, area_[size_t(x)] + running));
            layRun(pixels + x, 1, colour, uint(cover * 255 + 0.5f));
        }
        std::fill(area_.begin(), area_.end(), 0.f);
        std::fill(step_.begin(), step_.end(), 0.f);
        first_ = width_;
        last_ = -1;
    }

  private:
    int width_;
    std::vector<float> area_, step_;
    int first_ = width_, last_ = -1;
};

struct Piece {
    QPointF a, b;
    size_t line, index; // the polyline, and the piece's place in it
    double left() const { return std::min(a.x(), b.x()); }
    double right() const { return std::max(a.x(), b.x()); }
};

// Which side of the line through a and b the point c lies on.
int side(QPointF a, QPointF b, QPointF c) {
    const double cross = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

bool cross(const Piece& p, const Piece& q) {
    if (std::max(p.a.y(), p.b.y()) < std::min(q.a.y(), q.b.y()) ||
        std::max(q.a.y(), q.b.y()) < std::min(p.a.y(), p.b.y()))
        return false;
    return side(p.a, p.b, q.a) * side(p.a, p.b, q.b) < 0 &&
           side(q.a, q.b, p.a) * side(q.a, q.b, p.b) < 0;
}

// Pairs of pieces looked at, at most: beyond, the line is taken to cross itself.
constexpr size_t kMostPairs = size_t(1) << 18;

} // namespace

bool crossesItself(const Polygons& lines) {
    std::vector<Piece> pieces;
    for (size_t k = 0; k < lines.starts.size(); ++k)
        for (size_t i = lines.starts[k]; i + 1 < lines.end(k); ++i)
            pieces.push_back({lines.points[i], lines.points[i + 1], k, i});
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& p, const Piece& q) { return p.left() < q.left(); });
    size_t pairs = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        for (size_t j = i + 1; j < pieces.size() && pieces[j].left() <= p.right(); ++j) {
            if (++pairs > kMostPairs)
                return true;
            const Piece& q = pieces[j];
            const bool neighbours =
                p.line == q.line && (p.index + 1 == q.index || q.index + 1 == p.index);
            if (!neighbours && cross(p, q))
                return true;
        }
    }
    return false;
}

void layUnion(QImage& image, const Polygons& polygons, const QRect& box, QRgb colour,
              Qt::FillRule rule) {
    const std::vector<Edge> edges = edgesOf(polygons, box);
    const float weight = 1.f / kUnionRows;
    Row row(box.width());
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (int y = 0; y < box.height(); ++y) {
        while (next < edges.size() && edges[next].y0 < y + 1)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        if (active.empty())
            continue;
        for (int k = 0; k < kUnionRows; ++k) {
            const double line = y + (k + 0.5) / kUnionRows;
            crossings.clear();
            for (const Edge* e : active)
                if (e->y0 <= line && line < e->y1)
                    crossings.emplace_back(e->x0 + (line - e->y0) * e->dxdy, e->dir);
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                const bool inside = rule == Qt::WindingFill ? winding != 0 : (winding & 1) != 0;
                if (inside)
                    row.span(crossings[i].first, crossings[i + 1].first, weight);
            }
        }
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(box.top() + y)) + box.left();
        row.lay(pixels, colour);
    }
}

} // namespace rvhost::coverage
