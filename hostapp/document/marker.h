// Markers, as documents keep them: art drawn at the vertices of a path (arrowheads, dots, ticks),
// a resource that the paths using it share. The marker's art is a document of its own whose
// page coordinates (y upwards from its page's foot) are the marker's content coordinates; the
// viewport that the content is fitted into sits at the vertex, turned and scaled as the marker
// asks.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/resources.h"

namespace rvhost {

class Document;

class Marker : public Resource {
  public:
    // What the marker's size is counted in: the stroke width of the path, or the path's space.
    enum class Units : int32_t { StrokeWidth = 0, UserSpace = 1 };
    // How the marker turns at its vertex: by a fixed angle, along the path, or along it and
    // reversed at the start of the path (arrowheads pointing out at both ends).
    enum class Orient : int32_t { Angle = 0, Auto = 1, AutoStartReverse = 2 };

    Units units = Units::StrokeWidth;
    Orient orient = Orient::Angle;
    double angle = 0;             // degrees, for Orient::Angle
    double refX = 0, refY = 0;    // the point put on the vertex, in content units
    double width = 3, height = 3; // the viewport, in marker units
    bool clipped = true;          // the content is cut at the viewport (overflow)
    bool hasViewBox = false;
    double viewBox[4] = {0, 0, 0, 0};
    std::string preserveAspectRatio; // empty: the default
    // The content: a document whose page coordinates (y upwards from its page's foot) are the
    // content's own coordinates (y downwards, as the file wrote them) flipped.
    std::shared_ptr<const Document> content;
    // What a drawing program recorded about the marker in its own namespace (Inkscape's stock
    // name), by local name, written back as it was.
    std::vector<std::pair<std::string, std::string>> inkscapeAttributes;
    // How far its drawing may reach from the vertex, in marker units: what the art using it
    // paints beyond its outline. Measured when the marker is made (io/draw_markers.h).
    double reach = 0;

    ResourceKind kind() const override { return ResourceKind::Marker; }
};

// Which markers a path carries at its vertices (null: none there) and the anchors that are
// not vertices of the path as it was drawn (the joins inside an arc that the path's outline
// splits into several curves).
struct PathMarkers {
    ResourceHandle start, mid, end;
    // The path's user space (the space its markers are drawn in) to page coordinates.
    ai::RealMatrix placement;
    // Per outline, ascending anchor indexes that are no vertices; an outline whose closing
    // anchor the file repeated before closing it has one more vertex there (repeatedClose).
    struct Outline {
        std::vector<int32_t> inner;
        bool repeatedClose = false;
        // The elliptical arcs among the outline's curves, in the outline's coordinates: from
        // anchor `first` over `pieces` curves (the anchors between are inner), so that they can
        // be written as arcs again while the anchors still follow them.
        struct Arc {
            int32_t first = 0, pieces = 1;
            double rx = 0, ry = 0, angle = 0; // radii, and the x axis's turn in degrees
            bool large = false, sweep = false;
            bool operator==(const Arc&) const = default;
        };
        std::vector<Arc> arcs;
        bool operator==(const Outline&) const = default;
    };
    std::vector<Outline> outlines;

    bool any() const { return start || mid || end; }
    bool operator==(const PathMarkers&) const = default;
};

} // namespace rvhost
