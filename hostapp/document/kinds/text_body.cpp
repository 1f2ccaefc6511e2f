/*
 * Keeps a text as styled runs set from an anchor, and works out its box, hit area, edits and
 * transforms. The box is found in one of two ways, chosen by `setting`: point text is measured as
 * one joined string in the first run's style, typeset text takes the glyph box of a cached layout,
 * and either is then turned by the matrix. Page coordinates grow upwards, so a box's top is larger
 * than its bottom, while the layout's grow downwards. The first run is read without a check, so
 * edits must leave at least one.
 */
#include "document/kinds/text_body.h"

#include <algorithm>
#include <cmath>

#include "document/document_impl.h"
#include "document/fonts.h"
#include "document/hit_probe.h"
#include "document/matrix.h"
#include "document/text_layout.h"

namespace rvhost {

// NaN is unequal to itself, so a plain comparison would make a run with a missing position differ
// from its own copy, and laidOut() would lay the text out again on each call.
bool RunPlacement::operator==(const RunPlacement& o) const {
    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        // The four-iterator form also compares lengths: {1} and {1, NaN} differ, though both leave
        // the second character without a position.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double u, double v) {
            return u == v || (std::isnan(u) && std::isnan(v));
        });
    };
    return same(x, o.x) && same(y, o.y) && same(dx, o.dx) && same(dy, o.dy) &&
           same(rotate, o.rotate) && align == o.align && line == o.line && path == o.path;
}

bool TextBody::validChars(const CharStyle& s) {
    return std::isfinite(s.size) && s.size >= 0 && s.size <= 10000 && std::isfinite(s.tracking) &&
           std::abs(s.tracking) <= 1e6 && std::isfinite(s.baselineShift) &&
           std::abs(s.baselineShift) <= 1e7;
}

bool TextBody::validPara(const ParaStyle& s) {
    // Compared as a number, so that a value cast from outside the three known justifications is
    // refused.
    const auto justification = static_cast<int32_t>(s.justification);
    return justification >= 0 && justification <= 2 && std::isfinite(s.startIndent) &&
           std::isfinite(s.firstLineIndent);
}

bool TextBody::acceptable() const {
    if (!std::isfinite(anchor.h) || !std::isfinite(anchor.v) || !validPara(para) || runs.empty())
        return false;
    for (const TextRun& run : runs) {
        if (!validChars(run.chars))
            return false;
        // Both tests below are false for NaN, so a missing position passes; 1e9 itself still
        // passes too.
        const RunPlacement& p = run.place;
        // Positions not given are NaN; the given ones must be drawable.
        for (const auto* list : {&p.x, &p.y, &p.dx, &p.dy, &p.rotate})
            for (double v : *list)
                if (std::isinf(v) || std::abs(v) > 1e9)
                    return false;
        // The size is cast to a signed type because -1 (no path) would otherwise turn into a huge
        // number and be refused. With two paths, -1, 0 and 1 pass and 2 fails.
        if (p.path >= int32_t(paths.size()))
            return false;
    }
    return true;
}

std::string TextBody::contents() const {
    if (runs.size() == 1)
        return runs.front().contents;
    std::string all;
    for (const TextRun& run : runs)
        all += run.contents;
    return all;
}

void TextBody::setContents(std::string utf8) {
    runs.resize(1);
    runs.front().contents = std::move(utf8);
}

// Each run cuts out its own share of the range. With runs "abc" and "de", splice(2, 4, "X") makes
// the first "abX" and the second "e".
void TextBody::splice(size_t start, size_t end, const std::u32string& insert) {
    size_t at = 0; // code points before the run
    bool inserted = false;
    for (TextRun& run : runs) {
        std::u32string chars = toCodePoints(run.contents);
        // Taken before the run is edited, so that `at` keeps counting in the old text, as start
        // and end do.
        const size_t runEnd = at + chars.size();
        // A run wholly outside the range gets from == to and loses nothing.
        const size_t from = std::clamp(start, at, runEnd), to = std::clamp(end, at, runEnd);
        // A start on a boundary matches both the run ending there and the one beginning there;
        // `inserted` lets the first alone take the text.
        const bool here = !inserted && start >= at && start <= runEnd;
        if (from < to || (here && !insert.empty())) {
            chars.erase(from - at, to - from);
            if (here)
                chars.insert(from - at, insert);
            run.contents = fromCodePoints(chars);
        }
        inserted = inserted || here;
        at = runEnd;
    }
    auto empty = [](const TextRun& r) { return r.contents.empty(); };
    if (std::all_of(runs.begin(), runs.end(), empty))
        runs.resize(1); // an empty text keeps the first run's style
    else
        std::erase_if(runs, empty);
}

void TextBody::setChars(const CharStyle& style) {
    for (TextRun& run : runs)
        run.chars = style;
}

// Typographic bounds: the advance width by ascent and descent, from the baseline moved by the
// baseline shift, placed by the justification.
bool TextBody::bounds(ai::RealRect* r) const {
    if (setting == TextSetting::Typeset)
        return typesetBounds(r);
    const CharStyle& style = chars();
    TextMetrics m = measureText(contents(), style);
    double baseline = anchor.v + style.baselineShift;
    double left = anchor.h;
    // With a width of 60 and the anchor at 100, centred text spans 70 to 130 and right-aligned
    // text 40 to 100.
    if (para.justification == ai::Justification::Centre)
        left -= m.width / 2;
    else if (para.justification == ai::Justification::Right)
        left -= m.width;
    if (m.lines == 0) {
        *r = {left, baseline, left, baseline};
    } else {
        // Later lines go down the page: three lines with a leading of 12 and a descent of 3 end 27
        // below the baseline.
        double bottom = baseline - m.descent - (m.lines - 1) * m.leading;
        *r = {left, baseline + m.ascent, left + m.width, bottom};
    }
    return frameBounds(r);
}

