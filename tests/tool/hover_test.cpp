// What the cursor finds as it moves, the cursor and information it shows, and the editing of an
// existing label by a drag on one of its poles.
#include <cmath>

#include "tool/cursors.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

// The five hover results in one fixed order, so a whole expectation is a single comparison.
struct HoverFlags {
    bool point, segment, bezier, crossing, pole;
    friend bool operator==(const HoverFlags&, const HoverFlags&) = default;
};

HoverFlags flags(const zor::LabelState& l) {
    return {l.SurPoint, l.SurSegment, l.SurBezier, l.SurIntersection, l.SurModif};
}

// GoogleTest prints a mismatch through this operator: a straight segment alone reads 01000.
std::ostream& operator<<(std::ostream& out, const HoverFlags& f) {
    return out << f.point << f.segment << f.bezier << f.crossing << f.pole;
}

// Where several things lie under the same point, a single one is reported: an anchor wins over its
// segment, and a crossing wins over the pole it lies on.
TEST_F(ToolTest, HoverFindsPointsSegmentsCurvesCrossingsAndPoles) {
    startHost();
    // With these two settings the cursor over nothing is CurseurRect, which the last case expects.
    set.NumeroEtiq = zor::kShapeRectangle;
    set.Radius = 0;
    addPath({{100, 100}, {200, 100}});
    addPath({{300, 100}, {400, 200}});
    addPath({{300, 200}, {400, 100}}); // crosses the one before at (350, 150)
    // The point probed on this curve is its value at t = 0.5: h = (100 + 3*100 + 3*250 + 250) / 8
    // = 175 and v = (400 + 3*480 + 3*480 + 400) / 8 = 460.
    const ai::PathSegment c0{{100, 400}, {100, 400}, {100, 480}};
    const ai::PathSegment c1{{250, 400}, {250, 480}, {250, 400}};
    addSegments({c0, c1}, false);
    drawLabel({500, 100}, {600, 200});
    addPath({{520, 180}, {580, 120}}); // crosses the pole at (550, 150)

    struct Case {
        const char* what;
        ai::RealPoint at;
        HoverFlags expected;
        const char* cursor;
    };
    // The cursor need not be exactly on its target: {101, 101} and {150, 102} are a little off
    // theirs. {560, 160} is on the pole but about 14 points from the crossing at {550, 150}, far
    // enough to count as the pole alone.
    const Case cases[] = {
        {"anchor point", {101, 101}, {1, 0, 0, 0, 0}, "CurseurPoint"},
        {"straight segment", {150, 102}, {0, 1, 0, 0, 0}, "CurseurSegment"},
        {"curve", {175, 460}, {0, 0, 1, 0, 0}, "CurseurBezier"},
        {"crossing", {350, 150}, {0, 0, 0, 1, 0}, "CurseurIntersection"},
        {"pole", {560, 160}, {0, 0, 0, 0, 1}, "CurseurModifier"},
        {"pole crossing a path", {550, 150}, {0, 0, 0, 1, 0}, "CurseurIntersection"},
        {"nothing", {50, 700}, {0, 0, 0, 0, 0}, "CurseurRect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(move(c.at.h, c.at.v), ai::kNoErr);
        EXPECT_EQ(flags(lab), c.expected);
        EXPECT_EQ(recording().cursor, c.cursor);
        EXPECT_TRUE(lab.CalculerFuturTexte);
    }
    move(150, 102);
    EXPECT_TRUE(near(lab.Provis, {100, 100}));
    EXPECT_TRUE(near(lab.Provis2, {200, 100}));

    // The start of a pole is an anchor of a pole: it counts as nothing.
    const ai::RealPoint poleStart = anchors(lab.AHHampe[0])[0];
    move(poleStart.h, poleStart.v);
    EXPECT_EQ(flags(lab), (HoverFlags{0, 0, 0, 0, 0}));
}

// Shift or Option alone announces a command; both together count as neither, and the shape's own
// cursor returns. For rectangles the sign of the radius chooses the corners: 0 plain, positive
// convex, negative concave.
TEST_F(ToolTest, CursorsAndInformationFollowTheModifiersAndTheShape) {
    startHost();
    struct Case {
        int32_t shape;
        double radius;
        int32_t mods;
        const char* cursor;
        const char* info;
    };
    const Case cases[] = {
        {0, 0, 0, "CurseurSansEtiq", "No label."},
        {1, 0, 0, "CurseurRect", "Rectangular label."},
        {1, 4, 0, "CurseurRectRond", "Rectangular label with convex corners."},
        {1, -5, 0, "CurseurRectRondInv", "Rectangular label with concave corners."},
        {2, 0, 0, "CurseurEllipse", "Round or oval label."},
        {3, 0, 0, "CurseurTrapeze", "Triangular or trapezoid-shaped label."},
        {4, 0, 0, "CurseurEdit", "Customizable label."},
        {1, 0, ai::kModifierShift, "CurseurSuivant", "Next shape."},
        {1, 0, ai::kModifierOption, "CurseurPointille", "Hide QOR-Rovavu's panel."},
        {1, 0, ai::kModifierOption | ai::kModifierShift, "CurseurRect", "Rectangular label."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        set.NumeroEtiq = c.shape;
        set.Radius = c.radius;
        ASSERT_EQ(move(300, 400, c.mods), ai::kNoErr);
        const rvhost::HostRecording r = recording();
        EXPECT_EQ(r.cursor, c.cursor);
        EXPECT_EQ(r.infoText, c.info);
        EXPECT_EQ(r.infoX, 300);
        EXPECT_EQ(r.infoY, 400);
        // The flag goes off while the cursor announces a command, that is with Shift alone or
        // Option alone.
        EXPECT_EQ(lab.CalculerFuturTexte,
                  c.mods == 0 || c.mods == (ai::kModifierOption | ai::kModifierShift));
    }
    s->panel->Show(PanneauRef, false);
    move(300, 400, ai::kModifierOption);
    EXPECT_EQ(recording().infoText, "Show QOR-Rovavu's panel.");

    // Collecting arrows: the cursor tells the kind of poles.
    click(300, 400);
    const std::pair<int32_t, const char*> kinds[] = {{zor::kPolesOblique, "CurseurHampesObliques"},
                                                     {zor::kPolesHorizontal, "CurseurHampesHoriz"},
                                                     {zor::kPolesVertical, "CurseurHampesVerti"}};
    // The kind of poles can still change while arrows are being collected, and the next move shows
    // it.
    for (const auto& [kind, cursor] : kinds) {
        set.TypeHampes = kind;
        move(300, 420);
        EXPECT_EQ(recording().cursor, cursor);
    }
}

// Near an anchor the information is placed at the anchor, {100, 100}, not at the mouse at {103,
// 98}. Moving away must bring back the mouse position.
TEST_F(ToolTest, InformationShowsTheSnappedPointOverAnAnchor) {
    startHost();
    addPath({{100, 100}, {200, 150}});
    move(103, 98);
    EXPECT_EQ(recording().infoX, 100);
    EXPECT_EQ(recording().infoY, 100);
    move(400, 400);
    EXPECT_EQ(recording().infoX, 400) << "the point found before is forgotten";
}

TEST_F(ToolTest, CursorsAreDrawnSixteenPixelsSquareWithTheirHotSpots) {
    // No host is started in this test, so the cursors are computed here before they are read.
    zor::CalculerCurseurs();
    const std::pair<zor::CursorId, QPoint> hotSpots[] = {
        {zor::CursorId::CurseurPoint, {1, 1}},
        {zor::CursorId::CurseurPointille, {7, 8}},
        {zor::CursorId::CurseurSuivant, {11, 5}},
        {zor::CursorId::CurseurEdit, {6, 6}},
        {zor::CursorId::CurseurHampesObliques, {5, 6}},
        {zor::CursorId::CurseurHampesVerti, {5, 10}},
        {zor::CursorId::CurseurHampesHoriz, {5, 10}},
        {zor::CursorId::CurseurPlumePlus, {4, 0}},
        {zor::CursorId::CurseurPlumeMoins, {4, 0}},
        {zor::CursorId::CurseurIndexHoriz, {0, 7}},
    };
    for (const auto& [id, hot] : hotSpots)
        EXPECT_EQ(zor::curseur(id).hotSpot, hot) << zor::curseur(id).name;
    // The cast relies on the ids running from 0 without gaps.
    for (int k = 0; k < zor::kCursorCount; ++k) {
        const tk::Cursor& c = zor::curseur(static_cast<zor::CursorId>(k));
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size(), QSize(16, 16));
        // Black strokes on a white outline: no black pixel touches a transparent one.
        const auto isBlack = [&](int x, int y) {
            const QRgb p = c.image.pixel(x, y);
            return qAlpha(p) == 255 && qRed(p) == 0;
        };
        // bare counts pairs of a black pixel and a transparent direct neighbour. Diagonals are
        // left out and neighbours beyond the edge are skipped, so a stroke may touch the border.
        // The count of black pixels keeps an empty image from passing.
        int black = 0, bare = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (!isBlack(x, y))
                    continue;
                ++black;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n(x + d.x(), y + d.y());
                    if (n.x() >= 0 && n.x() < 16 && n.y() >= 0 && n.y() < 16 &&
                        qAlpha(c.image.pixel(n)) == 0)
                        ++bare;
                }
            }
        }
        EXPECT_GT(black, 10);
        EXPECT_EQ(bare, 0);
    }
}

