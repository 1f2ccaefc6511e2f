// GCC's array-bounds analysis misreads Boost's fixed-capacity node arrays once inlined (a false
// positive in the R*-tree's node choice); the whole file is kept free of it.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "document/spatial_index.h"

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
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(const ai::RealRect& r, uint32_t slot, uint32_t part) {
    if (slot >= stamps_.size())
        stamps_.resize(slot + 1, 0);
    tree_->rtree.insert(Value(toBox(r), Payload{slot, part, stamps_[slot]}));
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

void SpatialIndex::query(const ai::RealRect& r, std::vector<Item>* out) const {
    out->clear();
    thread_local std::vector<Value> stale;
    stale.clear();
    auto visit = [&](const Value& v) {
        const Payload& p = v.second;
        if (p.slot < stamps_.size() && p.stamp == stamps_[p.slot])
            out->push_back({p.slot, p.part});
        else if (stale.size() < kCleanupPerQuery)
            stale.push_back(v);
    };
    tree_->rtree.query(bgi::intersects(toBox(r)),
                       boost::iterators::make_function_output_iterator(visit));
    for (const Value& v : stale)
        stale_ -= tree_->rtree.remove(v);
}

bool SpatialIndex::wantsRebuild() const {
    return stale_ > live_ + kStaleSlack;
}

void SpatialIndex::load(const std::vector<Entry>& entries) {
    stamps_.assign(stamps_.size(), 0);
    std::vector<Value> values;
    values.reserve(entries.size());
    for (const Entry& e : entries) {
        if (e.slot >= stamps_.size())
            stamps_.resize(e.slot + 1, 0);
        values.emplace_back(toBox(e.rect), Payload{e.slot, e.part, 0});
    }
    tree_->rtree = RTree(values.begin(), values.end());
    live_ = entries.size();
    stale_ = 0;
}

void SpatialIndex::clear() {
    tree_->rtree.clear();
    stamps_.clear();
    live_ = 0;
    stale_ = 0;
}

} // namespace rvhost
