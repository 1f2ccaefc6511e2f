/*
 * Turns repaint requests into drawing passes and keeps what the annotators draw as a list of
 * operations. A request widens the dirty rectangle, marks a pass as pending and queues one call on
 * the event loop. That call, or a direct flush, sends each active annotator a message with a fresh
 * drawer, and the suite's drawing calls come back through record, which accepts them only for the
 * drawer now in use. Three flags keep this in order: one for work waiting, one for a call already
 * queued, one for a pass under way.
 */
#include "suites/annotations.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>

#include "host/mac_roman.h"

namespace rvhost {

namespace {

QJsonArray pointJson(const ai::IntPoint& p) {
    return QJsonArray{p.h, p.v};
}

QJsonArray rectJson(const ai::IntRect& r) {
    return QJsonArray{r.left, r.top, r.right, r.bottom};
}

// The smallest rectangle that holds both: {0, 0, 10, 10} and {20, 5, 30, 15} give {0, 0, 30, 15},
// gap included. Sides must already be in order, which InvalAnnotationRect sees to.
ai::IntRect unite(const ai::IntRect& a, const ai::IntRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// Writes only the fields that belong to the kind, so a reader must look at "op" before expecting
// any other key.
QJsonObject drawOpToJson(const DrawOp& op) {
    QJsonObject o;
    switch (op.kind) {
    case DrawOpKind::Colour:
        o["op"] = "colour";
        o["rgb"] = QJsonArray{op.colour.red, op.colour.green, op.colour.blue};
        break;
    case DrawOpKind::LineWidth:
        o["op"] = "lineWidth";
        o["width"] = op.width;
        break;
    case DrawOpKind::Line:
        o["op"] = "line";
        o["from"] = pointJson(op.a);
        o["to"] = pointJson(op.b);
        break;
    case DrawOpKind::Rect:
        o["op"] = "rect";
        o["rect"] = rectJson(op.rect);
        o["fill"] = op.fill;
        break;
    case DrawOpKind::BezierRun: {
        o["op"] = "bezier";
        o["start"] = pointJson(op.a);
        QJsonArray curves;
        // Each curve becomes one flat array of six numbers, h before v, in the order c1, c2, p.
        for (const ai::DrawerCurve& c : op.curves)
            curves.append(QJsonArray{c.c1.h, c.c1.v, c.c2.h, c.c2.v, c.p.h, c.p.v});
        o["curves"] = curves;
        o["closed"] = op.closed;
        o["fill"] = op.fill;
        break;
    }
    case DrawOpKind::FontPreset:
        o["op"] = "font";
        o["preset"] = op.preset;
        break;
    case DrawOpKind::Text:
        o["op"] = "text";
        // fromStdString reads UTF-8, which is what DrawTextAligned stored.
        o["text"] = QString::fromStdString(op.text);
        o["rect"] = rectJson(op.rect);
        o["align"] = QJsonArray{static_cast<int>(op.horizontal), static_cast<int>(op.vertical)};
        break;
    }
    return o;
}

Annotations::Annotations(Plugins& plugins, DocumentView& view) : plugins_(plugins), view_(view) {
    plugins_.removed.add([this](ai::PluginHandle plugin) {
        // handles() returns a list by value, so removing entries from the table does not disturb
        // the loop.
        for (auto h : table_.handles()) {
            if (table_.find(h)->plugin == plugin)
                table_.remove(h);
        }
        pending_ = true;
        schedule();
    });
    // A flush that found a plug-in busy leaves the pass pending with nothing queued; this is what
    // queues it again.
    plugins_.idle.add([this] {
        if (pending_)
            schedule();
    });
}

// Queues at most one flush: ten invalidations before the event loop turns still lead to a single
// pass. Tying the call to context_ means Qt drops it if this object is destroyed first.
void Annotations::schedule() {
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            // Cleared before the flush, so that a request made from within it can queue another
            // call.
            scheduled_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

// A pass waits while a plug-in handles a call (a modal dialog's event loop runs inside it): the
// annotators draw between the host's messages, never inside one.
void Annotations::flush() {
    if (!pending_ || drawing_ || plugins_.busy())
        return;
    // The request and its rectangle are taken over before any plug-in runs, so whatever is asked
    // for after this pass starts from a clean slate.
    pending_ = false;
    const ai::IntRect whole{0, 0, view_.width(), view_.height()};
    // An all-zero dirty_ stands for no particular area, and the whole view is then repainted.
    const ai::IntRect area = dirty_ == ai::IntRect{} ? whole : dirty_;
    dirty_ = {};
    // The list is rebuilt from nothing on each pass, so every active annotator has to draw all its
    // marks again, not just those in the dirty area.
    ops_.clear();
    drawing_ = true;
    for (auto h : table_.handles()) {
        const AnnotatorRecord* rec = table_.find(h);
        // Looked up anew for each handle, because a plug-in handling an earlier message may have
        // switched annotators off or caused their removal.
        if (rec == nullptr || !rec->active || !plugins_.live(rec->plugin))
            continue;
        ai::AnnotatorMessage message;
        message.annotator = h;
        message.view = DocumentView::kView;
        // Every message gets its own generation, so a drawer kept from an earlier message is
        // refused. With two annotators in the first pass the drawers are 1 and 2, and while the
        // second one draws, calls with drawer 1 fail.
        message.drawer = ai::DrawerHandle{0, ++drawerGeneration_};
        message.invalidRect = area;
        plugins_.send(rec->plugin, ai::kCallerAIAnnotation, ai::kSelectorAIDrawAnnotation, message);
    }
    // Reset before the observers hear of the pass; while it is set, an invalidation coming from
    // them would be ignored.
    drawing_ = false;
    drawn.notify();
}

// The annotators hear of the change first, with no drawer in the message, and the repaint is
// requested afterwards. Rectangles they invalidate in reply merge into that same pass.
void Annotations::invalidateView() {
    const ai::IntRect whole{0, 0, view_.width(), view_.height()};
    for (auto h : table_.handles()) {
        const AnnotatorRecord* rec = table_.find(h);
        if (rec == nullptr || !rec->active || !plugins_.live(rec->plugin))
            continue;
        ai::AnnotatorMessage message;
        message.annotator = h;
        message.view = DocumentView::kView;
        message.invalidRect = whole;
        plugins_.send(rec->plugin, ai::kCallerAIAnnotation, ai::kSelectorAIInvalAnnotation,
                      message);
    }
    InvalAnnotationRect(DocumentView::kView, nullptr);
}

// The new annotator starts inactive and receives no messages until SetAnnotatorActive switches it
// on.
ai::Err Annotations::AddAnnotator(ai::PluginHandle plugin, const char* name,
                                  ai::AnnotatorHandle* annotator) {
    return guarded([&] {
        if (plugins_.find(plugin) == nullptr)
            return ai::kBadHandleErr;
        if (name == nullptr || annotator == nullptr)
            return ai::kBadParameterErr;
        auto rec = std::make_unique<AnnotatorRecord>();
        rec->plugin = plugin;
        rec->name = name;
        *annotator = table_.add(std::move(rec));
        return ai::kNoErr;
    });
}

// Switching an annotator on or off repaints, so its marks appear or go at once.
ai::Err Annotations::SetAnnotatorActive(ai::AnnotatorHandle annotator, bool active) {
    AnnotatorRecord* rec = table_.find(annotator);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    // Setting the state it already has succeeds without causing a repaint.
    if (rec->active == active)
        return ai::kNoErr;
    rec->active = active;
    return InvalAnnotationRect(DocumentView::kView, nullptr);
}

ai::Err Annotations::GetAnnotatorActive(ai::AnnotatorHandle annotator, bool* active) {
    const AnnotatorRecord* rec = table_.find(annotator);
    if (rec == nullptr)
        return ai::kBadHandleErr;
    if (active == nullptr)
        return ai::kBadParameterErr;
    *active = rec->active;
    return ai::kNoErr;
}

// An invalidation made while a pass draws is already covered by that pass (annotators
// invalidate their whole view when they draw), so it starts no new pass: otherwise the passes
// would never end.
ai::Err Annotations::InvalAnnotationRect(ai::ViewHandle view, const ai::IntRect* rect) {
    // A null view is accepted as the document's view; any other foreign handle is refused.
    if (!view.isNull() && view != DocumentView::kView)
        return ai::kBadHandleErr;
    if (drawing_)
        return ai::kNoErr;
    const ai::IntRect whole{0, 0, view_.width(), view_.height()};
    // A null rect asks for the whole view. Reversed sides are swapped below, so {30, 10, 5, 40}
    // becomes {5, 10, 30, 40}.
    ai::IntRect area = rect != nullptr ? *rect : whole;
    if (area.left > area.right)
        std::swap(area.left, area.right);
    if (area.top > area.bottom)
        std::swap(area.top, area.bottom);
    // Joins the area to one already waiting; with none waiting, it becomes the dirty area by
    // itself.
    dirty_ = pending_ && !(dirty_ == ai::IntRect{}) ? unite(dirty_, area) : area;
    pending_ = true;
    schedule();
    return ai::kNoErr;
}

// The single way into ops_. All drawing calls end here, and a drawer used outside a pass or after
// its own message gets kBadHandleErr and leaves the list unchanged.
ai::Err Annotations::record(ai::DrawerHandle drawer, DrawOp op) {
    return guarded([&] {
        if (!drawing_ || drawer.index != 0 || drawer.generation != drawerGeneration_)
            return ai::kBadHandleErr;
        ops_.push_back(std::move(op));
        return ai::kNoErr;
    });
}

ai::Err Annotations::SetColor(ai::DrawerHandle drawer, const ai::RGBColour16& colour) {
    DrawOp op;
    op.kind = DrawOpKind::Colour;
    op.colour = colour;
    return record(drawer, std::move(op));
}

ai::Err Annotations::SetLineWidth(ai::DrawerHandle drawer, ai::Real width) {
    // Written as a negated comparison so that NaN fails too; infinity is caught by isfinite. Zero
    // is allowed.
    if (!(width >= 0) || !std::isfinite(width))
        return ai::kBadParameterErr;
    DrawOp op;
    op.kind = DrawOpKind::LineWidth;
    op.width = width;
    return record(drawer, std::move(op));
}

ai::Err Annotations::DrawLine(ai::DrawerHandle drawer, const ai::IntPoint& a,
                              const ai::IntPoint& b) {
    DrawOp op;
    op.kind = DrawOpKind::Line;
    op.a = a;
    op.b = b;
    return record(drawer, std::move(op));
}

ai::Err Annotations::DrawRect(ai::DrawerHandle drawer, const ai::IntRect& rect, bool fill) {
    DrawOp op;
    op.kind = DrawOpKind::Rect;
    op.rect = rect;
    op.fill = fill;
    return record(drawer, std::move(op));
}

ai::Err Annotations::DrawBezierRun(ai::DrawerHandle drawer, const ai::IntPoint& start,
                                   const std::vector<ai::DrawerCurve>& curves, bool closed,
                                   bool fill) {
    // Copying the curves allocates memory, so it is done inside guarded and not before it.
    return guarded([&] {
        DrawOp op;
        op.kind = DrawOpKind::BezierRun;
        op.a = start;
        op.curves = curves;
        op.closed = closed;
        op.fill = fill;
        return record(drawer, std::move(op));
    });
}

ai::Err Annotations::SetFontPreset(ai::DrawerHandle drawer, int32_t preset) {
    DrawOp op;
    op.kind = DrawOpKind::FontPreset;
    op.preset = preset;
    return record(drawer, std::move(op));
}

ai::Err Annotations::DrawTextAligned(ai::DrawerHandle drawer, const std::string& platformBytes,
                                     ai::DrawerAlign horizontal, ai::DrawerAlign vertical,
                                     const ai::IntRect& rect) {
    return guarded([&] {
        DrawOp op;
        op.kind = DrawOpKind::Text;
        // Converted once here, so that everything reading the operations later can rely on UTF-8.
        op.text = ai::macRomanToUtf8(platformBytes);
        op.horizontal = horizontal;
        op.vertical = vertical;
        op.rect = rect;
        return record(drawer, std::move(op));
    });
}

} // namespace rvhost
