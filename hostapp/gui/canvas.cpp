/*
 * Shows the document in a scrolling view: the art is kept drawn in cache_, and a repaint puts that
 * image down, then the selection, then the annotations. Pans and zooms go to host_.view(), whose
 * change signal leads to viewChanged(); this shifts the image, replaces it by a quick scaled one,
 * or marks it invalid for ensureCache() to redraw at the next paint. A quick image is replaced by
 * an exact one that exact_ draws after a short rest. Changed art only adds to cacheDirty_. Mouse
 * events reach the host and its tools in artwork coordinates.
 */
#include "gui/canvas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "gui/annotation_painter.h"
#include "gui/host_tools.h"
#include "gui/modifiers.h"
#include "gui/selection.h"
#include "io/band_render.h"
#include "io/renderer.h"
#include "suites/host.h"

namespace rvhost {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kHitPixels = 4;
constexpr int kHandleHalf = 3; // half the side of a selection handle, in pixels
// A slow view is drawn exactly on worker threads once it rests for this long.
constexpr int kRestMs = 40;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Call it only for keys that isModifierKey() accepts: the default stands for Meta and both Super
// keys, and would give Meta for any other key too.
Qt::KeyboardModifier modifierOfKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::MetaModifier;
    }
}

} // namespace

Canvas::Canvas(Host& host, Selection& selection, HostTools& hostTools, QWidget* parent)
    : QAbstractScrollArea(parent), host_(host), selection_(selection), hostTools_(hostTools) {
    setObjectName(QStringLiteral("RovavuCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    // Qt then does not clear the viewport before a paint, so the cached image drawn first has to
    // cover it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Bars that came and went would change the viewport's size, and with it the size of the cache;
    // bars always shown keep it steady while updateScrollBars() changes their ranges.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    host_.document().addObserver(this);

    const int viewId = host_.view().changed.add([this] { viewChanged(); });
    const int drawnId = host_.annotations().drawn.add([this] { overlayDrawn(); });
    const int cursorId = host_.services().cursorChanged.add([this] { updateCursor(); });
    const int selectionId = selection_.changed.add([this] { viewport()->update(); });
    // The destructor removes these by index, so the order here and there must stay the same.
    observerIds_ = {viewId, drawnId, cursorId, selectionId};
    exactTimer_.setSingleShot(true);
    exactTimer_.setInterval(kRestMs);
    connect(&exactTimer_, &QTimer::timeout, this, [this] { drawExact(); });
}

Canvas::~Canvas() {
    // Joins the worker first, so that no finished image is handed to a canvas being taken apart.
    // The callbacks removed below capture this and must not outlive it either.
    exact_.cancel();
    host_.document().removeObserver(this);
    host_.view().changed.remove(observerIds_[0]);
    host_.annotations().drawn.remove(observerIds_[1]);
    host_.services().cursorChanged.remove(observerIds_[2]);
    selection_.changed.remove(observerIds_[3]);
}

double Canvas::zoom() const {
    return host_.view().zoom();
}

ai::RealPoint Canvas::toArtwork(const QPointF& v) const {
    const DocumentView& view = host_.view();
    // The view's origin is the artwork point at the viewport's top left corner, and artwork y runs
    // upwards. With origin (100, 500) and zoom 2, the pixel (40, 60) is the point (120, 470).
    return {view.origin().h + v.x() / view.zoom(), view.origin().v - v.y() / view.zoom()};
}

QPointF Canvas::toView(const ai::RealPoint& p) const {
    const DocumentView& view = host_.view();
    return {(p.h - view.origin().h) * view.zoom(), (view.origin().v - p.v) * view.zoom()};
}

QRectF Canvas::toView(const QRectF& artRect) const {
    // The artwork's y runs upwards: the rectangle's top() is the art's lowest edge.
    return QRectF(toView({artRect.left(), artRect.top()}),
                  toView({artRect.right(), artRect.bottom()}))
        .normalized();
}

void Canvas::zoomAt(double zoom, const QPointF& viewPos) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const ai::RealPoint fixed = toArtwork(viewPos);
    DocumentView& view = host_.view();
    // One change of the view: origin and zoom together.
    syncing_ = true;
    // While syncing_ is set updateScrollBars() returns at once, so the bars are not set from the
    // new zoom paired with the old origin.
    view.setZoom(zoom);
    syncing_ = false;
    // Solves toArtwork() for the origin that keeps the fixed point under viewPos: a point at h 120
    // under pixel x 40 needs, at zoom 4, the origin h 120 - 40 / 4 = 110.
    view.setOrigin({fixed.h - viewPos.x() / view.zoom(), fixed.v + viewPos.y() / view.zoom()});
}

void Canvas::zoomIn() {
    zoomAt(zoom() * kZoomStep, QRectF(viewport()->rect()).center());
}

void Canvas::zoomOut() {
    zoomAt(zoom() / kZoomStep, QRectF(viewport()->rect()).center());
}

void Canvas::actualSize() {
    zoomAt(1, QRectF(viewport()->rect()).center());
}

void Canvas::fitPage() {
    const Document& doc = host_.document();
    const double margin = 20;
    const QSizeF area(std::max(1, viewport()->width()), std::max(1, viewport()->height()));
    // The tighter side decides: a page of 500 by 400 in a view of 1040 by 640 allows 1000 / 500 =
    // 2 across and 600 / 400 = 1.5 down, so the zoom is 1.5. A view smaller than its margins gives
    // a negative ratio, which the clamp raises to kMinZoom.
    const double z = std::clamp(std::min((area.width() - 2 * margin) / doc.pageWidth(),
                                         (area.height() - 2 * margin) / doc.pageHeight()),
                                kMinZoom, kMaxZoom);
    DocumentView& view = host_.view();
    syncing_ = true;
    view.setViewSize(int32_t(area.width()), int32_t(area.height()));
    view.setZoom(z);
    syncing_ = false;
    // Half the view's size, in artwork units, left of and above the page's centre, which puts that
    // centre in the middle of the view.
    view.setOrigin(
        {doc.pageWidth() / 2 - area.width() / 2 / z, doc.pageHeight() / 2 + area.height() / 2 / z});
}

void Canvas::panBy(const QPointF& pixels) {
    const DocumentView& view = host_.view();
    // The pixels say how far the view moves over the art, right and down being positive, so the
    // art itself moves the other way on the screen.
    host_.view().setOrigin(
        {view.origin().h + pixels.x() / view.zoom(), view.origin().v - pixels.y() / view.zoom()});
}

void Canvas::refreshAll() {
    // The next paint draws the whole view anew. With cacheQuick_ cleared, a rest timer still
    // running finds nothing to do, and the cancelled drawing cannot bring back an image of the old
    // art.
    cacheValid_ = false;
    cacheQuick_ = false;
    exact_.cancel();
    selection_.prune();
    updateScrollBars();
    viewport()->update();
}

// The scrollable area: the page with half a page around it, in artwork coordinates (x, y the
// left and bottom edges).
QRectF Canvas::scrollWorld() const {
    const Document& doc = host_.document();
    // A page of 600 by 800 gets a margin of 400 on each side, a world of 1400 by 1600; small pages
    // still get 100.
    const double m = std::max(100.0, std::max(doc.pageWidth(), doc.pageHeight()) / 2);
    return QRectF(-m, -m, doc.pageWidth() + 2 * m, doc.pageHeight() + 2 * m);
}

// A pan by whole device pixels moves the cached image and draws only the uncovered strips;
// anything else draws the view again.
void Canvas::viewChanged() {
    const DocumentView& view = host_.view();
    const qreal dpr = cache_.devicePixelRatio();
    // How far the cached image has to move, in device pixels: an origin going from h 10 to 15 at
    // zoom 2 gives -10 at a pixel ratio of 1, so the image moves left.
    const double dx = (cacheOrigin_.h - view.origin().h) * view.zoom() * dpr;
    const double dy = (view.origin().v - cacheOrigin_.v) * view.zoom() * dpr;
    const bool whole = std::abs(dx - std::round(dx)) < 1e-3 && std::abs(dy - std::round(dy)) < 1e-3;
    const double oldZoom = cacheZoom_;
    const ai::RealPoint oldOrigin = cacheOrigin_;
    // The dirty region is in view pixels and is not moved along with the image, so a pan can reuse
    // the image only when nothing is waiting to be redrawn. A shift by part of a pixel would blur
    // it.
    if (cacheValid_ && cacheDirty_.isEmpty() && view.zoom() == cacheZoom_ && whole &&
        std::abs(dx) < cache_.width() && std::abs(dy) < cache_.height()) {
        if (dx != 0 || dy != 0) {
            QImage moved(cache_.size(), cache_.format());
            moved.setDevicePixelRatio(dpr);
            QPainter p(&moved);
            // The new image's pixels are uninitialised, so the old ones must replace them and not
            // be blended over them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            const QPointF offset(std::round(dx) / dpr, std::round(dy) / dpr);
            p.drawImage(offset, cache_);
            p.end();
            cache_ = std::move(moved);
            const QRect kept = QRectF(offset, QSizeF(cache_.size()) / dpr).toAlignedRect();
            // The kept area is taken one pixel smaller on each side, because with a fractional
            // pixel ratio the aligned rectangle can include edge pixels that the moved image
            // covers only in part.
            cacheDirty_ =
                QRegion(viewport()->rect()).subtracted(QRegion(kept.adjusted(1, 1, -1, -1)));
            // When the last whole drawing was slow, the strips get only the page for now;
            // otherwise they stay dirty and the next paint draws their art.
            if (wholeRenderMs_ > quickViewMs_)
                showPageInStrips();
        }
    } else if (cacheValid_ && wholeRenderMs_ > quickViewMs_) {
        // Needs the zoom and origin that the cached image was drawn for, which are overwritten
        // just below.
        showQuickCache(oldZoom, oldOrigin);
    } else {
        cacheValid_ = false;
    }
    // Set for an invalid cache too, since the next paint draws it for this very view.
    cacheZoom_ = view.zoom();
    cacheOrigin_ = view.origin();
    if (cacheQuick_)
        drawExactLater();
    updateScrollBars();
    viewport()->update();
    emit zoomChanged(view.zoom());
}

void Canvas::updateScrollBars() {
    if (syncing_)
        return;
    // Setting the bars calls scrollContentsBy(), which would pan the view again, by values rounded
    // to whole pixels. The flag stops that loop.
    syncing_ = true;
    const QRectF world = scrollWorld();
    const DocumentView& view = host_.view();
    const double z = view.zoom();
    const int hValue = int(std::lround((view.origin().h - world.left()) * z));
    // With y upwards, bottom() is the world's highest edge, where the vertical bar starts: with
    // that edge at 1200, an origin at v 900 and zoom 1, the bar stands at 300.
    const int vValue = int(std::lround((world.bottom() - view.origin().v) * z));
    const int hMax = int(world.width() * z) - viewport()->width();
    const int vMax = int(world.height() * z) - viewport()->height();
    // The range is widened to hold the current value, so a view panned beyond the scroll world is
    // not pulled back by the bar: an hValue of -50 makes the minimum -50.
    horizontalScrollBar()->setRange(std::min(0, hValue), std::max({0, hMax, hValue}));
    verticalScrollBar()->setRange(std::min(0, vValue), std::max({0, vMax, vValue}));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setValue(hValue);
    verticalScrollBar()->setValue(vValue);
    syncing_ = false;
}

void Canvas::scrollContentsBy(int dx, int dy) {
    if (syncing_)
        return;
    // Qt passes the old value less the new one: a bar moved on by 20 gives -20, and the view has
    // to move by +20.
    panBy(QPointF(-dx, -dy));
}

void Canvas::syncViewSize() {
    host_.view().setViewSize(std::max(1, viewport()->width()), std::max(1, viewport()->height()));
}

void Canvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    syncViewSize();
}

