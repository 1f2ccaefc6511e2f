// The real host core with the Rovavu plug-in linked in and started, its clock under the test's
// control, the Rovavu tool selected, and helpers that act as a user on the canvas.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "suites/host.h"

namespace tooltest {

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the host with the plug-in; the tool is selected unless told otherwise.
    void startHost(bool selectTool = true);

    // Tool events at document points; a click is a press and a release 0.05 s later.
    ai::Err move(double x, double y, int32_t mods = 0);
    ai::Err down(double x, double y, int32_t mods = 0);
    ai::Err drag(double x, double y, int32_t mods = 0);
    ai::Err up(double x, double y, int32_t mods = 0);
    void click(double x, double y, int32_t mods = 0);
    void wait(double seconds);
    // A finished label from a click at `tip` dragged to `end`.
    void drawLabel(ai::RealPoint tip, ai::RealPoint end);

    // A path of straight segments (or of the given segments) on the current layer.
    ai::ArtHandle addPath(const std::vector<ai::RealPoint>& points, bool closed = false);
    ai::ArtHandle addSegments(const std::vector<ai::PathSegment>& segments, bool closed);

    std::vector<ai::RealPoint> anchors(ai::ArtHandle path);
    std::vector<ai::ArtHandle> children(ai::ArtHandle group);
    ai::ArtHandle currentLayerArt();
    // Every label group of the labels layer (or none).
    int labelCount();
    std::string panelField(const char* name);
    void setPanelField(const char* name, const std::string& text);
    rvhost::HostRecording recording() { return host->recording(); }

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    ai::PluginHandle plugin;
    ai::Suites* s = nullptr;
    zor::Settings& set = zor::settings;
    zor::LabelState& lab = zor::label;
};

::testing::AssertionResult near(const ai::RealPoint& actual, const ai::RealPoint& expected,
                                double tolerance = 1e-2);

} // namespace tooltest
