#include "document/anchor_list.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

// The fields of flags are read a run at a time as little-endian words.
static_assert(std::endian::native == std::endian::little);

namespace rvhost {

namespace {

// The same double, bit for bit (a handle on its point keeps the point's -0 and the like).
bool samePoint(const ai::RealPoint& a, const ai::RealPoint& b) {
    return std::bit_cast<uint64_t>(a.h) == std::bit_cast<uint64_t>(b.h) &&
           std::bit_cast<uint64_t>(a.v) == std::bit_cast<uint64_t>(b.v);
}

// True when the float nearest the value reads back as the same double.
bool fitsFloat(double d) {
    if (!(std::fabs(d) <= FLT_MAX))
        return false;
    return std::bit_cast<uint64_t>(double(float(d))) == std::bit_cast<uint64_t>(d);
}

bool pointFitsFloat(const ai::RealPoint& p) {
    return fitsFloat(p.h) && fitsFloat(p.v);
}

bool sameValue(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// What one anchor stores: its handles where they leave the point, the coordinates of its point
// that differ from the anchor before's, and whether its coordinates all fit floats.
struct Shape {
    bool in, out, sameX, sameY, narrow;
    size_t pointValues() const { return 2 - size_t(sameX) - size_t(sameY); }
    size_t values() const { return pointValues() + (in ? 2 : 0) + (out ? 2 : 0); }
};

// `before` is the anchor before in the same run of flags, or null. Whether the coordinates fit
// floats is looked at only while `floats` (a list already of doubles need not).
Shape shapeOf(const ai::PathSegment& s, const ai::PathSegment* before, bool floats = true) {
    Shape shape{!samePoint(s.in, s.p), !samePoint(s.out, s.p),
                before != nullptr && sameValue(s.p.h, before->p.h),
                before != nullptr && sameValue(s.p.v, before->p.v), false};
    shape.narrow = floats && pointFitsFloat(s.p) && (!shape.in || pointFitsFloat(s.in)) &&
                   (!shape.out || pointFitsFloat(s.out));
    return shape;
}

// Writes the anchor's coordinates from c[k] on, as the shape says.
template <class T> void putAnchorAs(T* c, size_t k, const ai::PathSegment& s, const Shape& shape) {
    if (!shape.sameX)
        c[k++] = T(s.p.h);
    if (!shape.sameY)
        c[k++] = T(s.p.v);
    for (const ai::RealPoint* handle : {shape.in ? &s.in : nullptr, shape.out ? &s.out : nullptr})
        if (handle != nullptr) {
            c[k++] = T(handle->h);
            c[k++] = T(handle->v);
        }
}

void putAnchor(void* coordinates, bool wide, size_t k, const ai::PathSegment& s,
               const Shape& shape) {
    if (wide)
        putAnchorAs(static_cast<double*>(coordinates), k, s, shape);
    else
        putAnchorAs(static_cast<float*>(coordinates), k, s, shape);
}

} // namespace

size_t AnchorList::Layout::valueIndex(size_t i) const {
    const size_t block = i / kBlock, within = i % kBlock;
    const uint64_t before = within == 0 ? 0 : (uint64_t(1) << within) - 1;
    const auto handles =
        size_t(std::popcount(word(in, block) & before) + std::popcount(word(out, block) & before));
    const auto shared = size_t(std::popcount(word(sameX, block) & before) +
                               std::popcount(word(sameY, block) & before));
    return start(block) + 2 * (within + handles) - shared;
}

// A coordinate the anchor shares with the one before comes from the last anchor of its run that
// stores it (the first of a run always does).
ai::RealPoint AnchorList::Layout::pointAt(size_t i) const {
    const size_t block = i / kBlock, within = i % kBlock;
    const uint64_t upTo = within == kBlock - 1 ? ~uint64_t(0) : (uint64_t(2) << within) - 1;
    auto owner = [&](const unsigned char* same) {
        const uint64_t stored = ~word(same, block) & upTo;
        return block * kBlock + size_t(63 - std::countl_zero(stored));
    };
    const size_t xAt = owner(sameX), yAt = owner(sameY);
    return {coordinate(valueIndex(xAt)), coordinate(valueIndex(yAt) + (bit(sameX, yAt) ? 0 : 1))};
}

std::vector<ai::PathSegment> AnchorList::toVector() const {
    std::vector<ai::PathSegment> out;
    out.reserve(size());
    for (const ai::PathSegment s : *this)
        out.push_back(s);
    return out;
}

void AnchorList::assign(const ai::PathSegment* anchors, size_t count) {
    if (count == 0) {
        release();
        return;
    }
    // Six coordinates an anchor at most, counted in 31 bits.
    if (count > (UINT32_MAX >> 1) / 6)
        throw std::bad_alloc();
    // The shapes are worked out once, in a buffer each thread keeps for its next lists.
    static thread_local std::vector<Shape> shapes;
    shapes.resize(count);
    size_t values = 0;
    bool wide = false;
    for (size_t i = 0; i < count; ++i) {
        const Shape shape = shapes[i] =
            shapeOf(anchors[i], i % kBlock == 0 ? nullptr : &anchors[i - 1], !wide);
        values += shape.values();
        wide = wide || !shape.narrow;
    }
    // A list of the same layout is written over (a transform of whole numbers, say): no second
    // block beside the first while the new anchors are made.
    const bool reuse =
        rep_ != nullptr && size() == count && this->wide() == wide && storedValues() == values;
    unsigned char* base =
        reuse ? rep_ : static_cast<unsigned char*>(::operator new(bytesFor(count, values, wide)));
    std::memset(base, 0, coordinatesAt(count, wide));
    if (count <= kBlock) {
        base[0] = static_cast<unsigned char>(count | (wide ? kShortWide : 0));
    } else {
        const auto stored = uint32_t(values) | (wide ? kWide : 0), number = uint32_t(count);
        std::memcpy(base + kCountAt, &number, sizeof number);
        std::memcpy(base + kValuesAt, &stored, sizeof stored);
    }
    const size_t field = fieldBytes(count);
    unsigned char* in = base + headerOf(count);
    unsigned char* out = in + field;
    unsigned char* corner = in + 2 * field;
    unsigned char* sameX = in + 3 * field;
    unsigned char* sameY = in + 4 * field;
    unsigned char* starts = in + kFields * field;
    void* coordinates = base + coordinatesAt(count, wide);
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        const ai::PathSegment& s = anchors[i];
        const Shape shape = shapes[i];
        const size_t byte = i / 8;
        const auto mask = static_cast<unsigned char>(1u << (i % 8));
        if (i % kBlock == 0 && i > 0) {
            const auto start = uint32_t(k);
            std::memcpy(starts + (i / kBlock - 1) * sizeof(uint32_t), &start, sizeof start);
        }
        in[byte] |= shape.in ? mask : 0;
        out[byte] |= shape.out ? mask : 0;
        corner[byte] |= s.corner ? mask : 0;
        sameX[byte] |= shape.sameX ? mask : 0;
        sameY[byte] |= shape.sameY ? mask : 0;
        putAnchor(coordinates, wide, k, s, shape);
        k += shape.values();
    }
    if (reuse)
        return;
    release();
    rep_ = base;
}

void AnchorList::set(size_t i, const ai::PathSegment& anchor) {
    const Layout l = layout();
    ai::PathSegment before;
    if (i % kBlock != 0)
        before.p = l.pointAt(i - 1);
    const Shape shape = shapeOf(anchor, i % kBlock == 0 ? nullptr : &before);
    // In place when the anchor keeps its layout and the next one does not take a coordinate
    // from its point that changes.
    const size_t next = i + 1;
    const bool nextShares = next < size() && next % kBlock != 0 &&
                            (Layout::bit(l.sameX, next) || Layout::bit(l.sameY, next));
    if (shape.in != Layout::bit(l.in, i) || shape.out != Layout::bit(l.out, i) ||
        shape.sameX != Layout::bit(l.sameX, i) || shape.sameY != Layout::bit(l.sameY, i) ||
        !(l.wide || shape.narrow) || (nextShares && !samePoint(l.pointAt(i), anchor.p))) {
        std::vector<ai::PathSegment> all = toVector();
        all[i] = anchor;
        assign(all.data(), all.size());
        return;
    }
    auto* corner = const_cast<unsigned char*>(l.corner);
    const auto mask = static_cast<unsigned char>(1u << (i % 8));
    corner[i / 8] =
        static_cast<unsigned char>(anchor.corner ? corner[i / 8] | mask : corner[i / 8] & ~mask);
    putAnchor(const_cast<void*>(l.coordinates), l.wide, l.valueIndex(i), anchor, shape);
}

size_t AnchorList::storedValues() const {
    const size_t count = size();
    if (count > kBlock)
        return longField(kValuesAt) & ~kWide;
    const Layout l = layout();
    const uint64_t mask = count == kBlock ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    auto bits = [&](const unsigned char* field) {
        return size_t(std::popcount(Layout::word(field, 0) & mask));
    };
    return 2 * count - bits(l.sameX) - bits(l.sameY) + 2 * (bits(l.in) + bits(l.out));
}

size_t AnchorList::bytes() const {
    return rep_ == nullptr ? 0 : bytesFor(size(), storedValues(), wide());
}

AnchorList::AnchorList(const AnchorList& other) {
    if (other.rep_ == nullptr)
        return;
    const size_t n = other.bytes();
    rep_ = static_cast<unsigned char*>(::operator new(n));
    std::memcpy(rep_, other.rep_, n);
}

AnchorList& AnchorList::operator=(const AnchorList& other) {
    if (this != &other)
        *this = AnchorList(other);
    return *this;
}

AnchorList& AnchorList::operator=(AnchorList&& other) noexcept {
    if (this != &other) {
        release();
        rep_ = other.rep_;
        other.rep_ = nullptr;
    }
    return *this;
}

void AnchorList::release() {
    ::operator delete(rep_);
    rep_ = nullptr;
}

bool operator==(const AnchorList& a, const AnchorList& b) {
    if (a.size() != b.size())
        return false;
    auto j = b.begin();
    for (const ai::PathSegment s : a) {
        if (!(s == *j))
            return false;
        ++j;
    }
    return true;
}

} // namespace rvhost