// ---- Drawing ----

void Canvas::paintPage(QPainter& p) const {
    const Document& doc = host_.document();
    const QPointF topLeft = toView({0, doc.pageHeight()});
    const QPointF bottomRight = toView({doc.pageWidth(), 0});
    const QRectF page(topLeft, bottomRight);
    p.fillRect(page.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(page, Qt::white);
    // A pen of width 0 is cosmetic: the page's outline stays one pixel wide at every zoom.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0));
    p.drawRect(page);
}

// Artwork coordinates to view pixels.
QTransform Canvas::viewTransform() const {
    const DocumentView& view = host_.view();
    const double z = view.zoom();
    // The same mapping as toView() for a point, written as a matrix; the two and toArtwork() must
    // change together, or the art would no longer lie under the handles and the mouse.
    return QTransform(z, 0, 0, -z, -view.origin().h * z, view.origin().v * z);
}

void Canvas::renderCache(const QRect& viewRect) {
    QPainter p(&cache_);
    // The background and the page are painted at full size below; the clip keeps them from wiping
    // the art outside the rectangle being redrawn.
    p.setClipRect(viewRect);
    p.fillRect(viewRect, palette().color(QPalette::Dark));
    paintPage(p);
    p.setTransform(viewTransform(), true);
    // One pixel more on each side, so that art whose smoothed edge just reaches into the rectangle
    // is drawn as well.
    const QRectF r = QRectF(viewRect).adjusted(-1, -1, 1, 1);
    const ai::RealPoint a = toArtwork(r.topLeft()), b = toArtwork(r.bottomRight());
    // The view's top left has the greater artwork v, so the corners are crossed to give a
    // rectangle of positive height.
    renderDocument(p, host_.document(), QRectF(QPointF(a.h, b.v), QPointF(b.h, a.v)));
}

namespace {

// The art reaching into the view.
std::vector<DrawnArt> artOfView(const Document& document, const QRectF& area) {
    std::vector<DrawnArt> art;
    forEachDrawnArt(document, area, {}, [&art](const DrawnArt& a) { art.push_back(a); });
    return art;
}

} // namespace

// The whole view at once, its art drawn in bands on all cores.
void Canvas::renderWholeCache() {
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block ends this painter before the bands are drawn into the same image: Qt
        // allows one active painter on an image at a time.
        QPainter p(&cache_);
        p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        paintPage(p);
    }
    const QTransform toView = viewTransform();
    const QRectF area =
        toView.inverted().mapRect(QRectF(viewport()->rect()).adjusted(-1, -1, 1, 1));
    renderArtInBands(cache_, artOfView(host_.document(), area), toView);
    // viewChanged() compares this time with quickViewMs_ to choose between redrawing at once and
    // showing a quick picture first.
    wholeRenderMs_ = double(timer.nsecsElapsed()) / 1e6;
    cacheQuick_ = false;
}

