// Annotators and their drawer. A plug-in registers an annotator and asks the host to repaint
// annotations in a view rectangle; the host then runs a drawing pass: "AI Annotation" /
// "AI Draw" to every active annotator with a drawer whose calls are recorded as operations.
// The canvas paints the operations of the last pass; the dumps list them. Headless, the pass
// runs when the event loop next turns, or at once with flush().
#pragma once

#include <string>
#include <vector>

#include <QJsonObject>
#include <QObject>

#include "host/suites_view.h"
#include "suites/document_view.h"
#include "suites/plugins.h"

namespace rvhost {

enum class DrawOpKind : int32_t {
    Colour = 0,
    LineWidth = 1,
    Line = 2,
    Rect = 3,
    BezierRun = 4,
    FontPreset = 5,
    Text = 6,
};

// One recorded drawer call; only the fields of its kind are meaningful.
struct DrawOp {
    DrawOpKind kind = DrawOpKind::Colour;
    ai::RGBColour16 colour;
    double width = 0;
    ai::IntPoint a, b; // line ends; the start of a Bézier run
    ai::IntRect rect;  // rectangle; the box of a text
    bool fill = false;
    bool closed = false;
    std::vector<ai::DrawerCurve> curves;
    int32_t preset = 0;
    std::string text; // UTF-8 (decoded from the drawer's Mac OS Roman bytes)
    ai::DrawerAlign horizontal = ai::DrawerAlign::Near;
    ai::DrawerAlign vertical = ai::DrawerAlign::Near;
};

// {"op": "colour"|"lineWidth"|"line"|"rect"|"bezier"|"font"|"text", ...}
QJsonObject drawOpToJson(const DrawOp& op);

struct AnnotatorRecord {
    ai::PluginHandle plugin;
    std::string name;
    bool active = false;
};

class Annotations : public ai::AnnotatorSuite, public ai::AnnotatorDrawerSuite {
  public:
    Annotations(Plugins& plugins, DocumentView& view);

    // Runs the pending drawing pass now (nothing when no repaint is pending).
    void flush();
    // The view moved or zoomed: "AI Invalidate" with the whole view to every active annotator,
    // then a pass.
    void invalidateView();
    bool pending() const { return pending_; }

    // The operations of the last pass, in drawing order.
    const std::vector<DrawOp>& ops() const { return ops_; }
    std::vector<ai::AnnotatorHandle> handles() const { return table_.handles(); }
    const AnnotatorRecord* find(ai::AnnotatorHandle a) const { return table_.find(a); }

    // After each pass.
    Observers<> drawn;

    ai::Err AddAnnotator(ai::PluginHandle plugin, const char* name,
                         ai::AnnotatorHandle* annotator) override;
    ai::Err SetAnnotatorActive(ai::AnnotatorHandle annotator, bool active) override;
    ai::Err GetAnnotatorActive(ai::AnnotatorHandle annotator, bool* active) override;
    ai::Err InvalAnnotationRect(ai::ViewHandle view, const ai::IntRect* rect) override;

    ai::Err SetColor(ai::DrawerHandle drawer, const ai::RGBColour16& colour) override;
    ai::Err SetLineWidth(ai::DrawerHandle drawer, ai::Real width) override;
    ai::Err DrawLine(ai::DrawerHandle drawer, const ai::IntPoint& a,
                     const ai::IntPoint& b) override;
    ai::Err DrawRect(ai::DrawerHandle drawer, const ai::IntRect& rect, bool fill) override;
    ai::Err DrawBezierRun(ai::DrawerHandle drawer, const ai::IntPoint& start,
                          const std::vector<ai::DrawerCurve>& curves, bool closed,
                          bool fill) override;
    ai::Err SetFontPreset(ai::DrawerHandle drawer, int32_t preset) override;
    ai::Err DrawTextAligned(ai::DrawerHandle drawer, const std::string& platformBytes,
                            ai::DrawerAlign horizontal, ai::DrawerAlign vertical,
                            const ai::IntRect& rect) override;

  private:
    void schedule();
    ai::Err record(ai::DrawerHandle drawer, DrawOp op);

    Plugins& plugins_;
    DocumentView& view_;
    HandleTable<ai::AnnotatorTag, AnnotatorRecord> table_;
    QObject context_; // receives the queued drawing pass
    bool pending_ = false;
    bool scheduled_ = false;
    bool drawing_ = false;
    ai::IntRect dirty_;
    uint32_t drawerGeneration_ = 0; // the drawer of the running pass; 0 between passes
    std::vector<DrawOp> ops_;
};

} // namespace rvhost
