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
using Value = std::pair<Box, uint64_t>;

Box toBox(const ai::RealRect& r) {
    return Box(BPoint(r.left, r.bottom), BPoint(r.right, r.top));
}
uint64_t key(uint32_t slot, uint32_t part) {
    return (static_cast<uint64_t>(slot) << 32) | part;
}
} // namespace

struct SpatialIndex::Tree {
    bgi::rtree<Value, bgi::rstar<16>> rtree;
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(const ai::RealRect& r, uint32_t slot, uint32_t part) {
    tree_->rtree.insert(Value(toBox(r), key(slot, part)));
}

void SpatialIndex::remove(const ai::RealRect& r, uint32_t slot, uint32_t part) {
    tree_->rtree.remove(Value(toBox(r), key(slot, part)));
}

void SpatialIndex::query(const ai::RealRect& r, std::vector<Item>* out) const {
    out->clear();
    tree_->rtree.query(bgi::intersects(toBox(r)),
                       boost::iterators::make_function_output_iterator([out](const Value& v) {
                           out->push_back({static_cast<uint32_t>(v.second >> 32),
                                           static_cast<uint32_t>(v.second)});
                       }));
}

void SpatialIndex::clear() {
    tree_->rtree.clear();
}

std::size_t SpatialIndex::size() const {
    return tree_->rtree.size();
}

} // namespace rvhost
