// Reading an existing label back so that the tool can rebuild it with the current settings.
#include <algorithm>

#include "construction/host_access.h"
#include "construction/structure.h"
#include "settings/figures.h"
#include "settings/settings.h"

namespace zor {
namespace {

bool isGroup(ai::Suites& s, ai::ArtHandle art) {
    ai::ArtType type = ai::ArtType::Unknown;
    return !art.isNull() && s.art->GetArtType(art, &type) == ai::kNoErr &&
           type == ai::ArtType::Group;
}

bool hasTag(ai::Suites& s, ai::ArtHandle art, const char* tag) {
    return s.tag->GetTag(art, tag, ai::TagSuite::kStringType, nullptr) == ai::kNoErr;
}

bool segmentPoint(ai::Suites& s, ai::ArtHandle path, int16_t index, ai::RealPoint* point) {
    int16_t count = 0;
    if (s.path->GetPathSegmentCount(path, &count) != ai::kNoErr || index >= count)
        return false;
    ai::PathSegment segment;
    if (s.path->GetPathSegments(path, index, 1, &segment) != ai::kNoErr)
        return false;
    *point = segment.p;
    return true;
}

// The start of pole i (its segment 0), or the point left as it was when the pole has none.
PointF poleStart(ai::Suites& s, int i, PointF fallback) {
    ai::RealPoint p;
    return segmentPoint(s, label.AHHampe[i], 0, &p) ? PointF(p) : fallback;
}

// The tip of an arrowhead path, or the pole's start when the path has no anchor.
PointF arrowheadTip(ai::Suites& s, ai::ArtHandle arrowhead, int i) {
    ai::RealPoint tip;
    if (readArrowheadTip(s, arrowhead, &tip))
        return PointF(tip);
    return poleStart(s, i, label.Clic[i]);
}

// Reads the arrowhead paths from the first child on; arrows without one take their pole's
// start.
void readTips(ai::Suites& s, ai::ArtHandle arrows, bool keepPaths) {
    ai::ArtHandle child;
    s.art->GetArtFirstChild(arrows, &child);
    const int n = label.NombrePointesMultiples;
    for (int i = 0; i < n; ++i) {
        if (child.isNull()) {
            // A damaged label with fewer arrowheads than poles: the missing ones are made.
            label.Clic[i] = poleStart(s, i, label.Clic[i]);
            label.AHBout[i] = {};
            if (keepPaths && s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom,
                                           arrows, &label.AHBout[i]) == ai::kNoErr)
                setTipTag(label.AHBout[i]);
            continue;
        }
        label.Clic[i] = arrowheadTip(s, child, i);
        label.AHBout[i] = keepPaths ? child : ai::ArtHandle{};
        s.art->GetArtSibling(child, &child);
    }
}

// Step 2: the shape path below the text follows the chosen shape.
ai::Err adaptShape(ai::Suites& s, ai::ArtHandle belowText) {
    if (isGroup(s, belowText) || belowText.isNull()) {
        label.AHEtiquette = {};
        return settings.NumeroEtiq != kShapeNone ? CreationTraceEtiquette() : ai::kNoErr;
    }
    if (settings.NumeroEtiq == kShapeNone) {
        s.art->DisposeArt(belowText);
        label.AHEtiquette = {};
        return ai::kNoErr;
    }
    label.AHEtiquette = belowText;
    return s.art->SetArtName(belowText, kNameShape);
}

// Step 4: which pole is dragged, and whether the drag moves the whole label.
void findDraggedPole(ai::Suites& s, const ai::HitData& hit, const ai::ToolMessage* message) {
    if (message == nullptr)
        return;
    ai::HitData test;
    if (s.hitTest->HitTest(message->cursor, ai::kAllNoFillHitRequest, settings.DistanceMagnetisme,
                           &test) != ai::kNoErr ||
        !test.hit || test.type != ai::kSegmentHitType)
        return;
    for (int i = 0; i < label.NombrePointesMultiples; ++i) {
        if (label.AHHampe[i] != hit.art)
            continue;
        label.NumHampeAMod = static_cast<int8_t>(i);
        ai::RealPoint start, end;
        if (segmentPoint(s, label.AHHampe[i], 0, &start) &&
            segmentPoint(s, label.AHHampe[i], 1, &end) &&
            s.realMath->PointDistance(message->cursor, start) >
                s.realMath->PointDistance(message->cursor, end))
            label.ModifierToutesHampes = true;
    }
}

// Step 5, no "Arrows" group and arrowheads wanted: a new group at the bottom of the label.
ai::Err recreateArrowheads(ai::Suites& s) {
    if (const ai::Err e = s.art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnBottom,
                                        label.AHGroupe, &label.AHGroupePointes))
        return e;
    if (const ai::Err e = s.art->SetArtName(label.AHGroupePointes, kNameArrows))
        return e;
    // Each new path goes on top, so the last one made belongs to arrow 0.
    for (int i = label.NombrePointesMultiples - 1; i >= 0; --i) {
        label.Clic[i] = poleStart(s, i, label.Clic[i]);
        if (s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, label.AHGroupePointes,
                          &label.AHBout[i]) != ai::kNoErr)
            label.AHBout[i] = {};
    }
    PointesParDefaut(settings.NumeroFleche, s.realMath);
    ActualiseTags();
    return ai::kNoErr;
}

} // namespace

