/*
 * Builds and tags the host art that makes up one label, keeping its handles in the shared label
 * record and taking its choices from settings. CreationGroupes has to come first, since the text
 * frame goes into the group it makes and the arrow paths into the two subgroups. The text frame in
 * turn must exist before CreationTraceEtiquette, which places the shape relative to it. The tag
 * functions then record on each arrowhead where its tip lies, following the current figure. Host
 * failures are mostly passed up as they come, and art created before a failure stays in the
 * document.
 */
#include "construction/structure.h"

#include <algorithm>
#include <string>

#include "construction/host_access.h"
#include "settings/settings.h"

namespace zor {
namespace {

// Only the rectangle looks at Radius, whose sign selects one of three names. An unknown shape
// number gets the same name as no shape.
const char* groupNameForShape() {
    switch (settings.NumeroEtiq) {
    case kShapeRectangle:
        if (settings.Radius > 0)
            return "Label (round rectangle +)";
        if (settings.Radius < 0)
            return "Label (round rectangle -)";
        return "Label (rectangle)";
    case kShapeEllipse:
        return "Label (ellipse)";
    case kShapeTrapezoid:
        return "Lable (trapezoid)"; // spelled so: documents already carry this name
    case kShapeCustom:
        return "Label (customized)";
    default:
        return "Label (without)";
    }
}

// A failed query counts as not editable, so the caller treats such a layer as locked.
bool layerEditable(ai::Suites& s, ai::LayerHandle layer) {
    bool editable = false;
    return s.layer->GetLayerEditable(layer, &editable) == ai::kNoErr && editable;
}

ai::Err lockedLayer(ai::Suites& s) {
    s.user->MessageAlert(kLockedLayerAlert);
    return ai::kLockedErr;
}

// The layer titled NomDuCalqueDefaut, or a null handle when there is none.
ai::Err findLabelsLayer(ai::Suites& s, ai::LayerHandle* found) {
    *found = {};
    int32_t count = 0;
    if (const ai::Err e = s.layer->CountLayers(&count))
        return e;
    // A layer that cannot be read or compared is skipped and does not end the search. If several
    // layers carry the title, the one with the lowest index wins.
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        std::string title;
        if (s.layer->GetNthLayer(n, &layer) != ai::kNoErr ||
            s.layer->GetLayerTitle(layer, &title) != ai::kNoErr)
            continue;
        // Starts at a value that means different, so only a comparison that writes 0 counts as a
        // match.
        int32_t order = 1;
        if (s.unicodeString->Compare(title, settings.NomDuCalqueDefaut, &order) == ai::kNoErr &&
            order == 0) {
            *found = layer;
            return ai::kNoErr;
        }
    }
    return ai::kNoErr;
}

// The layer rule: the current layer, or the labels layer found by title or made above all.
ai::Err chooseLayer(ai::Suites& s, ai::LayerHandle* chosen) {
    ai::LayerHandle current;
    if (const ai::Err e = s.layer->GetCurrentLayer(&current))
        return e;
    // The current layer must be editable even when the label is going to a separate layer.
    if (!layerEditable(s, current))
        return lockedLayer(s);
    if (!settings.CalqueSepareDefaut) {
        *chosen = current;
        return ai::kNoErr;
    }
    ai::LayerHandle labels;
    if (const ai::Err e = findLabelsLayer(s, &labels))
        return e;
    // An existing labels layer that is locked stops the creation; no second layer of that title is
    // made.
    if (!labels.isNull()) {
        if (!layerEditable(s, labels))
            return lockedLayer(s);
        *chosen = labels;
        return ai::kNoErr;
    }
    if (const ai::Err e = s.layer->InsertLayer({}, ai::PaintOrder::Above, &labels))
        return e;
    // If setting the title fails, the new layer stays in the document without it, and a later
    // search by title will not find it.
    if (const ai::Err e = s.layer->SetLayerTitle(labels, settings.NomDuCalqueDefaut))
        return e;
    *chosen = labels;
    return ai::kNoErr;
}

// The handle is stored before the name is set, so after a naming failure *group already refers to
// the new group.
ai::Err newNamedGroup(ai::Suites& s, ai::ArtHandle parent, const char* name, ai::PaintOrder order,
                      ai::ArtHandle* group) {
    if (const ai::Err e = s.art->NewArt(ai::ArtType::Group, order, parent, group))
        return e;
    return s.art->SetArtName(*group, name);
}

// Asks only whether the tag is present: no place is given for its value. Any error counts as
// absent.
bool hasTag(ai::Suites& s, ai::ArtHandle art, const char* tag) {
    return s.tag->GetTag(art, tag, ai::TagSuite::kStringType, nullptr) == ai::kNoErr;
}

// Every tag gets the same value; the information lies in the tag's name.
ai::Err putTag(ai::Suites& s, ai::ArtHandle art, const char* tag) {
    return s.tag->SetTag(art, tag, ai::TagSuite::kStringType, kTagValue);
}

} // namespace

ai::Err AdapteNomGroupe() {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    return s->art->SetArtName(label.AHGroupe, groupNameForShape());
}

