/*
 * Builds the environment for label tests and reads the resulting art back through the host's
 * suites. SetUp creates a host, acquires the suites, publishes them through ai::gSuites and fills
 * the global settings; TearDown undoes this. A test changes settings first, then calls startLabel,
 * addArrow for each tip, and drawLabel or a drawing function directly. The drawing code and the
 * helpers share the global label state, which holds the art handles, tips, angles and lengths, so
 * the readers of the label's text need startLabel to have run.
 */
#include "fixture.h"

#include <cmath>
#include <sstream>

#include "construction/assembly.h"
#include "construction/structure.h"
#include "settings/figures.h"

namespace ctest {
namespace {

// The stream prints six significant digits, so two points that differ by little more than the
// tolerance can look alike in a message once their coordinates reach 1000.
std::string show(const ai::RealPoint& p) {
    std::ostringstream out;
    out << "(" << p.h << ", " << p.v << ")";
    return out.str();
}

} // namespace

::testing::AssertionResult near(const ai::RealPoint& actual, const ai::RealPoint& expected,
                                double tolerance) {
    // The tolerance applies to each axis separately and includes its limit. A NaN coordinate makes
    // the comparison false and so counts as a mismatch.
    if (std::fabs(actual.h - expected.h) <= tolerance &&
        std::fabs(actual.v - expected.v) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

::testing::AssertionResult nearAll(const std::vector<ai::RealPoint>& actual,
                                   const std::vector<ai::RealPoint>& expected, double tolerance) {
    // The sizes are compared first because the loop below indexes both lists with the same k.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " points instead of " << expected.size();
    for (std::size_t k = 0; k < actual.size(); ++k) {
        if (!near(actual[k], expected[k], tolerance))
            return ::testing::AssertionFailure()
                   << "point " << k << ": " << show(actual[k]) << " is not " << show(expected[k]);
    }
    return ::testing::AssertionSuccess();
}

void ConstructionTest::SetUp() {
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, which
    // therefore has to cope with a host that was never created.
    ASSERT_TRUE(dir_.isValid());
    rvhost::HostOptions options;
    // The preferences live in the test's own temporary directory, so nothing saved by one test is
    // read by another.
    options.prefsFile = dir_.filePath("prefs.json");
    host_ = std::make_unique<rvhost::Host>(options);
    ai::forEachSuite(suites_, [&](auto& suite) { ai::acquire(&host_->basic(), suite); });
    ASSERT_NE(suites_.art, nullptr);
    ASSERT_NE(suites_.user, nullptr);
    // The global points at a member of this object, so it has to be cleared before the object goes
    // away.
    ai::gSuites = &suites_;

    // The first-start settings that label construction reads.
    zor::resetSettings();
    set.TypeHampes = zor::kPolesOblique;
    set.LongueurAttache = 10;
    set.FlechesPoints = true;
    set.NumeroFleche = 0;
    // With size zero the poles start exactly at the tips, which keeps the expected coordinates of
    // many pole tests simple. Tests that look at arrowheads set a size themselves.
    set.Zoom = 0;
    set.AnglePointe1 = 17;
    set.AnglePointe2 = 17;
    set.FlagFlechePleinCreuxCreuse = true;
    // Loads the figure that matches NumeroFleche above. A test that draws another figure changes
    // the settings and then calls this again.
    zor::PointesParDefaut(0, suites_.realMath);
    zor::loadFactoryCornerFigure();
    set.NumeroEtiq = zor::kShapeRectangle;
    set.Radius = 0;
    set.MargeHoriz = 8;
    set.MargeVerti = 8;
    set.AvecFond = true;
    set.FlagAuto = true;
    set.PtrTexteAuto = "1";
    set.IncrementNbr = 1;
    set.Corps = 12;
    set.Epaisseur = 1;
    set.CalqueSepareDefaut = false;
    set.NomDuCalqueDefaut = "Rovavu";
    set.DistanceMagnetisme = 8;
    set.StyleHampe.fillPaint = false;
    set.StyleHampe.strokePaint = true;
    set.StyleEtiquette.fillPaint = true;
    set.StyleEtiquette.strokePaint = true;
    set.StylePointePleine.fillPaint = true;
    set.StylePointePleine.strokePaint = false;
}

void ConstructionTest::TearDown() {
    // The global is cleared before the host is destroyed, so the plug-in code can't reach suites
    // of a host that is gone. The settings are global too and would otherwise carry over into the
    // next test.
    ai::gSuites = nullptr;
    host_.reset();
    zor::resetSettings();
}

void ConstructionTest::startLabel() {
    // Resets the arrow count so that the next addArrow gets index 0. The groups come before the
    // text frame and the shape, which are placed inside the label group.
    lab.NombrePointesMultiples = 0;
    ASSERT_EQ(zor::CreationGroupes(nullptr), ai::kNoErr);
    ASSERT_EQ(zor::createTextFrame(), ai::kNoErr);
    if (set.NumeroEtiq != zor::kShapeNone) {
        ASSERT_EQ(zor::CreationTraceEtiquette(), ai::kNoErr);
    }
}

int ConstructionTest::addArrow(zor::PointF tip) {
    const int i = lab.NombrePointesMultiples;
    // EXPECT is used because ASSERT needs a function returning void. The index is the count before
    // the increment: after startLabel the first call returns 0 and leaves a count of 1.
    EXPECT_EQ(zor::createArrowPaths(i), ai::kNoErr);
    lab.Clic[i] = tip;
    lab.NombrePointesMultiples = static_cast<int8_t>(i + 1);
    return i;
}

ai::Err ConstructionTest::drawLabel(uint8_t textFlag) {
    ai::Err e = ai::kNoErr;
    // Each arrow is drawn with its own stored tip and angle, in order of creation. The result is
    // the code of the last arrow drawn, or kNoErr for a label without arrows.
    for (int8_t i = 0; i < lab.NombrePointesMultiples; ++i)
        e = zor::TraceFleche(i, textFlag, lab.Clic[i], lab.AngleHampe[i]);
    return e;
}

std::vector<ai::PathSegment> ConstructionTest::segments(ai::ArtHandle path) {
    int16_t count = 0;
    EXPECT_EQ(s.path->GetPathSegmentCount(path, &count), ai::kNoErr);
    std::vector<ai::PathSegment> out(static_cast<std::size_t>(count));
    // An empty path is not queried, since an empty vector may have no buffer to pass.
    if (count > 0) {
        EXPECT_EQ(s.path->GetPathSegments(path, 0, count, out.data()), ai::kNoErr);
    }
    return out;
}

std::vector<ai::RealPoint> ConstructionTest::anchors(ai::ArtHandle path) {
    std::vector<ai::RealPoint> out;
    for (const ai::PathSegment& segment : segments(path))
        out.push_back(segment.p);
    return out;
}

std::vector<ai::ArtHandle> ConstructionTest::children(ai::ArtHandle group) {
    std::vector<ai::ArtHandle> out;
    ai::ArtHandle child;
    s.art->GetArtFirstChild(group, &child);
    while (!child.isNull()) {
        out.push_back(child);
        s.art->GetArtSibling(child, &child);
    }
    return out;
}

std::string ConstructionTest::name(ai::ArtHandle art) {
    std::string text;
    bool isDefault = false;
    s.art->GetArtName(art, &text, &isDefault);
    // A default name is reported as an empty string, so a test can tell unnamed art from art that
    // was given a name.
    return isDefault ? std::string() : text;
}

bool ConstructionTest::hasTag(ai::ArtHandle art, const char* tag) {
    std::string value;
    // The tag must exist and also carry the value the plug-in writes; a tag with another value
    // counts as missing.
    return s.tag->GetTag(art, tag, ai::TagSuite::kStringType, &value) == ai::kNoErr &&
           value == "jj";
}

bool ConstructionTest::closed(ai::ArtHandle path) {
    bool isClosed = false;
    EXPECT_EQ(s.path->GetPathClosed(path, &isClosed), ai::kNoErr);
    return isClosed;
}

ai::PathStyle ConstructionTest::style(ai::ArtHandle path) {
    ai::PathStyle out;
    EXPECT_EQ(s.pathStyle->GetPathStyle(path, &out), ai::kNoErr);
    return out;
}

ai::RealPoint ConstructionTest::textAnchor() {
    ai::RealPoint anchor;
    EXPECT_EQ(s.textFrame->GetPointTextAnchor(lab.AHTexte, &anchor), ai::kNoErr);
    return anchor;
}

ai::RealRect ConstructionTest::bounds(ai::ArtHandle art) {
    ai::RealRect rect;
    EXPECT_EQ(s.art->GetArtBounds(art, &rect), ai::kNoErr);
    return rect;
}

std::string ConstructionTest::textContents() {
    ai::TextRange range;
    std::string text;
    EXPECT_EQ(s.textFrame->GetTextRange(lab.AHTexte, &range), ai::kNoErr);
    EXPECT_EQ(s.textRange->GetContents(range, &text), ai::kNoErr);
    return text;
}

std::vector<ai::ArtHandle> ConstructionTest::layerArt(ai::LayerHandle layer) {
    // The suite hands out the layer's own group, so the art drawn on the layer is one level down,
    // among its children.
    ai::ArtHandle group;
    EXPECT_EQ(s.layer->GetFirstArtOfLayer(layer, &group), ai::kNoErr);
    return children(group);
}

ai::LayerHandle ConstructionTest::currentLayer() {
    ai::LayerHandle layer;
    EXPECT_EQ(s.layer->GetCurrentLayer(&layer), ai::kNoErr);
    return layer;
}

std::vector<std::string> ConstructionTest::alerts() {
    // The list grows over the whole test, so later checks have to count the earlier alerts too.
    return host_->recording().alerts;
}

} // namespace ctest
