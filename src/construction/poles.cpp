/*
 * Computes the anchors of each arrow's pole from its tip and either its angle or the cursor, then
 * writes them as corner segments into the arrow's path. The three drawing functions differ in
 * direction and in which pole gets the extra anchor that reaches the label, and all finish in
 * writePole. Each stores its start in label.DebutHampe, so that field describes the latest pole
 * drawn. Oblique poles also share label.FinHampe, which arrow 0 sets and the others read, so arrow
 * 0 must be drawn first.
 */
#include "construction/poles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "construction/host_access.h"

namespace zor {
namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

ai::Err writePole(ai::Suites& s, const ai::ArtHandle& path,
                  const std::vector<ai::PathSegment>& segments) {
    if (const ai::Err e = s.pathStyle->SetPathStyle(path, settings.StyleHampe))
        return e;
    // Setting the count before writing makes the path match the list: a pole going from three
    // anchors to two keeps no old third one.
    const auto count = static_cast<int16_t>(segments.size());
    if (const ai::Err e = s.path->SetPathSegmentCount(path, count))
        return e;
    return s.path->SetPathSegments(path, 0, count, segments.data());
}

int arrowCount() {
    // Clamping keeps n - 1 a valid index into the arrow arrays even when the stored count is 0 or
    // too large.
    return std::clamp<int>(label.NombrePointesMultiples, 1, kMaxArrows);
}

// The pole of a multiple label that carries the turn or the tie line and the label.
int mainPoleIndex() {
    return label.FlagOrientation ? arrowCount() - 1 : 0;
}

} // namespace

bool referencePole(ai::Suites& s, ai::RealPoint* p, ai::RealPoint* q) {
    const int n = std::clamp<int>(label.NombrePointesMultiples, 1, kMaxArrows);
    const ai::ArtHandle pole = label.AHHampe[label.FlagOrientation ? n - 1 : 0];
    int16_t count = 0;
    if (!artExists(s, pole) || s.path->GetPathSegmentCount(pole, &count) != ai::kNoErr || count < 2)
        return false;
    // Reads the final pair in path order: with three anchors these are segments 1 and 2, so
    // last[1] is the attachment point.
    ai::PathSegment last[2];
    if (s.path->GetPathSegments(pole, static_cast<int16_t>(count - 2), 2, last) != ai::kNoErr)
        return false;
    *q = last[0].p;
    *p = last[1].p;
    return true;
}

PointF startOfPole(PointF tip, double theta) {
    const double zoom = std::max(settings.Zoom, 0.0);
    const double dx = settings.DebutTraitSegment.h;
    const double dy = settings.DebutTraitSegment.v;
    // Zoom is a percentage: offsets of 3 and 4 at 50 give 0.5 * 5 = 2.5 away from the tip. At zero
    // or less the pole starts on the tip itself.
    const double r = zoom * 0.01 * std::sqrt(dx * dx + dy * dy);
    return floatPoint(tip.h + r * std::cos(theta), tip.v + r * std::sin(theta));
}

