// The canvas: the page and the art drawn from a cached image, the annotators' overlay, the
// selection, zoom and pan. Mouse and key input become tool messages for the current tool (or
// the host's own tools). The document view suite is the canvas's mapping: its zoom and origin
// are what the canvas shows.
#pragma once

#include <vector>

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QTransform>

#include "document/document.h"
#include "gui/background_render.h"
#include "host/types.h"

namespace rvhost {

class Host;
class HostTools;
class Selection;

class Canvas : public QAbstractScrollArea, private DocumentObserver {
    Q_OBJECT
  public:
    static constexpr double kMinZoom = 1.0 / 32;
    static constexpr double kMaxZoom = 64;

    Canvas(Host& host, Selection& selection, HostTools& hostTools, QWidget* parent = nullptr);
    ~Canvas() override;

    double zoom() const;
    // Zooms so that the artwork point under the view point viewPos stays under it.
    void zoomAt(double zoom, const QPointF& viewPos);
    void zoomIn();
    void zoomOut();
    void fitPage();
    void actualSize();
    // Scrolls by view pixels.
    void panBy(const QPointF& pixels);

    // Mapping between view pixels (logical, y down) and artwork points (y up).
    ai::RealPoint toArtwork(const QPointF& viewPos) const;
    QPointF toView(const ai::RealPoint& p) const;
    // An artwork rectangle (x, y the left and bottom edges, y upwards) in view pixels.
    QRectF toView(const QRectF& artRect) const;

    // The held modifier keys changed: the current tool tracks the cursor again with them.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // Redraws everything (a new or opened document, the theme).
    void refreshAll();
    // The cached artwork image (for tests).
    const QImage& artworkCache() const { return cache_; }
    // The cached image is the last one scaled to the view while the exact one is drawn.
    bool artworkCacheIsQuick() const { return cacheQuick_; }
    // Views whose whole drawing took longer than `ms` are shown quickly first on a zoom or pan
    // and drawn exactly on worker threads after (8 ms unless set; below 0: always).
    void setQuickViewAfter(double ms) { quickViewMs_ = ms; }

  signals:
    // A tool gesture (press to release) began or ended: one undo step.
    void gestureBegan();
    void gestureEnded();
    // A command of the host's tools changed the document (nudge, delete).
    void commandDone();
    void zoomChanged(double zoom);
    // The art could not be drawn for want of memory: the view shows the page without it (or
    // the quick picture) until the view or the art changes again.
    void drawingFailed(const QString& why);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void setCursorInside(bool inside);

    // DocumentObserver
    void artChanged(const ai::RealRect& area) override;
    void layersChanged() override;
    void documentReset() override;

    void viewChanged();
    void syncViewSize();
    void updateScrollBars();
    QRectF scrollWorld() const;
    QTransform viewTransform() const;
    void renderCache(const QRect& viewRect);
    void renderWholeCache();
    void showQuickCache(double oldZoom, const ai::RealPoint& oldOrigin);
    void showPageInStrips();
    void drawExactLater();
    void drawExact();
    void startExact();
    void exactFailed();
    void ensureCache();
    void cacheFailed();
    void paintPage(QPainter& painter) const;
    void paintSelection(QPainter& painter) const;
    void overlayDrawn();
    void updateCursor();
    double hitTolerance() const;
    void finishGesture(const ai::RealPoint& p, int32_t mods);

    Host& host_;
    Selection& selection_;
    HostTools& hostTools_;
    QImage cache_;
    bool cacheValid_ = false;
    QRegion cacheDirty_;
    double cacheZoom_ = 0;
    ai::RealPoint cacheOrigin_;
    bool cacheQuick_ = false;  // scaled from another zoom; the exact image is on its way
    double wholeRenderMs_ = 0; // the last drawing of the whole view took this long
    double quickViewMs_ = 8;
    QTimer exactTimer_; // the exact drawing starts once the view rests a moment
    BackgroundRender exact_;
    QRect overlayBounds_;
    bool cursorInside_ = false; // the cursor is over the view (it came and has not left)
    bool syncing_ = false;
    bool pressed_ = false; // a tool gesture is under way
    bool panning_ = false; // space- or middle-drag
    bool spaceHeld_ = false;
    QPointF panLast_;
    Qt::KeyboardModifiers heldModifiers_;
    std::vector<int> observerIds_;
};

} // namespace rvhost
