#include "renderer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "document/clip_mask.h"
#include "document/filter.h"
#include "document/fonts.h"
#include "document/kind_table.h"
#include "io/art_drawers.h"
#include "io/draw_blend.h"
#include "io/draw_filter.h"
#include "svg_exact.h"
#include "work_ticker.h"

namespace rvhost {

namespace {

// How each kind of art is drawn.
KindTable<ArtDrawer>& drawers() {
    static KindTable<ArtDrawer> table{
        {ai::ArtType::Path, pathDrawer()},
        {ai::ArtType::CompoundPath, pathDrawer()},
        {ai::ArtType::Text, textDrawer()},
        {ai::ArtType::Image, imageDrawer()},
    };
    return table;
}

// How far a layer's art may paint beyond its bounds, for culling: strokes of any width, points.
constexpr double kLayerMargin = 1e4;

// Walks the art tree as it is drawn, filling one DrawnArt at a time.
class ArtWalk {
  public:
    // The document and draw are held by reference and must outlive the walk; the area is copied.
    ArtWalk(const Document& doc, const QRectF& area,
            const std::function<void(const DrawnArt&)>& draw)
        : doc_(doc), area_(area), draw_(draw) {}

    void children(ArtHandle group) {
        doc_.forEachChildBottomUp(group, [this](ArtHandle child) { visit(child); });
    }

    // A layer's art group, with its own opacity, clip and mask.
    void layer(ArtHandle group) { visit(group); }

    // Whether the art, or art inside it, blends with what is drawn beneath the art.
    bool blends(ArtHandle art) const {
        ArtProps props;
        doc_.artProps(art, &props);
        if (props.blend != BlendMode::Normal)
            return true;
        return !isolates(props) && blendsWithin(art); // a leaf has no children to look at
    }

  private:
    void visit(ArtHandle art) {
        uint32_t attr = 0;
        doc_.artAttributes(art, &attr);
        if (attr & ai::kArtHidden)
            return;
        std::shared_ptr<const ArtBody> body = doc_.artBody(art);
        if (!body)
            return;
        ArtProps props;
        doc_.artProps(art, &props);
        if (props.opacity <= 0)
            return;
        const auto* clip = dynamic_cast<const ClipPath*>(doc_.resource(props.clip).get());
        const auto* mask = dynamic_cast<const Mask*>(doc_.resource(props.mask).get());
        auto filter = std::dynamic_pointer_cast<const Filter>(doc_.resource(props.filter));
        item_.paintOrder = props.paintOrder;
        if (props.opacity >= 1 && clip == nullptr && mask == nullptr && !filter &&
            props.blend == BlendMode::Normal && !props.isolate) {
            drawBody(art, std::move(body));
            return;
        }
        drawApart(art, std::move(body), props, clip, mask, std::move(filter));
    }

    // Whether art inside the group blends with what is drawn beneath it within the group: art
    // inside a group of its own that isolates it blends within that group instead.
    bool blendsWithin(ArtHandle group) const {
        bool found = false;
        doc_.forEachChildBottomUp(group, [&](ArtHandle child) {
            if (found)
                return;
            found = blends(child);
        });
        return found;
    }

    // Whether a group keeps the blending of its art inside (see drawApart).
    bool isolates(const ArtProps& props) const {
        return props.isolate || props.opacity < 1 || props.mask || props.filter ||
               isolatingClip(dynamic_cast<const ClipPath*>(doc_.resource(props.clip).get()));
    }

    // A clip the file named isolates; a nested viewport's own clip does not.
    static bool isolatingClip(const ClipPath* clip) { return clip != nullptr && !clip->viewport; }

