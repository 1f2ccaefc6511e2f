// A host with a new document, the plug-in's suites acquired through its basic suite, and the
// label settings at their first-start values, so that label art is drawn and read back on the
// real document.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "suites/host.h"

namespace ctest {

class ConstructionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new label whose group, text frame and (with a shape chosen) shape path exist.
    void startLabel();
    // Adds an arrow with its tip, as the tool does at a mouse-down of the label.
    int addArrow(zor::PointF tip);
    // Draws every arrow of the label as the tool does on a drag step.
    ai::Err drawLabel(uint8_t textFlag = 1);

    // The art as the host keeps it.
    std::vector<ai::PathSegment> segments(ai::ArtHandle path);
    std::vector<ai::RealPoint> anchors(ai::ArtHandle path);
    std::vector<ai::ArtHandle> children(ai::ArtHandle group);
    std::string name(ai::ArtHandle art);
    bool hasTag(ai::ArtHandle art, const char* tag);
    bool closed(ai::ArtHandle path);
    ai::PathStyle style(ai::ArtHandle path);
    ai::RealPoint textAnchor();
    ai::RealRect bounds(ai::ArtHandle art);
    std::string textContents();
    // The layer's art group and its children, topmost first.
    std::vector<ai::ArtHandle> layerArt(ai::LayerHandle layer);
    ai::LayerHandle currentLayer();
    std::vector<std::string> alerts();

    QTemporaryDir dir_;
    std::unique_ptr<rvhost::Host> host_;
    ai::Suites suites_;
    ai::Suites& s = suites_;
    zor::Settings& set = zor::settings;
    zor::LabelState& lab = zor::label;
};

// Points compare to a thousandth of a point (the art keeps floats).
::testing::AssertionResult near(const ai::RealPoint& actual, const ai::RealPoint& expected,
                                double tolerance = 1e-3);
::testing::AssertionResult nearAll(const std::vector<ai::RealPoint>& actual,
                                   const std::vector<ai::RealPoint>& expected,
                                   double tolerance = 1e-3);

} // namespace ctest
