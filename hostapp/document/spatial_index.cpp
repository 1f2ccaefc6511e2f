// GCC's array-bounds analysis misreads Boost's fixed-capacity node arrays once inlined (a false
// positive in the R*-tree's node choice); the whole file is kept free of it.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "document/spatial_index.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace rvhost {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BPoint>;

struct Payload {
    uint32_t slot;
    uint32_t part;
    uint32_t stamp;
    bool operator==(const Payload&) const = default;
};
using Value = std::pair<Box, Payload>;
using RTree = bgi::rtree<Value, bgi::rstar<16>>;

Box toBox(const ai::RealRect& r) {
    return Box(BPoint(r.left, r.bottom), BPoint(r.right, r.top));
}

// Stale entries a query removes at most, so that a query stays quick.
constexpr std::size_t kCleanupPerQuery = 16;
// Stale entries tolerated beyond the live ones before a rebuild.
constexpr std::size_t kStaleSlack = 1024;
} // namespace

struct SpatialIndex::Tree {
    RTree rtree;
    std::vector<Value> pending;
    bool live(const Value& v, const std::vector<uint32_t>& stamps) const {
        return v.second.slot < stamps.size() && v.second.stamp == stamps[v.second.slot];
    }
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(const ai::RealRect& r, uint32_t slot, uint32_t part) {
    if (slot >= stamps_.size())
        stamps_.resize(slot + 1, 0);
    tree_->pending.push_back(Value(toBox(r), Payload{slot, part, stamps_[slot]}));
    ++live_;
}

void SpatialIndex::dropSlot(uint32_t slot, std::size_t count) {
    if (count == 0 || slot >= stamps_.size())
        return;
    ++stamps_[slot];
    count = std::min(count, live_);
    live_ -= count;
    stale_ += count;
}

void SpatialIndex::repack() const {
    Tree& t = *tree_;
    std::vector<Value> values;
    values.reserve(live_);
    for (const Value& v : t.rtree)
        if (t.live(v, stamps_))
            values.push_back(v);
    for (const Value& v : t.pending)
        if (t.live(v, stamps_))
            values.push_back(v);
    t.rtree = RTree(values.begin(), values.end());
    t.pending.clear();
    live_ = values.size();
    stale_ = 0;
}

void SpatialIndex::flush() const {
    Tree& t = *tree_;
    // Packing costs about as much as a few insertions per entry already in the tree.
    if (stale_ > live_ + kStaleSlack || t.pending.size() * 8 > t.rtree.size() + 64) {
        if (!t.pending.empty() || stale_ > live_ + kStaleSlack)
            repack();
        return;
    }
    for (const Value& v : t.pending) {
        if (t.live(v, stamps_))
            t.rtree.insert(v);
        else
            stale_ -= std::min<std::size_t>(stale_, 1);
    }
    t.pending.clear();
}

void SpatialIndex::query(const ai::RealRect& r, std::vector<Item>* out) const {
    out->clear();
    flush();
    Tree& t = *tree_;
    thread_local std::vector<Value> stale;
    stale.clear();
    auto visit = [&](const Value& v) {
        if (t.live(v, stamps_))
            out->push_back({v.second.slot, v.second.part});
        else if (stale.size() < kCleanupPerQuery)
            stale.push_back(v);
    };
    t.rtree.query(bgi::intersects(toBox(r)),
                  boost::iterators::make_function_output_iterator(visit));
    for (const Value& v : stale)
        stale_ -= std::min(stale_, t.rtree.remove(v));
}

void SpatialIndex::clear() {
    tree_->rtree.clear();
    tree_->pending.clear();
    stamps_.clear();
    live_ = 0;
    stale_ = 0;
}

} // namespace rvhost