    // Art with an opacity, a clip, a mask or a filter: drawn inside its clip, into a layer
    // filtered, then composited through its mask and with its opacity. Culled as a whole: the
    // layer holds everything the art draws.
    void drawApart(ArtHandle art, std::shared_ptr<const ArtBody> body, const ArtProps& props,
                   const ClipPath* clip, const Mask* mask, std::shared_ptr<const Filter> filter) {
        // A leaf's layer holds what the leaf paints; a group's, whatever its art paints.
        const ArtDrawer* drawer = body->container() ? nullptr : drawers().find(body->type());
        if (!reaches(art, drawer != nullptr ? leafMargin(*drawer, *body) : kLayerMargin))
            return;
        const QTransform place = toQt(props.placement);
        std::shared_ptr<const FilterDrawing> filtered;
        if (filter) {
            filtered = filterDrawing(std::move(filter), place);
            // A filter paints its region and nothing beyond it.
            item_.reach = filtered->userToArtwork.mapRect(filtered->filter->region);
            if (!area_.isNull() && !item_.reach.intersects(area_))
                return;
        }
        QPainterPath shown; // where the clip lets the art show, artwork coordinates
        if (clip != nullptr) {
            shown = place.map(clip->area);
            if (shown.isEmpty() || (!area_.isNull() && !shown.boundingRect().intersects(area_)))
                return;
        }
        if (mask != nullptr && mask->region.isEmpty())
            return;
        if (clip != nullptr)
            step(DrawnArt::Step::BeginClip, shown);
        // A group whose art blends keeps that blending among its own art when it is isolated:
        // by its isolation, or by its clip (an opacity, a mask, a filter or a blend of its own
        // draw it into a layer anyway).
        const bool blendsInside = body->container() && blendsWithin(art);
        const bool layer = props.opacity < 1 || mask != nullptr || filtered ||
                           props.blend != BlendMode::Normal ||
                           ((props.isolate || isolatingClip(clip)) && blendsInside);
        if (layer) {
            DrawnArt begin;
            begin.step = DrawnArt::Step::BeginLayer;
            begin.opacity = props.opacity;
            begin.blend = props.blend;
            begin.blendsInside = blendsInside;
            begin.reach = item_.reach;
            // Nothing shows outside the mask's region and the clip.
            if (mask != nullptr && !begin.reach.isNull())
                begin.reach &= place.map(mask->region).boundingRect();
            if (clip != nullptr && !begin.reach.isNull())
                begin.reach &= shown.boundingRect();
            // Nor outside the area drawn (a device that records has no extent to cut it to).
            if (!area_.isNull() && !begin.reach.isNull())
                begin.reach &= area_;
            if (mask != nullptr)
                begin.mask = maskDrawing(*mask, place);
            begin.filter = filtered;
            if (inFilter_ > 0)
                begin.reach = QRectF();
            draw_(begin);
        }
        // A filter works on all of the art, also where the area does not show it (a band of an
        // export that the art's offset shadow reaches): nothing inside is culled.
        const QRectF area = area_;
        if (filtered) {
            area_ = QRectF();
            ++inFilter_;
        }
        drawBody(art, std::move(body));
        if (filtered)
            --inFilter_;
        area_ = area;
        if (layer)
            step(DrawnArt::Step::EndLayer);
        if (clip != nullptr)
            step(DrawnArt::Step::EndClip);
    }

    void step(DrawnArt::Step step, const QPainterPath& clip = QPainterPath()) {
        DrawnArt marker;
        marker.step = step;
        marker.clip = clip;
        draw_(marker);
    }

    // The mask's content is read here, on the thread that reads the document.
    static std::shared_ptr<const MaskDrawing> maskDrawing(const Mask& mask,
                                                          const QTransform& place) {
        auto drawing = std::make_shared<MaskDrawing>();
        drawing->alpha = mask.type == Mask::Type::Alpha;
        drawing->region = place.map(mask.region);
        drawing->placement = place;
        if (mask.content)
            forEachDrawnArt(*mask.content, QRectF(), RenderOptions(),
                            [&drawing](const DrawnArt& a) { drawing->content.push_back(a); });
        return drawing;
    }

