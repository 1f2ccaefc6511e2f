// The host's document: page, layers, and the art tree of groups, paths and point texts.
//
// Coordinates are document points with y upwards. A group lists its children topmost first.
// Layers are listed topmost first too (index 0 is the topmost layer); each holds one group,
// the layer's art group, which is the root of its art.
//
// Art and layers are named by generational handles. Disposing of art bumps its slot's
// generation, so every call with a stale or unknown handle returns ai::kBadArtErr (layers:
// ai::kBadHandleErr) and touches nothing. Calls answer result codes; only running out of memory
// throws (std::bad_alloc).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/art_body.h"
#include "document/resources.h"
#include "document/text_style.h"
#include "host/result.h"
#include "host/suites_geometry.h"
#include "host/suites_text.h"
#include "host/types.h"

namespace rvhost {

using ai::ArtHandle;
using ai::LayerHandle;

// Told about every change of the document, right after it happened.
class DocumentObserver {
  public:
    virtual ~DocumentObserver() = default;
    // Art changed appearance: area (artwork coordinates) covers what the art painted before and
    // what it paints now, strokes included. Called once for the old and once for the new area
    // when both exist and differ.
    virtual void artChanged(const ai::RealRect& area) = 0;
    // A layer was added, removed, moved, renamed, locked, hidden or recoloured, or the current
    // layer changed.
    virtual void layersChanged() {}
    // The whole document changed (clear, page size): repaint and re-read everything.
    virtual void documentReset() {}
};

// A saved state of the document's art and layers (see Document::snapshot). Opaque; cheap to
// keep: unchanged parts are shared with the document and with other snapshots.
class DocumentSnapshot;

class Document {
  public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Back to a new document: one empty layer "Layer 1", US Letter. Every handle given out before
    // becomes invalid.
    void clear();

    // Page size in points, US Letter (612 x 792) by default.
    double pageWidth() const;
    double pageHeight() const;
    ai::Err setPageSize(double width, double height);

    // ---- Layers (index 0 is the topmost) ----
    int32_t layerCount() const;
    // The art the document holds, groups and the layers' art groups included: as much as one
    // walk over all of it meets.
    size_t artCount() const;
    LayerHandle layerAt(int32_t index) const;    // null when out of range
    int32_t layerIndex(LayerHandle layer) const; // -1 when invalid
    bool validLayer(LayerHandle layer) const;
    LayerHandle currentLayer() const;
    ai::Err setCurrentLayer(LayerHandle layer);
    // A new empty layer titled "Layer N", Above or Below relative; a null relative puts it above
    // all layers (Above) or below all (Below). It does not become current.
    ai::Err insertLayer(LayerHandle relative, ai::PaintOrder order, LayerHandle* layer);
    // Disposes of the layer and its art; the last layer is never deleted (kBadParameterErr).
    // When the current layer goes, the one now at its index (or the bottom one) becomes current.
    ai::Err deleteLayer(LayerHandle layer);
    // Moves the layer to index (0 topmost) among the layers.
    ai::Err moveLayer(LayerHandle layer, int32_t index);
    ai::Err layerTitle(LayerHandle layer, std::string* title) const; // UTF-8
    ai::Err setLayerTitle(LayerHandle layer, const std::string& title);
    ai::Err layerEditable(LayerHandle layer, bool* editable) const; // false when locked
    ai::Err setLayerEditable(LayerHandle layer, bool editable);
    ai::Err layerVisible(LayerHandle layer, bool* visible) const;
    ai::Err setLayerVisible(LayerHandle layer, bool visible);
    ai::Err layerColour(LayerHandle layer, ai::RGBColour16* colour) const;
    ai::Err setLayerColour(LayerHandle layer, const ai::RGBColour16& colour);
    ai::Err layerArtGroup(LayerHandle layer, ArtHandle* group) const;
    ai::Err layerOfArt(ArtHandle art, LayerHandle* layer) const;
    // The topmost layer with exactly that title; null when none.
    LayerHandle findLayer(const std::string& title) const;