bool readArrowheadTip(ai::Suites& s, ai::ArtHandle arrowhead, ai::RealPoint* tip) {
    ai::RealPoint a, b;
    if (hasTag(s, arrowhead, kTagTipFirst)) {
        if (segmentPoint(s, arrowhead, 0, &a)) {
            *tip = a;
            return true;
        }
    } else if (hasTag(s, arrowhead, kTagTipCentre)) {
        if (segmentPoint(s, arrowhead, 0, &a) && segmentPoint(s, arrowhead, 2, &b)) {
            *tip = PointF(floatPoint((a.h + b.h) / 2, (a.v + b.v) / 2));
            return true;
        }
    } else if (segmentPoint(s, arrowhead, 1, &a)) {
        *tip = a;
        return true;
    }
    if (!segmentPoint(s, arrowhead, 0, &a))
        return false;
    *tip = a;
    return true;
}

ai::Err RecuperationTraces(const ai::HitData& hit, const ai::ToolMessage* message) {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;

    // Step 1: pole → "Poles" → label group. Anything else is not a label.
    ai::ArtHandle poles, group, text;
    if (!artExists(*s, hit.art) || s->art->GetArtParent(hit.art, &poles) != ai::kNoErr ||
        !isGroup(*s, poles) || s->art->GetArtParent(poles, &group) != ai::kNoErr ||
        !isGroup(*s, group) || s->art->GetArtFirstChild(group, &text) != ai::kNoErr ||
        text.isNull() || text == poles)
        return ai::kBadArtErr;
    label.AHGroupe = group;
    label.AHGroupeTraits = poles;

    // Step 2: the text, then the shape below it.
    label.AHTexte = text;
    ai::ArtHandle belowText;
    s->art->GetArtSibling(text, &belowText);
    if (const ai::Err e = adaptShape(*s, belowText))
        return e;

    // Step 3: the poles, at most as many as a label holds arrows.
    ai::ArtHandle pole;
    s->art->GetArtFirstChild(poles, &pole);
    int n = 0;
    for (; !pole.isNull() && n < kMaxArrows; ++n) {
        label.AHHampe[n] = pole;
        s->art->GetArtSibling(pole, &pole);
    }
    label.NombrePointesMultiples = static_cast<int8_t>(n);

    findDraggedPole(*s, hit, message);

    // Step 5: the arrowheads and the tips.
    ai::ArtHandle arrows;
    s->art->GetArtSibling(poles, &arrows);
    const bool withArrowheads = settings.Zoom != 0;
    if (isGroup(*s, arrows)) {
        readTips(*s, arrows, withArrowheads);
        if (withArrowheads) {
            label.AHGroupePointes = arrows;
        } else {
            s->art->DisposeArt(arrows);
            label.AHGroupePointes = {};
        }
        return ai::kNoErr;
    }
    if (withArrowheads)
        return recreateArrowheads(*s);
    label.AHGroupePointes = {};
    for (int i = 0; i < n; ++i) {
        label.Clic[i] = poleStart(*s, i, label.Clic[i]);
        label.AHBout[i] = {};
    }
    return ai::kNoErr;
}

} // namespace zor
