/*
 * Turns labels into rows of value and description, stores descriptions as tags, draws the rows as
 * a table and writes them as CSV. keyOf ties rows to labels: partRows groups by it and
 * storePartDescription uses it to find the labels a row stands for. placePartsList gets the layer,
 * clears older tables, builds the new one at the origin with buildTable and moves it beside the
 * drawing. Vertical coordinates grow upwards, so the rows of the table run towards negative y.
 */
#include "labelset/parts_list.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <map>

#include "construction/label_text.h"
#include "construction/structure.h"
#include "settings/settings.h"
#include "ui/toolkit/text.h"

namespace zor {
namespace {

constexpr double kCellMarginX = 4;
constexpr double kCellMarginY = 3;
constexpr double kTableGap = 12;

// Rows are told apart by text, not rank: "7" and "007" have the same rank but get a row each.
std::string keyOf(const LabelArt& l) {
    return l.value.kind == ValueKind::None ? l.contents : l.value.value;
}

// A missing tag and an empty description look the same to callers.
std::string descriptionOf(ai::Suites& s, ai::ArtHandle group) {
    std::string text;
    if (s.tag->GetTag(group, kTagPartDescription, ai::TagSuite::kStringType, &text) != ai::kNoErr)
        return {};
    return text;
}

// A title that is not found is no error: the result is kNoErr with a null layer, which partsLayer
// takes as the sign to create one. With several layers of that title, the lowest index wins.
ai::Err findLayer(ai::Suites& s, const std::string& title, ai::LayerHandle* found) {
    *found = {};
    int32_t count = 0;
    if (const ai::Err e = s.layer->CountLayers(&count))
        return e;
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        std::string t;
        if (s.layer->GetNthLayer(n, &layer) == ai::kNoErr &&
            s.layer->GetLayerTitle(layer, &t) == ai::kNoErr && t == title) {
            *found = layer;
            return ai::kNoErr;
        }
    }
    return ai::kNoErr;
}

// The bounds of the art of every layer but the parts list's.
bool drawingBounds(ai::Suites& s, ai::LayerHandle skip, ai::RealRect* all) {
    int32_t count = 0;
    s.layer->CountLayers(&count);
    bool any = false;
    for (int32_t n = 0; n < count; ++n) {
        ai::LayerHandle layer;
        ai::ArtHandle group, child;
        ai::RealRect r;
        // Layers that cannot be read or hold no art are passed over, so they have no part in the
        // union.
        if (s.layer->GetNthLayer(n, &layer) != ai::kNoErr || layer == skip ||
            s.layer->GetFirstArtOfLayer(layer, &group) != ai::kNoErr ||
            s.art->GetArtFirstChild(group, &child) != ai::kNoErr || child.isNull() ||
            s.art->GetArtBounds(group, &r) != ai::kNoErr)
            continue;
        // The first rectangle replaces what the caller passed in. Otherwise the caller's zeros
        // would pull the origin into the union. With nothing drawn, *all keeps its old value and
        // the result is false.
        if (!any)
            *all = r;
        *all = {std::min(all->left, r.left), std::max(all->top, r.top),
                std::max(all->right, r.right), std::min(all->bottom, r.bottom)};
        any = true;
    }
    return any;
}

ai::Err newText(ai::Suites& s, ai::ArtHandle group, const std::string& utf8, double x, double y,
                ai::ArtHandle* text) {
    if (const ai::Err e = s.textFrame->NewPointText(ai::PaintOrder::InsideOnTop, group,
                                                    ai::TextOrientation::Horizontal, {x, y}, text))
        return e;
    ai::TextRange range;
    if (const ai::Err e = s.textFrame->GetTextRange(*text, &range))
        return e;
    // The features are set while the range is still empty, ahead of InsertAfter.
    ai::CharFeatures chars;
    chars.fillColour = settings.CouleurTexte;
    chars.fontSize = static_cast<float>(settings.Corps);
    ai::FontHandle font;
    // Without a label font the text is still made, with the font field left as CharFeatures sets
    // it.
    if (labelFont(s, &font) == ai::kNoErr)
        chars.font = font;
    ai::ParaFeatures paragraph;
    paragraph.justification = ai::Justification::Left;
    s.textRange->SetLocalCharFeatures(range, chars);
    s.textRange->SetLocalParaFeatures(range, paragraph);
    // Rows hold UTF-8 but the text is inserted as Mac Roman.
    return s.textRange->InsertAfter(range, tk::toMacRomanLossy(QString::fromStdString(utf8)));
}

ai::Err newLine(ai::Suites& s, ai::ArtHandle group, ai::RealPoint a, ai::RealPoint b) {
    ai::ArtHandle path;
    // Lines go to the bottom of the group so that they lie beneath the cell texts.
    if (const ai::Err e =
            s.art->NewArt(ai::ArtType::Path, ai::PaintOrder::InsideOnBottom, group, &path))
        return e;
    // The control points sit on their anchors, which makes the segment straight.
    const ai::PathSegment segments[2] = {{a, a, a, true}, {b, b, b, true}};
    if (const ai::Err e = s.path->SetPathSegments(path, 0, 2, segments))
        return e;
    ai::PathStyle style;
    // The current style is read first, so the fields not set below keep their values.
    s.pathStyle->GetPathStyle(path, &style);
    style.fillPaint = false;
    style.strokePaint = true;
    style.stroke = settings.CouleurTexte;
    style.width = 0.5;
    return s.pathStyle->SetPathStyle(path, style);
}

ai::Err moveBy(ai::Suites& s, ai::ArtHandle art, double dx, double dy) {
    ai::RealMatrix m;
    s.realMath->MatrixSetTranslate(&m, dx, dy);
    return s.transformArt->TransformArt(art, m, 1, ai::kTransformObjects);
}

// The table is built with its top-left corner at the origin, then moved into the corner.
ai::Err buildTable(ai::Suites& s, ai::ArtHandle table, const std::vector<PartRow>& rows) {
    // Works in two passes, because the column widths and the row height are known only once every
    // text exists. The first pass makes the texts at the origin and measures them; the second
    // moves them into their cells.
    std::vector<ai::ArtHandle> values, descriptions;
    // The font size is the least row height, so rows whose texts measure nothing still get a
    // usable cell.
    double valueWidth = 0, descriptionWidth = 0, rowHeight = settings.Corps;
    for (const PartRow& row : rows) {
        ai::ArtHandle v, d;
        if (const ai::Err e = newText(s, table, row.value, 0, 0, &v))
            return e;
        if (const ai::Err e = newText(s, table, row.description, 0, 0, &d))
            return e;
        ai::RealRect bv{}, bd{};
        s.art->GetArtBounds(v, &bv);
        s.art->GetArtBounds(d, &bd);
        valueWidth = std::max(valueWidth, bv.right - bv.left);
        descriptionWidth = std::max(descriptionWidth, bd.right - bd.left);
        rowHeight = std::max({rowHeight, bv.top - bv.bottom, bd.top - bd.bottom});
        values.push_back(v);
        descriptions.push_back(d);
    }
    // For a widest value of 10, a widest description of 60 and a row height of 14, cells are 14 +
    // 6 = 20 high, the second column starts at 10 + 8 = 18 and the table is 18 + 60 + 8 = 86 wide.
    // Three rows make it 60 high.
    const double cellH = rowHeight + 2 * kCellMarginY;
    const double col1 = valueWidth + 2 * kCellMarginX;
    const double width = col1 + descriptionWidth + 2 * kCellMarginX;
    const double height = cellH * static_cast<double>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = -cellH * static_cast<double>(i);
        for (auto [text, left] : {std::pair{values[i], 0.0}, std::pair{descriptions[i], col1}}) {
            ai::RealRect b{};
            // A text's bounds need not start at its insertion point, so the move is the distance
            // from where the bounds lie to where the cell wants their top-left corner.
            s.art->GetArtBounds(text, &b);
            const double x = left + kCellMarginX, y = top - kCellMarginY;
            if (const ai::Err e = moveBy(s, text, x - b.left, y - b.top))
                return e;
        }
    }
    // One line more than there are rows, since the last one closes the frame.
    for (std::size_t i = 0; i <= rows.size(); ++i) {
        const double y = -cellH * static_cast<double>(i);
        if (const ai::Err e = newLine(s, table, {0, y}, {width, y}))
            return e;
    }
    // The left edge, the divider between the columns and the right edge.
    for (const double x : {0.0, col1, width}) {
        if (const ai::Err e = newLine(s, table, {x, 0}, {x, -height}))
            return e;
    }
    return ai::kNoErr;
}

