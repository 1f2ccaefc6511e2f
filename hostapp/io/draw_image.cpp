// Drawing placed pictures: the picture fitted into its frame as preserveAspectRatio says and
// clipped to the frame where it reaches beyond it; pixels scaled smoothly unless
// image-rendering asks for sharp ones; the art of an SVG picture drawn as art (so a PDF keeps it
// as vectors). A picture that cannot be drawn shows a placeholder: its frame, crossed.
#include <QPainter>
#include <QRawFont>

#include "document/fonts.h"
#include "document/kinds/image_body.h"
#include "io/art_drawers.h"
#include "io/draw_paint.h"
#include "io/renderer.h"
#include "svg_viewport.h"

namespace rvhost {

namespace {

// SVG pictures have pages in points and sizes in CSS pixels.
constexpr double kPixelsPerPoint = 1 / 0.75;

// The art of an SVG picture is read out here, on the thread that reads the document, like the
// rest; the threads that draw only play it.
bool prepareImage(const Document&, DrawnArt& art) {
    const auto& image = static_cast<const ImageBody&>(*art.body);
    if (!image.picture || !(image.width > 0) || !(image.height > 0))
        return false;
    const std::shared_ptr<const Document>& content = image.picture->art;
    if (content && image.picture->drawable()) {
        auto list = std::make_shared<std::vector<DrawnArt>>();
        forEachDrawnArt(*content, QRectF(), RenderOptions(),
                        [&list](const DrawnArt& a) { list->push_back(a); });
        art.content = std::move(list);
    }
    return true;
}

// The placeholder's lines are a device pixel wide, so they show at every zoom.
double imageReach(const ArtBody&) {
    return 1;
}

void drawPlaceholder(QPainter& painter, const QRectF& frame) {
    painter.fillRect(frame, QColor(224, 224, 224));
    QPen pen(QColor(160, 0, 0));
    pen.setCosmetic(true);
    pen.setWidthF(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
}

bool sharpPixels(ImageRendering rendering) {
    return rendering == ImageRendering::OptimizeSpeed || rendering == ImageRendering::CrispEdges ||
           rendering == ImageRendering::Pixelated;
}

// The part of the content's artwork that the painter can show: its device, and its clip (the
// frame), in the content's coordinates. Null when it cannot be told.
QRectF shownArea(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform toContent = painter.combinedTransform().inverted(&invertible);
    if (device == nullptr || !invertible)
        return {};
    QRectF area = toContent.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

// Only the art that reaches into what the painter shows is played: a picture drawn in bands is
// played by each band it crosses.
void drawContent(QPainter& painter, const Document& content, const std::vector<DrawnArt>& art) {
    painter.setTransform(pageTransform(content, kPixelsPerPoint), true);
    const QRectF area = shownArea(painter);
    ThreadFonts fonts; // this thread may draw a band
    ArtPlayer player(painter);
    for (const DrawnArt& a : art)
        if (a.step != DrawnArt::Step::Draw || area.isNull() || a.reach.isNull() ||
            a.reach.intersects(area))
            player.play(a, fonts.font(a));
}

void drawImageArt(QPainter& painter, const DrawnArt& art, const QRawFont&) {
    const auto& image = static_cast<const ImageBody&>(*art.body);
    const QRectF frame(image.x, image.y, image.width, image.height);
    painter.save();
    painter.setTransform(toQt(image.matrix), true);
    const Picture& p = *image.picture;
    if (!p.drawable()) {
        drawPlaceholder(painter, frame);
        painter.restore();
        return;
    }
    const QRectF own(0, 0, p.width, p.height);
    const QTransform fit = svg::viewBoxTransform({0, 0, p.width, p.height}, frame.width(),
                                                 frame.height(), image.preserveAspectRatio) *
                           QTransform::fromTranslate(frame.x(), frame.y());
    // Sliced pictures reach beyond the frame, and SVG pictures may draw beyond their page.
    constexpr double kSlack = 1e-6;
    if (p.art || !frame.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(fit.mapRect(own)))
        painter.setClipRect(frame, Qt::IntersectClip);
    painter.setTransform(fit, true);
    if (p.art) {
        if (art.content)
            drawContent(painter, *p.art, *art.content);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !sharpPixels(image.rendering));
        painter.drawImage(own, p.image);
    }
    painter.restore();
}

} // namespace

ArtDrawer imageDrawer() {
    return {&prepareImage, &imageReach, &drawImageArt};
}

} // namespace rvhost
