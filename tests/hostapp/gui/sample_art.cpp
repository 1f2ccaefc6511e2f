/*
 * Adds three paths and one line of point text to a document at fixed places, with fixed styles, so
 * the drawing is the same on every run. The paths go through one helper that creates the art and
 * then fills it in by its handle; the text is set up directly.
 */
#include "sample_art.h"

namespace rvtest {

namespace {

// Both handles sit on the anchor, so a side between two such points is straight until a caller
// moves a handle.
ai::PathSegment at(double x, double y) {
    return ai::PathSegment{{x, y}, {x, y}, {x, y}, true};
}

void path(rvhost::Document& doc, std::vector<ai::PathSegment> segs, bool closed,
          const ai::PathStyle& style) {
    ai::ArtHandle art;
    doc.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &art);
    doc.setSegments(art, segs);
    doc.setPathClosed(art, closed);
    doc.setPathStyle(art, style);
}

} // namespace

void drawSampleArt(rvhost::Document& doc) {
    ai::PathStyle filled;
    filled.fillPaint = true;
    filled.fill = ai::Colour{ai::ColourKind::RGB, {0.9f, 0.35f, 0.2f, 0}};
    filled.stroke = ai::Colour{ai::ColourKind::Gray, {1, 0, 0, 0}};
    filled.width = 4;
    filled.join = ai::LineJoin::Round;
    path(doc, {at(80, 500), at(280, 500), at(280, 700), at(80, 700)}, true, filled);

    ai::PathStyle cmyk;
    cmyk.fillPaint = true;
    cmyk.fill = ai::Colour{ai::ColourKind::Process, {0.8f, 0.1f, 0, 0.1f}};
    cmyk.strokePaint = false;
    ai::PathSegment a = at(420, 520), b = at(520, 700);
    // Only the side from a to b curves, with control points (420, 640) and (560, 560). The handles
    // of the other two sides stay on their anchors.
    a.out = {420, 640};
    b.in = {560, 560};
    path(doc, {a, b, at(340, 680)}, true, cmyk);

    ai::PathStyle dashed;
    dashed.stroke = ai::Colour{ai::ColourKind::RGB, {0.1f, 0.3f, 0.8f, 0}};
    dashed.width = 6;
    dashed.cap = ai::LineCap::Round;
    dashed.dash = {12, 10};
    path(doc, {at(60, 420), at(300, 300), at(540, 420)}, false, dashed);

    ai::ArtHandle text;
    doc.newPointText(ai::PaintOrder::InsideOnTop, {}, ai::TextOrientation::Horizontal, {100, 200},
                     &text);
    doc.setTextContents(text, "Rovavu 12");
    rvhost::CharStyle chars;
    chars.size = 48;
    chars.fill = ai::Colour{ai::ColourKind::Gray, {0.7f, 0, 0, 0}};
    doc.setCharStyle(text, chars);
}

} // namespace rvtest