ai::Err partsLayer(ai::Suites& s, ai::LayerHandle* layer) {
    // Succeeds with a layer that can be drawn on: either one found and unlocked, or a new one.
    if (const ai::Err e = findLayer(s, kPartsListLayer, layer))
        return e;
    if (layer->isNull()) {
        ai::LayerHandle current;
        s.layer->GetCurrentLayer(&current);
        if (const ai::Err e = s.layer->InsertLayer({}, ai::PaintOrder::Above, layer))
            return e;
        if (const ai::Err e = s.layer->SetLayerTitle(*layer, kPartsListLayer))
            return e;
        // A new layer becomes current; labels go on being drawn where they were.
        if (!current.isNull())
            s.layer->SetCurrentLayer(current);
        return ai::kNoErr;
    }
    bool editable = false;
    // The result is not checked; editable stays false unless the call sets it, and the layer then
    // counts as locked.
    s.layer->GetLayerEditable(*layer, &editable);
    if (!editable) {
        s.user->MessageAlert(kLockedLayerAlert);
        return ai::kLockedErr;
    }
    return ai::kNoErr;
}

// A table placed before: the groups of that name on the layer.
void removeOldTables(ai::Suites& s, ai::LayerHandle layer) {
    // Only direct children of the layer's top group are looked at, so a table the user moved into
    // another group stays.
    ai::ArtHandle group, child;
    s.layer->GetFirstArtOfLayer(layer, &group);
    s.art->GetArtFirstChild(group, &child);
    while (!child.isNull()) {
        // The sibling is fetched first because the child's handle can no longer be followed once
        // it is disposed of.
        ai::ArtHandle next;
        s.art->GetArtSibling(child, &next);
        std::string name;
        bool isDefault = true;
        if (s.art->GetArtName(child, &name, &isDefault) == ai::kNoErr && name == kPartsListGroup)
            s.art->DisposeArt(child);
        child = next;
    }
}

