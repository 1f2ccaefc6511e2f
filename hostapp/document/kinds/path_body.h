// A path: anchors with their control points, open or closed, and its paint. Anchors are in page
// coordinates (y upwards); transforms move them.
#pragma once

#include <vector>

#include "document/anchor_list.h"
#include "document/art_body.h"
#include "document/marker.h"
#include "document/resources.h"
#include "host/types.h"

namespace rvhost {

// How the inside of a path is found where its outline crosses itself or where subpaths nest.
enum class FillRule : int32_t { NonZero = 0, EvenOdd = 1 };

// One further outline of a compound path.
struct Subpath {
    AnchorList segments;
    bool closed = false;
    bool operator==(const Subpath&) const = default;
};

// The gradients or patterns a path is painted with and where their spaces lie on the page: its
// user space (the space of the element it was used on) to page coordinates. Most paths have
// none, so a path holds these only when one differs from the defaults.
struct PathServers {
    ResourceHandle fill, stroke;
    ai::RealMatrix fillPlacement, strokePlacement;
    bool operator==(const PathServers&) const = default;
};

// What most paths leave at its defaults: one outline, opacities of 1, no gradients or patterns
// and no markers. A path holds these only when one differs, in one part shared by the copies of
// its body.
struct PathExtras {
    std::vector<Subpath> subpaths;             // the outlines after the first
    double fillOpacity = 1, strokeOpacity = 1; // 0..1
    PathServers servers;
    PathMarkers markers;
    bool operator==(const PathExtras&) const = default;
};

class PathBody : public ArtBody {
  public:
    // The first outline: the one the path suites read and write.
    AnchorList segments;
    bool closed = false;
    FillRule fillRule = FillRule::NonZero;
    // Fill and stroke: style.fillPaint / strokePaint say whether there is one, its colour is
    // the style's, or the server's when there is one (a gradient or a pattern; the colour is
    // then its fallback).
    ai::PathStyle style;

    // The outlines after the first: a path with any is a compound path, one art with its holes.
    const std::vector<Subpath>& subpaths() const { return extraSet().subpaths; }
    void setSubpaths(std::vector<Subpath> subpaths) {
        if (subpaths.empty() && extraSet().subpaths.empty())
            return;
        editExtras([&](PathExtras& e) { e.subpaths = std::move(subpaths); });
    }
    double fillOpacity() const { return extraSet().fillOpacity; }
    double strokeOpacity() const { return extraSet().strokeOpacity; }
    void setOpacities(double fill, double stroke) {
        if (fill == fillOpacity() && stroke == strokeOpacity())
            return;
        editExtras([&](PathExtras& e) {
            e.fillOpacity = fill;
            e.strokeOpacity = stroke;
        });
    }
    const PathServers& serverSet() const { return extraSet().servers; }
    ResourceHandle fillServer() const { return serverSet().fill; }
    ResourceHandle strokeServer() const { return serverSet().stroke; }
    const ai::RealMatrix& fillPlacement() const { return serverSet().fillPlacement; }
    const ai::RealMatrix& strokePlacement() const { return serverSet().strokePlacement; }
    // Changes the servers in a copy of their own (dropped again when back to the defaults).
    template <class F> void editServers(F&& change) {
        editExtras([&](PathExtras& e) { change(e.servers); });
    }
    // The markers drawn at its vertices (and the arcs among its curves), or none.
    const PathMarkers& markerSet() const { return extraSet().markers; }
    void setMarkers(PathMarkers markers) {
        editExtras([&](PathExtras& e) { e.markers = std::move(markers); });
    }

    // Segment counts stay within what the path suite's 16-bit counts can address.
    static constexpr int32_t kMaxSegments = 32767;
    // Coordinates that are not finite would poison bounds and the spatial index.
    static bool finiteSegments(const ai::PathSegment* segments, int32_t count);
    // Widths, miter limits and dashes that are finite and not negative.
    static bool validStyle(const ai::PathStyle& style);

    ai::ArtType type() const override {
        return subpaths().empty() ? ai::ArtType::Path : ai::ArtType::CompoundPath;
    }
    bool acceptable() const override;
    std::unique_ptr<ArtBody> clone() const override { return std::make_unique<PathBody>(*this); }
    bool bounds(ai::RealRect* bounds) const override;
    double paintMargin() const override;
    void indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const override;
    void hit(HitProbe& probe, uint32_t part, const ai::RealRect& bounds) const override;
    bool staysFinite(const ai::RealMatrix& matrix) const override;
    void transform(const TransformRequest& request) override;
    bool usesResources() const override {
        return fillServer() || strokeServer() || markerSet().any();
    }
    void remapResources(const std::function<ResourceHandle(ResourceHandle)>& map) override;
    double resourceMargin(const ResourceLookup& lookup) const override;

    // The curves of the first outline: curve i runs from anchor i to anchor i + 1 (the last of
    // a closed path back to anchor 0).
    int32_t curveCount() const;
    ai::Bezier curve(int32_t i) const;
    // Every outline, the first one included: f(segments, closed).
    template <class F> void forEachOutline(F&& f) const {
        f(segments, closed);
        for (const Subpath& s : subpaths())
            f(s.segments, s.closed);
    }

  private:
    bool oneIndexEntry() const;
    // Tests the run of curves of outline `outline` (0 the first) from curve `first`.
    void hitRun(HitProbe& probe, uint32_t outline, int32_t first) const;
    const PathExtras& extraSet() const {
        static const PathExtras none;
        return extras_ ? *extras_ : none;
    }
    // Changes the extras in a copy of their own, dropped again when back to the defaults.
    template <class F> void editExtras(F&& change) {
        auto edited = std::make_shared<PathExtras>(extraSet());
        change(*edited);
        if (*edited == PathExtras())
            extras_.reset();
        else
            extras_ = std::move(edited);
    }

    std::shared_ptr<const PathExtras> extras_;
};

} // namespace rvhost
