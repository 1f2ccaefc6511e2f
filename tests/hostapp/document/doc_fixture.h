// Small builders for document tests.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "document/document.h"

namespace rvtest {

// Both handles lie on the anchor itself, so a curve between two such anchors is a straight line.
inline ai::PathSegment corner(double x, double y) {
    ai::RealPoint p{x, y};
    return {p, p, p, true};
}

// A path of straight segments through the points, inside group (null: the current layer's art).
inline ai::ArtHandle addPolyline(rvhost::Document& doc, const std::vector<ai::RealPoint>& pts,
                                 bool closed = false, ai::ArtHandle group = {}) {
    // The helper returns a value, so it can only use the non-fatal EXPECT checks: a failed call is
    // reported and the test runs on with whatever handle it got.
    ai::ArtHandle path;
    EXPECT_EQ(doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &path), ai::kNoErr);
    std::vector<ai::PathSegment> segs;
    for (const ai::RealPoint& p : pts)
        segs.push_back(corner(p.h, p.v));
    EXPECT_EQ(doc.setSegments(path, segs), ai::kNoErr);
    EXPECT_EQ(doc.setPathClosed(path, closed), ai::kNoErr);
    return path;
}

inline ai::ArtHandle addGroup(rvhost::Document& doc,
                              ai::PaintOrder order = ai::PaintOrder::InsideOnTop,
                              ai::ArtHandle prep = {}) {
    ai::ArtHandle g;
    EXPECT_EQ(doc.newArt(ai::ArtType::Group, order, prep, &g), ai::kNoErr);
    return g;
}

// The walk ends when nextSibling sets c to null, and c is both its input and its output. For an
// empty group c stays null and the result is an empty vector.
inline std::vector<ai::ArtHandle> childrenOf(const rvhost::Document& doc, ai::ArtHandle group) {
    std::vector<ai::ArtHandle> out;
    ai::ArtHandle c;
    doc.firstChild(group, &c);
    while (!c.isNull()) {
        out.push_back(c);
        doc.nextSibling(c, &c);
    }
    return out;
}

// Follows the current layer at the time of the call, so the result changes once another layer
// becomes current.
inline ai::ArtHandle layerGroup(const rvhost::Document& doc) {
    ai::ArtHandle g;
    doc.layerArtGroup(doc.currentLayer(), &g);
    return g;
}

} // namespace rvtest