// The cached image drawn from the view it showed into the current one: at once, blurred or
// with art missing at its edges until the exact image replaces it.
void Canvas::showQuickCache(double oldZoom, const ai::RealPoint& oldOrigin) {
    QImage quick(cache_.size(), cache_.format());
    quick.setDevicePixelRatio(cache_.devicePixelRatio());
    {
        QPainter p(&quick);
        p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        paintPage(p);
        const QTransform oldView(oldZoom, 0, 0, -oldZoom, -oldOrigin.h * oldZoom,
                                 oldOrigin.v * oldZoom);
        // Matrices apply from left to right: old view pixels to artwork, then artwork to new view
        // pixels. Going from zoom 1 to 2 with the same origin, the pixel (10, 10) lands on (20,
        // 20).
        p.setTransform(oldView.inverted() * viewTransform());
        p.drawImage(QPointF(0, 0), cache_);
    }
    cache_ = std::move(quick);
    cacheDirty_ = QRegion();
    cacheQuick_ = true;
}

// The uncovered strips of a pan show the page without its art until the exact image comes.
void Canvas::showPageInStrips() {
    {
        QPainter p(&cache_);
        p.setClipRegion(cacheDirty_);
        p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        paintPage(p);
    }
    cacheDirty_ = QRegion();
    cacheQuick_ = true;
}

