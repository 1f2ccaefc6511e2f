// A table of what each art kind does in one layer of the program (drawing, SVG writing, dumps),
// indexed by art type. Each layer fills its built-in rows when the table is first used; a new
// kind adds its row with set().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/types.h"

namespace rvhost {

template <class Entry> class KindTable {
  public:
    KindTable(std::initializer_list<std::pair<ai::ArtType, Entry>> rows) {
        for (const auto& [type, entry] : rows)
            set(type, entry);
    }
    void set(ai::ArtType type, Entry entry) {
        const auto i = static_cast<size_t>(type);
        if (i >= kMaxKinds)
            return;
        if (i >= rows_.size())
            rows_.resize(i + 1);
        rows_[i] = {true, entry};
    }
    // Null when the type has no row.
    const Entry* find(ai::ArtType type) const {
        const auto i = static_cast<size_t>(type);
        return i < rows_.size() && rows_[i].first ? &rows_[i].second : nullptr;
    }

  private:
    static constexpr size_t kMaxKinds = 256;
    std::vector<std::pair<bool, Entry>> rows_;
};

} // namespace rvhost
