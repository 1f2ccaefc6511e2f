// Path segments, the closed flag and path styles.
#include <algorithm>
#include <cmath>

#include "document/document_impl.h"
#include "document/kinds/path_body.h"

namespace rvhost {

namespace {
constexpr int32_t kMaxSegments = PathBody::kMaxSegments;

// Finds the slot of art that is itself a path, for the calls that change a path or use its style.
// A handle that does not resolve gives kBadArtErr, art of another kind kBadParameterErr. On
// failure the result is kNone, so callers must test the error before using the slot.
uint32_t pathSlot(const Document::Impl& d, ArtHandle path, ai::Err* e) {
    uint32_t slot = d.resolve(path);
    *e = ai::kNoErr;
    if (slot == kNone)
        *e = ai::kBadArtErr;
    else if (bodyAs<PathBody>(d.node(slot).body.get()) == nullptr)
        *e = ai::kBadParameterErr;
    return *e == ai::kNoErr ? slot : kNone;
}

// The filler for anchors that come into being when a list grows without being given values.
ai::PathSegment originSegment() {
    return {};
}

bool allFinite(const ai::PathSegment* segments, int32_t count) {
    return PathBody::finiteSegments(segments, count);
}

// What the read calls see of art: a path itself, or, copied into `shown`, the outline that art
// of another kind shows (a picture's frame), which the path calls read but never change.
const PathBody* readablePath(const Document::Impl& d, ArtHandle art, PathBody& shown, ai::Err* e) {
    // The pointer returned is either the document's own body or `shown`, so `shown` has to live as
    // long as the pointer is used. A null result comes with the error set.
    const uint32_t slot = d.resolve(art);
    *e = slot == kNone ? ai::kBadArtErr : ai::kNoErr;
    if (slot == kNone)
        return nullptr;
    const ArtBody* body = d.node(slot).body.get();
    if (const PathBody* path = bodyAs<PathBody>(body))
        return path;
    std::vector<ai::PathSegment> outline;
    // The closed flag goes straight into `shown`; the anchors pass through a plain vector, which
    // the body's own list type is then assigned from.
    if (body != nullptr && body->readOutline(&outline, &shown.closed)) {
        shown.segments = outline;
        return &shown;
    }
    *e = ai::kBadParameterErr;
    return nullptr;
}
} // namespace

ai::Err Document::segmentCount(ArtHandle path, int32_t* count) const {
    ai::Err e;
    PathBody shown;
    const PathBody* body = readablePath(*d_, path, shown, &e);
    if (e != ai::kNoErr)
        return e;
    // Tested after the handle, so a bad handle with a null result pointer reports kBadArtErr.
    if (count == nullptr)
        return ai::kBadParameterErr;
    *count = static_cast<int32_t>(body->segments.size());
    return ai::kNoErr;
}

ai::Err Document::setSegmentCount(ArtHandle path, int32_t count) {
    ai::Err e;
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    if (count < 0 || count > kMaxSegments)
        return ai::kBadParameterErr;
    return d_->editLeaf<PathBody>(slot, [&](PathBody& n) {
        std::vector<ai::PathSegment> all = n.segments.toVector();
        // Shrinking drops anchors from the end and growing adds fillers there: going from 5 to 3
        // keeps anchors 0 to 2. A count of 0 empties the path.
        all.resize(static_cast<size_t>(count), originSegment());
        n.segments = all;
        return ai::kNoErr;
    });
}

ai::Err Document::segments(ArtHandle path, std::vector<ai::PathSegment>* segments) const {
    ai::Err e;
    PathBody shown;
    const PathBody* body = readablePath(*d_, path, shown, &e);
    if (e != ai::kNoErr)
        return e;
    if (segments == nullptr)
        return ai::kBadParameterErr;
    *segments = body->segments.toVector();
    return ai::kNoErr;
}

ai::Err Document::setSegments(ArtHandle path, const std::vector<ai::PathSegment>& segments) {
    ai::Err e;
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    // The size is tested first, which keeps the cast to int32_t below within range.
    if (segments.size() > size_t(kMaxSegments) ||
        !allFinite(segments.data(), static_cast<int32_t>(segments.size())))
        return ai::kBadParameterErr;
    return d_->editLeaf<PathBody>(slot, [&](PathBody& n) {
        // Only the anchors are replaced; the closed flag and the style stay as they were.
        n.segments = segments;
        return ai::kNoErr;
    });
}

ai::Err Document::segmentsAt(ArtHandle path, int32_t first, int32_t count,
                             ai::PathSegment* segments) const {
    ai::Err e;
    PathBody shown;
    const PathBody* body = readablePath(*d_, path, shown, &e);
    if (e != ai::kNoErr)
        return e;
    const auto& all = body->segments;
    // The sum is made in 64 bits, as first + count could overflow int32_t. Of 10 anchors, first 8
    // with count 2 passes and with count 3 fails. A null array is accepted when nothing is to be
    // copied.
    if (first < 0 || count < 0 || int64_t(first) + count > int64_t(all.size()) ||
        (count > 0 && segments == nullptr))
        return ai::kBadParameterErr;
    std::copy_n(all.at(size_t(first)), count, segments);
    return ai::kNoErr;
}

ai::Err Document::setSegmentsAt(ArtHandle path, int32_t first, int32_t count,
                                const ai::PathSegment* segments) {
    ai::Err e;
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    // The end is held against kMaxSegments and not the present size, because writing beyond the
    // last anchor lengthens the path.
    if (first < 0 || count < 0 || int64_t(first) + count > kMaxSegments ||
        (count > 0 && segments == nullptr) || !allFinite(segments, count))
        return ai::kBadParameterErr;
    return d_->editLeaf<PathBody>(slot, [&](PathBody& n) {
        // The check above has bounded this sum, so it cannot overflow here.
        const auto end = static_cast<size_t>(first + count);
        // One anchor changes in place; more are written into a copy of the whole list.
        if (count == 1 && end <= n.segments.size()) {
            // A single anchor appended just past the end does not come this way, since the list
            // must first grow.
            n.segments.set(size_t(first), segments[0]);
            return ai::kNoErr;
        }
        std::vector<ai::PathSegment> all = n.segments.toVector();
        // Writing 2 anchors at 6 into a path of 4 makes it 8 long: 4 and 5 become fillers, 6 and 7
        // take the given values.
        if (all.size() < end)
            all.resize(end, originSegment());
        std::copy_n(segments, count, all.begin() + first);
        n.segments = all;
        return ai::kNoErr;
    });
}

ai::Err Document::pathClosed(ArtHandle path, bool* closed) const {
    ai::Err e;
    PathBody shown;
    const PathBody* body = readablePath(*d_, path, shown, &e);
    if (e != ai::kNoErr)
        return e;
    if (closed == nullptr)
        return ai::kBadParameterErr;
    *closed = body->closed;
    return ai::kNoErr;
}

ai::Err Document::setPathClosed(ArtHandle path, bool closed) {
    ai::Err e;
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    // Setting the flag to what it already is succeeds without starting an edit. The body can be
    // fetched as a path because pathSlot has checked its kind.
    if (d_->bodyOf<PathBody>(slot).closed == closed)
        return ai::kNoErr;
    return d_->editLeaf<PathBody>(slot, [&](PathBody& n) {
        n.closed = closed;
        return ai::kNoErr;
    });
}

ai::Err Document::pathBezier(ArtHandle path, int32_t index, ai::Bezier* bezier) const {
    ai::Err e;
    PathBody shown;
    const PathBody* read = readablePath(*d_, path, shown, &e);
    if (e != ai::kNoErr)
        return e;
    const PathBody& body = *read;
    // The index counts curves, not anchors, so the last anchor of an open path starts none.
    if (bezier == nullptr || index < 0 || index >= body.curveCount())
        return ai::kBadParameterErr;
    *bezier = body.curve(index);
    return ai::kNoErr;
}

ai::Err Document::pathStyle(ArtHandle path, ai::PathStyle* style) const {
    ai::Err e;
    // Art that merely shows an outline is refused here, although its anchors can be read through
    // readablePath.
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    if (style == nullptr)
        return ai::kBadParameterErr;
    *style = d_->bodyOf<PathBody>(slot).style;
    return ai::kNoErr;
}

ai::Err Document::setPathStyle(ArtHandle path, const ai::PathStyle& style) {
    ai::Err e;
    uint32_t slot = pathSlot(*d_, path, &e);
    if (e != ai::kNoErr)
        return e;
    if (!PathBody::validStyle(style))
        return ai::kBadParameterErr;
    // Setting the style a path already has leaves its gradient or pattern in place, as this
    // returns before the servers are touched.
    if (d_->bodyOf<PathBody>(slot).style == style)
        return ai::kNoErr;
    return d_->editLeaf<PathBody>(
        slot,
        [&](PathBody& n) {
            // A colour set through the style replaces a gradient or pattern it falls back to.
            n.editServers([&](PathServers& s) {
                // Fill and stroke are judged apart: a new fill drops the fill's server and leaves
                // the stroke's.
                if (!(n.style.fill == style.fill))
                    s.fill = {};
                if (!(n.style.stroke == style.stroke))
                    s.stroke = {};
            });
            // Must follow the comparisons above; assigned earlier, the old and new colours would
            // be equal and no server would be dropped.
            n.style = style;
            return ai::kNoErr;
        },
        false);
}

const ai::PathStyle& Document::currentPathStyle() const {
    // The reference is to the document's own style, so a later setCurrentPathStyle() shows through
    // it.
    return d_->currentStyle;
}

void Document::setCurrentPathStyle(const ai::PathStyle& style) {
    d_->currentStyle = style;
}

} // namespace rvhost