void Canvas::drawExactLater() {
    // Stops and joins a drawing of the older state. Starting a running timer begins its interval
    // again, so a series of quick changes leads to one exact drawing, kRestMs after the last.
    exact_.cancel();
    exactTimer_.start();
}

// The exact image of the current view, drawn on worker threads over the page; it replaces the
// quick one unless the view or the art changed meanwhile (which starts another).
void Canvas::drawExact() {
    // The quick image may have been replaced by a whole drawing, or dropped, since the timer was
    // started.
    if (!cacheQuick_)
        return;
    // Called from a timer, so the exception has to be caught here: Qt does not let one pass
    // through its event loop.
    try {
        startExact();
    } catch (const std::bad_alloc&) {
        exactFailed();
    }
}

// The exact drawing could not be made for want of memory: the quick picture stays.
void Canvas::exactFailed() {
    emit drawingFailed(tr("Not enough memory to draw this view exactly: it is shown scaled. The "
                          "document is unchanged."));
}

void Canvas::startExact() {
    QImage image(cache_.size(), cache_.format());
    // QImage reports a failed allocation by being null and does not throw; throwing here leads
    // both kinds of failure to the same handler.
    if (image.isNull())
        throw std::bad_alloc();
    image.setDevicePixelRatio(cache_.devicePixelRatio());
    {
        QPainter p(&image);
        p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        paintPage(p);
    }
    const QTransform toView = viewTransform();
    const QRectF area =
        toView.inverted().mapRect(QRectF(viewport()->rect()).adjusted(-1, -1, 1, 1));
    exact_.start(std::move(image), artOfView(host_.document(), area), toView,
                 [this, size = cache_.size()](QImage drawn) {
                     // A null image is how the worker reports that it ran out of memory.
                     if (drawn.isNull())
                         return exactFailed();
                     // The image only fits a quick picture of the size it was started for. Once
                     // the cache was resized or drawn whole, it is dropped.
                     if (!cacheQuick_ || drawn.size() != cache_.size() || size != cache_.size())
                         return;
                     // Changes of the art since the start restarted the drawing; the regions
                     // drawn again on the quick image are in the exact one as well.
                     cache_ = std::move(drawn);
                     cacheDirty_ = QRegion();
                     cacheQuick_ = false;
                     viewport()->update();
                 });
}

