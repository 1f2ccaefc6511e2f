// The label text: content and style, the label box, and its place beside the pole.
#include "fixture.h"

#include <cmath>
#include <numbers>

#include "construction/label_text.h"
#include "construction/panel_fields.h"
#include "construction/poles.h"
#include "construction/shapes.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/registry.h"

namespace ctest {
namespace {

class LabelText : public ConstructionTest {
  protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        zor::createStandInFields();
    }
    void TearDown() override {
        zor::destroyStandInFields();
        ConstructionTest::TearDown();
    }
    // A failed assertion ends only this helper, not the calling test, which goes on with the
    // field's former text.
    void setField(const char* field, const QString& text) {
        ASSERT_TRUE(zor::writePanelField(field, text));
    }
    // One arrow from (0, 0) drawn with its text.
    void drawOneArrow(float angle, float length = 50) {
        // Tests that set lab.PositionCurseur or lab.FlagOrientation do so before this call and
        // rely on both outlasting it. The angle and length belong to the arrow, so they can be set
        // only once addArrow has returned its index.
        startLabel();
        const int i = addArrow({0, 0});
        lab.AngleHampe[i] = angle;
        lab.LongueurHampe[i] = length;
        ASSERT_EQ(drawLabel(), ai::kNoErr);
    }
    // Valid only once the pole is drawn, since an empty path has no last anchor.
    ai::RealPoint poleEnd() { return anchors(lab.AHHampe[0]).back(); }
};

TEST_F(LabelText, AutomaticTextJoinsTheFieldsInMacRoman) {
    // Mac Roman has the accented letter but no arrow, so the arrow comes back as a question mark.
    setField(zor::kFieldTextBefore, QString::fromUtf8("Pièce→"));
    setField(zor::kFieldTextAuto, QStringLiteral("12"));
    setField(zor::kFieldTextAfter, QStringLiteral(" b"));
    drawOneArrow(30);
    EXPECT_EQ(textContents(), "Pièce?12 b");

    ai::TextRange range;
    ASSERT_EQ(s.textFrame->GetTextRange(lab.AHTexte, &range), ai::kNoErr);
    ai::CharFeatures chars;
    ai::ParaFeatures para;
    ASSERT_EQ(s.textRange->GetCharFeatures(range, &chars), ai::kNoErr);
    ASSERT_EQ(s.textRange->GetParaFeatures(range, &para), ai::kNoErr);
    // The fallback of 0 makes a feature that was never set fail the comparison.
    EXPECT_DOUBLE_EQ(chars.fontSize.value_or(0), 12);
    EXPECT_DOUBLE_EQ(chars.baselineShift.value_or(0), -4);
    EXPECT_EQ(para.justification, ai::Justification::Centre);
}

TEST_F(LabelText, FreeTextAndNoText) {
    // With the automatic text off, the contents come from PtrTexteLibre and the panel fields are
    // left out.
    set.FlagAuto = false;
    set.PtrTexteLibre = "Customized text 1";
    drawOneArrow(30);
    EXPECT_EQ(textContents(), "Customized text 1");

    // No free text chosen: an empty text and a box of twice the margins.
    set.PtrTexteLibre.clear();
    // The same label is drawn again without a new start, so this also checks that the earlier text
    // is replaced.
    ASSERT_EQ(drawLabel(), ai::kNoErr);
    EXPECT_EQ(textContents(), "");
    EXPECT_NEAR(lab.LongueurEtiquette, 16, 1e-6);
    EXPECT_NEAR(lab.HauteurEtiquette, 16, 1e-6);
}

TEST_F(LabelText, FontOutsideTheListFallsBackToTheFirst) {
    set.NumeroPolice = 100000;
    drawOneArrow(30);
    // The bad font number must cost only the font: the text itself is still written.
    EXPECT_EQ(textContents(), "1");
    ai::TextRange range;
    ai::CharFeatures chars;
    s.textFrame->GetTextRange(lab.AHTexte, &range);
    s.textRange->GetCharFeatures(range, &chars);
    ai::FontHandle first;
    ASSERT_EQ(s.font->IndexFontList(0, &first), ai::kNoErr);
    EXPECT_EQ(chars.font.value_or(ai::FontHandle{}), first);
}

TEST_F(LabelText, BoxIsTheTextPlusTheMargins) {
    setField(zor::kFieldTextAuto, QStringLiteral("Wide label"));
    drawOneArrow(30);
    const ai::RealRect text = bounds(lab.AHTexte);
    // The 16 is a margin of 8 on both sides, so a text 50 wide gives a box 66 wide.
    EXPECT_NEAR(lab.LongueurEtiquette, 16 + text.right - text.left, 1e-6);
    EXPECT_NEAR(lab.HauteurEtiquette, 16 + text.top - text.bottom, 1e-6);
    // The rectangle is drawn around it, and the text's centre is the rectangle's.
    const ai::RealRect shape = bounds(lab.AHEtiquette);
    EXPECT_NEAR(shape.right - shape.left, lab.LongueurEtiquette, 1e-3);
    EXPECT_NEAR(shape.top - shape.bottom, lab.HauteurEtiquette, 1e-3);
    EXPECT_NEAR((shape.left + shape.right) / 2, textAnchor().h, 1e-3);
    EXPECT_NEAR((shape.top + shape.bottom) / 2, textAnchor().v, 1e-3);
}

// One row of the placement table. The expected anchor is given as functions because the box's
// length and height depend on the font's measures and are known only after drawing. Plain function
// pointers accept only lambdas without captures, so the gaps appear in them as the literals 3 and
// 2.
struct PlacementRow {
    const char* what;
    // 0 is no shape, 1 rectangle, 2 ellipse, 3 trapezoid, 4 customised.
    int shape;
    // 0 is oblique, 1 horizontal, 2 vertical; the angle matters to the oblique rows.
    int poles;
    float angle;
    double tie;
    // Expected anchor from P (pole's end), L, H, s3 = H / (2 sqrt 3), U and the gaps dX = 3,
    // dY = 2.
    double (*x)(double px, double L, double s3);
    double (*y)(double py, double H);
};

class TextPlacement : public LabelText, public ::testing::WithParamInterface<PlacementRow> {};

TEST_P(TextPlacement, AnchorBesideThePole) {
    const PlacementRow& row = GetParam();
    set.NumeroEtiq = row.shape;
    set.TypeHampes = row.poles;
    set.LongueurAttache = row.tie;
    set.DecalageHorizTexteEtiquette = 3;
    set.DecalageVertiTexteEtiquette = 2;
    // Above the arrow's tip at (0, 0), so the horizontal poles go up.
    lab.PositionCurseur = {80, 60};
    drawOneArrow(row.angle);
    const ai::RealPoint p = poleEnd();
    const double L = lab.LongueurEtiquette, H = lab.HauteurEtiquette;
    // Half the horizontal run of a trapezoid's sixty-degree side. The pole meets that side at
    // mid-height, so the trapezoid's centre is L / 2 - s3 away: for L = 100 and H = 20, 50 - 5.77
    // = 44.23.
    const double s3 = H / (2 * std::sqrt(3.0));
    EXPECT_TRUE(near(textAnchor(), {row.x(p.h, L, s3), row.y(p.v, H)})) << row.what;
}

// For oblique poles the horizontal gap follows the pole's direction, not the box's side: with the
// negative tie the box goes left by L / 2, yet the gap is still +3. The vertical gap is +2 in each
// row.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextPlacement,
    ::testing::Values(
        PlacementRow{"rectangle, tie, right", 1, 0, 30, 10,
                     [](double px, double L, double) { return px + L / 2 + 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"rectangle, tie, left", 1, 0, 150, 10,
                     [](double px, double L, double) { return px - L / 2 - 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"ellipse, negative tie, right", 2, 0, 30, -10,
                     [](double px, double L, double) { return px - L / 2 + 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"trapezoid, tie, right", 3, 0, 30, 10,
                     [](double px, double L, double s3) { return px + L / 2 - s3 + 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"trapezoid, no tie, left", 3, 0, 150, 0,
                     [](double px, double L, double s3) { return px + L / 2 - s3 - 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"customised, horizontal poles going up", 4, 1, 0, 10,
                     [](double px, double, double) { return px - 3; },
                     [](double py, double H) { return py + H / 2 + 2; }},
        PlacementRow{"no shape, horizontal poles with a tie", 0, 1, 0, 10,
                     [](double px, double, double) { return px - 3; },
                     [](double py, double H) { return py + H + 2; }},
        PlacementRow{"no shape, horizontal poles without tie", 0, 1, 0, 0,
                     [](double px, double, double) { return px + 3; },
                     [](double py, double H) { return py + H / 2 + 2; }},
        PlacementRow{"no shape, negative tie", 0, 0, 30, -10,
                     [](double px, double L, double) { return px - L / 2 + 3; },
                     [](double py, double) { return py + 2; }},
        PlacementRow{"no shape, vertical poles without tie", 0, 2, 90, 0,
                     [](double px, double L, double) { return px + L / 2 + 3; },
                     [](double py, double) { return py + 2; }}));

TEST_F(LabelText, NoShapeNoTieSitsOnThePoleLineAMarginBeyondItsEnd) {
    set.NumeroEtiq = zor::kShapeNone;
    set.LongueurAttache = 0;
    drawOneArrow(30, 100);
    // The pole's length of 100 plus the margin of 8, along 30 degrees, which puts the anchor near
    // (93.53, 54).
    const double r = 108, a = std::numbers::pi / 6;
    EXPECT_TRUE(near(textAnchor(), {r * std::cos(a), r * std::sin(a)}));
}

TEST_F(LabelText, VerticalPolesPutTheTextBesideTheCursor) {
    set.TypeHampes = zor::kPolesVertical;
    set.NumeroEtiq = zor::kShapeTrapezoid;
    lab.PositionCurseur = {80, 60};
    lab.FlagOrientation = true;
    drawOneArrow(90);
    const double s3 = lab.HauteurEtiquette / (2 * std::sqrt(3.0));
    // The cursor takes the place of the pole's end here: the slanted side's middle is at x = 80,
    // and the text is centred on y = 60.
    EXPECT_TRUE(near(textAnchor(), {80 + lab.LongueurEtiquette / 2 - s3, 60}));
}

TEST_F(LabelText, TextAloneIsPlacedWithoutRebuilding) {
    drawOneArrow(30);
    setField(zor::kFieldTextAuto, QStringLiteral("99"));
    lab.LongueurHampe[0] = 80;
    // False keeps the existing contents, so the 99 now in the field must not show.
    ASSERT_EQ(zor::TraceTexte(false), ai::kNoErr);
    EXPECT_EQ(textContents(), "1");
    // The pole is redrawn at its new length first, because the text is then placed from its end.
    // The box length used below is still the one measured by the first draw.
    zor::TraceHampeNormale(0, lab.AHHampe[0]);
    zor::MettreTexteEnPlace();
    EXPECT_NEAR(textAnchor().h, poleEnd().h + lab.LongueurEtiquette / 2, 1e-3);
}

TEST_F(LabelText, StandInsStepAsideForThePanelsOwnFields) {
    QWidget panelField;
    zor::destroyStandInFields();
    tk::registerControl(zor::kFieldTextAuto, &panelField);
    EXPECT_GT(zor::createStandInFields(), 0);
    EXPECT_EQ(tk::findControl(zor::kFieldTextAuto), &panelField);
    EXPECT_NE(tk::findControl(zor::kFieldTextBefore), nullptr);
    EXPECT_EQ(tk::findControl(zor::kFieldTextBefore)->objectName(), "PANzoneTexteAvant");
    // Done while panelField still exists, as the widget is destroyed at the end of this test.
    tk::unregisterControl(zor::kFieldTextAuto);
}

} // namespace
} // namespace ctest
