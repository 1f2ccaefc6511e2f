/*
 * Continues and rewrites the numbering of the labels in the document. continueNumbering finds the
 * highest or lowest value in use and puts the one after it in the panel. renumberLabels filters
 * the labels, orders them and gives them successive values through retextLabel, which also refits
 * the box to the new text width. Both end by setting the next value in the settings and the panel
 * field together. Vertical coordinates grow upwards, and labels are passed as snapshots from
 * findLabels.
 */
#include "labelset/renumber.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "construction/numbering.h"
#include "construction/panel_fields.h"
#include "settings/settings.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

constexpr const char* kNothingToContinue = "There is no numbered label in the document.";
// stretchShape compares the label group's name with this to tell an ellipse from other shapes.
constexpr const char* kEllipseGroupName = "Label (ellipse)";

ai::RealPoint centreOf(const ai::RealRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The kind to count in: the panel's when some label has it, else the first label's.
ValueKind countingKind(const std::vector<LabelArt>& labels, ValueKind panelKind) {
    // With a panel kind of Number and labels A, 4, B the result is Number; with only A and b it is
    // UpperLetters, from the first label. None means that no label has a value.
    ValueKind first = ValueKind::None;
    for (const LabelArt& l : labels) {
        if (l.value.kind == ValueKind::None)
            continue;
        if (l.value.kind == panelKind)
            return panelKind;
        if (first == ValueKind::None)
            first = l.value.kind;
    }
    return first;
}

void orderByRows(ai::Suites& s, std::vector<LabelArt>* labels) {
    struct Placed {
        LabelArt label;
        ai::RealRect box;
    };
    std::vector<Placed> placed;
    for (LabelArt& l : *labels)
        placed.push_back({std::move(l), labelBox(s, l)});
    // Highest centre first. The stable sort keeps the drawing order of labels at the same height.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return centreOf(a.box).v > centreOf(b.box).v;
    });
    // A row holds the labels whose centre lies within half the height of its first label.
    labels->clear();
    for (std::size_t first = 0; first < placed.size();) {
        const double rowY = centreOf(placed[first].box).v;
        // Measured from the row's first label, so a slanting line of labels cannot drag the row
        // down. With a centre at 100 and a height of 20 the reach is 10: a label at 92 joins, one
        // at 88 starts a new row although it is just 4 lower. The minimum of 1 lets nearly level
        // labels share a row when the box is flat.
        const double reach = std::max(1.0, (placed[first].box.top - placed[first].box.bottom) / 2);
        std::size_t end = first + 1;
        while (end < placed.size() && rowY - centreOf(placed[end].box).v <= reach)
            ++end;
        // Within a row the order is left to right.
        std::stable_sort(
            placed.begin() + static_cast<std::ptrdiff_t>(first),
            placed.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Placed& a, const Placed& b) { return centreOf(a.box).h < centreOf(b.box).h; });
        for (std::size_t i = first; i < end; ++i)
            labels->push_back(std::move(placed[i].label));
        first = end;
    }
}

// The centre of everything drawn on the layers.
ai::RealPoint drawingCentre(ai::Suites& s) {
    // The layer of the parts list counts too. Without any art the centre is the origin.
    int32_t count = 0;
    s.layer->CountLayers(&count);
    bool any = false;
    ai::RealRect all{};
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        ai::ArtHandle group, child;
        ai::RealRect r;
        if (s.layer->GetNthLayer(n, &layer) != ai::kNoErr ||
            s.layer->GetFirstArtOfLayer(layer, &group) != ai::kNoErr ||
            s.art->GetArtFirstChild(group, &child) != ai::kNoErr || child.isNull() ||
            s.art->GetArtBounds(group, &r) != ai::kNoErr)
            continue;
        // The first rectangle replaces the zeros, which would otherwise draw the origin into the
        // union.
        if (!any)
            all = r;
        all = {std::min(all.left, r.left), std::max(all.top, r.top), std::max(all.right, r.right),
               std::min(all.bottom, r.bottom)};
        any = true;
    }
    return centreOf(all);
}

