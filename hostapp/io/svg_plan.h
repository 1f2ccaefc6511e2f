// Art read from a file before it enters a document. The reader builds the plan; only when the
// whole file was read without error is the plan put into the caller's document, so a bad file
// leaves the document as it was and a good one builds it once.
#pragma once

#include <QRectF>
#include <QTransform>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"

namespace rvhost::svg {

// The calls of Document the reader uses, with the same meaning, kept in memory. Art goes
// inside groups on top (the only order the reader needs); layers go above all.
class Plan {
  public:
    Plan();

    ai::Err setPageSize(double width, double height);
    int32_t layerCount() const { return int32_t(order_.size()); }
    LayerHandle layerAt(int32_t index) const;
    ai::Err insertLayer(LayerHandle relative, ai::PaintOrder order, LayerHandle* layer);
    ai::Err deleteLayer(LayerHandle layer);
    ai::Err setLayerTitle(LayerHandle layer, const std::string& title);
    ai::Err setLayerEditable(LayerHandle layer, bool editable);
    ai::Err setLayerVisible(LayerHandle layer, bool visible);
    ai::Err setLayerColour(LayerHandle layer, const ai::RGBColour16& colour);
    ai::Err setCurrentLayer(LayerHandle layer);
    ai::Err layerArtGroup(LayerHandle layer, ArtHandle* group) const;

    // New art on top inside the group `parent`, holding `body` (the document's own record of
    // its kind, filled by the reader): the document takes the body as it is.
    ai::Err addArt(ArtHandle parent, std::shared_ptr<ArtBody> body, ArtHandle* art);
    // A new empty group on top inside `parent`.
    ai::Err newGroup(ArtHandle parent, ArtHandle* group);
    // A resource for art to refer to; the handle is the plan's, the document gets its own.
    ResourceHandle addResource(std::shared_ptr<const Resource> resource);
    // Null for a handle the plan did not give.
    std::shared_ptr<const Resource> resourceAt(ResourceHandle handle) const;
    ai::Err setArtName(ArtHandle art, const std::string& name);
    ai::Err setTag(ArtHandle art, const std::string& name, const std::string& value);
    ai::Err setArtAttributes(ArtHandle art, uint32_t mask, uint32_t flags);
    // Sets all properties but the kept markup, which keptOf holds.
    ai::Err setArtProps(ArtHandle art, const ArtProps& props);
    // The art's kept markup, built up while reading (made at the first call; null for an
    // unknown handle), and the number of children the art has so far.
    KeptMarkup* keptOf(ArtHandle art);
    size_t childCount(ArtHandle art) const;
    // The document's own kept markup.
    KeptMarkup& documentKept() { return documentKept_; }
    // Calls f with the document's kept markup and every art's.
    void forEachKept(const std::function<void(KeptMarkup&)>& f);
    // Defaults for an unknown handle.
    ArtProps artProps(ArtHandle art) const;
    // The newest art made inside a group; null when it holds none.
    ArtHandle newestChild(ArtHandle group) const;
    // The bounds of the art's leaves (a path's outline, no stroke), mapped by `map` (from
    // artwork coordinates), as one rectangle; empty when the art has none.
    QRectF mappedBounds(ArtHandle art, const QTransform& map) const;
    double pageWidth() const { return width_; }
    double pageHeight() const { return height_; }

    // Replaces everything of the document (page, layers, art, the current layer) by the plan.
    // With `made`, it gives the document's handle of each of the plan's art (by the plan
    // handle's index; null for art the document refused).
    void buildInto(Document& document, std::vector<ArtHandle>* made = nullptr) const;

  private:
    // What few art have: made at the first name, tag, property or kept markup.
    struct Extra {
        std::string name;
        std::vector<std::pair<std::string, std::string>> tags;
        ArtProps props;
        std::unique_ptr<KeptMarkup> kept; // made when something is kept
    };
    struct Art {
        std::shared_ptr<ArtBody> body;
        std::unique_ptr<Extra> extra;
        std::vector<uint32_t> children; // in the order made: each later one on top
        uint32_t attr = 0;
        Extra& more() {
            if (!extra)
                extra = std::make_unique<Extra>();
            return *extra;
        }
    };
    struct Layer {
        bool titled = false;
        std::string title;
        bool editable = true, visible = true;
        bool coloured = false;
        ai::RGBColour16 colour;
        uint32_t group = 0;
    };

    Art* art(ArtHandle handle);
    const Art* art(ArtHandle handle) const;
    Layer* layer(LayerHandle handle);
    uint32_t add(std::shared_ptr<ArtBody> body, ArtHandle parent);
    void emitChildren(const Art& group, Document& doc, ArtHandle target,
                      const std::vector<ResourceHandle>& resources,
                      const std::vector<std::optional<Document::KnownBounds>>& bounds,
                      std::vector<ArtHandle>* made) const;
    // The bounds of every path, by art index, worked out on every core.
    std::vector<std::optional<Document::KnownBounds>> leafBounds() const;
    // The art's opacity, clip, mask and kept markup on the art made of it.
    void setProps(const Art& a, Document& doc, ArtHandle made,
                  const std::vector<ResourceHandle>& resources) const;

    double width_ = 612, height_ = 792;
    // In pieces: a file's hundred thousands of art are never copied to a bigger array.
    std::deque<Art> art_;
    std::vector<std::shared_ptr<const Resource>> resources_;
    std::vector<Layer> layers_;
    std::vector<uint32_t> order_; // layer indexes, topmost first
    int64_t current_ = -1;
    KeptMarkup documentKept_;
};

} // namespace rvhost::svg