    // The filter's feImage elements are read here, on the thread that reads the document.
    static std::shared_ptr<const FilterDrawing> filterDrawing(std::shared_ptr<const Filter> filter,
                                                              const QTransform& place) {
        auto drawing = std::make_shared<FilterDrawing>();
        drawing->userToArtwork = filter->space * place;
        for (const FilterPrimitive& p : filter->primitives) {
            drawing->images.emplace_back();
            if (p.art)
                forEachDrawnArt(*p.art, QRectF(), RenderOptions(),
                                [&](const DrawnArt& a) { drawing->images.back().push_back(a); });
        }
        drawing->filter = std::move(filter);
        return drawing;
    }

    void drawBody(ArtHandle art, std::shared_ptr<const ArtBody> body) {
        if (body->container()) {
            children(art);
            return;
        }
        const ArtDrawer* drawer = drawers().find(body->type());
        if (drawer == nullptr)
            return;
        if (!reaches(art, leafMargin(*drawer, *body)))
            return;
        item_.step = DrawnArt::Step::Draw;
        item_.type = body->type();
        item_.body = std::move(body);
        item_.face = nullptr;
        item_.fontSize = 0;
        item_.leading = 0;
        item_.laid = nullptr;
        item_.fillServer = item_.strokeServer = nullptr;
        item_.runServers = nullptr;
        item_.content = nullptr;
        item_.markers = nullptr;
        if (inFilter_ > 0)
            item_.reach = QRectF();
        if (drawer->prepare(doc_, item_))
            draw_(item_);
    }

    // How far a leaf paints beyond its bounds: its strokes and its markers.
    double leafMargin(const ArtDrawer& drawer, const ArtBody& body) const {
        return std::max(drawer.reachMargin(body),
                        body.resourceMargin([this](ResourceHandle h) { return doc_.resource(h); }));
    }

    // The art's bounds grown by margin, null when it has none; false when they miss the area.
    bool reaches(ArtHandle art, double margin) {
        ai::RealRect b;
        bool has = false;
        doc_.artBounds(art, &b, &has);
        // Artwork y runs upwards, so bottom is the smaller y and gives the rectangle a positive
        // height. Bounds of left 10, bottom 20, right 30, top 40 with a margin of 5 become x 5 to
        // 35 and y 15 to 45.
        item_.reach = has ? QRectF(QPointF(b.left - margin, b.bottom - margin),
                                   QPointF(b.right + margin, b.top + margin))
                          : QRectF();
        // Art without bounds is left for the drawing to decide.
        return area_.isNull() || item_.reach.isNull() || item_.reach.intersects(area_);
    }

