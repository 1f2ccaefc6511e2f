// Host colours of the colour settings, the screen conversion, and the three label styles.
#include <gtest/gtest.h>

#include "construction/colours.h"
#include "construction/styles.h"
#include "settings/settings.h"
#include "settings_host.h"

namespace zor {
namespace {

// Checks how colour settings become host colours, screen colours and the styles of a label's
// parts. A table feeds hostColour() one setting of each type, and plain tests cover the
// conversions from CMYK and to the screen. The LabelStyles fixture then fills the global settings,
// lets buildLabelStyles() start from the host's current path style, and has
// MiseAJourStylesZororadava() refresh the colours afterwards. The settings are shared by the whole
// program, so the tests that change them reset them first.
struct HostColourCase {
    const char* name;
    ColourSetting setting;
    ai::ColourKind kind;
    double expected[4]; // computed in double, compared after the float store
};

// GoogleTest finds this by its argument type and shows the case's name in place of the raw bytes
// of the struct.
void PrintTo(const HostColourCase& c, std::ostream* os) {
    *os << c.name;
}

class HostColour : public testing::TestWithParam<HostColourCase> {};

// A setting lists its type, gray, red, green, blue, cyan, magenta, yellow and black. RGB runs from
// 0 to 255, the others are percentages: magenta 18 becomes 0.18. Components of the other types
// hold decoys such as 9 or 50, so reading the wrong one shows up.
const HostColourCase kHostColourCases[] = {
    {"RGB stroke",
     {kColourRGB, 50, 220, 0, 255, 1, 2, 3, 4},
     ai::ColourKind::RGB,
     {220 / 255.0, 0, 1, 0}},
    {"CMYK fill",
     {kColourCMYK, 50, 9, 9, 9, 0, 18, 10, 1},
     ai::ColourKind::Process,
     {0, 0.18, 0.1, 0.01}},
    {"gray text", {kColourGray, 40, 9, 9, 9, 9, 9, 9, 9}, ai::ColourKind::Gray, {0.4, 0, 0, 0}},
    {"unknown type is gray", {7, 100, 9, 9, 9, 9, 9, 9, 9}, ai::ColourKind::Gray, {1, 0, 0, 0}},
};

TEST_P(HostColour, KindAndFractionsOfTheType) {
    const HostColourCase& c = GetParam();
    const ai::Colour colour = hostColour(c.setting);
    EXPECT_EQ(colour.kind, c.kind);
    // All four components are compared, so those the type does not use must be zero and not left
    // unset.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colour.c[i], static_cast<float>(c.expected[i])) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(Colours, HostColour, testing::ValuesIn(kHostColourCases));

TEST(Colours, CMJNenRVB) {
    struct Case {
        float c, m, y, k;
        float r, g, b;
    };
    // Inputs are fractions and outputs run from 0 to 65535. Black scales what the ink leaves: with
    // cyan 0.5 and black 0.5, red is 65535 * 0.5 * 0.5 = 16383.75. Adding the two inks would give
    // 0 instead.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0, 0},
        {1, 0, 0, 0, 0, 65535, 65535},
        {0, 0, 0, 0, 65535, 65535, 65535},
        {0.5f, 0, 1, 0.5f, 16383.75f, 32767.5f, 0},
    };
    for (const Case& c : cases) {
        const RVB rgb = CMJNenRVB(c.c, c.m, c.y, c.k);
        EXPECT_FLOAT_EQ(rgb.red, c.r);
        EXPECT_FLOAT_EQ(rgb.green, c.g);
        EXPECT_FLOAT_EQ(rgb.blue, c.b);
    }
}

TEST(Colours, ScreenColourOfEachType) {
    // Gray is an amount of ink, so 40 percent leaves a brightness of 0.6. The tolerance is needed
    // because QColor keeps its components as 16-bit integers.
    const QColor gray = screenColour({kColourGray, 40});
    EXPECT_NEAR(gray.redF(), 0.6, 1e-4);
    EXPECT_NEAR(gray.blueF(), 0.6, 1e-4);
    const QColor rgb = screenColour({kColourRGB, 0, 255, 0, 51});
    EXPECT_NEAR(rgb.redF(), 1, 1e-4);
    EXPECT_NEAR(rgb.blueF(), 0.2, 1e-4);
    const QColor cmyk = screenColour({kColourCMYK, 0, 0, 0, 0, 100, 0, 0, 0});
    EXPECT_NEAR(cmyk.redF(), 0, 1e-4);
    EXPECT_NEAR(cmyk.greenF(), 1, 1e-4);
    EXPECT_EQ(cmyk.alphaF(), 1);
}

// The colour is both returned and kept in settings.CouleurTexte, and the two must agree.
TEST(Colours, TrouveAICouleurKeepsTheTextColour) {
    resetSettings();
    settings.TypeCouleurTexte = kColourGray;
    settings.GrisTexte = 40;
    settings.RougeTexte = 255; // components of other types do not matter
    const ai::Colour colour = TrouveAICouleur();
    EXPECT_EQ(colour.kind, ai::ColourKind::Gray);
    EXPECT_EQ(colour.c[0], static_cast<float>(0.4));
    EXPECT_EQ(settings.CouleurTexte, colour);
}

class LabelStyles : public testing::Test {
  protected:
    // Outline in RGB and background in CMYK, so a style that takes its colour from the wrong group
    // also gets the wrong kind. Green is not set: the expected stroke relies on the reset leaving
    // it at 0.
    void SetUp() override {
        resetSettings();
        Settings& s = settings;
        s.TypeCouleurContours = kColourRGB;
        s.RougeContour = 220;
        s.BleuContour = 255;
        s.TypeCouleurFonds = kColourCMYK;
        s.MagentaFond = 18;
        s.JauneFond = 10;
        s.NoirCMJNFond = 1;
        s.AvecFond = true;
    }
    test::SettingsHost host;
};

TEST_F(LabelStyles, BuiltFromTheHostsCurrentStyle) {
    // Nearly every value here differs from what a label needs, which shows what the build
    // overrides. Only the dash is expected to come through.
    ai::PathStyle current;
    current.fillPaint = false;
    current.strokePaint = false;
    current.dash = {4, 2};
    current.width = 3;
    current.cap = ai::LineCap::Butt;
    current.join = ai::LineJoin::Bevel;
    ASSERT_EQ(host.pathStyle()->SetCurrentPathStyle(current), ai::kNoErr);

    settings.Epaisseur = 1.5;
    ASSERT_EQ(buildLabelStyles(host.pathStyle()), ai::kNoErr);

    const Settings& s = settings;
    // The width comes from Epaisseur, not from the 3 of the current style.
    EXPECT_EQ(s.StyleHampe.width, 1.5);
    EXPECT_EQ(s.StyleEtiquette.width, 1.5);
    const ai::Colour stroke{ai::ColourKind::RGB, {220 / 255.0f, 0, 1, 0}};
    for (const ai::PathStyle* style : {&s.StyleHampe, &s.StyleEtiquette}) {
        EXPECT_TRUE(style->strokePaint);
        EXPECT_EQ(style->cap, ai::LineCap::Round);
        EXPECT_EQ(style->join, ai::LineJoin::Miter);
        EXPECT_EQ(style->miterLimit, 10);
        EXPECT_EQ(style->dash, current.dash) << "a dashed current style gives dashed labels";
        EXPECT_EQ(style->stroke, stroke);
    }
    EXPECT_FALSE(s.StyleHampe.fillPaint);
    EXPECT_TRUE(s.StyleEtiquette.fillPaint);
    EXPECT_EQ(s.StyleEtiquette.fill.kind, ai::ColourKind::Process);
    EXPECT_EQ(s.StyleEtiquette.fill.c[1], static_cast<float>(0.18));
    // Filled arrowheads and points take the stroke colour and have no outline.
    EXPECT_TRUE(s.StylePointePleine.fillPaint);
    EXPECT_FALSE(s.StylePointePleine.strokePaint);
    EXPECT_EQ(s.StylePointePleine.fill, stroke);
    EXPECT_EQ(s.StylePointePleine.dash, current.dash);
}

TEST_F(LabelStyles, WithoutBackgroundTheShapeHasNoFill) {
    ASSERT_EQ(buildLabelStyles(host.pathStyle()), ai::kNoErr);
    const ai::Colour fill = settings.StyleEtiquette.fill;
    settings.AvecFond = false;
    // A changed magenta makes the last check meaningful: if the update still computed the fill,
    // its component would turn from 0.18 to 0.9.
    settings.MagentaFond = 90;
    EXPECT_EQ(MiseAJourStylesZororadava(), ai::kNoErr);
    EXPECT_FALSE(settings.StyleEtiquette.fillPaint);
    EXPECT_EQ(settings.StyleEtiquette.fill, fill) << "the fill colour is left alone";
}

TEST_F(LabelStyles, UpdateFollowsTheColours) {
    ASSERT_EQ(buildLabelStyles(host.pathStyle()), ai::kNoErr);
    settings.TypeCouleurContours = kColourGray;
    settings.GrisContour = 100;
    // No second build is needed: the update alone must carry gray 100, which is full ink or 1, to
    // the strokes of pole and shape and to the fill of the solid arrowhead.
    MiseAJourStylesZororadava();
    const ai::Colour black{ai::ColourKind::Gray, {1, 0, 0, 0}};
    EXPECT_EQ(settings.StyleHampe.stroke, black);
    EXPECT_EQ(settings.StyleEtiquette.stroke, black);
    EXPECT_EQ(settings.StylePointePleine.fill, black);
}

} // namespace
} // namespace zor
