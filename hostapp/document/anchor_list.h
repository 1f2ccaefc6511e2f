// The anchors of one outline of a path, stored compactly and read back exactly. A drawing's
// outlines are mostly straight lines between anchors without handles, often horizontal or
// vertical, and their coordinates are often whole numbers or halves: each anchor keeps its
// point, without the coordinate it shares with the anchor before (a horizontal or vertical
// step), and its incoming and outgoing handles only where they are not on the point; the
// coordinates are floats when every one of the list reads back as the same double, doubles
// otherwise. Nothing is rounded: what was
// stored reads back bit for bit as the interface's segment.
//
// The list is one block of memory (a pointer when empty). Reading an anchor by its index costs
// two bit counts; reading them in order with the iterator costs less. Changing an anchor that
// keeps the list's layout writes it in place; other changes build the block again.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "host/types.h"

namespace rvhost {

class AnchorList {
  public:
    AnchorList() = default;
    AnchorList(const ai::PathSegment* anchors, size_t count) { assign(anchors, count); }
    AnchorList(const std::vector<ai::PathSegment>& anchors)
        : AnchorList(anchors.data(), anchors.size()) {}
    AnchorList(std::initializer_list<ai::PathSegment> anchors)
        : AnchorList(anchors.begin(), anchors.size()) {}
    AnchorList(const AnchorList& other);
    AnchorList(AnchorList&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    AnchorList& operator=(const AnchorList& other);
    AnchorList& operator=(AnchorList&& other) noexcept;
    AnchorList& operator=(const std::vector<ai::PathSegment>& anchors) {
        assign(anchors.data(), anchors.size());
        return *this;
    }
    AnchorList& operator=(std::initializer_list<ai::PathSegment> anchors) {
        assign(anchors.begin(), anchors.size());
        return *this;
    }
    ~AnchorList() { release(); }

    size_t size() const {
        if (rep_ == nullptr)
            return 0;
        return rep_[0] != 0 ? size_t(rep_[0] & ~kShortWide) : size_t(longField(kCountAt));
    }
    bool empty() const { return size() == 0; }
    // Anchor i (i < size()).
    ai::PathSegment operator[](size_t i) const {
        const Layout l = layout();
        ai::PathSegment s;
        s.p = l.pointAt(i);
        return l.withHandles(s, i, l.valueIndex(i) + l.pointValues(i));
    }
    ai::PathSegment front() const { return layout().read(0, 0, {}); }
    ai::PathSegment back() const { return (*this)[size() - 1]; }

  private:
    // The block: the header, then five bit fields of one bit an anchor: "has an incoming
    // handle", "has an outgoing handle", "corner", "x (y) is the anchor before's" (never on
    // the first anchor of a run of kBlock), then for each run after the first the number of
    // coordinates before it, then the coordinates. A field of a short list (kBlock anchors at
    // most, most outlines) takes the bytes its anchors need; one of a longer list is whole
    // 64-bit words. Bit i of a field is bit i % 8 of its byte i / 8, so a field's run of
    // kBlock anchors reads as one little-endian word; the bits of such a word past the last
    // anchor are those of what follows and are never looked at.
    //
    // The header of a short list is one byte: its count, with kShortWide for doubles. That of
    // a longer one starts with a zero byte, then the count and the number of coordinates (with
    // kWide for doubles) as 32-bit numbers at kCountAt and kValuesAt. A short list's number of
    // coordinates follows from its flags.
    static constexpr size_t kBlock = 64; // anchors a word of flags
    static constexpr unsigned char kShortWide = 0x80;
    static constexpr uint32_t kWide = uint32_t(1) << 31;
    static constexpr size_t kCountAt = 4, kValuesAt = 8, kLongHeader = 16;
    static constexpr size_t kFields = 5; // in, out, corner, same x, same y
    static size_t blocksOf(size_t count) { return (count + kBlock - 1) / kBlock; }
    static size_t headerOf(size_t count) { return count <= kBlock ? 1 : kLongHeader; }
    static size_t fieldBytes(size_t count) {
        return count <= kBlock ? (count + 7) / 8 : blocksOf(count) * sizeof(uint64_t);
    }
    static size_t coordinatesAt(size_t count, bool wide) {
        const size_t end = headerOf(count) + kFields * fieldBytes(count) +
                           (blocksOf(count) - 1) * sizeof(uint32_t);
        const size_t align = wide ? sizeof(double) : sizeof(float);
        return (end + align - 1) & ~(align - 1);
    }
    static size_t bytesFor(size_t count, size_t values, bool wide) {
        return coordinatesAt(count, wide) + values * (wide ? sizeof(double) : sizeof(float));
    }
    uint32_t longField(size_t at) const {
        uint32_t v;
        std::memcpy(&v, rep_ + at, sizeof v);
        return v;
    }
    bool wide() const {
        return rep_[0] != 0 ? (rep_[0] & kShortWide) != 0 : (longField(kValuesAt) & kWide) != 0;
    }
    // The number of coordinates the block holds.
    size_t storedValues() const;
    // Where the parts of a block lie, worked out once for a run of reads.
    struct Layout {
        const unsigned char* in = nullptr;
        const unsigned char* out = nullptr;
        const unsigned char* corner = nullptr;
        const unsigned char* sameX = nullptr;
        const unsigned char* sameY = nullptr;
        const unsigned char* starts = nullptr; // of the runs after the first
        const void* coordinates = nullptr;
        bool wide = false;

        // The flags of the run `block` of a field.
        static uint64_t word(const unsigned char* bits, size_t block) {
            uint64_t w;
            std::memcpy(&w, bits + block * sizeof(uint64_t), sizeof w);
            return w;
        }
        static bool bit(const unsigned char* bits, size_t i) {
            return (bits[i / 8] >> (i % 8)) & 1;
        }
        size_t start(size_t block) const {
            if (block == 0)
                return 0;
            uint32_t k;
            std::memcpy(&k, starts + (block - 1) * sizeof(uint32_t), sizeof k);
            return k;
        }
        double coordinate(size_t k) const {
            return wide ? static_cast<const double*>(coordinates)[k]
                        : double(static_cast<const float*>(coordinates)[k]);
        }
        ai::RealPoint point(size_t k) const { return {coordinate(k), coordinate(k + 1)}; }
        // The first coordinate of anchor i.
        size_t valueIndex(size_t i) const;
        // How many coordinates anchor i's point and the whole anchor have.
        size_t pointValues(size_t i) const {
            return 2 - size_t(bit(sameX, i)) - size_t(bit(sameY, i));
        }
        size_t valuesOf(size_t i) const {
            return pointValues(i) + 2 * size_t(bit(in, i)) + 2 * size_t(bit(out, i));
        }
        // Anchor i's point, its coordinates from k on, `before` the point of anchor i - 1.
        ai::RealPoint pointOf(size_t i, size_t k, const ai::RealPoint& before) const {
            ai::RealPoint p = before;
            if (!bit(sameX, i))
                p.h = coordinate(k++);
            if (!bit(sameY, i))
                p.v = coordinate(k);
            return p;
        }
        // Anchor i's point read by its index alone.
        ai::RealPoint pointAt(size_t i) const;
        [[gnu::always_inline]] ai::PathSegment read(size_t i, size_t k,
                                                    const ai::RealPoint& before) const {
            ai::PathSegment s;
            s.p = pointOf(i, k, before);
            return withHandles(s, i, k + pointValues(i));
        }
        // The handles and corner of anchor i, whose point is s.p and handles start at k.
        ai::PathSegment withHandles(ai::PathSegment s, size_t i, size_t k) const {
            const bool hasIn = bit(in, i);
            s.in = hasIn ? point(k) : s.p;
            k += hasIn ? 2 : 0;
            s.out = bit(out, i) ? point(k) : s.p;
            s.corner = bit(corner, i);
            return s;
        }
    };
    Layout layout() const {
        Layout l;
        if (rep_ == nullptr)
            return l;
        const size_t count = size(), field = fieldBytes(count);
        const unsigned char* base = rep_;
        l.in = base + headerOf(count);
        l.out = l.in + field;
        l.corner = l.in + 2 * field;
        l.sameX = l.in + 3 * field;
        l.sameY = l.in + 4 * field;
        l.starts = l.in + kFields * field;
        l.wide = wide();
        l.coordinates = base + coordinatesAt(count, l.wide);
        return l;
    }

  public:
    // Reads the anchors in order.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ai::PathSegment;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ai::PathSegment;

        Iterator() = default;
        ai::PathSegment operator*() const { return layout_.read(index_, value_, before_); }
        Iterator& operator++() {
            before_ = layout_.pointOf(index_, value_, before_);
            value_ += layout_.valuesOf(index_);
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_;
        }

      private:
        friend class AnchorList;
        Iterator(const Layout& layout, size_t index, size_t value, const ai::RealPoint& before)
            : layout_(layout), index_(index), value_(value), before_(before) {}
        Layout layout_;
        size_t index_ = 0;
        size_t value_ = 0;     // the first coordinate of anchor index_
        ai::RealPoint before_; // the point of the anchor before
    };
    Iterator begin() const { return {layout(), 0, 0, {}}; }
    Iterator end() const { return {Layout(), size(), 0, {}}; }
    // Reading in order from anchor i (i <= size()).
    Iterator at(size_t i) const {
        if (i >= size())
            return end();
        const Layout l = layout();
        return {l, i, l.valueIndex(i), i > 0 ? l.pointAt(i - 1) : ai::RealPoint()};
    }