std::string csvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        // A quote inside a quoted field is doubled: 5" pipe becomes "5"" pipe".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::vector<PartRow> partRows(ai::Suites& s, const std::vector<LabelArt>& labels) {
    // Sorts pointers rather than copies of the labels; they point into the caller's vector and are
    // used only during this call.
    std::vector<const LabelArt*> sorted;
    for (const LabelArt& l : labels)
        sorted.push_back(&l);
    std::stable_sort(sorted.begin(), sorted.end(), [](const LabelArt* a, const LabelArt* b) {
        // None is 0 in the enum and would sort first; 9 puts it after the three real kinds.
        const int ka = a->value.kind == ValueKind::None ? 9 : static_cast<int>(a->value.kind);
        const int kb = b->value.kind == ValueKind::None ? 9 : static_cast<int>(b->value.kind);
        if (ka != kb)
            return ka < kb;
        if (ka == 9)
            return a->contents < b->contents;
        // Values with equal ranks, such as "7" and "007", keep their drawing order through the
        // stable sort. A number too large for a rank has rank 0 and so comes among the first.
        return a->value.rank < b->value.rank;
    });
    std::vector<PartRow> rows;
    std::map<std::string, std::size_t> rowOf;
    for (const LabelArt* l : sorted) {
        const std::string key = keyOf(*l);
        // The map takes the index the new row would get. For a key already there nothing is
        // inserted and the iterator leads to the existing row.
        auto [it, added] = rowOf.emplace(key, rows.size());
        if (added)
            rows.push_back({key, {}});
        // The reference is taken after push_back, which may move the rows in memory.
        PartRow& row = rows[it->second];
        // Labels sharing a value may carry different descriptions; the first one that is not
        // empty, in sorted order, is shown.
        if (row.description.empty())
            row.description = descriptionOf(s, l->group);
    }
    return rows;
}