ai::Err CreationGroupes(const ai::ToolMessage*) {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    ai::LayerHandle layer;
    // The layer is settled before anything is disposed of or created, so a locked layer leaves the
    // previous label untouched.
    if (const ai::Err e = chooseLayer(*s, &layer))
        return e;
    ai::ArtHandle layerGroup;
    if (const ai::Err e = s->layer->GetFirstArtOfLayer(layer, &layerGroup))
        return e;

    // A label abandoned before its first arrow leaves an empty group behind.
    if (artExists(*s, label.AHGroupe)) {
        // The old group goes only if the query succeeds and reports no child; a group with content
        // is kept, and the record simply moves on to the new one.
        ai::ArtHandle child;
        if (s->art->GetArtFirstChild(label.AHGroupe, &child) == ai::kNoErr && child.isNull())
            s->art->DisposeArt(label.AHGroupe);
    }

    if (const ai::Err e = s->art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop,
                                         layerGroup, &label.AHGroupe))
        return e;
    // Both subgroups are inserted on top, so the one created last, the poles, ends up above the
    // arrows. Swapping the two calls would swap the stacking.
    if (const ai::Err e = newNamedGroup(*s, label.AHGroupe, kNameArrows,
                                        ai::PaintOrder::InsideOnTop, &label.AHGroupePointes))
        return e;
    if (const ai::Err e = newNamedGroup(*s, label.AHGroupe, kNamePoles, ai::PaintOrder::InsideOnTop,
                                        &label.AHGroupeTraits))
        return e;
    return AdapteNomGroupe();
}

ai::Err CreationTraceEtiquette() {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    // Placed relative to AHTexte, so the text frame must already have been created.
    if (const ai::Err e = s->art->NewArt(ai::ArtType::Path, ai::PaintOrder::Below, label.AHTexte,
                                         &label.AHEtiquette))
        return e;
    return s->art->SetArtName(label.AHEtiquette, kNameShape);
}

ai::Err createTextFrame() {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    return s->textFrame->NewPointText(ai::PaintOrder::InsideOnTop, label.AHGroupe,
                                      ai::TextOrientation::Horizontal, {0, 0}, &label.AHTexte);
}

// The index is checked before either array is touched. Without an arrows group only the arrowhead
// is skipped, and the pole is still made. An error in the arrowhead part returns before the pole
// is created.
ai::Err createArrowPaths(int i) {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    if (i < 0 || i >= kMaxArrows)
        return ai::kBadParameterErr;
    if (artExists(*s, label.AHGroupePointes)) {
        if (const ai::Err e = s->art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop,
                                             label.AHGroupePointes, &label.AHBout[i]))
            return e;
        if (const ai::Err e = putTag(*s, label.AHBout[i], tipTagForFigure()))
            return e;
    }
    if (const ai::Err e = s->art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop,
                                         label.AHGroupeTraits, &label.AHHampe[i]))
        return e;
    return putTag(*s, label.AHHampe[i], kTagPole);
}

// FlechesPoints is tested first because one figure number serves both families:
// kFigureVectorOrCircle gives "FlTri" when it is set and "FlPo" when it is not.
const char* tipTagForFigure() {
    if (!settings.FlechesPoints)
        return kTagTipCentre;
    if (settings.NumeroFleche == kFigureVectorOrCircle ||
        settings.NumeroFleche == kFigureTriangleOrSquare)
        return kTagTipSecond;
    return kTagTipFirst;
}

ai::Err setTipTag(ai::ArtHandle arrowhead) {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return ai::kNoSuiteErr;
    const char* wanted = tipTagForFigure();
    // Comparing the pointers is enough here, because tipTagForFigure returns one of these same
    // constants. The outdated tags go first, so the arrowhead does not keep two competing tips.
    for (const char* tag : {kTagTipFirst, kTagTipSecond, kTagTipCentre}) {
        if (tag != wanted && hasTag(*s, arrowhead, tag))
            s->tag->RemoveTag(arrowhead, tag);
    }
    if (hasTag(*s, arrowhead, wanted))
        return ai::kNoErr;
    return putTag(*s, arrowhead, wanted);
}

void ActualiseTags() {
    ai::Suites* s = hostSuites();
    if (s == nullptr)
        return;
    const bool firstOrCustom = settings.NumeroFleche == kFigureElegantOrDisc ||
                               settings.NumeroFleche == kFigureCustomOrHollowSquare;
    const bool vectorOrTriangle = settings.NumeroFleche == kFigureVectorOrCircle ||
                                  settings.NumeroFleche == kFigureTriangleOrSquare;
    // The count is capped at kMaxArrows to keep the index inside AHBout; a count of zero or less
    // skips the loop.
    const int n = std::min<int>(label.NombrePointesMultiples, kMaxArrows);
    for (int i = 0; i < n; ++i) {
        const ai::ArtHandle arrowhead = label.AHBout[i];
        if (!artExists(*s, arrowhead))
            continue;
        for (const char* tag : {kTagTipCentre, kTagTipFirst}) {
            if (hasTag(*s, arrowhead, tag))
                s->tag->RemoveTag(arrowhead, tag);
        }
        // A figure number outside the four known ones leaves the arrowhead with neither of the two
        // tags removed above. Tagging errors are ignored, so one arrowhead cannot hold up the
        // rest.
        if (!settings.FlechesPoints && (firstOrCustom || vectorOrTriangle))
            putTag(*s, arrowhead, kTagTipCentre);
        else if (settings.FlechesPoints && firstOrCustom)
            putTag(*s, arrowhead, kTagTipFirst);
    }
}

// The existence test makes a repeated call on the same handle do nothing.
void DetruitTrace(const ai::ArtHandle& art) {
    ai::Suites* s = hostSuites();
    if (s != nullptr && artExists(*s, art))
        s->art->DisposeArt(art);
}

} // namespace zor
