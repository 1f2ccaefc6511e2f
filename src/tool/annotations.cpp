/*
 * Draws what the tool shows over the document and remembers where it drew it. On each pass
 * toolAnnotate asks for a repaint of the whole view, forgets the previous marks, draws the next
 * label's text and then at most one hover mark, for a point, a segment or a path. The drawing
 * functions convert artwork points to view pixels and report their extent to noteMark, which grows
 * one shared rectangle. InvalAnnotator later hands that rectangle to the host, so a new kind of
 * mark has to report its extent too.
 */
#include "tool/annotations.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QString>

#include "construction/panel_fields.h"
#include "host/plugin_globals.h"
#include "settings/settings.h"
#include "tool/tool.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

// In bytes. The test is "at least", so the longest text drawn has 254.
constexpr std::size_t kMaxAnnotationText = 255;

// The view area of the marks drawn by the last pass, so that the host can repaint where they
// were; empty when nothing was drawn.
ai::IntRect gMarks;
// gMarks has a meaning only while this is true. Without the flag, the first mark would be joined
// to a stale or zero rectangle.
bool gHasMarks = false;

void noteMark(ai::IntRect r) {
    // Callers pass end points in whatever order they have them, and a segment may run right to
    // left. The union below needs sorted edges.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // A stroke reaches beyond its points by half its width.
    r = {r.left - 3, r.top - 3, r.right + 3, r.bottom + 3};
    if (!gHasMarks) {
        gMarks = r;
        gHasMarks = true;
        return;
    }
    // Example: the point (10, 20) gives {7, 17, 13, 23}; adding (30, 5), which is {27, 2, 33, 8},
    // makes {7, 2, 33, 23}.
    gMarks = {std::min(gMarks.left, r.left), std::min(gMarks.top, r.top),
              std::max(gMarks.right, r.right), std::max(gMarks.bottom, r.bottom)};
}

// A failed conversion leaves through ai::check instead of a returned code, so the drawing
// functions can end in either way.
ai::IntPoint toView(ai::Suites& s, ai::ViewHandle view, const ai::RealPoint& p) {
    ai::IntPoint v;
    ai::check(s.documentView->ArtworkPointToViewPoint(view, p, &v));
    return v;
}

// A smart-guide component: a fraction 0..1 of the host's preferences in 16 bits; 0 when it
// cannot be read.
uint16_t guideComponent(ai::Suites& s, const char* key) {
    double value = 0;
    if (s.preference->GetRealPreference(nullptr, key, &value) != ai::kNoErr)
        return 0;
    // Converting a double outside the range of uint16_t is undefined, so the value is limited
    // first. The fraction is then truncated: 0.5 gives 32767.
    value = std::clamp(value, 0.0, 1.0);
    return static_cast<uint16_t>(value * 65535);
}

ai::RGBColour16 smartGuideColour(ai::Suites& s) {
    return {guideComponent(s, "snapomatic/Color/red"), guideComponent(s, "snapomatic/Color/green"),
            guideComponent(s, "snapomatic/Color/blue")};
}

// The text of the next label, in Mac OS Roman bytes.
std::string nextLabelText() {
    // Automatic numbering wins over free text. The panel field comes next, and the stored text
    // serves only when the field cannot be read.
    if (settings.FlagAuto)
        return automaticLabelText();
    QString text;
    if (readPanelField(kFieldFreeText, &text))
        return tk::toMacRomanLossy(text);
    return settings.PtrTexteLibre;
}

