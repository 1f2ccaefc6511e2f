// R-tree over the pieces of art that can be hit: one entry per curve of a path, one for the
// whole of a closed path or a text, and one for the anchor of a single-anchor path.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/types.h"

namespace rvhost {

class SpatialIndex {
  public:
    // part: the curve index (curve i runs from anchor i to anchor i + 1, the last curve of a
    // closed path back to anchor 0), or one of these.
    static constexpr uint32_t kWholePart = 0xFFFFFFFF;
    static constexpr uint32_t kAnchorPart = 0xFFFFFFFE;
    struct Item {
        uint32_t slot;
        uint32_t part;
    };

    SpatialIndex();
    ~SpatialIndex();
    void insert(const ai::RealRect& r, uint32_t slot, uint32_t part);
    // The rectangle must be the one given to insert.
    void remove(const ai::RealRect& r, uint32_t slot, uint32_t part);
    void query(const ai::RealRect& r, std::vector<Item>* out) const;
    void clear();
    std::size_t size() const;

  private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

} // namespace rvhost