    const Document& doc_;
    QRectF area_;
    int inFilter_ = 0; // filtered layers being drawn
    const std::function<void(const DrawnArt&)>& draw_;
    DrawnArt item_;
};

} // namespace

void registerArtDrawer(ai::ArtType type, const ArtDrawer& drawer) {
    drawers().set(type, drawer);
}

QColor screenColour(const ai::Colour& colour) {
    double r = 0, g = 0, b = 0;
    svg::screenColour(colour, r, g, b);
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QTransform pageTransform(const Document& document, double scale) {
    // Device y is (page height - y) * scale. On a page 792 points high at scale 2, artwork y 792
    // lands on 0 and y 0 on 1584.
    return QTransform(scale, 0, 0, -scale, 0, document.pageHeight() * scale);
}

QRectF pageArea(const Document& document) {
    return QRectF(0, 0, document.pageWidth(), document.pageHeight());
}

void forEachDrawnArt(const Document& document, const QRectF& artworkArea,
                     const RenderOptions& options,
                     const std::function<void(const DrawnArt&)>& draw) {
    ArtWalk walk(document, artworkArea, draw);
    std::vector<ArtHandle> groups;
    for (int32_t i = document.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = document.layerAt(i);
        bool visible = true;
        document.layerVisible(layer, &visible);
        if (!visible && !options.showHiddenLayers)
            continue;
        ArtHandle group;
        document.layerArtGroup(layer, &group);
        groups.push_back(group);
    }
    // The document's art is a group of its own over the page (and what the device held): art
    // that blends does so with the art beneath it only.
    const bool isolated =
        std::any_of(groups.begin(), groups.end(), [&walk](ArtHandle g) { return walk.blends(g); });
    if (isolated) {
        DrawnArt begin;
        begin.step = DrawnArt::Step::BeginLayer;
        begin.blendsInside = true;
        begin.reach = artworkArea; // a device that records has no extent of its own yet
        draw(begin);
    }
    for (ArtHandle group : groups)
        walk.layer(group);
    if (isolated) {
        DrawnArt end;
        end.step = DrawnArt::Step::EndLayer;
        draw(end);
    }
}

// A layer on pixels is an image of the device's size; on other devices (PDF, SVG) the art
// inside is drawn with the layer's opacity, which is the same where it does not overlap itself.
struct ArtPlayer::Layer {
    QImage image;
    std::unique_ptr<QPainter> painter;
    QTransform toImage;  // artwork coordinates to the image's pixels
    QRectF onDevice;     // where the image goes on the device below
    bool hidden = false; // the image lies outside the device: it is thrown away
    double opacity = 1;
    BlendMode blend = BlendMode::Normal;
    std::shared_ptr<const MaskDrawing> mask;
    std::shared_ptr<const FilterDrawing> filter;
    FilterCanvas canvas; // of a filter: where its picture lies
};

ArtPlayer::ArtPlayer(QPainter& painter) : base_(painter) {}

ArtPlayer::~ArtPlayer() {
    while (!layers_.empty())
        end();
    while (!clips_.empty())
        endClip();
}

QPainter& ArtPlayer::current() {
    return layers_.empty() || !layers_.back()->painter ? base_ : *layers_.back()->painter;
}

namespace {

// The painter of a layer's image, set up as `below` draws, through `toImage`.
std::unique_ptr<QPainter> layerPainter(QImage& image, const QPainter& below,
                                       const QTransform& toImage) {
    image.fill(Qt::transparent);
    auto painter = std::make_unique<QPainter>(&image);
    painter->setRenderHints(below.renderHints());
    // The clip below, in the coordinates toImage takes from.
    painter->setTransform(toImage);
    if (below.hasClipping())
        painter->setClipPath(below.clipPath());
    return painter;
}

} // namespace

// A layer is an image of the part of the device its art may paint (`reach`, device units of
// `below`): on pixels at the device's own density; on other devices (PDF) only for a mask or
// for art that blends inside it, at most kPictureDpi and kPictureSide pixels a side. Other layers
// there draw their art with the layer's opacity, which is the same where the art does not overlap
// itself.
void ArtPlayer::begin(const DrawnArt& step) {
    constexpr double kPictureDpi = 300, kPictureSide = 4096;
    auto layer = std::make_unique<Layer>();
    layer->opacity = step.opacity;
    layer->blend = step.blend;
    layer->mask = step.mask;
    layer->filter = step.filter;
    QPainter& below = current();
    if (layer->filter) {
        beginFiltered(*layer, below);
        layers_.push_back(std::move(layer));
        return;
    }
    QPaintDevice* device = below.device();
    const QPaintEngine* engine = below.paintEngine();
    const bool pixels = engine != nullptr && engine->type() == QPaintEngine::Raster;
    // Art that blends needs the pixels of what it blends with: on other devices the group it
    // blends within is a picture.
    if (device != nullptr && (pixels || layer->mask || step.blendsInside)) {
        const QRectF whole(0, 0, device->width(), device->height());
        QRectF reach = step.reach.isNull() ? whole : below.transform().mapRect(step.reach);
        // A picture's size is that of what it recorded so far.
        if (device->devType() != QInternal::Picture)
            reach = reach.intersected(whole);
        const double side = std::max(reach.width(), reach.height());
        const double ratio = pixels
                                 ? device->devicePixelRatioF()
                                 : std::min({1.0, kPictureDpi / std::max(1, device->logicalDpiX()),
                                             kPictureSide / std::max(1.0, side)});
        // Whole pixels of the image, so that it lands on the device's pixels.
        QRect inPixels = QRectF(reach.topLeft() * ratio, reach.size() * ratio).toAlignedRect();
        layer->hidden = inPixels.isEmpty(); // nothing of it can show here
        if (layer->hidden)
            inPixels = QRect(0, 0, 1, 1);
        layer->onDevice =
            QRectF(QPointF(inPixels.topLeft()) / ratio, QSizeF(inPixels.size()) / ratio);
        layer->image = QImage(inPixels.size(), QImage::Format_ARGB32_Premultiplied);
        layer->image.setDevicePixelRatio(pixels ? ratio : 1);
        layer->toImage = below.transform() *
                         QTransform::fromTranslate(-layer->onDevice.x(), -layer->onDevice.y()) *
                         QTransform::fromScale(pixels ? 1 : ratio, pixels ? 1 : ratio);
    }
    if (!layer->image.isNull())
        layer->painter = layerPainter(layer->image, below, layer->toImage);
    if (!layer->painter) {
        below.save();
        below.setOpacity(below.opacity() * step.opacity);
    }
    layers_.push_back(std::move(layer));
}

void ArtPlayer::end() {
    if (layers_.empty())
        return;
    std::unique_ptr<Layer> layer = std::move(layers_.back());
    layers_.pop_back();
    QPainter& below = current();
    if (!layer->painter) {
        below.restore();
        return;
    }
    const QPainter::RenderHints hints = layer->painter->renderHints();
    layer->painter->end();
    if (layer->hidden)
        return;
    if (layer->filter) {
        endFiltered(*layer, below, hints);
        return;
    }
    if (layer->mask)
        applyMask(layer->image, *layer->mask, layer->toImage, hints);
    // The image's pixels to the device's coordinates.
    QTransform toDevice = QTransform::fromTranslate(layer->onDevice.x(), layer->onDevice.y());
    if (layer->image.devicePixelRatio() == 1 && layer->onDevice.size() != layer->image.size())
        toDevice = QTransform::fromScale(layer->onDevice.width() / layer->image.width(),
                                         layer->onDevice.height() / layer->image.height()) *
                   toDevice;
    else
        toDevice = QTransform::fromScale(1 / layer->image.devicePixelRatio(),
                                         1 / layer->image.devicePixelRatio()) *
                   toDevice;
    QImage image = std::move(layer->image);
    image.setDevicePixelRatio(1);
    layImage(below, image, toDevice, layer->opacity, layer->blend, false);
}

// A filtered layer is a picture of the filter's region, in the filter's user space scaled: on
// pixels at the device's density, elsewhere (PDF) at most kPictureDpi. The art is drawn into it
// unclipped, since the filter works on all of it and the clip applies to the result.
void ArtPlayer::beginFiltered(Layer& layer, QPainter& below) {
    constexpr double kPictureDpi = 300;
    const QPaintDevice* device = below.device();
    const QPaintEngine* engine = below.paintEngine();
    const bool pixels = engine != nullptr && engine->type() == QPaintEngine::Raster;
    double density = 1;
    if (device != nullptr)
        density = pixels ? device->devicePixelRatioF()
                         : std::min(1.0, kPictureDpi / std::max(1, device->logicalDpiX()));
    // What the device shows: its own extent (a picture has none yet), within the clip.
    QRectF shown;
    if (device != nullptr && device->devType() != QInternal::Picture) {
        const double ratio = pixels ? device->devicePixelRatioF() : 1;
        shown = QRectF(0, 0, device->width() / ratio, device->height() / ratio);
        if (below.hasClipping())
            shown &= below.transform().mapRect(below.clipBoundingRect());
        if (shown.isEmpty())
            shown = QRectF(0, 0, 1e-9, 1e-9); // nothing shows: a region of no pixels
    }
    layer.canvas = filterCanvas(*layer.filter, below.transform(), density, shown);
    layer.hidden = layer.canvas.size.isEmpty();
    layer.image =
        QImage(layer.hidden ? QSize(1, 1) : layer.canvas.size, QImage::Format_ARGB32_Premultiplied);
    if (layer.image.isNull()) {
        layer.hidden = true;
        layer.image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    }
    layer.image.fill(Qt::transparent);
    layer.toImage = layer.canvas.artworkToPixels;
    layer.painter = std::make_unique<QPainter>(&layer.image);
    layer.painter->setRenderHints(below.renderHints());
    layer.painter->setTransform(layer.toImage);
}

void ArtPlayer::endFiltered(Layer& layer, QPainter& below, QPainter::RenderHints hints) {
    QImage result = applyFilter(*layer.filter, layer.canvas, layer.image, hints);
    if (result.isNull())
        return;
    if (layer.mask)
        applyMask(result, *layer.mask, layer.toImage, hints);
    layImage(below, result, layer.canvas.pixelsToDevice, layer.opacity, layer.blend, true);
}

QPainterPath unsharedCopy(const QPainterPath& path) {
    QPainterPath copy = path;
    if (copy.elementCount() == 0)
        return QPainterPath();
    // A change makes the copy take data of its own; the second puts the point back.
    const QPointF first = copy.elementAt(0);
    copy.setElementPositionAt(0, first.x() + 1, first.y());
    copy.setElementPositionAt(0, first.x(), first.y());
    return copy;
}

void ArtPlayer::beginClip(const QPainterPath& clip) {
    QPainter& painter = current();
    painter.save();
    painter.setClipPath(unsharedCopy(clip),
                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    clips_.push_back(&painter);
}

void ArtPlayer::endClip() {
    if (clips_.empty())
        return;
    clips_.back()->restore();
    clips_.pop_back();
}

void ArtPlayer::play(const DrawnArt& art, const QRawFont& font) {
    switch (art.step) {
    case DrawnArt::Step::BeginLayer:
        begin(art);
        return;
    case DrawnArt::Step::EndLayer:
        end();
        return;
    case DrawnArt::Step::BeginClip:
        beginClip(art.clip);
        return;
    case DrawnArt::Step::EndClip:
        endClip();
        return;
    case DrawnArt::Step::Draw:
        break;
    }
    drawArt(current(), art, font);
}

void drawArt(QPainter& painter, const DrawnArt& art, const QRawFont& font) {
    // Layer markers have no body and draw nothing here; play() handles them.
    if (!art.body)
        return;
    if (const ArtDrawer* drawer = drawers().find(art.type))
        drawer->draw(painter, art, font);
}

QPainterPath clipOutline(const ArtBody& body) {
    const ArtDrawer* drawer = drawers().find(body.type());
    return drawer != nullptr && drawer->clipOutline != nullptr ? drawer->clipOutline(body)
                                                               : QPainterPath();
}

QRawFont ThreadFonts::font(const DrawnArt& art) {
    if (art.face == nullptr)
        return QRawFont();
    const auto key = std::make_pair(art.face, art.fontSize);
    auto it = fonts_.find(key);
    if (it == fonts_.end())
        it = fonts_.emplace(key, loadRawFont(*art.face, art.fontSize)).first;
    return it->second;
}

QRawFont drawnArtFont(const DrawnArt& art) {
    return art.face != nullptr ? rawFontFor(art.face->fullName, art.fontSize) : QRawFont();
}

void renderDocument(QPainter& painter, const Document& document, const QRectF& artworkArea,
                    const RenderOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    {
        ArtPlayer player(painter);
        // A cancelled export draws nothing more; what it drew goes.
        const bool cancellable = options.cancellable;
        forEachDrawnArt(document, artworkArea, options,
                        [&player, cancellable](const DrawnArt& art) {
                            if (!cancellable || workGoesOn())
                                player.play(art, drawnArtFont(art));
                        });
    }
    painter.restore();
}

} // namespace rvhost
