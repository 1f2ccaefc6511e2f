/*
 * Checks that AnchorList, a packed list of path anchors, gives back exactly what a plain vector of
 * segments holds. The generators mixed and staircase make inputs with different handle patterns
 * and shared coordinates, and expectSame compares a list with its vector bit for bit, in order and
 * by index. The tests apply it after building a list, after changing one anchor with set and after
 * mapping all coordinates with mapAxes. Others bound the bytes a list takes and check the curves
 * that forEachCurve hands out.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "document/anchor_list.h"

namespace rvhost {
namespace {

// Bit for bit: a list must give back -0, the last digit of a double and the corner flag.
bool sameBits(const ai::PathSegment& a, const ai::PathSegment& b) {
    // Comparing with == would accept 0 for -0, so the bit patterns are compared instead.
    auto same = [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    };
    return same(a.p.h, b.p.h) && same(a.p.v, b.p.v) && same(a.in.h, b.in.h) &&
           same(a.in.v, b.in.v) && same(a.out.h, b.out.h) && same(a.out.v, b.out.v) &&
           a.corner == b.corner;
}

// Anchors of every layout: no handles, one handle or both, corners or not, across several
// blocks of flags.
std::vector<ai::PathSegment> mixed(size_t count, double step) {
    std::vector<ai::PathSegment> out;
    for (size_t i = 0; i < count; ++i) {
        // For every seventh anchor i % 7 is 0 and the negation makes y a -0, which the list must
        // keep.
        const double x = double(i) * step, y = -double(i % 7) * step;
        ai::PathSegment s{{x, y}, {x, y}, {x, y}, i % 3 != 0};
        // The two handle rules have different periods, so all combinations turn up: anchor 1 has
        // only an in handle, anchor 2 only an out handle, and anchor 17 is the first with both.
        if (i % 4 == 1)
            s.in = {x - step, y + 0.5};
        if (i % 5 == 2)
            s.out = {x + step, y - 0.25};
        out.push_back(s);
    }
    return out;
}

// Horizontal and vertical steps: each anchor shares one coordinate with the one before; every
// fifth repeats its point.
std::vector<ai::PathSegment> staircase(size_t count, double step) {
    std::vector<ai::PathSegment> out;
    // The first step moves h, so the first anchor still has -0 as its v.
    ai::RealPoint p{0.5, -0.0};
    for (size_t i = 0; i < count; ++i) {
        // The conditional picks h or v itself, so the sum changes just that one. With step 1 the
        // points run (1.5, -0), (1.5, 1), (2.5, 1), (2.5, 2), then (2.5, 2) again for i = 4.
        if (i % 5 != 4)
            (i % 2 == 0 ? p.h : p.v) += step;
        ai::PathSegment s{p, p, p, true};
        if (i % 9 == 3)
            s.out = {p.h + 1, p.v};
        out.push_back(s);
    }
    return out;
}

void expectSame(const AnchorList& list, const std::vector<ai::PathSegment>& anchors) {
    // A wrong size leaves this helper at once, before the loop could index past the end of
    // anchors.
    ASSERT_EQ(list.size(), anchors.size());
    size_t i = 0;
    for (const ai::PathSegment s : list) {
        EXPECT_TRUE(sameBits(s, anchors[i])) << "anchor " << i << " read in order";
        EXPECT_TRUE(sameBits(list[i], anchors[i])) << "anchor " << i << " read by index";
        ++i;
    }
    // Catches an iteration that stops before size() anchors have been read.
    EXPECT_EQ(i, anchors.size());
}

TEST(AnchorList, ReadsBackEveryBitInOrderAndByIndex) {
    // Rounds to zero as a float, so a list holding it has to keep doubles.
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* what;
        std::vector<ai::PathSegment> anchors;
        bool floats; // the list may keep floats
    } cases[] = {
        {"whole numbers and halves", mixed(200, 0.5), true},
        {"decimals that no float holds", mixed(130, 0.1), false},
        {"a single anchor", {{{1, 2}, {1, 2}, {1, 2}, false}}, true},
        {"negative zero beside zero", {{{-0.0, 0.0}, {0.0, -0.0}, {-0.0, 0.0}, true}}, true},
        {"the smallest double", {{{tiny, 1}, {1, 1}, {1, 1}, true}}, false},
        {"beyond the float range", {{{1e300, 1}, {1, 1}, {1, 1}, true}}, false},
        {"exactly 64 anchors", mixed(64, 1), true},
        {"four curves of decimals (flags of one byte)", mixed(4, 0.1), false},
        {"nine anchors (flags of two bytes)", mixed(9, 0.5), true},
        {"63 steps", staircase(63, 0.1), false},
        {"65 anchors: a second run", mixed(65, 0.1), false},
        {"horizontal and vertical steps", staircase(300, 1), true},
        {"steps of decimals", staircase(150, 0.1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnchorList list(c.anchors);
        expectSame(list, c.anchors);
        EXPECT_EQ(list.toVector().size(), c.anchors.size());
        const AnchorList copy = list;
        EXPECT_TRUE(copy == list);
        // Floats take half the room of doubles: the layout is the compact one where it can be.
        const size_t wideBytes = AnchorList(mixed(c.anchors.size(), 0.1)).bytes();
        // Lists of one anchor are left out because mixed(1, 0.1) is just (0, -0), which floats
        // hold too, so it is no measure of the doubles' room.
        if (c.floats && c.anchors.size() > 1) {
            EXPECT_LT(list.bytes(), wideBytes);
        }
    }
    EXPECT_TRUE(AnchorList().empty());
    EXPECT_EQ(AnchorList().bytes(), 0u);
}

// A short list keeps a header of one byte and flags of the bytes its anchors need beside its
// coordinates (aligned for doubles): a drawing of many small shapes holds mostly these.
TEST(AnchorList, ShortListsTakeLittleBeyondTheirCoordinates) {
    // The counts lie on both sides of a flag byte's edge: 8 anchors need one byte per kind of
    // flag, 9 need two, 64 need eight.
    for (size_t count : {1, 4, 8, 9, 40, 64}) {
        SCOPED_TRACE(count);
        std::vector<ai::PathSegment> curves;
        for (size_t i = 0; i < count; ++i) {
            // Decimals force doubles, and both handles lie away from the point, so each anchor
            // needs all six coordinates.
            const double x = 0.1 * double(i + 1);
            curves.push_back({{x, -x}, {x + 0.3, x}, {x - 0.7, x}, false});
        }
        const AnchorList list(curves);
        expectSame(list, curves);
        const size_t coordinates = count * 6 * sizeof(double);
        // One header byte, five flag bytes for every eight anchors begun, and up to seven bytes of
        // alignment. For 9 anchors that is 432 + 1 + 10 + 7 = 450 bytes.
        EXPECT_LE(list.bytes(), coordinates + 1 + 5 * ((count + 7) / 8) + 7);
    }
}

TEST(AnchorList, LinesKeepOnlyTheirPoints) {
    // The integer divisions make the points (0, 0), (0, 1), (1, 1), (1, 2) and so on, so each step
    // changes one coordinate only.
    std::vector<ai::PathSegment> lines;
    for (int i = 0; i < 32000; ++i)
        lines.push_back({{double(i / 2), double((i + 1) / 2)}, {}, {}, true});
    // The handles were built as zeros; they must equal the point for the anchor to count as having
    // none.
    for (auto& s : lines)
        s.in = s.out = s.p;
    const AnchorList list(lines);
    expectSame(list, lines);
    // One float a step (the coordinate that changes) and the flags.
    EXPECT_LT(list.bytes(), lines.size() * 5);
}

TEST(AnchorList, SetChangesOneAnchorWhateverItsLayout) {
    const std::vector<ai::PathSegment> start = mixed(150, 1), steps = staircase(150, 1),
                                       shortSteps = staircase(12, 1);
    struct Case {
        const char* what;
        // A reference to one of the vectors above, which outlive the table.
        const std::vector<ai::PathSegment>& list;
        size_t index;
        ai::PathSegment anchor;
    } cases[] = {
        {"same layout, in place", start, 70, {{3, 4}, {3, 4}, {3, 4}, false}},
        {"gains handles", start, 0, {{3, 4}, {2, 4}, {5, 4}, true}},
        {"loses its handle", start, 1, {{7, 7}, {7, 7}, {7, 7}, true}},
        {"needs doubles", start, 149, {{0.1, 4}, {0.1, 4}, {0.1, 4}, true}},
        {"moves a point the next anchor shares a coordinate of",
         steps,
         70,
         {{-3, 9}, {-3, 9}, {-3, 9}, true}},
        {"keeps its point, changes its corner",
         steps,
         71,
         {steps[71].p, steps[71].p, steps[71].p, false}},
        {"shares again, first of a run", steps, 64, {steps[63].p, steps[63].p, steps[63].p, true}},
        {"short list, corner in place",
         shortSteps,
         9,
         {shortSteps[9].p, shortSteps[9].p, shortSteps[9].p, !shortSteps[9].corner}},
        {"short list, gains a handle", shortSteps, 10, {{2, 2}, {1, 2}, {2, 2}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh list, so an earlier change cannot hide or cause a failure.
        AnchorList list(c.list);
        std::vector<ai::PathSegment> expected = c.list;
        list.set(c.index, c.anchor);
        expected[c.index] = c.anchor;
        // The whole list is compared, not just the changed anchor: a neighbour that shares a
        // coordinate with it must keep its own value.
        expectSame(list, expected);
    }
}

TEST(AnchorList, CurvesRunFromEachAnchorToTheNext) {
    const std::vector<ai::PathSegment> anchors = mixed(5, 1);
    for (bool closed : {false, true}) {
        std::vector<ai::Bezier> curves;
        // The callback's index is that of the anchor where the curve starts, counted from 0
        // without gaps.
        forEachCurve(AnchorList(anchors), closed, [&](int32_t i, const ai::Bezier& b) {
            EXPECT_EQ(i, int32_t(curves.size()));
            curves.push_back(b);
        });
        // Five anchors give four curves when open; closing adds a fifth, from anchor 4 back to
        // anchor 0.
        ASSERT_EQ(curves.size(), closed ? 5u : 4u);
        const ai::PathSegment& a = anchors[4];
        if (closed) {
            EXPECT_EQ(curves[4], (ai::Bezier{a.p, a.out, anchors[0].in, anchors[0].p}));
        }
        EXPECT_EQ(curves[1],
                  (ai::Bezier{anchors[1].p, anchors[1].out, anchors[2].in, anchors[2].p}));
    }
}

} // namespace
} // namespace rvhost

namespace rvhost {
namespace {

// Moving the coordinates where they lie gives what moving every point does, or refuses and
// leaves the list as it was.
TEST(AnchorList, MapAxesMovesEachCoordinateOrRefuses) {
    struct Case {
        const char* what;
        std::vector<ai::PathSegment> anchors;
        // The limit bounds the mapped coordinates: in the last case an x of 10 already becomes 1e9
        // + 3, over the limit of 1e9, so the list must refuse.
        double scale, limit;
        bool mapped;
    } cases[] = {
        {"floats stay floats", staircase(200, 1), 0.75, 1e9, true},
        {"doubles", mixed(100, 0.1), 0.3, 1e9, true},
        {"floats that would need doubles", staircase(100, 1), 0.1, 1e9, false},
        {"beyond the limit", mixed(100, 1), 1e8, 1e9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnchorList list(c.anchors);
        // Each function sees one coordinate alone, so anchors that share an x or a y still share
        // it afterwards. With scale 0.75 an x of 4 becomes 6 and a y of 4 becomes 697.
        auto mapX = [&](double x) { return c.scale * x + 3; };
        auto mapY = [&](double y) { return -c.scale * y + 700; };
        EXPECT_EQ(list.mapAxes(mapX, mapY, c.limit), c.mapped);
        // After a refusal the expected anchors stay unmapped, which also catches a list that was
        // changed halfway before refusing.
        std::vector<ai::PathSegment> expected = c.anchors;
        if (c.mapped)
            for (ai::PathSegment& s : expected)
                for (ai::RealPoint* p : {&s.p, &s.in, &s.out})
                    *p = {mapX(p->h), mapY(p->v)};
        expectSame(list, expected);
    }
}

} // namespace
} // namespace rvhost