// Starts each test with one finished label whose tip is at {100, 100} and whose pole ends at {200,
// 160}.
class EditingTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        startHost();
        drawLabel({100, 100}, {200, 160});
        ASSERT_EQ(lab.NombrePointesMultiples, 1);
        label0 = lab.AHGroupe;
    }

    // A press on the pole at a fraction of its length from the tip, dragged to a point.
    void dragPole(double fraction, ai::RealPoint to) {
        // On a pole from {100, 100} to {200, 160}, a fraction of 0.8 gives {180, 148}. The move
        // has to come before the press: it finds the pole, and the press then turns the gesture
        // into an edit. A failed ASSERT leaves only this helper, and the calling test goes on.
        const std::vector<ai::RealPoint> pole = anchors(lab.AHHampe[0]);
        const ai::RealPoint p{pole[0].h + fraction * (pole[1].h - pole[0].h),
                              pole[0].v + fraction * (pole[1].v - pole[0].v)};
        wait(0.3);
        ASSERT_EQ(move(p.h, p.v), ai::kNoErr);
        ASSERT_TRUE(lab.SurModif);
        ASSERT_EQ(down(p.h, p.v), ai::kNoErr);
        ASSERT_TRUE(lab.ModifierTraces);
        wait(0.2);
        ASSERT_EQ(drag(to.h, to.v), ai::kNoErr);
        ASSERT_EQ(up(to.h, to.v), ai::kNoErr);
    }

    ai::ArtHandle label0;
};

