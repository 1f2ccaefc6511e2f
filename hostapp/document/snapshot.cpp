// Undo snapshots: the state is shared chunk by chunk, so taking one copies pointers and restoring
// one redoes the index only where chunks differ.
#include "document/document_impl.h"

namespace rvhost {

namespace {

// The live leaves of the chunks of `from` that are not shared with `other`.
template <typename F>
void forEachLeafOfChangedChunks(const State& from, const State& other, F&& f) {
    // One pointer comparison passes over a whole shared chunk. Where `from` has more chunks than
    // `other`, b is null and the extra chunk counts as changed. The walk covers `from` alone, so
    // restore runs it once in each direction.
    for (size_t c = 0; c < from.chunks.size(); ++c) {
        const Chunk* a = from.chunks[c].get();
        const Chunk* b = c < other.chunks.size() ? other.chunks[c].get() : nullptr;
        if (a == b)
            continue;
        for (uint32_t i = 0; i < kChunkSize; ++i) {
            uint32_t slot = static_cast<uint32_t>(c * kChunkSize + i);
            // The last chunk may be partly used; slots from slotCount on are not in use.
            if (slot >= from.slotCount)
                break;
            const Node& n = a->nodes[i];
            if (n.generation != 0 && !n.container())
                f(slot);
        }
    }
}

bool layersDiffer(const State& a, const State& b) {
    if (a.layers.size() != b.layers.size() || a.order != b.order || a.current != b.current)
        return true;
    for (size_t i = 0; i < a.layers.size(); ++i) {
        const LayerData &x = a.layers[i], &y = b.layers[i];
        if (x.generation != y.generation || x.title != y.title || x.editable != y.editable ||
            x.visible != y.visible || !(x.colour == y.colour))
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<const DocumentSnapshot> Document::snapshot() const {
    return std::make_shared<const DocumentSnapshot>(d_->s);
}

void Document::restore(const DocumentSnapshot& snapshot) {
    const State& old = snapshot.state;
    std::vector<ai::RealRect> areas;
    auto collectArea = [&](uint32_t slot) {
        ai::RealRect r;
        if (d_->paintArea(slot, &r))
            areas.push_back(r);
    };
    // This has to run while the current state is still in place: each area is collected and each
    // leaf unindexed from the geometry about to be replaced.
    forEachLeafOfChangedChunks(d_->s, old, [&](uint32_t slot) {
        collectArea(slot);
        d_->unindexLeaf(slot);
    });
    const bool layers = layersDiffer(d_->s, old);
    const bool page = d_->s.pageWidth != old.pageWidth || d_->s.pageHeight != old.pageHeight;
    // The outgoing state is kept so that its chunks can still be compared by pointer after the
    // swap.
    State previous = std::move(d_->s);
    d_->s = old;
    // Now from the other side: leaves of the restored chunks are indexed and their areas added, so
    // art that moved is reported where it was and where it is.
    forEachLeafOfChangedChunks(d_->s, previous, [&](uint32_t slot) {
        d_->indexLeaf(slot);
        collectArea(slot);
    });
    d_->changed();
    // A new page size sends one reset in place of the area and layer notices.
    if (page) {
        d_->notifyReset();
        return;
    }
    for (const ai::RealRect& r : areas)
        d_->notifyArea(r);
    if (layers)
        d_->notifyLayers();
}

} // namespace rvhost
