#include "renderer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>

#include "document/fonts.h"
#include "document/kind_table.h"
#include "io/art_drawers.h"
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
    };
    return table;
}

// How far a layer's art may paint beyond its bounds, for culling: strokes of any width, points.
constexpr double kLayerMargin = 1e4;

// Walks the art tree as it is drawn, filling one DrawnArt at a time.
class ArtWalk {
  public:
    ArtWalk(const Document& doc, const QRectF& area,
            const std::function<void(const DrawnArt&)>& draw)
        : doc_(doc), area_(area), draw_(draw) {}

    void children(ArtHandle group) {
        doc_.forEachChildBottomUp(group, [this](ArtHandle child) { visit(child); });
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
        if (props.opacity < 1) {
            // Culled as a whole: the layer holds everything the art draws.
            if (!reaches(art, kLayerMargin))
                return;
            step(DrawnArt::Step::BeginLayer, props.opacity);
            drawBody(art, std::move(body));
            step(DrawnArt::Step::EndLayer, props.opacity);
            return;
        }
        drawBody(art, std::move(body));
    }

    void step(DrawnArt::Step step, double opacity) {
        DrawnArt marker;
        marker.step = step;
        marker.opacity = opacity;
        draw_(marker);
    }

    void drawBody(ArtHandle art, std::shared_ptr<const ArtBody> body) {
        if (body->container()) {
            children(art);
            return;
        }
        const ArtDrawer* drawer = drawers().find(body->type());
        if (drawer == nullptr || !reaches(art, drawer->reachMargin(*body)))
            return;
        item_.step = DrawnArt::Step::Draw;
        item_.type = body->type();
        item_.body = std::move(body);
        item_.face = nullptr;
        item_.fontSize = 0;
        item_.leading = 0;
        item_.fillServer = item_.strokeServer = nullptr;
        if (drawer->prepare(doc_, item_))
            draw_(item_);
    }

    // The art's bounds grown by margin, null when it has none; false when they miss the area.
    bool reaches(ArtHandle art, double margin) {
        ai::RealRect b;
        bool has = false;
        doc_.artBounds(art, &b, &has);
        item_.reach = has ? QRectF(QPointF(b.left - margin, b.bottom - margin),
                                   QPointF(b.right + margin, b.top + margin))
                          : QRectF();
        // Art without bounds is left for the drawing to decide.
        return area_.isNull() || item_.reach.isNull() || item_.reach.intersects(area_);
    }

    const Document& doc_;
    const QRectF area_;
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
    return QTransform(scale, 0, 0, -scale, 0, document.pageHeight() * scale);
}

QRectF pageArea(const Document& document) {
    return QRectF(0, 0, document.pageWidth(), document.pageHeight());
}

void forEachDrawnArt(const Document& document, const QRectF& artworkArea,
                     const RenderOptions& options,
                     const std::function<void(const DrawnArt&)>& draw) {
    ArtWalk walk(document, artworkArea, draw);
    for (int32_t i = document.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = document.layerAt(i);
        bool visible = true;
        document.layerVisible(layer, &visible);
        if (!visible && !options.showHiddenLayers)
            continue;
        ArtHandle group;
        document.layerArtGroup(layer, &group);
        walk.children(group);
    }
}

// A layer on pixels is an image of the device's size; on other devices (PDF, SVG) the art
// inside is drawn with the layer's opacity, which is the same where it does not overlap itself.
struct ArtPlayer::Layer {
    QImage image;
    std::unique_ptr<QPainter> painter;
    double opacity = 1;
};

ArtPlayer::ArtPlayer(QPainter& painter) : base_(painter) {}

ArtPlayer::~ArtPlayer() {
    while (!layers_.empty())
        end();
}

QPainter& ArtPlayer::current() {
    return layers_.empty() || !layers_.back()->painter ? base_ : *layers_.back()->painter;
}

void ArtPlayer::begin(double opacity) {
    auto layer = std::make_unique<Layer>();
    layer->opacity = opacity;
    QPainter& below = current();
    QPaintDevice* device = below.device();
    const QPaintEngine* engine = below.paintEngine();
    if (device != nullptr && engine != nullptr && engine->type() == QPaintEngine::Raster) {
        const double ratio = device->devicePixelRatioF();
        layer->image = QImage(int(device->width() * ratio), int(device->height() * ratio),
                              QImage::Format_ARGB32_Premultiplied);
        if (!layer->image.isNull()) {
            layer->image.setDevicePixelRatio(ratio);
            layer->image.fill(Qt::transparent);
            layer->painter = std::make_unique<QPainter>(&layer->image);
            layer->painter->setRenderHints(below.renderHints());
            layer->painter->setTransform(below.transform());
            if (below.hasClipping())
                layer->painter->setClipPath(below.clipPath());
        }
    }
    if (!layer->painter) {
        below.save();
        below.setOpacity(below.opacity() * opacity);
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
    layer->painter->end();
    below.save();
    below.resetTransform();
    below.setOpacity(below.opacity() * layer->opacity);
    below.drawImage(QPointF(0, 0), layer->image);
    below.restore();
}

void ArtPlayer::play(const DrawnArt& art, const QRawFont& font) {
    switch (art.step) {
    case DrawnArt::Step::BeginLayer:
        begin(art.opacity);
        return;
    case DrawnArt::Step::EndLayer:
        end();
        return;
    case DrawnArt::Step::Draw:
        break;
    }
    drawArt(current(), art, font);
}

void drawArt(QPainter& painter, const DrawnArt& art, const QRawFont& font) {
    if (!art.body)
        return;
    if (const ArtDrawer* drawer = drawers().find(art.type))
        drawer->draw(painter, art, font);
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