// A layout with copies of the runs and paths it was made from. Edits need not reset it, as
// laidOut() compares the values; a layout that depended on another field would need that field
// here too. Clones share it until they differ.
struct TextBody::LayoutCache {
    std::vector<TextRun> runs;
    std::vector<TextPath> paths;
    std::shared_ptr<const LaidText> laid;
};

std::shared_ptr<const LaidText> TextBody::laidOut() const {
    if (!layout_ || layout_->runs != runs || layout_->paths != paths)
        layout_ = std::make_shared<const LayoutCache>(
            LayoutCache{runs, paths, std::make_shared<const LaidText>(layOutText(*this))});
    return layout_->laid;
}

// The box of the laid out glyphs, placed from the anchor (the layout's y goes downwards).
bool TextBody::typesetBounds(ai::RealRect* r) const {
    const QRectF box = laidOut()->box;
    // isNull() needs both width and height to be 0. The matrix can be skipped, since it leaves the
    // anchor in place.
    if (box.isNull()) {
        *r = {anchor.h, anchor.v, anchor.h, anchor.v};
        return true;
    }
    *r = {anchor.h + box.left(), anchor.v - box.top(), anchor.h + box.right(),
          anchor.v - box.bottom()};
    return frameBounds(r);
}

// A rotated or skewed text: the box around its upright box turned about the anchor.
bool TextBody::frameBounds(ai::RealRect* r) const {
    if (matrix == ai::RealMatrix())
        return true;
    const ai::RealPoint corners[] = {
        {r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}, {r->left, r->bottom}};
    ai::RealRect out{};
    for (int i = 0; i < 4; ++i) {
        // Only the turning part of the matrix is used, about the anchor. A quarter turn (a 0, b 1,
        // c -1, d 0) takes a box reaching 10 right and 4 up to one reaching 4 left and 10 up.
        const double x = corners[i].h - anchor.h, y = corners[i].v - anchor.v;
        const ai::RealPoint p{anchor.h + matrix.a * x + matrix.c * y,
                              anchor.v + matrix.b * x + matrix.d * y};
        // The first corner starts the box; starting from zeros would stretch it to the page's
        // origin.
        out = i == 0 ? ai::RealRect{p.h, p.v, p.h, p.v}
                     : ai::RealRect{std::min(out.left, p.h), std::max(out.top, p.v),
                                    std::max(out.right, p.h), std::min(out.bottom, p.v)};
    }
    *r = out;
    return true;
}

// Outlined glyphs reach beyond their advances, their miters up to two widths.
double TextBody::paintMargin() const {
    double margin = 0;
    for (const TextRun& run : runs)
        if (run.chars.strokePaint)
            margin = std::max(margin, 2 * run.chars.strokeWidth);
    return margin;
}

void TextBody::indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const {
    // One entry stands for the whole text, which is why hit() ignores its part argument.
    sink(bounds, kWholeIndexPart);
}

void TextBody::hit(HitProbe& probe, uint32_t, const ai::RealRect& b) const {
    if (!probe.insides())
        return;
    const ai::RealPoint& p = probe.point();
    const double tolerance = probe.tolerance();
    if (p.h < b.left - tolerance || p.h > b.right + tolerance || p.v < b.bottom - tolerance ||
        p.v > b.top + tolerance)
        return;
    ai::HitData h;
    h.point = p;
    h.type = ai::kTextHitType;
    probe.offer(HitProbe::kInside, 0, h);
}

bool TextBody::staysFinite(const ai::RealMatrix& m) const {
    const ai::RealPoint p = apply(m, anchor);
    return std::isfinite(p.h) && std::isfinite(p.v);
}

// The anchor moves; the size follows the matrix's scale (the square root of its determinant).
void TextBody::transform(const TransformRequest& r) {
    if (!r.objects)
        return;
    anchor = apply(r.matrix, anchor);
    // Gradients placed in the text's user space go with it.
    for (TextRun& run : runs) {
        // Runs without a server stay untouched, so merely moving such a text keeps its cached
        // layout.
        if (run.fillServer)
            run.fillPlacement = concat(run.fillPlacement, r.matrix);
        if (run.strokeServer)
            run.strokePlacement = concat(run.strokePlacement, r.matrix);
    }
    const ai::RealMatrix& m = r.matrix;
    const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    // Zero and NaN scales stop here, and so does a rotation, whose scale is 1 but for rounding.
    if (!(scale > 0) || std::abs(scale - 1) <= 1e-12)
        return;
    for (TextRun& run : runs) {
        run.chars.size *= scale;
        run.chars.baselineShift *= scale;
        run.chars.wordSpacing *= scale;
        // Missing positions stay NaN when multiplied; `rotate` is left out because even scaling
        // keeps angles.
        for (auto* list : {&run.place.x, &run.place.y, &run.place.dx, &run.place.dy})
            for (double& v : *list)
                v *= scale;
    }
    for (TextPath& path : paths) {
        path.shape = QTransform::fromScale(scale, scale).map(path.shape);
        // A percentage already grows with the path.
        if (!path.percent)
            path.startOffset *= scale;
    }
}

bool TextBody::usesResources() const {
    return std::any_of(runs.begin(), runs.end(),
                       [](const TextRun& run) { return run.fillServer || run.strokeServer; });
}

void TextBody::remapResources(const std::function<ResourceHandle(ResourceHandle)>& map) {
    for (TextRun& run : runs)
        for (ResourceHandle* h : {&run.fillServer, &run.strokeServer})
            if (*h)
                *h = map(*h);
}

} // namespace rvhost