ai::Err storePartDescription(ai::Suites& s, const std::vector<LabelArt>& labels,
                             const PartRow& row) {
    for (const LabelArt& l : labels) {
        if (keyOf(l) != row.value)
            continue;
        if (row.description.empty()) {
            // The result is ignored, so a label that has no such tag does not stop the loop.
            s.tag->RemoveTag(l.group, kTagPartDescription);
            continue;
        }
        // An unchanged description is not written again, which spares the document a needless
        // edit.
        if (descriptionOf(s, l.group) == row.description)
            continue;
        // A failure stops here, with the labels handled earlier already changed.
        if (const ai::Err e = s.tag->SetTag(l.group, kTagPartDescription, ai::TagSuite::kStringType,
                                            row.description))
            return e;
    }
    return ai::kNoErr;
}

ai::Err placePartsList(ai::Suites& s, const std::vector<PartRow>& rows, TableCorner corner) {
    ai::LayerHandle layer;
    // The layer comes first: if it is locked, the call ends before the old table is touched.
    if (const ai::Err e = partsLayer(s, &layer))
        return e;
    removeOldTables(s, layer);
    // An empty list therefore just removes the table placed before.
    if (rows.empty())
        return ai::kNoErr;
    ai::ArtHandle layerGroup, table;
    if (const ai::Err e = s.layer->GetFirstArtOfLayer(layer, &layerGroup))
        return e;
    if (const ai::Err e =
            s.art->NewArt(ai::ArtType::Group, ai::PaintOrder::InsideOnTop, layerGroup, &table))
        return e;
    if (const ai::Err e = s.art->SetArtName(table, kPartsListGroup))
        return e;
    if (const ai::Err e = buildTable(s, table, rows))
        return e;
    // Without any other art the rectangle stays at zero and the table is placed around the origin.
    ai::RealRect drawing{0, 0, 0, 0}, box{};
    drawingBounds(s, layer, &drawing);
    s.art->GetArtBounds(table, &box);
    const bool left = corner == TableCorner::TopLeft || corner == TableCorner::BottomLeft;
    const bool top = corner == TableCorner::TopLeft || corner == TableCorner::TopRight;
    // The table's edge lines up with the drawing's edge on the chosen side.
    const double dx = left ? drawing.left - box.left : drawing.right - box.right;
    // Above the drawing for a top corner, below it for a bottom one, so that it covers nothing.
    const double dy =
        top ? drawing.top + kTableGap - box.bottom : drawing.bottom - kTableGap - box.top;
    return moveBy(s, table, dx, dy);
}

std::string partsListCsv(const std::vector<PartRow>& rows) {
    std::string out = "Value,Description\r\n";
    for (const PartRow& row : rows)
        out += csvField(row.value) + "," + csvField(row.description) + "\r\n";
    return out;
}

std::string writePartsListCsv(const std::vector<PartRow>& rows, const std::string& path) {
    if (path.empty())
        return "No file name given for the CSV file.";
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // an existing file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return "The CSV file cannot be written: " + file.errorString().toStdString();
    const std::string csv = partsListCsv(rows);
    file.write(csv.data(), static_cast<qint64>(csv.size()));
    // commit also fails after an earlier write error, so the result of write needs no check of its
    // own.
    if (!file.commit())
        return "The CSV file cannot be written: " + file.errorString().toStdString();
    return {};
}

} // namespace zor