    // ---- The art tree ----
    // New empty group or path (type Group or Path) placed by order relative to prep: Inside
    // orders need a group (a null prep means the current layer's art group), Above and Below
    // need art other than a layer's art group. New paths take the current path style. Creating
    // inside a locked layer works; callers that care check the layer's editable flag.
    ai::Err newArt(ai::ArtType type, ai::PaintOrder order, ArtHandle prep, ArtHandle* art);
    // Disposes of the art and everything inside it. A layer's art group cannot be disposed of
    // (kBadParameterErr): delete the layer instead.
    ai::Err disposeArt(ArtHandle art);
    // Moves art (with its contents) to a new place, as newArt places new art.
    ai::Err reorderArt(ArtHandle art, ai::PaintOrder order, ArtHandle prep);
    bool validArt(ArtHandle art) const;
    ai::Err artType(ArtHandle art, ai::ArtType* type) const;
    // Relatives: a null handle (and kNoErr) when there is none. A layer's art group has no parent.
    ai::Err parent(ArtHandle art, ArtHandle* parent) const;
    ai::Err firstChild(ArtHandle art, ArtHandle* child) const;
    ai::Err lastChild(ArtHandle art, ArtHandle* child) const;
    ai::Err nextSibling(ArtHandle art, ArtHandle* sibling) const;  // below
    ai::Err priorSibling(ArtHandle art, ArtHandle* sibling) const; // above
    // Calls f(child) for each child of a group, the bottom-most first: the order of drawing.
    template <class F> void forEachChildBottomUp(ArtHandle group, F&& f) const {
        ArtHandle child;
        lastChild(group, &child);
        while (child) {
            f(child);
            ArtHandle prior;
            priorSibling(child, &prior);
            child = prior;
        }
    }
    ai::Err childCount(ArtHandle group, int32_t* count) const;
    // Attribute bits (ai::ArtAttr). Locking alone does not count as a change of the document.
    ai::Err artAttributes(ArtHandle art, uint32_t* attr) const;
    ai::Err setArtAttributes(ArtHandle art, uint32_t mask, uint32_t flags);
    // Names are UTF-8; an empty name means the art has none of its own.
    ai::Err artName(ArtHandle art, std::string* name) const;
    ai::Err setArtName(ArtHandle art, const std::string& name);
    // Geometric bounds (paths: the curves' true extrema, no stroke; texts: typographic bounds;
    // groups: the union of their children). Art with nothing to bound (an empty group or path)
    // gives a zero rectangle and *hasBounds false.
    ai::Err artBounds(ArtHandle art, ai::RealRect* bounds, bool* hasBounds = nullptr) const;
    // True when a paints above b (both valid; false otherwise).
    bool paintsAbove(ArtHandle a, ArtHandle b) const;
    // Paths and texts whose segments or bounds touch rect, bottom-most first (paint order).
    std::vector<ArtHandle> leafArtInRect(const ai::RealRect& rect) const;

    // ---- Tags: string values under a name ----
    ai::Err setTag(ArtHandle art, const std::string& name, const std::string& value);
    // kNotFoundErr when there is no tag of that name (value may be null).
    ai::Err tag(ArtHandle art, const std::string& name, std::string* value) const;
    ai::Err removeTag(ArtHandle art, const std::string& name); // kNotFoundErr when absent
    // Every tag, ordered by name.
    ai::Err tags(ArtHandle art, std::vector<std::pair<std::string, std::string>>* tags) const;

    // ---- Paths ----
    ai::Err segmentCount(ArtHandle path, int32_t* count) const;
    // Growing adds segments at (0,0); shrinking drops the last ones.
    ai::Err setSegmentCount(ArtHandle path, int32_t count);
    ai::Err segments(ArtHandle path, std::vector<ai::PathSegment>* segments) const;
    ai::Err setSegments(ArtHandle path, const std::vector<ai::PathSegment>& segments);
    // count segments from first; reads must stay within the path, writes may grow it.
    ai::Err segmentsAt(ArtHandle path, int32_t first, int32_t count,
                       ai::PathSegment* segments) const;
    ai::Err setSegmentsAt(ArtHandle path, int32_t first, int32_t count,
                          const ai::PathSegment* segments);
    ai::Err pathClosed(ArtHandle path, bool* closed) const;
    ai::Err setPathClosed(ArtHandle path, bool closed);
    // The curve from anchor index to anchor index + 1, or from the last anchor to anchor 0 of a
    // closed path when index is the last one.
    ai::Err pathBezier(ArtHandle path, int32_t index, ai::Bezier* bezier) const;
    ai::Err pathStyle(ArtHandle path, ai::PathStyle* style) const;
    ai::Err setPathStyle(ArtHandle path, const ai::PathStyle& style);
    // The style new paths receive.
    const ai::PathStyle& currentPathStyle() const;
    void setCurrentPathStyle(const ai::PathStyle& style);

    // ---- Point texts (contents are UTF-8; positions count characters, i.e. code points) ----
    ai::Err newPointText(ai::PaintOrder order, ArtHandle prep, ai::TextOrientation orientation,
                         const ai::RealPoint& anchor, ArtHandle* text);
    ai::Err textOrientation(ArtHandle text, ai::TextOrientation* orientation) const;
    ai::Err textAnchor(ArtHandle text, ai::RealPoint* anchor) const;
    ai::Err setTextAnchor(ArtHandle text, const ai::RealPoint& anchor);
    ai::Err textContents(ArtHandle text, std::string* utf8) const;
    ai::Err setTextContents(ArtHandle text, const std::string& utf8);
    ai::Err textLength(ArtHandle text, int32_t* characters) const;
    // Removes the characters [start, end) (clamped to the text).
    ai::Err removeText(ArtHandle text, int32_t start, int32_t end);
    // Inserts before the character at position (clamped to the text).
    ai::Err insertText(ArtHandle text, int32_t position, const std::string& utf8);
    ai::Err charStyle(ArtHandle text, CharStyle* style) const;
    ai::Err setCharStyle(ArtHandle text, const CharStyle& style);
    ai::Err paraStyle(ArtHandle text, ParaStyle* style) const;
    ai::Err setParaStyle(ArtHandle text, const ParaStyle& style);

