/*
 * Finds labels in the artwork by their structure and reads each into a LabelArt. findLabels goes
 * through the layers and hands each layer's top group to collect, which descends into nested
 * groups until isLabelGroup accepts one; readLabel then gathers its parts, pole tips and split
 * text. The records are a snapshot: they hold handles and copied texts, and do not follow later
 * changes to the artwork. The parent walks, isInside and labelGroupOf, go the other way, from a
 * piece of art up to what holds it.
 */
#include "labelset/label_scan.h"

#include <QString>

#include "construction/panel_fields.h"
#include "construction/structure.h"
#include "settings/settings.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

struct LabelTextFrame {
    std::string before, after;
};

// A null handle or a failed call gives Unknown, so callers compare types without a null check of
// their own.
ai::ArtType typeOf(ai::Suites& s, ai::ArtHandle art) {
    ai::ArtType type = ai::ArtType::Unknown;
    if (art.isNull() || s.art->GetArtType(art, &type) != ai::kNoErr)
        return ai::ArtType::Unknown;
    return type;
}

// A default name counts as no name, so a comparison with kNamePoles or kNameShape matches only a
// name that was set.
std::string nameOf(ai::Suites& s, ai::ArtHandle art) {
    std::string name;
    bool isDefault = true;
    if (s.art->GetArtName(art, &name, &isDefault) != ai::kNoErr || isDefault)
        return {};
    return name;
}

std::vector<ai::ArtHandle> childrenOf(ai::Suites& s, ai::ArtHandle group) {
    std::vector<ai::ArtHandle> out;
    ai::ArtHandle child;
    s.art->GetArtFirstChild(group, &child);
    for (; !child.isNull(); s.art->GetArtSibling(child, &child))
        out.push_back(child);
    return out;
}

// Only the result code matters here; the tag's text is not asked for.
bool hasTag(ai::Suites& s, ai::ArtHandle art, const char* tag) {
    return s.tag->GetTag(art, tag, ai::TagSuite::kStringType, nullptr) == ai::kNoErr;
}

// The "Poles" group of a label group: a group of that name whose children are tagged paths.
ai::ArtHandle polesGroupOf(ai::Suites& s, ai::ArtHandle group) {
    for (const ai::ArtHandle child : childrenOf(s, group)) {
        if (typeOf(s, child) != ai::ArtType::Group || nameOf(s, child) != kNamePoles)
            continue;
        // The first child stands for the rest: the others are not checked for the tag. An empty
        // group of that name is passed over and the search goes on with the next child.
        const std::vector<ai::ArtHandle> poles = childrenOf(s, child);
        if (!poles.empty() && hasTag(s, poles.front(), kTagPole))
            return child;
    }
    return {};
}

// A failure gives an empty text, which splitLabelText turns into a label without a value.
std::string textContents(ai::Suites& s, ai::ArtHandle text) {
    ai::TextRange range;
    std::string utf8;
    if (s.textFrame->GetTextRange(text, &range) != ai::kNoErr ||
        s.textRange->GetContents(range, &utf8) != ai::kNoErr)
        return {};
    return utf8;
}

// A pole's first anchor is its tip end; its last anchor is the end at the label.
ai::RealPoint poleStart(ai::Suites& s, ai::ArtHandle pole) {
    const std::vector<ai::PathSegment> segments = pathSegments(s, pole);
    return segments.empty() ? ai::RealPoint{} : segments.front().p;
}

// The group must already have passed isLabelGroup: that guarantees a first child of type text for
// parts.front() and a Poles group that is not null.
LabelArt readLabel(ai::Suites& s, ai::ArtHandle group, ai::LayerHandle layer, bool editable,
                   const LabelTextFrame& frame) {
    LabelArt out;
    out.group = group;
    out.layer = layer;
    out.editable = editable;
    out.poles = polesGroupOf(s, group);
    const std::vector<ai::ArtHandle> parts = childrenOf(s, group);
    out.text = parts.front();
    // If several parts carry the same name, the last one in the child list is kept.
    for (const ai::ArtHandle part : parts) {
        if (typeOf(s, part) == ai::ArtType::Path && nameOf(s, part) == kNameShape)
            out.shape = part;
        if (typeOf(s, part) == ai::ArtType::Group && nameOf(s, part) == kNameArrows)
            out.arrows = part;
    }
    out.poleList = childrenOf(s, out.poles);
    if (!out.arrows.isNull())
        out.arrowList = childrenOf(s, out.arrows);
    // Poles and arrowheads are paired by index. The pole's start is the tip unless an arrowhead at
    // the same index supplies another, so tips ends up as long as poleList even when arrowList is
    // shorter or empty.
    for (std::size_t i = 0; i < out.poleList.size(); ++i) {
        ai::RealPoint tip = poleStart(s, out.poleList[i]);
        if (i < out.arrowList.size())
            readArrowheadTip(s, out.arrowList[i], &tip);
        out.tips.push_back(tip);
    }
    out.contents = textContents(s, out.text);
    out.value = splitLabelText(out.contents, frame.before, frame.after);
    return out;
}

