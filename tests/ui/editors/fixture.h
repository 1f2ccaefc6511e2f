// Figures written as tables of points, and a host with both editor dialogs loaded on the
// factory custom figures, for the tests of the editors.
#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "suites/host.h"
#include "ui/editors/editor_state.h"

namespace edtest {

// One point of a figure: anchor, in handle, out handle.
struct Pt {
    float x, y, inH, inV, outH, outV;
};
// An angle point.
inline Pt at(float x, float y) {
    return {x, y, x, y, x, y};
}

// Replaces an editor's working figure.
void setFigure(zor::EditorKind kind, const std::vector<Pt>& points);
// The working figure as a table.
std::vector<Pt> figure(zor::EditorKind kind);
// n angle points (k, k) of any shape, for counts.
std::vector<Pt> polygon(int n);

::testing::AssertionResult samePoint(float x, float y, float ex, float ey, float tol = 1e-4f);

// The model alone: both editors' state reset, no host.
class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The real host core, the plug-in's suites, the factory custom figures committed and both
// dialogs made by loadEditorDialogs.
class EditorHostTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> alerts() const;
    QWidget* control(const char* name) const;

    // Mouse events on a canvas, at canvas points (y upwards).
    void press(QWidget* canvas, QPointF c);
    void drag(QWidget* canvas, QPointF c, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void release(QWidget* canvas, QPointF c);
    void hover(QWidget* canvas, QPointF c);
    std::string cursorName(QWidget* canvas) const;

    QTemporaryDir dir_;
    std::unique_ptr<rvhost::Host> host_;
    ai::Suites suites_;
};

} // namespace edtest