ai::Err traceAnnotePoint(ai::AnnotatorMessage* message, const ai::RGBColour16& colour) {
    ai::Suites& s = ai::suites();
    if (const ai::Err e = s.annotatorDrawer->SetColor(message->drawer, colour))
        return e;
    if (const ai::Err e = s.annotatorDrawer->SetLineWidth(message->drawer, 3))
        return e;
    const ai::IntPoint p = toView(s, message->view, label.SurPointClique);
    // Two pixels to each side of the point: (100, 50) gives {98, 48, 102, 52}, which noteMark
    // widens to {95, 45, 105, 55}.
    const ai::IntRect square{p.h - 2, p.v - 2, p.h + 2, p.v + 2};
    noteMark(square);
    return s.annotatorDrawer->DrawRect(message->drawer, square, false);
}

} // namespace

void ArtworkBoundsToViewBounds(ai::ViewHandle view, const ai::RealRect& artwork,
                               ai::IntRect* viewBounds) {
    ai::Suites& s = ai::suites();
    const ai::IntPoint topLeft = toView(s, view, {artwork.left, artwork.top});
    const ai::IntPoint bottomRight = toView(s, view, {artwork.right, artwork.bottom});
    *viewBounds = {topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
}

ai::Err InvalidateRect(ai::ViewHandle view, const ai::RealRect& artwork) {
    ai::IntRect r;
    ArtworkBoundsToViewBounds(view, artwork, &r);
    return ai::suites().annotator->InvalAnnotationRect(view, &r);
}

// The host gives the bounds in artwork coordinates, so they go through InvalidateRect to become
// view pixels.
ai::Err invalidateWholeView(ai::ViewHandle view) {
    ai::RealRect bounds;
    if (const ai::Err e = ai::suites().documentView->GetDocumentViewBounds(view, &bounds))
        return e;
    return InvalidateRect(view, bounds);
}

ai::Err TraceAnnoteSegment(ai::AnnotatorMessage* message, ai::RealPoint a, ai::RealPoint b,
                           const ai::RGBColour16& colour) {
    ai::Suites& s = ai::suites();
    if (const ai::Err e = s.annotatorDrawer->SetColor(message->drawer, colour))
        return e;
    const ai::IntPoint va = toView(s, message->view, a);
    const ai::IntPoint vb = toView(s, message->view, b);
    // Compared after conversion, in whole view pixels: (10, 40) to (90, 40) is level and gets
    // width 3, while (10, 40) to (90, 41) gets width 2.
    const bool level = va.h == vb.h || va.v == vb.v;
    if (const ai::Err e = s.annotatorDrawer->SetLineWidth(message->drawer, level ? 3 : 2))
        return e;
    noteMark({va.h, va.v, vb.h, vb.v});
    return s.annotatorDrawer->DrawLine(message->drawer, va, vb);
}

// Redraws the path as one run of cubic curves. The margin in noteMark is fixed at 3 pixels, so a
// width above 6 would reach outside the recorded area.
ai::Err TraceAnnoteCourbeEntiereBezier(ai::AnnotatorMessage* message, const ai::RGBColour16& colour,
                                       double width, ai::ArtHandle path) {
    ai::Suites& s = ai::suites();
    int16_t m = 0;
    bool closed = false;
    if (const ai::Err e = s.path->GetPathSegmentCount(path, &m))
        return e;
    if (const ai::Err e = s.path->GetPathClosed(path, &closed))
        return e;
    // A path without anchors has no starting point; segments[0] below relies on this return.
    if (m < 1)
        return ai::kNoErr;
    std::vector<ai::PathSegment> segments(static_cast<std::size_t>(m));
    if (const ai::Err e = s.path->GetPathSegments(path, 0, m, segments.data()))
        return e;
    if (const ai::Err e = s.annotatorDrawer->SetLineWidth(message->drawer, width))
        return e;
    if (const ai::Err e = s.annotatorDrawer->SetColor(message->drawer, colour))
        return e;
    const ai::IntPoint start = toView(s, message->view, segments[0].p);
    noteMark({start.h, start.v, start.h, start.v});
    std::vector<ai::DrawerCurve> curves;
    auto addCurve = [&](const ai::PathSegment& from, const ai::PathSegment& to) {
        const ai::DrawerCurve c{toView(s, message->view, from.out), toView(s, message->view, to.in),
                                toView(s, message->view, to.p)};
        // A cubic curve stays within the hull of its end points and control points, so recording
        // these covers the curve without computing its true extent.
        for (const ai::IntPoint& p : {c.c1, c.c2, c.p})
            noteMark({p.h, p.v, p.h, p.v});
        curves.push_back(c);
    };
    for (int i = 0; i + 1 < m; ++i)
        addCurve(segments[i], segments[i + 1]);
    // The closing curve runs from the last anchor back to the first. Four anchors give three
    // curves when open and four when closed.
    if (closed)
        addCurve(segments[m - 1], segments[0]);
    return s.annotatorDrawer->DrawBezierRun(message->drawer, start, curves, closed, false);
}

ai::Err TraceAnnoteTexteEtiquette(ai::AnnotatorMessage* message, const ai::RGBColour16& colour) {
    ai::Suites& s = ai::suites();
    const ai::IntPoint p = toView(s, message->view, label.PosTexteAnno);
    // A box 100 pixels wide and 12 high, starting 12 pixels to the right of the anchor so that the
    // text stays clear of it.
    const ai::IntRect box{p.h + 12, p.v - 8, p.h + 112, p.v + 4};
    if (const ai::Err e = s.annotatorDrawer->SetColor(message->drawer, colour))
        return e;
    if (const ai::Err e = s.annotatorDrawer->SetFontPreset(message->drawer, 0))
        return e;
    const std::string text = nextLabelText();
    // Text that is too long is skipped and reported as success, so toolAnnotate still goes on to
    // the hover mark.
    if (text.size() >= kMaxAnnotationText)
        return ai::kNoErr;
    noteMark(box);
    return s.annotatorDrawer->DrawTextAligned(message->drawer, text, ai::DrawerAlign::Near,
                                              ai::DrawerAlign::Centre, box);
}

ai::Err toolAnnotate(ai::AnnotatorMessage* message) {
    ai::Suites& s = ai::suites();
    ai::LayerHandle layer;
    ai::RGBColour16 layerColour;
    if (const ai::Err e = s.layer->GetCurrentLayer(&layer))
        return e;
    if (const ai::Err e = s.layer->GetLayerColour(layer, &layerColour))
        return e;
    // This comes before the marks are forgotten: if it fails, the rectangle of the previous pass
    // is still there for InvalAnnotator.
    const ai::Err invalidated = invalidateWholeView(message->view);
    if (invalidated != ai::kNoErr)
        return invalidated;
    gHasMarks = false;
    // Without smart guides nothing is drawn; a message without a drawer has nothing to draw on.
    if (!s.cursorSnap->UseSmartGuides(message->view) || message->drawer.isNull())
        return invalidated;

    if (const ai::Err e = TraceAnnoteTexteEtiquette(message, smartGuideColour(s)))
        return e;
    // The order sets the priority: a point hides a segment, and a segment hides a path.
    if (label.SurPoint)
        return traceAnnotePoint(message, layerColour);
    if (label.SurSegment)
        return TraceAnnoteSegment(message, label.Provis, label.Provis2, layerColour);
    // The handle was stored by an earlier hover and its art may have been deleted since, so it is
    // checked before the path is read.
    if (label.SurBezier && s.art->ValidArt(label.SurChemin, true))
        return TraceAnnoteCourbeEntiereBezier(message, layerColour, 1.0, label.SurChemin);
    return ai::kNoErr;
}

// The whole-view invalidations already cover every mark; what the host asks for here is the
// area of the marks the last pass drew, so that marks left where the cursor was are erased.
ai::Err InvalAnnotator(ai::AnnotatorMessage* message) {
    if (!gHasMarks)
        return ai::kNoErr;
    return ai::suites().annotator->InvalAnnotationRect(message->view, &gMarks);
}

} // namespace zor