void orderClockwise(ai::Suites& s, std::vector<LabelArt>* labels) {
    const ai::RealPoint c = drawingCentre(s);
    // Clockwise from twelve o'clock: the angle from +y towards +x.
    auto angle = [&](const LabelArt& l) {
        const ai::RealPoint p = centreOf(labelBox(s, l));
        // The arguments are swapped from the usual y, x, which puts zero at the top and turns
        // clockwise. A label straight to the right gives pi / 2, one below gives pi, and one to
        // the left gives -pi / 2, which the next line turns into 3 pi / 2.
        const double a = std::atan2(p.h - c.h, p.v - c.v);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    // Each angle is worked out once and sorted with its index, so the sort does not ask for bounds
    // again and the labels are moved just once.
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t i = 0; i < labels->size(); ++i)
        keys.emplace_back(angle((*labels)[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LabelArt> out;
    for (const auto& k : keys)
        out.push_back(std::move((*labels)[k.second]));
    *labels = std::move(out);
}

std::string groupName(ai::Suites& s, ai::ArtHandle art) {
    std::string name;
    bool isDefault = true;
    s.art->GetArtName(art, &name, &isDefault);
    return name;
}

// Where the poles arrive: -1 on the left of the box, +1 on the right, 0 above or below it.
int attachedSide(ai::Suites& s, const LabelArt& label, const ai::RealRect& box) {
    if (label.poleList.empty())
        return 0;
    // The first pole decides for the whole label.
    const std::vector<ai::PathSegment> pole = pathSegments(s, label.poleList.front());
    if (pole.empty())
        return 0;
    // The last anchor is the end at the label. In a box from 0 to 40, an x up to 10 counts as
    // left, from 30 as right, and between them as above or below.
    const double x = pole.back().p.h;
    const double quarter = (box.right - box.left) / 4;
    if (x <= box.left + quarter)
        return -1;
    if (x >= box.right - quarter)
        return 1;
    return 0;
}

// Widens the shape by dw, keeping the side given fixed: anchors on the other side of the centre
// move with their control points (an ellipse is scaled instead, so it stays an ellipse).
ai::Err stretchShape(ai::Suites& s, const LabelArt& label, const ai::RealRect& box, int side,
                     double dw) {
    std::vector<ai::PathSegment> segments = pathSegments(s, label.shape);
    if (segments.empty())
        return ai::kNoErr;
    const double width = box.right - box.left;
    const double centre = (box.left + box.right) / 2;
    // The width test keeps the scale below from dividing by zero.
    const bool scaling = groupName(s, label.group) == kEllipseGroupName && width > 0;
    const double fixedX = side < 0 ? box.left : side > 0 ? box.right : centre;
    // Widening 40 by 10 gives 1.25; with the left side fixed at 0, a point at 40 goes to 50 and
    // one at 20 to 25.
    const double scale = scaling ? (width + dw) / width : 1;
    for (ai::PathSegment& seg : segments) {
        const double anchorX = seg.p.h;
        double dx = 0;
        // Moving whole anchors keeps rounded corners as they are, where scaling would distort
        // them. With the left side fixed, the right half moves by dw; with neither fixed, each
        // half moves outwards by dw / 2. An anchor exactly on the centre stays put.
        if (!scaling) {
            const bool right = anchorX > centre, left = anchorX < centre;
            if (side < 0 && right)
                dx = dw;
            else if (side > 0 && left)
                dx = -dw;
            else if (side == 0)
                dx = right ? dw / 2 : left ? -dw / 2 : 0;
        }
        for (ai::RealPoint* p : {&seg.p, &seg.in, &seg.out}) {
            p->h = scaling ? fixedX + (p->h - fixedX) * scale : p->h + dx;
        }
    }
    // The count came from an int16_t in pathSegments, so the cast loses nothing.
    return s.path->SetPathSegments(label.shape, 0, static_cast<int16_t>(segments.size()),
                                   segments.data());
}

ai::Err moveText(ai::Suites& s, ai::ArtHandle text, double dx) {
    if (dx == 0)
        return ai::kNoErr;
    ai::RealMatrix move;
    s.realMath->MatrixSetTranslate(&move, dx, 0);
    return s.transformArt->TransformArt(text, move, 1, ai::kTransformObjects);
}

} // namespace

bool continuedValue(const std::vector<LabelArt>& labels, const std::string& panelValue,
                    int32_t increment, std::string* next) {
    // An empty panel value counts as Number here.
    const ValueKind kind = countingKind(labels, kindOfPanelValue(panelValue));
    if (kind == ValueKind::None)
        return false;
    bool found = false;
    int64_t highest = 0, lowest = 0;
    for (const LabelArt& l : labels) {
        if (l.value.kind != kind)
            continue;
        // The first match sets both ends; starting from the zeros would make 0 the lowest value
        // even if no label had it.
        highest = found ? std::max(highest, l.value.rank) : l.value.rank;
        lowest = found ? std::min(lowest, l.value.rank) : l.value.rank;
        found = true;
    }
    if (!found)
        return false;
    // A negative increment goes on from the lowest value, a positive one from the highest: with 3,
    // 7 and 5 in use, -1 starts from 3 and 2 starts from 7.
    const std::string from = valueOfRank(increment < 0 ? lowest : highest, kind);
    const AutoValueStep step = nextAutoValue(from, increment);
    *next = step.outcome == AutoValueOutcome::Advanced ? step.next : from;
    return true;
}

ai::Err continueNumbering(bool tellUser) {
    ai::Suites* s = ai::gSuites;
    if (s == nullptr)
        return ai::kNoSuiteErr;
    std::vector<LabelArt> labels;
    if (const ai::Err e = findLabels(*s, &labels))
        return e;
    QString field;
    // The field is converted to Mac Roman, the encoding the setting is kept in.
    const std::string panelValue =
        readPanelField(kFieldTextAuto, &field) ? tk::toMacRomanLossy(field) : settings.PtrTexteAuto;
    std::string next;
    // With tellUser false, having nothing to continue counts as success and leaves the panel
    // alone.
    if (!continuedValue(labels, panelValue, settings.IncrementNbr, &next))
        return tellUser ? s->user->MessageAlert(kNothingToContinue) : ai::kNoErr;
    settings.PtrTexteAuto = next;
    settings.NombreAuto = kindOfValue(next) == ValueKind::Number;
    writePanelField(kFieldTextAuto, tk::fromMacRoman(next));
    return ai::kNoErr;
}

void orderLabels(ai::Suites& s, LabelOrder order, std::vector<LabelArt>* labels) {
    switch (order) {
    case LabelOrder::Creation:
        // findLabels already delivers the labels in drawing order.
        return;
    case LabelOrder::Reading:
        orderByRows(s, labels);
        return;
    case LabelOrder::Clockwise:
        orderClockwise(s, labels);
        return;
    }
}

std::string renumberProblem(const RenumberRequest& request) {
    const ValueKind kind = kindOfValue(request.start);
    if (kind == ValueKind::None)
        return "The start value must be a number or letters of one case.";
    // Rank 0 means failure for letters alone, since "0" is a valid start with that very rank.
    if (rankOfValue(request.start, kind) == 0 && kind != ValueKind::Number)
        return "The start value is too long.";
    if (kind == ValueKind::Number && request.start.size() > 10)
        return "The start value is too big (maximum 2 147 483 647).";
    if (request.increment == 0)
        return "The increment must not be 0.";
    return {};
}

ai::Err renumberLabels(const RenumberRequest& request, int* count) {
    *count = 0;
    ai::Suites* s = ai::gSuites;
    if (s == nullptr)
        return ai::kNoSuiteErr;
    // The request is checked again here, so a caller that did not ask renumberProblem gets an
    // error code instead of a partial run.
    if (!renumberProblem(request).empty())
        return ai::kBadParameterErr;
    std::vector<LabelArt> found, labels;
    if (const ai::Err e = findLabels(*s, &found))
        return e;
    // Numbers renumber the numbered labels, letters the labels lettered in the same case.
    const ValueKind kind = kindOfValue(request.start);
    // Stays empty when there is no selection suite; in the Selection scope no label then matches.
    std::vector<ai::ArtHandle> selected;
    if (request.scope == RenumberScope::Selection && s->selection != nullptr)
        s->selection->GetSelectedArt(&selected);
    for (LabelArt& l : found) {
        // Labels on locked layers are left out before ordering, so they use up no number in the
        // sequence.
        if (!l.editable || l.value.kind != kind)
            continue;
        if (request.scope == RenumberScope::Selection && !isSelected(*s, l, selected))
            continue;
        labels.push_back(std::move(l));
    }
    orderLabels(*s, request.order, &labels);
    const int64_t first = rankOfValue(request.start, kind);
    int64_t rank = first;
    for (const LabelArt& l : labels) {
        const std::string value = valueOfRank(rank, kind);
        if (value.empty())
            break; // the sequence left the values that can be written
        // On an error the labels already rewritten stay so, *count tells how many, and the panel
        // is not updated.
        if (const ai::Err e = retextLabel(*s, l, l.value.before + value + l.value.after))
            return e;
        ++*count;
        rank += request.increment;
    }
    const std::string next = valueOfRank(rank, kind);
    // The panel keeps its value when nothing was renumbered or the sequence has run out.
    if (*count > 0 && !next.empty()) {
        settings.PtrTexteAuto = next;
        settings.NombreAuto = kind == ValueKind::Number;
        writePanelField(kFieldTextAuto, tk::fromMacRoman(next));
    }
    return ai::kNoErr;
}

ai::Err retextLabel(ai::Suites& s, const LabelArt& label, const std::string& utf8) {
    ai::TextRange range;
    if (const ai::Err e = s.textFrame->GetTextRange(label.text, &range))
        return e;
    ai::CharFeatures chars;
    ai::ParaFeatures paragraph;
    // The features, the bounds and the box are read before the text is removed, because they
    // describe the old state that the new text is fitted to.
    s.textRange->GetCharFeatures(range, &chars);
    s.textRange->GetParaFeatures(range, &paragraph);
    ai::RealRect before{}, after{};
    s.art->GetArtBounds(label.text, &before);
    const ai::RealRect box = labelBox(s, label);
    if (const ai::Err e = s.textRange->RemoveText(range))
        return e;
    // Collapses the range to the insertion point, where the saved features are put back before the
    // new text goes in.
    range.end = range.start;
    s.textRange->SetLocalCharFeatures(range, chars);
    s.textRange->SetLocalParaFeatures(range, paragraph);
    if (const ai::Err e =
            s.textRange->InsertAfter(range, tk::toMacRomanLossy(QString::fromStdString(utf8))))
        return e;
    s.art->GetArtBounds(label.text, &after);
    const double dw = (after.right - after.left) - (before.right - before.left);
    // With an unchanged width both the text and the shape already fit.
    if (dw == 0)
        return ai::kNoErr;
    const int side = attachedSide(s, label, box);
    // Follows the centre of the stretched shape. With the poles on the left and dw = 10, the right
    // half moves by 10, so the centre and the text move by 5. With the poles above or below, side
    // is 0 and the text stays.
    if (const ai::Err e = moveText(s, label.text, -side * dw / 2))
        return e;
    return label.shape.isNull() ? ai::kNoErr : stretchShape(s, label, box, side, dw);
}

} // namespace zor