    // ---- What each kind of art holds ----
    // The art's body (see art_body.h and kinds/), shared: it stays as it is when the art changes
    // afterwards, so it may be read on another thread. Null for an invalid handle.
    std::shared_ptr<const ArtBody> artBody(ArtHandle art) const;
    // New art holding `body` (a fresh body of any kind, which the document takes over; a
    // container starts empty), placed by order relative to prep as newArt places new art.
    // kBadParameterErr when the body's values are out of the document's range.
    // `known`, when given, holds the body's bounds as ArtBody::bounds gives them, worked out
    // beforehand (a reader does it for many bodies at once, on every core).
    struct KnownBounds {
        bool any = false;
        ai::RealRect rect;
    };
    ai::Err placeArt(ai::PaintOrder order, ArtHandle prep, std::shared_ptr<ArtBody> body,
                     ArtHandle* art, const KnownBounds* known = nullptr);
    // Changes the body of a leaf in place: bounds, index and the changed areas follow.
    ai::Err editArtBody(ArtHandle art, const std::function<ai::Err(ArtBody&)>& edit);

    // ---- Properties any art may carry: opacity, clip, mask ----
    ai::Err artProps(ArtHandle art, ArtProps* props) const;
    ai::Err setArtProps(ArtHandle art, const ArtProps& props);

    // ---- Markup of the file the document does not model (see kept.h) ----
    // The document's own: its root element's attributes and the elements among its layers.
    // Null when none. Part of undo snapshots; cleared with the document.
    std::shared_ptr<const KeptMarkup> keptMarkup() const;
    void setKeptMarkup(std::shared_ptr<const KeptMarkup> kept);

    // ---- Resources shared by art (paint servers, ...) ----
    ResourceHandle addResource(std::shared_ptr<const Resource> resource);
    // Null for an invalid handle.
    std::shared_ptr<const Resource> resource(ResourceHandle handle) const;
    ai::Err replaceResource(ResourceHandle handle, std::shared_ptr<const Resource> resource);
    ai::Err removeResource(ResourceHandle handle);
    // The live resources, in the order they were added.
    std::vector<ResourceHandle> resources() const;
    // A path's fill and stroke as paints: none, a colour (the style's), or a resource with the
    // style's colour to fall back on. Setting them changes the path's style to match.
    ai::Err pathPaint(ArtHandle path, Paint* fill, Paint* stroke) const;
    ai::Err setPathPaint(ArtHandle path, const Paint& fill, const Paint& stroke);

    // ---- Geometry ----
    // Objects only (kTransformObjects): anchors and handles of paths, anchors of texts; stroke
    // widths are scaled by lineScale only with kScaleLines; a text's size follows the matrix's
    // scale (square root of |determinant|). Groups transform their contents.
    ai::Err transformArt(ArtHandle art, const ai::RealMatrix& matrix, double lineScale,
                         int32_t flags);
    // Hit test at point with a tolerance in points (request codes of ai::HitRequest):
    //   kAllNoFillHitRequest (11): anchor points and path outlines;
    //   kAllHitRequest (0): those, then the insides of filled closed paths and texts' bounds.
    // Locked or hidden art, and art on locked or hidden layers, is not hit. The topmost art
    // within tolerance wins; within one art, anchors before outlines before insides. The hit
    // point is the nearest point of the art (without a hit: the cursor). Segment index: a hit on
    // the curve from anchor k-1 to anchor k reports k, on the closing segment 0.
    ai::Err hitTest(const ai::RealPoint& point, int32_t request, double tolerance,
                    ai::HitData* result) const;

    // ---- Change notification ----
    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);
    // Grows at every change of the art, the layers or the page (choosing the current layer and
    // locking art alone are no changes).
    uint64_t changeCount() const;

    // ---- Undo ----
    // The art, layers and page as they are now. Restoring puts them back exactly (names, tags,
    // styles, texts, order) with the handles they had: art disposed of after the snapshot is
    // valid again under its old handle; art created after it becomes invalid and its handle never
    // names anything again. The current path style is not part of a snapshot.
    std::shared_ptr<const DocumentSnapshot> snapshot() const;
    void restore(const DocumentSnapshot& snapshot);

    struct Impl;

  private:
    std::unique_ptr<Impl> d_;
};

} // namespace rvhost