void Canvas::ensureCache() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = viewport()->size() * dpr;
    // A resized viewport, or a window moved to a screen of another pixel ratio, needs a new image,
    // and none of the old one is kept.
    if (cache_.size() != pixels || cache_.devicePixelRatio() != dpr) {
        cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // An empty viewport gives a null image as well, which is no failure.
        if (cache_.isNull() && !pixels.isEmpty())
            throw std::bad_alloc();
        cache_.setDevicePixelRatio(dpr);
        cacheValid_ = false;
    }
    if (!cacheValid_) {
        // The whole drawing below is exact itself, so one under way on the workers is no longer
        // needed.
        exact_.cancel();
        renderWholeCache();
        cacheValid_ = true;
        cacheDirty_ = QRegion();
        return;
    }
    for (const QRect& r : cacheDirty_)
        renderCache(r);
    cacheDirty_ = QRegion();
}

// The drawing of the view ran out of memory: the page alone is shown, and kept (no drawing
// again at every repaint) until the view or the art changes; the window says why.
void Canvas::cacheFailed() {
    exact_.cancel();
    cacheQuick_ = false;
    // Without any image there is nothing to keep, and the next paint tries to allocate one again.
    cacheValid_ = !cache_.isNull();
    cacheDirty_ = QRegion();
    if (cacheValid_) {
        QPainter p(&cache_);
        p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        paintPage(p);
    }
    emit drawingFailed(tr("Not enough memory to draw the art of this view: only the page is "
                          "shown. The document is unchanged."));
}

