// R-tree over the pieces of art that can be hit: one entry per curve of a path, one for the
// whole of a closed path or a text, and one for the anchor of a single-anchor path.
//
// Changes are cheap whatever the layout. Dropping a slot's entries only bumps the slot's stamp
// (an R-tree removal visits every entry whose box covers the removed one, which is slow where
// many objects lie on top of each other); queries skip stale entries and clear away a few of
// those they meet. New entries wait until the next query, which inserts them one by one when
// they are few and packs the whole tree anew when they are many (opening a file) or when stale
// entries outnumber the live ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/types.h"

namespace rvhost {

class SpatialIndex {
  public:
    // part: what the art's kind numbered the entry with (ArtBody::indexEntries).
    struct Item {
        uint32_t slot;
        uint32_t part;
    };

    SpatialIndex();
    ~SpatialIndex();
    void insert(const ai::RealRect& r, uint32_t slot, uint32_t part);
    // Every entry of the slot becomes stale; count is how many it had.
    void dropSlot(uint32_t slot, std::size_t count);
    // Live entries touching r.
    void query(const ai::RealRect& r, std::vector<Item>* out) const;
    void clear();
    std::size_t size() const { return live_; }

  private:
    struct Tree;
    // Brings waiting entries into the tree (queries see the index as complete).
    void flush() const;
    void repack() const;
    std::unique_ptr<Tree> tree_;
    std::vector<uint32_t> stamps_; // per slot
    mutable std::size_t live_ = 0;
    mutable std::size_t stale_ = 0;
};

} // namespace rvhost
