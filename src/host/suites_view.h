// View and feedback suites: the document view, annotators and their drawer, cursor snapping.
#pragma once

#include <string>
#include <vector>

#include "host/result.h"
#include "host/types.h"

namespace ai {

class DocumentViewSuite {
  public:
    static constexpr const char* kName = "AI Document View Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~DocumentViewSuite() = default;
    // A null view means the current one.
    virtual Err GetDocumentViewBounds(ViewHandle view, RealRect* artworkBounds) = 0;
    virtual Err ArtworkPointToViewPoint(ViewHandle view, const RealPoint& artwork,
                                        IntPoint* viewPoint) = 0;
    virtual Err ViewPointToArtworkPoint(ViewHandle view, const IntPoint& viewPoint,
                                        RealPoint* artwork) = 0;
    virtual Err GetDocumentViewZoom(ViewHandle view, Real* zoom) = 0;
};

class AnnotatorSuite {
  public:
    static constexpr const char* kName = "AI Annotator Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~AnnotatorSuite() = default;
    virtual Err AddAnnotator(PluginHandle plugin, const char* name, AnnotatorHandle* annotator) = 0;
    virtual Err SetAnnotatorActive(AnnotatorHandle annotator, bool active) = 0;
    virtual Err GetAnnotatorActive(AnnotatorHandle annotator, bool* active) = 0;
    // Asks the host to repaint the annotations in a view rectangle (null: the whole view); the
    // host then sends "AI Draw" to every active annotator.
    virtual Err InvalAnnotationRect(ViewHandle view, const IntRect* rect) = 0;
};

// One curve of a Bézier run: control points and end point, in view pixels.
struct DrawerCurve {
    IntPoint c1, c2, p;
};

enum class DrawerAlign : int32_t { Near = 0, Far = 1, Centre = 2 };

// The drawer of an annotation pass. Every call is recorded for the canvas and the dumps.
class AnnotatorDrawerSuite {
  public:
    static constexpr const char* kName = "AI Annotator Drawer Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~AnnotatorDrawerSuite() = default;
    virtual Err SetColor(DrawerHandle drawer, const RGBColour16& colour) = 0;
    virtual Err SetLineWidth(DrawerHandle drawer, Real width) = 0;
    virtual Err DrawLine(DrawerHandle drawer, const IntPoint& a, const IntPoint& b) = 0;
    virtual Err DrawRect(DrawerHandle drawer, const IntRect& rect, bool fill) = 0;
    // A run of cubic curves from start, stroked as one outline (closed: back to start).
    virtual Err DrawBezierRun(DrawerHandle drawer, const IntPoint& start,
                              const std::vector<DrawerCurve>& curves, bool closed, bool fill) = 0;
    // The font setting for DrawTextAligned (0: the host's annotation font).
    virtual Err SetFontPreset(DrawerHandle drawer, int32_t preset) = 0;
    // Text given as Mac OS Roman bytes, drawn inside rect with the alignments.
    virtual Err DrawTextAligned(DrawerHandle drawer, const std::string& platformBytes,
                                DrawerAlign horizontal, DrawerAlign vertical,
                                const IntRect& rect) = 0;
};

class CursorSnapSuite {
  public:
    static constexpr const char* kName = "AI Cursor Snap Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~CursorSnapSuite() = default;
    // Whether smart guides are on for the view.
    virtual bool UseSmartGuides(ViewHandle view) = 0;
};

} // namespace ai