// Selected objects show their bounds and eight handles in their layer's colour.
void Canvas::paintSelection(QPainter& p) const {
    const QColor blue(0x1E, 0x78, 0xFF);
    const Document& doc = host_.document();
    for (ArtHandle a : selection_.items()) {
        const QRectF b = selection_.boundsOf(a);
        if (b.isNull())
            continue;
        LayerHandle layer;
        // The same blue as above in 16-bit channels, 0x1E00 for 0x1E. It stays in use when no
        // layer is found for the art.
        ai::RGBColour16 colour{0x1E00, 0x7800, 0xFF00};
        if (doc.layerOfArt(a, &layer) == ai::kNoErr)
            doc.layerColour(layer, &colour);
        p.setPen(QPen(QColor::fromRgba64(colour.red, colour.green, colour.blue), 1));
        const QRectF r = toView(b);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::white);
        for (const QPointF& h :
             {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
              QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()),
              QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())})
            p.drawRect(QRectF(h - QPointF(kHandleHalf, kHandleHalf),
                              QSizeF(2 * kHandleHalf, 2 * kHandleHalf)));
    }
    if (const auto band = hostTools_.rubberBand()) {
        const QRectF r = toView(band->normalized());
        p.setPen(QPen(blue, 1, Qt::DashLine));
        p.setBrush(QColor(0x1E, 0x78, 0xFF, 30));
        p.drawRect(r);
    }
}

void Canvas::paintEvent(QPaintEvent*) {
    try {
        ensureCache();
    } catch (const std::bad_alloc&) {
        cacheFailed();
    }
    QPainter p(viewport());
    p.drawImage(QPointF(0, 0), cache_);
    paintSelection(p);
    // A tool's annotations (the next label's number beside the cursor) belong to the cursor:
    // none before it first comes over the canvas, none once it has left.
    if (cursorInside_ || pressed_)
        paintDrawOps(p, host_.annotations().ops());
}

bool Canvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        setCursorInside(false);
    else if (event->type() == QEvent::Enter)
        setCursorInside(true);
    return QAbstractScrollArea::viewportEvent(event);
}

void Canvas::setCursorInside(bool inside) {
    if (inside == cursorInside_)
        return;
    cursorInside_ = inside;
    // Only the annotations depend on the cursor being inside, so only their area is repainted.
    if (!overlayBounds_.isEmpty())
        viewport()->update(overlayBounds_);
}

void Canvas::overlayDrawn() {
    const QRect now = drawOpsBounds(host_.annotations().ops());
    // The old area has to be repainted to remove the former annotations, the new one to show the
    // present ones.
    const QRect both = overlayBounds_ | now;
    overlayBounds_ = now;
    if (!both.isEmpty())
        viewport()->update(both);
}

// ---- Document changes ----

void Canvas::artChanged(const ai::RealRect& area) {
    // Art that went away (an undo, a deletion) leaves the selection, which repaints it all.
    selection_.prune();
    const QRect art = QRectF(toView({area.left, area.top}), toView({area.right, area.bottom}))
                          .normalized()
                          .toAlignedRect();
    // Two pixels more on each side take in smoothed edges that spill over the art's bounds.
    const QRect r = art.adjusted(-2, -2, 2, 2) & viewport()->rect();
    if (r.isEmpty())
        return;
    cacheDirty_ += r;
    // An exact drawing waiting or under way may have gathered the art before this change, so it is
    // started again.
    if (cacheQuick_)
        drawExactLater();
    // The selection's handles stand out of the art's bounds.
    const int handles = kHandleHalf + 2;
    viewport()->update(art.adjusted(-handles, -handles, handles, handles) & viewport()->rect());
}

void Canvas::layersChanged() {
    if (cacheQuick_)
        drawExactLater();
    viewport()->update();
}

void Canvas::documentReset() {
    refreshAll();
}

// ---- Input ----

double Canvas::hitTolerance() const {
    // Keeps the tolerance the same on the screen: 4 pixels are 2 artwork units at zoom 2 and 8 at
    // zoom 0.5.
    return kHitPixels / zoom();
}

void Canvas::updateCursor() {
    // The hand goes before the tool's own cursor, so this has to be called again whenever panning_
    // or spaceHeld_ changes.
    if (panning_ || spaceHeld_) {
        viewport()->setCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        return;
    }
    const CursorState& c = host_.services().cursor();
    if (!c.image.isNull()) {
        viewport()->setCursor(QCursor(QPixmap::fromImage(c.image), c.hotX, c.hotY));
        return;
    }
    viewport()->setCursor(Qt::ArrowCursor);
}

