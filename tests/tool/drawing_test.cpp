// The drawing cycle on the host's document: multiple labels, the drag guard, the modifiers of a
// drag, the long click, the automatic value and the click commands.
#include <cmath>
#include <numbers>

#include "construction/assembly.h"
#include "construction/panel_fields.h"
#include "settings/redraw_request.h"
#include "tool_fixture.h"

#include <QCoreApplication>

namespace tooltest {
namespace {

// Points in one millimetre, about 2.8346, so a 5 mm tie line is about 14.17 units long in the
// document.
constexpr double kMm = 72.0 / 25.4;

// Angles turn from the h axis towards the v axis: from {100, 100}, a length of 100 at 45 degrees
// gives about {170.71, 170.71}.
ai::RealPoint at(ai::RealPoint from, double length, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {from.h + length * std::cos(a), from.v + length * std::sin(a)};
}

// Each short click leaves an arrow waiting, and the press adds the third. It is the drag, not the
// press, that ends the collection and brings all three poles to the cursor.
TEST_F(ToolTest, TwoShortClicksThenADragGiveThreeArrowsMeetingAtTheCursor) {
    startHost();
    move(100, 100);
    click(100, 100);
    wait(0.3);
    click(150, 80);
    wait(0.3);
    ASSERT_EQ(down(200, 90), ai::kNoErr);
    EXPECT_FALSE(lab.PointesMultiplesTerminees) << "still collecting";
    wait(0.2);
    ASSERT_EQ(drag(260, 200), ai::kNoErr);
    ASSERT_EQ(up(260, 200), ai::kNoErr);

    ASSERT_EQ(lab.NombrePointesMultiples, 3);
    EXPECT_EQ(children(lab.AHGroupeTraits).size(), 3u);
    EXPECT_EQ(children(lab.AHGroupePointes).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::vector<ai::RealPoint> pole = anchors(lab.AHHampe[i]);
        ASSERT_GE(pole.size(), 2u) << i;
        EXPECT_TRUE(near(pole[1], {260, 200})) << "pole " << i;
    }
    // The first arrow sounds Pop and each further one Tink. The whole list is compared, so the
    // drag and the release must be silent.
    EXPECT_EQ(recording().sounds, (std::vector<std::string>{"Pop.aiff", "Tink.aiff", "Tink.aiff"}));
    EXPECT_EQ(labelCount(), 1);
}

// The tool places the text and the shape once, after the last arrow: the label must be what
// drawing every arrow completely, one after the other, leaves.
TEST_F(ToolTest, ALabelIsDrawnAsArrowByArrowAssemblyWouldDrawIt) {
    startHost();
    for (int32_t kind : {zor::kPolesOblique, zor::kPolesHorizontal, zor::kPolesVertical}) {
        SCOPED_TRACE(kind);
        set.TypeHampes = kind;
        wait(0.3);
        move(100, 100);
        click(100, 100);
        wait(0.3);
        click(140, 60);
        wait(0.3);
        ASSERT_EQ(down(180, 90), ai::kNoErr);
        wait(0.2);
        ASSERT_EQ(drag(260, 200), ai::kNoErr);
        // Flattens the label into point lists so that two states can be compared by index. With
        // three arrows there are eight lists: 0 to 5 alternate between AHHampe and AHBout, 6 is
        // AHEtiquette and 7 holds the text anchor alone. A failure printed as "6 0" is therefore
        // the first point of AHEtiquette.
        const auto snapshot = [&] {
            std::vector<std::vector<ai::RealPoint>> art;
            for (int i = 0; i < lab.NombrePointesMultiples; ++i) {
                art.push_back(anchors(lab.AHHampe[i]));
                art.push_back(anchors(lab.AHBout[i]));
            }
            art.push_back(anchors(lab.AHEtiquette));
            ai::RealPoint anchor;
            s->textFrame->GetPointTextAnchor(lab.AHTexte, &anchor);
            art.push_back({anchor});
            return art;
        };
        const auto drawn = snapshot();
        // Redraws the arrows from their stored tips and angles, so the first snapshot has to be
        // taken before it. The button is still down, and the release has changed nothing yet.
        for (int8_t i = 0; i < lab.NombrePointesMultiples; ++i)
            zor::TraceFleche(i, 1, lab.Clic[i], lab.AngleHampe[i]);
        const auto assembled = snapshot();
        ASSERT_EQ(drawn.size(), assembled.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            ASSERT_EQ(drawn[k].size(), assembled[k].size()) << k;
            for (std::size_t j = 0; j < drawn[k].size(); ++j)
                EXPECT_TRUE(near(drawn[k][j], assembled[k][j], 1e-4)) << k << " " << j;
        }
        ASSERT_EQ(up(260, 200), ai::kNoErr);
    }
}

// The first drag step comes 0.05 s after the press and is ignored without an error; the second
// comes 0.15 s after it and draws. The ignored step also leaves the collection open, so tests that
// want a drag to count wait after the press.
TEST_F(ToolTest, ADragStepWithinATenthOfASecondDoesNothing) {
    startHost();
    click(100, 100);
    ASSERT_EQ(down(150, 100), ai::kNoErr);
    wait(0.05);
    ASSERT_EQ(drag(200, 200), ai::kNoErr);
    EXPECT_FALSE(lab.PointesMultiplesTerminees);
    EXPECT_TRUE(anchors(lab.AHHampe[0]).empty());
    wait(0.1);
    ASSERT_EQ(drag(200, 200), ai::kNoErr);
    EXPECT_TRUE(lab.PointesMultiplesTerminees);
    EXPECT_TRUE(near(anchors(lab.AHHampe[1])[1], {200, 200}));
    // The collection is over: the next click starts a new label.
    ASSERT_EQ(up(200, 200), ai::kNoErr);
    click(300, 300);
    EXPECT_EQ(lab.NombrePointesMultiples, 1);
}

// The angle goes up to a multiple of 45 rather than to the nearest one: 10 degrees becomes 45,
// although 0 is closer. The end of the pole keeps its distance from the tip and so is no longer
// under the mouse.
TEST_F(ToolTest, ShiftSnapsTheFirstPoleUpToTheNext45DegreesKeepingItsLength) {
    startHost();
    const ai::RealPoint tip{100, 100};
    const ai::RealPoint end = at(tip, 100, 10);
    move(tip.h, tip.v);
    ASSERT_EQ(down(tip.h, tip.v), ai::kNoErr);
    wait(0.2);
    ASSERT_EQ(drag(end.h, end.v, ai::kModifierShift), ai::kNoErr);
    EXPECT_FLOAT_EQ(lab.AngleHampe[0], 45);
    EXPECT_NEAR(lab.LongueurHampe[0], 100, 1e-3);
    EXPECT_TRUE(near(anchors(lab.AHHampe[0])[1], at(tip, 100, 45)));
    EXPECT_TRUE(near(lab.PositionCurseur, at(tip, 100, 45)));
    EXPECT_EQ(panelField(zor::kFieldPoleAngle), "45 °");
    // 100 points divided by 2.8346 is 35.28 mm, shown with a decimal comma.
    EXPECT_EQ(panelField(zor::kFieldPoleLength), "35,28 mm");
}

// The tie line runs from the second anchor of a pole to the third. Control reverses its offset for
// oblique poles and must change no point of horizontal and vertical ones.
TEST_F(ToolTest, ControlPutsTheTieLineOnTheOtherSideOfObliquePolesOnly) {
    startHost();
    setPanelField(zor::kFieldTie, "5 mm");
    // Draws one complete label and returns its first pole. It uses EXPECT because an ASSERT can
    // only stand in a function that returns void.
    auto poleAfterDrag = [&](int32_t mods) {
        move(100, 100);
        EXPECT_EQ(down(100, 100), ai::kNoErr);
        wait(0.2);
        EXPECT_EQ(drag(200, 150, mods), ai::kNoErr);
        EXPECT_EQ(up(200, 150, mods), ai::kNoErr);
        return anchors(lab.AHHampe[0]);
    };
    std::vector<ai::RealPoint> plain = poleAfterDrag(0);
    std::vector<ai::RealPoint> control = poleAfterDrag(ai::kModifierControl);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(control.size(), 3u);
    EXPECT_NEAR(plain[2].h - plain[1].h, 5 * kMm, 1e-3);
    EXPECT_NEAR(control[2].h - control[1].h, -5 * kMm, 1e-3);

    for (int32_t kind : {zor::kPolesHorizontal, zor::kPolesVertical}) {
        set.TypeHampes = kind;
        plain = poleAfterDrag(0);
        control = poleAfterDrag(ai::kModifierControl);
        ASSERT_EQ(plain.size(), control.size()) << kind;
        for (std::size_t k = 0; k < plain.size(); ++k)
            EXPECT_TRUE(near(control[k], plain[k])) << kind << " point " << k;
    }
}

// The middle of the path from 100 to 300 is 200. The next step without Option puts the tip back at
// 120, so the place of the press has to survive the change.
TEST_F(ToolTest, OptionMovesTheFirstTipToTheSegmentMiddleAndBack) {
    startHost();
    addPath({{100, 300}, {300, 300}});
    ASSERT_EQ(move(120, 300), ai::kNoErr);
    ASSERT_TRUE(lab.SurSegment);
    ASSERT_EQ(down(120, 300), ai::kNoErr);
    wait(0.2);
    ASSERT_EQ(drag(250, 400, ai::kModifierOption), ai::kNoErr);
    EXPECT_TRUE(near(lab.Clic[0], {200, 300}));
    ASSERT_EQ(drag(260, 400), ai::kNoErr);
    EXPECT_TRUE(near(lab.Clic[0], {120, 300}));
    EXPECT_EQ(up(260, 400), ai::kNoErr);
}

TEST_F(ToolTest, CommandMovesTheTextAlone) {
    startHost();
    drawLabel({100, 100}, {200, 150});
    const std::vector<ai::RealPoint> pole = anchors(lab.AHHampe[0]);
    ASSERT_EQ(down(300, 300), ai::kNoErr);
    wait(0.2);
    ASSERT_EQ(drag(320, 340, ai::kModifierCommand), ai::kNoErr);
    ai::RealPoint anchor;
    ASSERT_EQ(s->textFrame->GetPointTextAnchor(lab.AHTexte, &anchor), ai::kNoErr);
    EXPECT_TRUE(near(anchor, {320, 340}));
    EXPECT_TRUE(anchors(lab.AHHampe[0]).empty()) << "the new arrow is not drawn";
}

// A press held for 1.5 s and released without a drag ends the label with the panel's values. They
// apply to the first arrow: 40 mm is about 113.39 points, which at 30 degrees from {150, 80} leads
// to about {248.2, 136.7}. The second arrow gets the length and angle that reach that point from
// {100, 100}, about 152.7 points at 13.9 degrees.
TEST_F(ToolTest, ALongClickUsesThePanelsLengthAndAngle) {
    startHost();
    setPanelField(zor::kFieldPoleLength, "40 mm");
    setPanelField(zor::kFieldPoleAngle, "30 °");
    click(150, 80);
    wait(0.3);
    ASSERT_EQ(down(100, 100), ai::kNoErr);
    wait(1.5);
    ASSERT_EQ(up(100, 100), ai::kNoErr);

    ASSERT_EQ(lab.NombrePointesMultiples, 2);
    EXPECT_TRUE(lab.PointesMultiplesTerminees);
    EXPECT_FLOAT_EQ(lab.LongueurHampe[0], static_cast<float>(40 * 2.8346457));
    EXPECT_FLOAT_EQ(lab.AngleHampe[0], 30);
    const ai::RealPoint end = at(lab.Clic[0], lab.LongueurHampe[0], 30);
    EXPECT_TRUE(near(at(lab.Clic[1], lab.LongueurHampe[1], lab.AngleHampe[1]), end));
    // The mouse-up draws the label there at once.
    EXPECT_TRUE(near(anchors(lab.AHHampe[0])[1], end));
    EXPECT_TRUE(near(anchors(lab.AHHampe[1])[1], end));
    EXPECT_EQ(recording().sounds.back(), "Bruit.aiff");
}

// Two cases bar the long click: vertical poles, where the press only collects an arrow, and a drag
// between press and release, where the end stays at the last drag point however long the button is
// held.
TEST_F(ToolTest, ALongClickIsAnOrdinaryClickWithVerticalPolesOrAfterADrag) {
    startHost();
    set.TypeHampes = zor::kPolesVertical;
    setPanelField(zor::kFieldPoleLength, "40 mm");
    ASSERT_EQ(down(100, 100), ai::kNoErr);
    wait(1.5);
    ASSERT_EQ(up(100, 100), ai::kNoErr);
    EXPECT_FALSE(lab.PointesMultiplesTerminees);
    EXPECT_TRUE(anchors(lab.AHHampe[0]).empty());

    set.TypeHampes = zor::kPolesOblique;
    drawLabel({300, 300}, {400, 350});
    wait(0.2);
    const std::vector<ai::RealPoint> before = anchors(lab.AHHampe[0]);
    ASSERT_EQ(down(500, 500), ai::kNoErr);
    wait(0.2);
    ASSERT_EQ(drag(600, 520), ai::kNoErr);
    wait(1.5);
    ASSERT_EQ(up(600, 520), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHHampe[0])[1], {600, 520}));
    for (const std::string& sound : recording().sounds)
        EXPECT_NE(sound, "Bruit.aiff");
}

