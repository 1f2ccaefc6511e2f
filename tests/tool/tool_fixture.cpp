/*
 * Builds a new host with the plugin for each test, turns gestures into host calls and reads the
 * resulting art back as points and counts. SetUp leaves the host unstarted, so a test can still
 * write preferences; startHost then fills s, which the document helpers use, so it has to run
 * before them. The clock is manual and wait advances it, so a long press takes no real time. The
 * gesture helpers either return the host's error or check it themselves, as click and drawLabel
 * do.
 */
#include "tool_fixture.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <sstream>

#include "construction/panel_fields.h"
#include "shell/plugin_main.h"

namespace tooltest {

::testing::AssertionResult near(const ai::RealPoint& actual, const ai::RealPoint& expected,
                                double tolerance) {
    // Each axis is tested on its own, so with a tolerance of 0.5 a point off by {0.5, 0.5} passes
    // although it is about 0.71 away.
    if (std::fabs(actual.h - expected.h) <= tolerance &&
        std::fabs(actual.v - expected.v) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.h << ", " << actual.v << ") is not ("
                                         << expected.h << ", " << expected.v << ")";
}

void ToolTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // The settings are global and outlive a test, so they are reset here and again at the end.
    zor::resetSettings();
    host = std::make_unique<rvhost::Host>(
        rvhost::HostOptions{QString(), dir.filePath(QStringLiteral("prefs.json"))});
    host->services().clock().makeManual(800000000);
    plugin = host->addPlugin("Zororadava", PluginMain);
}

void ToolTest::TearDown() {
    // The host goes first, so that the panel fields and settings are still there while it closes.
    host.reset();
    zor::destroyStandInFields();
    zor::resetSettings();
}

void ToolTest::startHost(bool selectTool) {
    host->start();
    s = ai::gSuites;
    ASSERT_NE(s, nullptr);
    if (selectTool) {
        ASSERT_EQ(host->selectTool("Rovavu Tool"), ai::kNoErr);
    }
}

ai::Err ToolTest::move(double x, double y, int32_t mods) {
    return host->trackCursor({x, y}, mods);
}
ai::Err ToolTest::down(double x, double y, int32_t mods) {
    return host->mouseDown({x, y}, mods);
}
ai::Err ToolTest::drag(double x, double y, int32_t mods) {
    return host->mouseDrag({x, y}, mods);
}
ai::Err ToolTest::up(double x, double y, int32_t mods) {
    return host->mouseUp({x, y}, mods);
}

void ToolTest::click(double x, double y, int32_t mods) {
    EXPECT_EQ(down(x, y, mods), ai::kNoErr);
    wait(0.05);
    EXPECT_EQ(up(x, y, mods), ai::kNoErr);
}

void ToolTest::wait(double seconds) {
    host->advanceClock(seconds);
}

// One drag step is enough, but it needs the 0.2 s before it to count. If arrows are already
// waiting, this finishes their label instead of drawing one with a single arrow.
void ToolTest::drawLabel(ai::RealPoint tip, ai::RealPoint end) {
    EXPECT_EQ(move(tip.h, tip.v), ai::kNoErr);
    EXPECT_EQ(down(tip.h, tip.v), ai::kNoErr);
    wait(0.2);
    EXPECT_EQ(drag(end.h, end.v), ai::kNoErr);
    EXPECT_EQ(up(end.h, end.v), ai::kNoErr);
}

ai::ArtHandle ToolTest::addPath(const std::vector<ai::RealPoint>& points, bool closed) {
    std::vector<ai::PathSegment> segments;
    // Both handles lie on the anchor, which makes the sides straight.
    for (const ai::RealPoint& p : points)
        segments.push_back({p, p, p, true});
    return addSegments(segments, closed);
}

ai::ArtHandle ToolTest::addSegments(const std::vector<ai::PathSegment>& segments, bool closed) {
    ai::ArtHandle path;
    EXPECT_EQ(s->art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &path), 0);
    const auto count = static_cast<int16_t>(segments.size());
    EXPECT_EQ(s->path->SetPathSegments(path, 0, count, segments.data()), 0);
    EXPECT_EQ(s->path->SetPathClosed(path, closed), 0);
    return path;
}

std::vector<ai::RealPoint> ToolTest::anchors(ai::ArtHandle path) {
    int16_t count = 0;
    EXPECT_EQ(s->path->GetPathSegmentCount(path, &count), ai::kNoErr);
    std::vector<ai::PathSegment> segments(static_cast<std::size_t>(count));
    // An arrow that is only collected has a pole without segments, and the result is then empty.
    if (count > 0) {
        EXPECT_EQ(s->path->GetPathSegments(path, 0, count, segments.data()), ai::kNoErr);
    }
    std::vector<ai::RealPoint> out;
    for (const ai::PathSegment& segment : segments)
        out.push_back(segment.p);
    return out;
}

std::vector<ai::ArtHandle> ToolTest::children(ai::ArtHandle group) {
    std::vector<ai::ArtHandle> out;
    ai::ArtHandle child;
    s->art->GetArtFirstChild(group, &child);
    while (!child.isNull()) {
        out.push_back(child);
        s->art->GetArtSibling(child, &child);
    }
    return out;
}

ai::ArtHandle ToolTest::currentLayerArt() {
    ai::LayerHandle layer;
    ai::ArtHandle group;
    EXPECT_EQ(s->layer->GetCurrentLayer(&layer), ai::kNoErr);
    EXPECT_EQ(s->layer->GetFirstArtOfLayer(layer, &group), ai::kNoErr);
    return group;
}

// Counts what lies directly in the first layer that bears the default name, and gives 0 if there
// is none. Labels placed in another layer are not counted.
int ToolTest::labelCount() {
    int32_t count = 0;
    s->layer->CountLayers(&count);
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        std::string title;
        ai::ArtHandle group;
        s->layer->GetNthLayer(n, &layer);
        s->layer->GetLayerTitle(layer, &title);
        if (title != set.NomDuCalqueDefaut)
            continue;
        s->layer->GetFirstArtOfLayer(layer, &group);
        return static_cast<int>(children(group).size());
    }
    return 0;
}

std::string ToolTest::panelField(const char* name) {
    QString text;
    EXPECT_TRUE(zor::readPanelField(name, &text)) << name;
    return text.toStdString();
}

void ToolTest::setPanelField(const char* name, const std::string& text) {
    EXPECT_TRUE(zor::writePanelField(name, QString::fromStdString(text))) << name;
}

} // namespace tooltest