TEST_F(EditingTest, DraggingNearTheLabelEndMovesTheLabelAndKeepsTheTip) {
    const std::string value = panelField("GzoneTexteAuto");
    dragPole(0.8, {40, 30});
    EXPECT_EQ(lab.AHGroupe, label0);
    EXPECT_EQ(labelCount(), 1) << "no new label";
    const std::vector<ai::RealPoint> pole = anchors(lab.AHHampe[0]);
    EXPECT_TRUE(near(lab.Clic[0], {100, 100}, 0.5));
    EXPECT_TRUE(near(pole[1], {40, 30}));
    EXPECT_GT(lab.AngleHampe[0], 180);
    EXPECT_LT(lab.AngleHampe[0], 270);
    EXPECT_LT(pole[2].h, pole[1].h) << "the tie line follows the label's side";
    EXPECT_EQ(panelField("GzoneTexteAuto"), value) << "an edit does not advance the value";
}

TEST_F(EditingTest, DraggingNearTheTipMovesTheTipOnly) {
    const ai::RealPoint end = anchors(lab.AHHampe[0])[1];
    dragPole(0.2, {60, 150});
    EXPECT_TRUE(near(lab.Clic[0], {60, 150}));
    EXPECT_TRUE(near(anchors(lab.AHHampe[0])[1], end));
}

TEST_F(EditingTest, TheEditedLabelTakesTheCurrentSettings) {
    // An edit redraws with the settings of the moment, not with those the label was first drawn
    // with.
    set.Epaisseur = 4;
    dragPole(0.8, {250, 200});
    ai::PathStyle style;
    s->pathStyle->GetPathStyle(lab.AHHampe[0], &style);
    EXPECT_EQ(style.width, 4);
}

} // namespace
} // namespace tooltest
