// GCC's array-bounds analysis misreads Boost's fixed-capacity node arrays once inlined (a false
// positive in the R*-tree's node choice); the whole file is kept free of it.
#pragma GCC diagnostic ignored "-Warray-bounds"
// And its packing's heap of float boxes for an uninitialised read that does not happen.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "document/spatial_index.h"

#include "document/freed_memory.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cfloat>
#include <cmath>
#include <deque>
#include <limits>

namespace rvhost {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
// Boxes of floats, rounded outwards so that each holds the rectangle it stands for: half the
// room of doubles in an index of millions of entries; what a query finds is tested exactly
// afterwards.
using BPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<BPoint>;

struct Payload {
    uint32_t slot;
    uint32_t part;
    uint32_t stamp;
    bool operator==(const Payload&) const = default;
};
using Value = std::pair<Box, Payload>;
using RTree = bgi::rtree<Value, bgi::rstar<16>>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest float at or below v, and at or above it; beyond the floats' range, the largest
// float or infinity.
float floatBelow(double v) {
    const float f = static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX));
    return double(f) > v ? std::nextafter(f, -kInfinity) : f;
}

float floatAbove(double v) {
    const float f = static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX));
    return double(f) < v ? std::nextafter(f, kInfinity) : f;
}

Box toBox(const ai::RealRect& r) {
    return Box(BPoint(floatBelow(r.left), floatBelow(r.bottom)),
               BPoint(floatAbove(r.right), floatAbove(r.top)));
}

// Stale entries a query removes at most, so that a query stays quick.
constexpr std::size_t kCleanupPerQuery = 16;
// Stale entries tolerated beyond the live ones before a rebuild.
constexpr std::size_t kStaleSlack = 1024;
// Entries from which a repack hands the memory it freed back to the system.
constexpr std::size_t kBigRepack = 100000;
} // namespace

struct SpatialIndex::Tree {
    RTree rtree;
    // In pieces rather than one growing array: a drawing's millions of entries wait here
    // without the room a doubling array leaves spare, nor a copy of them when it grows.
    std::deque<Value> pending;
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
    // The live entries, gathered where the waiting ones are (a file's entries all wait there
    // when it opens: no second copy of them).
    std::deque<Value> values = std::move(t.pending);
    std::erase_if(values, [&](const Value& v) { return !t.live(v, stamps_); });
    for (const Value& v : t.rtree)
        if (t.live(v, stamps_))
            values.push_back(v);
    t.rtree = RTree();
    t.rtree = RTree(values.begin(), values.end());
    // The waiting list's room goes with it: an index of a big drawing keeps no copy beside it.
    t.pending = {};
    live_ = values.size();
    stale_ = 0;
    // Packing a big index leaves its waiting list and the packing's own lists freed.
    if (live_ >= kBigRepack) {
        values = {};
        returnFreedMemory();
    }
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