// The panel shows the value for the next label, so the text drawn is 1 while the field moves on to
// 2. Collecting an arrow or Shift-clicking must leave the field alone, otherwise numbers would be
// skipped.
TEST_F(ToolTest, TheAutomaticValueAdvancesOnlyAfterAFinishedLabel) {
    startHost();
    ASSERT_EQ(panelField(zor::kFieldTextAuto), "1");
    move(100, 100);
    click(100, 100);
    EXPECT_EQ(panelField(zor::kFieldTextAuto), "1") << "a short click only collects";
    move(100, 100, ai::kModifierShift);
    click(100, 100, ai::kModifierShift);
    EXPECT_EQ(panelField(zor::kFieldTextAuto), "1") << "a Shift-click is a command";
    drawLabel({200, 200}, {300, 250});
    EXPECT_EQ(panelField(zor::kFieldTextAuto), "2");
    std::string text;
    ai::TextRange range;
    ASSERT_EQ(s->textFrame->GetTextRange(lab.AHTexte, &range), ai::kNoErr);
    ASSERT_EQ(s->textRange->GetContents(range, &text), ai::kNoErr);
    EXPECT_EQ(text, "1") << "the label keeps the value it was drawn with";
}

TEST_F(ToolTest, OptionClickShowsOrHidesThePanelAndDrawsNothing) {
    startHost();
    bool shown = false;
    ASSERT_EQ(s->panel->IsShown(PanneauRef, &shown), ai::kNoErr);
    ASSERT_TRUE(shown);
    click(100, 100, ai::kModifierOption);
    s->panel->IsShown(PanneauRef, &shown);
    EXPECT_FALSE(shown);
    click(100, 100, ai::kModifierOption);
    s->panel->IsShown(PanneauRef, &shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(labelCount(), 0);
    EXPECT_TRUE(recording().sounds.empty());
}

TEST_F(ToolTest, ShiftClickCyclesTheShape) {
    startHost();
    struct Step {
        int32_t from, to;
    };
    // Shapes advance by one and 4 wraps round to 0. A value outside that cycle, such as 7, stays
    // as it is.
    for (const Step& step : {Step{0, 1}, Step{1, 2}, Step{3, 4}, Step{4, 0}, Step{7, 7}}) {
        set.NumeroEtiq = step.from;
        click(100, 100, ai::kModifierShift);
        EXPECT_EQ(set.NumeroEtiq, step.to) << step.from;
        EXPECT_TRUE(lab.PointesMultiplesTerminees);
    }
    EXPECT_EQ(labelCount(), 0);
}

// A label holds at most 30 arrows, indexed 0 to 29. A further click gives no error, no art and no
// sound, and a later drag can still finish the label.
TEST_F(ToolTest, AThirtyFirstClickAddsNothing) {
    startHost();
    for (int k = 0; k < 30; ++k) {
        click(10 + 10 * k, 100);
        wait(0.3);
    }
    ASSERT_EQ(lab.NombrePointesMultiples, 30);
    const std::size_t sounds = recording().sounds.size();
    click(400, 400);
    EXPECT_EQ(lab.NombrePointesMultiples, 30);
    EXPECT_EQ(children(lab.AHGroupeTraits).size(), 30u);
    EXPECT_EQ(recording().sounds.size(), sounds);
    wait(0.3);
    ASSERT_EQ(down(500, 500), ai::kNoErr);
    wait(0.2);
    ASSERT_EQ(drag(600, 600), ai::kNoErr);
    EXPECT_TRUE(near(anchors(lab.AHHampe[29])[1], {600, 600}));
}

// With the separate layer switched off, the press depends on the current layer, which is locked
// here. It is refused before an arrow is counted, art is created or a sound is played.
TEST_F(ToolTest, ALockedLayerCreatesNothing) {
    startHost();
    set.CalqueSepareDefaut = false;
    ai::LayerHandle layer;
    s->layer->GetCurrentLayer(&layer);
    s->layer->SetLayerEditable(layer, false);
    EXPECT_EQ(down(100, 100), ai::kLockedErr);
    EXPECT_EQ(lab.NombrePointesMultiples, 0);
    EXPECT_EQ(recording().alerts, (std::vector<std::string>{"Impossible, locked layer!"}));
    EXPECT_TRUE(children(currentLayerArt()).empty());
    EXPECT_TRUE(recording().sounds.empty());
}

TEST_F(ToolTest, APanelChangeRedrawsTheLastLabelThroughTheSyntheticEvent) {
    startHost();
    drawLabel({100, 100}, {200, 150});
    set.Epaisseur = 3;
    zor::SimuleAppuiToucheFn();
    ai::PathStyle style;
    s->pathStyle->GetPathStyle(lab.AHHampe[0], &style);
    EXPECT_NE(style.width, 3) << "nothing changes before the host answers";
    // The redraw request waits in Qt's queue. No event loop runs in the test, so the queue is
    // emptied by hand; only then is the pole drawn again with the new width.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(lab.DoitRedessiner);
    s->pathStyle->GetPathStyle(lab.AHHampe[0], &style);
    EXPECT_EQ(style.width, 3);
}

} // namespace
} // namespace tooltest