// Walks a group's children from the bottom of the stack up, collecting labels and looking
// into other groups.
void collect(ai::Suites& s, ai::ArtHandle group, ai::LayerHandle layer, bool editable,
             const LabelTextFrame& frame, std::vector<LabelArt>* labels) {
    const std::vector<ai::ArtHandle> children = childrenOf(s, group);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (typeOf(s, *child) != ai::ArtType::Group)
            continue;
        // A label is not searched further, so a label nested inside another one is not listed.
        if (isLabelGroup(s, *child))
            labels->push_back(readLabel(s, *child, layer, editable, frame));
        else
            collect(s, *child, layer, editable, frame, labels);
    }
}

} // namespace

std::vector<ai::PathSegment> pathSegments(ai::Suites& s, ai::ArtHandle path) {
    int16_t count = 0;
    if (s.path->GetPathSegmentCount(path, &count) != ai::kNoErr || count <= 0)
        return {};
    std::vector<ai::PathSegment> segments(static_cast<std::size_t>(count));
    if (s.path->GetPathSegments(path, 0, count, segments.data()) != ai::kNoErr)
        return {};
    return segments;
}

bool isInside(ai::Suites& s, ai::ArtHandle art, ai::ArtHandle container) {
    // The walk starts at the art itself, so art equal to container counts as inside. It ends at a
    // null parent, hence a null container gives false.
    for (ai::ArtHandle up = art; !up.isNull();) {
        if (up == container)
            return true;
        ai::ArtHandle parent;
        if (s.art->GetArtParent(up, &parent) != ai::kNoErr)
            return false;
        up = parent;
    }
    return false;
}

bool isSelected(ai::Suites& s, const LabelArt& label, const std::vector<ai::ArtHandle>& selected) {
    // Both directions are tested: the selection may be a group around the label, or just a part of
    // it such as its text.
    for (const ai::ArtHandle a : selected) {
        if (isInside(s, label.group, a) || isInside(s, a, label.group))
            return true;
    }
    return false;
}

bool isLabelGroup(ai::Suites& s, ai::ArtHandle group) {
    if (typeOf(s, group) != ai::ArtType::Group)
        return false;
    ai::ArtHandle first;
    // A group without children leaves first null, which typeOf reports as Unknown, so it is
    // rejected before the costlier search for poles.
    if (s.art->GetArtFirstChild(group, &first) != ai::kNoErr ||
        typeOf(s, first) != ai::ArtType::Text)
        return false;
    return !polesGroupOf(s, group).isNull();
}

ai::ArtHandle labelGroupOf(ai::Suites& s, ai::ArtHandle art) {
    // Going upwards from the art, the innermost enclosing label is the one returned.
    for (ai::ArtHandle up = art; !up.isNull();) {
        if (isLabelGroup(s, up))
            return up;
        ai::ArtHandle parent;
        if (s.art->GetArtParent(up, &parent) != ai::kNoErr)
            return {};
        up = parent;
    }
    return {};
}

ai::Err findLabels(ai::Suites& s, const std::string& before, const std::string& after,
                   std::vector<LabelArt>* labels) {
    labels->clear();
    const LabelTextFrame frame{before, after};
    int32_t count = 0;
    if (const ai::Err e = s.layer->CountLayers(&count))
        return e;
    // The highest index is the bottom layer, so counting down gives drawing order. An error on the
    // way returns at once and leaves the labels found so far in the list.
    for (int32_t n = count - 1; n >= 0; --n) {
        ai::LayerHandle layer;
        ai::ArtHandle group;
        if (const ai::Err e = s.layer->GetNthLayer(n, &layer))
            return e;
        if (const ai::Err e = s.layer->GetFirstArtOfLayer(layer, &group))
            return e;
        bool editable = false;
        s.layer->GetLayerEditable(layer, &editable);
        collect(s, group, layer, editable, frame, labels);
    }
    return ai::kNoErr;
}

ai::Err findLabels(ai::Suites& s, std::vector<LabelArt>* labels) {
    QString before, after;
    // A panel field that cannot be read falls back to the stored setting, which is Mac Roman and
    // is converted so that both sources end up as UTF-8.
    if (!readPanelField(kFieldTextBefore, &before))
        before = tk::fromMacRoman(settings.PtrTexteAvant);
    if (!readPanelField(kFieldTextAfter, &after))
        after = tk::fromMacRoman(settings.PtrTexteApres);
    return findLabels(s, before.toStdString(), after.toStdString(), labels);
}

ai::RealRect labelBox(ai::Suites& s, const LabelArt& label) {
    ai::RealRect box{};
    const ai::ArtHandle art = label.shape.isNull() ? label.text : label.shape;
    s.art->GetArtBounds(art, &box);
    return box;
}

} // namespace zor
