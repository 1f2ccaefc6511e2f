#include "document/anchor_list.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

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

// What one anchor stores: its handles where they leave the point, and whether its coordinates
// all fit floats.
struct Shape {
    bool in, out, narrow;
    size_t values() const { return 2 + (in ? 2 : 0) + (out ? 2 : 0); }
};

Shape shapeOf(const ai::PathSegment& s) {
    Shape shape{!samePoint(s.in, s.p), !samePoint(s.out, s.p), pointFitsFloat(s.p)};
    shape.narrow = shape.narrow && (!shape.in || pointFitsFloat(s.in)) &&
                   (!shape.out || pointFitsFloat(s.out));
    return shape;
}

template <class T> void putPoint(void* coordinates, size_t& k, const ai::RealPoint& p) {
    T* c = static_cast<T*>(coordinates);
    c[k++] = T(p.h);
    c[k++] = T(p.v);
}

void putAnchor(void* coordinates, bool wide, size_t k, const ai::PathSegment& s,
               const Shape& shape) {
    auto put = wide ? putPoint<double> : putPoint<float>;
    put(coordinates, k, s.p);
    if (shape.in)
        put(coordinates, k, s.in);
    if (shape.out)
        put(coordinates, k, s.out);
}

} // namespace

AnchorList::Layout AnchorList::layout() const {
    Layout l;
    if (rep_ == nullptr)
        return l;
    const size_t blocks = blocksOf(rep_->count);
    const char* base = reinterpret_cast<const char*>(rep_);
    l.in = reinterpret_cast<const uint64_t*>(base + kHeader);
    l.out = l.in + blocks;
    l.corner = l.in + 2 * blocks;
    l.starts = reinterpret_cast<const uint32_t*>(l.in + 3 * blocks);
    l.coordinates = base + coordinatesAt(rep_->count);
    l.wide = rep_->wide;
    return l;
}

size_t AnchorList::Layout::valueIndex(size_t i) const {
    const size_t block = i / kBlock, within = i % kBlock;
    const uint64_t before = within == 0 ? 0 : (uint64_t(1) << within) - 1;
    const auto handles =
        size_t(std::popcount(in[block] & before) + std::popcount(out[block] & before));
    return starts[block] + 2 * (within + handles);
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
    // Six coordinates an anchor at most, counted in 32 bits.
    if (count > UINT32_MAX / 6)
        throw std::bad_alloc();
    // The shapes are worked out once, in a buffer each thread keeps for its next lists.
    static thread_local std::vector<Shape> shapes;
    shapes.resize(count);
    size_t values = 0;
    bool wide = false;
    for (size_t i = 0; i < count; ++i) {
        const Shape shape = shapes[i] = shapeOf(anchors[i]);
        values += shape.values();
        wide = wide || !shape.narrow;
    }
    // A list of the same layout is written over (a transform of whole numbers, say): no second
    // block beside the first while the new anchors are made.
    const bool reuse =
        rep_ != nullptr && rep_->count == count && rep_->values == values && rep_->wide == wide;
    auto* rep = reuse ? rep_ : static_cast<Rep*>(::operator new(bytesFor(count, values, wide)));
    std::memset(static_cast<void*>(rep), 0, coordinatesAt(count));
    rep->count = uint32_t(count);
    rep->values = uint32_t(values);
    rep->wide = wide;
    char* base = reinterpret_cast<char*>(rep);
    const size_t blocks = blocksOf(count);
    auto* in = reinterpret_cast<uint64_t*>(base + kHeader);
    uint64_t* out = in + blocks;
    uint64_t* corner = in + 2 * blocks;
    auto* start = reinterpret_cast<uint32_t*>(in + 3 * blocks);
    void* coordinates = base + coordinatesAt(count);
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        const ai::PathSegment& s = anchors[i];
        const Shape shape = shapes[i];
        const size_t block = i / kBlock;
        const uint64_t mask = uint64_t(1) << (i % kBlock);
        if (i % kBlock == 0)
            start[block] = uint32_t(k);
        in[block] |= shape.in ? mask : 0;
        out[block] |= shape.out ? mask : 0;
        corner[block] |= s.corner ? mask : 0;
        putAnchor(coordinates, wide, k, s, shape);
        k += shape.values();
    }
    if (reuse)
        return;
    release();
    rep_ = rep;
}

void AnchorList::set(size_t i, const ai::PathSegment& anchor) {
    const Shape shape = shapeOf(anchor);
    const Layout l = layout();
    if (shape.in != Layout::bit(l.in, i) || shape.out != Layout::bit(l.out, i) ||
        !(l.wide || shape.narrow)) {
        std::vector<ai::PathSegment> all = toVector();
        all[i] = anchor;
        assign(all.data(), all.size());
        return;
    }
    auto* corner = const_cast<uint64_t*>(l.corner);
    const uint64_t mask = uint64_t(1) << (i % kBlock);
    corner[i / kBlock] = anchor.corner ? corner[i / kBlock] | mask : corner[i / kBlock] & ~mask;
    putAnchor(const_cast<void*>(l.coordinates), l.wide, l.valueIndex(i), anchor, shape);
}

size_t AnchorList::bytes() const {
    return rep_ == nullptr ? 0 : bytesFor(rep_->count, rep_->values, rep_->wide);
}

AnchorList::AnchorList(const AnchorList& other) {
    if (other.rep_ == nullptr)
        return;
    const size_t n = other.bytes();
    rep_ = static_cast<Rep*>(::operator new(n));
    std::memcpy(static_cast<void*>(rep_), other.rep_, n);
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