    std::vector<ai::PathSegment> toVector() const;
    void assign(const ai::PathSegment* anchors, size_t count);
    // Replaces anchor i (i < size()).
    void set(size_t i, const ai::PathSegment& anchor);
    // Maps every x by mapX and every y by mapY in place, each coordinate once, when the results
    // keep the list's layout (floats that stay floats) and all lie within ±limit; false, with
    // the list unchanged, otherwise. Points that shared a coordinate or a handle on its point
    // still do: the same value maps to the same value.
    template <class MapX, class MapY> bool mapAxes(MapX&& mapX, MapY&& mapY, double limit);
    void clear() { release(); }
    // Memory the list holds beyond its own pointer, in bytes.
    size_t bytes() const;

    friend bool operator==(const AnchorList& a, const AnchorList& b);

  private:
    void release();

    unsigned char* rep_ = nullptr;
};

template <class MapX, class MapY> bool AnchorList::mapAxes(MapX&& mapX, MapY&& mapY, double limit) {
    if (rep_ == nullptr)
        return true;
    const Layout l = layout();
    // Which axis each stored coordinate is on: the point's stored ones, then the handles'.
    auto forEachValue = [&](auto&& f) {
        size_t k = 0;
        for (size_t i = 0, count = size(); i < count; ++i) {
            if (!Layout::bit(l.sameX, i))
                f(k++, true);
            if (!Layout::bit(l.sameY, i))
                f(k++, false);
            for (int h = int(Layout::bit(l.in, i)) + int(Layout::bit(l.out, i)); h > 0; --h) {
                f(k++, true);
                f(k++, false);
            }
        }
    };
    bool fits = true;
    forEachValue([&](size_t k, bool x) {
        const double v = x ? mapX(l.coordinate(k)) : mapY(l.coordinate(k));
        fits = fits && std::fabs(v) <= limit && (l.wide || double(float(v)) == v);
    });
    if (!fits)
        return false;
    void* c = const_cast<void*>(l.coordinates);
    forEachValue([&](size_t k, bool x) {
        const double v = x ? mapX(l.coordinate(k)) : mapY(l.coordinate(k));
        if (l.wide)
            static_cast<double*>(c)[k] = v;
        else
            static_cast<float*>(c)[k] = float(v);
    });
    return true;
}

// Calls f(i, curve) for every curve of an outline in order: curve i runs from anchor i to
// anchor i + 1, and the last of a closed outline back to anchor 0. Reads each anchor once.
template <class F> void forEachCurve(const AnchorList& anchors, bool closed, F&& f) {
    const size_t count = anchors.size();
    if (count < 2)
        return;
    auto it = anchors.begin();
    const auto end = anchors.end();
    const ai::PathSegment first = *it;
    ai::PathSegment a = first;
    int32_t i = 0;
    for (++it; it != end; ++it, ++i) {
        const ai::PathSegment b = *it;
        f(i, ai::Bezier{a.p, a.out, b.in, b.p});
        a = b;
    }
    if (closed)
        f(i, ai::Bezier{a.p, a.out, first.in, first.p});
}

} // namespace rvhost