ai::Err TraceHampeNormale(int i, const ai::ArtHandle& path) {
    ai::Suites* s = hostSuites();
    // A bad index or a vanished path counts as nothing to draw: it reports no error and leaves
    // label unchanged.
    if (s == nullptr || i < 0 || i >= kMaxArrows || !artExists(*s, path))
        return ai::kNoErr;
    const float a = label.AngleHampe[i];
    const PointF tip = label.Clic[i];
    const PointF start = startOfPole(tip, radians(a));
    label.DebutHampe = start;
    std::vector<ai::PathSegment> segments{cornerSegment(start)};

    if (i != 0) {
        // Every pole of a multiple label meets the first one at its end.
        segments.push_back(cornerSegment(label.FinHampe));
        return writePole(*s, path, segments);
    }
    const double length = label.LongueurHampe[i];
    const double tie = settings.LongueurAttache;
    const ai::RealPoint end =
        floatPoint(tip.h + length * std::cos(radians(a)), tip.v + length * std::sin(radians(a)));
    // Kept for the other arrows, whose poles end at this point and not at the far end of the tie
    // line.
    label.FinHampe = end;
    // One segment covers pole and tie here: from a tip at x 0, length 50 and tie 10 put the last
    // anchor at 60 for angle 0, or at -60 for 180.
    if (a == 0 || a == 180 || a == 360) {
        // A horizontal pole: the tie line prolongs it.
        segments.push_back(cornerSegment(a == 180 ? end.h - tie : end.h + tie, end.v));
    } else if (tie == 0 && (a == 90 || a == 270)) {
        // A vertical pole without a tie needs no third anchor, which would only repeat its end.
        segments.push_back(cornerSegment(end));
    } else {
        segments.push_back(cornerSegment(end));
        // The tie continues to the side the pole leans to; exactly 90 and 270 count as right,
        // while 120 goes left.
        const bool pointsRight = a <= 90 || a >= 270;
        segments.push_back(cornerSegment(pointsRight ? end.h + tie : end.h - tie, end.v));
    }
    return writePole(*s, path, segments);
}

ai::Err TraceHampeHorizontale(int i, const ai::ArtHandle& path) {
    ai::Suites* s = hostSuites();
    if (s == nullptr || i < 0 || i >= kMaxArrows || !artExists(*s, path))
        return ai::kNoErr;
    const PointF tip = label.Clic[i];
    const PointF cursor = label.PositionCurseur;
    // A cursor at the tip's own x counts as left.
    const PointF start = startOfPole(tip, cursor.h > tip.h ? 0.0 : std::numbers::pi);
    label.DebutHampe = start;
    // With Zoom 0, a tip at (10, 20) and the cursor at (100, 50), the anchors are (10, 20) and
    // (100, 20), and the main pole adds (100, 50).
    std::vector<ai::PathSegment> segments{cornerSegment(start), cornerSegment(cursor.h, start.v)};
    if (i == mainPoleIndex())
        segments.push_back(cornerSegment(cursor));
    return writePole(*s, path, segments);
}

ai::Err TraceHampeVerticale(int i, const ai::ArtHandle& path) {
    ai::Suites* s = hostSuites();
    if (s == nullptr || i < 0 || i >= kMaxArrows || !artExists(*s, path))
        return ai::kNoErr;
    const int n = arrowCount();
    const float first = label.Clic[0].h;
    const float last = label.Clic[n - 1].h;
    // The main pole is chosen so that its horizontal part passes over the other poles' ends;
    // with the label on the left of tips running leftwards the arrows are taken in reverse.
    int mainPole = n - 1;
    int mainTip = n - 1;
    int tipIndex = i;
    if (label.FlagOrientation) {
        if (last > first)
            mainPole = mainTip = 0;
    } else if (first > last) {
        mainTip = 0;
        // Reversal still gives each pole its own tip: with three arrows, poles 0, 1 and 2 take
        // tips 2, 1 and 0, so the main pole 2 starts from tip 0.
        tipIndex = n - 1 - i;
    }
    const bool isMain = i == mainPole;
    if (isMain)
        tipIndex = mainTip;
    const PointF tip = label.Clic[tipIndex];
    const PointF cursor = label.PositionCurseur;
    // The start moves from the tip towards the cursor's v; an equal v takes the negative
    // direction.
    const PointF start =
        startOfPole(tip, cursor.v > tip.v ? std::numbers::pi / 2 : -std::numbers::pi / 2);
    label.DebutHampe = start;
    std::vector<ai::PathSegment> segments{cornerSegment(start), cornerSegment(tip.h, cursor.v)};
    if (isMain)
        segments.push_back(cornerSegment(cursor));
    return writePole(*s, path, segments);
}

} // namespace zor