void Canvas::modifiersChanged(Qt::KeyboardModifiers modifiers) {
    if (modifiers == heldModifiers_)
        return;
    // The mouse handlers store the modifiers here too, as they pass them to the host with the
    // event; a later key event then reports only a real change.
    heldModifiers_ = modifiers;
    host_.setModifiers(toolModifiers(modifiers));
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    setCursorInside(true);
    const QPointF pos = event->position();
    // A press that pans is not passed to the host or its tools and begins no gesture.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_)) {
        panning_ = true;
        panLast_ = pos;
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || pressed_)
        return;
    pressed_ = true;
    // Sent before the host or a tool sees the press, while finishGesture() sends gestureEnded()
    // after both saw the release, so what they do in between falls within the pair.
    emit gestureBegan();
    const ai::RealPoint p = toArtwork(pos);
    const int32_t mods = toolModifiers(event->modifiers());
    heldModifiers_ = event->modifiers();
    host_.mouseDown(p, mods);
    if (hostTools_.current()) {
        hostTools_.mouseDown(p, mods, hitTolerance());
        viewport()->update();
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    setCursorInside(true);
    if (panning_) {
        // Last position less the new one: a mouse moved 10 pixels right moves the view 10 left,
        // and the art follows the hand.
        panBy(panLast_ - pos);
        panLast_ = pos;
        return;
    }
    const ai::RealPoint p = toArtwork(pos);
    const int32_t mods = toolModifiers(event->modifiers());
    heldModifiers_ = event->modifiers();
    if (!pressed_) {
        host_.trackCursor(p, mods);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere (an alert opened during the press took it): the gesture
        // ends here.
        finishGesture(p, mods);
        return;
    }
    host_.mouseDrag(p, mods);
    if (hostTools_.current()) {
        hostTools_.mouseDrag(p, mods);
        viewport()->update();
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (panning_ && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        panning_ = false;
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    finishGesture(toArtwork(event->position()), toolModifiers(event->modifiers()));
}

void Canvas::finishGesture(const ai::RealPoint& p, int32_t mods) {
    // Cleared first, so that events handled while mouseUp() runs cannot end the same gesture a
    // second time.
    pressed_ = false;
    host_.mouseUp(p, mods);
    if (hostTools_.current()) {
        hostTools_.mouseUp(p, mods);
        viewport()->update();
    }
    emit gestureEnded();
}

void Canvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Qt counts 120 for one notch of a common wheel; finer devices send parts of it. Two
        // notches zoom by 1.25 * 1.25 = 1.5625, one notch back by 0.8.
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0)
            zoomAt(zoom() * std::pow(kZoomStep, steps), event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (isModifierKey(key)) {
        // Whether the event's modifiers already include the key being pressed depends on the
        // platform, so it is added here, and taken out on release.
        modifiersChanged(event->modifiers() | modifierOfKey(key));
        return;
    }
    if (key == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            spaceHeld_ = true;
            updateCursor();
        }
        return;
    }
    if (hostTools_.selecting() && !pressed_) {
        const double step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        double dx = 0, dy = 0;
        if (key == Qt::Key_Left)
            dx = -step;
        else if (key == Qt::Key_Right)
            dx = step;
        else if (key == Qt::Key_Up)
            dy = step;
        else if (key == Qt::Key_Down)
            dy = -step;
        // Steps are in artwork units, where up is positive. When nudge() returns false, the key
        // goes on to the base class, which scrolls with the arrows.
        if ((dx != 0 || dy != 0) && hostTools_.nudge(dx, dy)) {
            emit commandDone();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void Canvas::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (isModifierKey(key)) {
        modifiersChanged(event->modifiers() & ~modifierOfKey(key));
        return;
    }
    // A held key also sends repeated releases on some platforms; taking one for the real release
    // would end the hand mode while the space bar is still down.
    if (key == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
        updateCursor();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

} // namespace rvhost
