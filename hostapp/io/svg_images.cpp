// Placed pictures read from SVG: the frame (x, y, width, height; a width or height left out
// is the picture's own), its placement, preserveAspectRatio and image-rendering.
// Each picture is loaded once per file, however many elements show it.
#include <algorithm>
#include <cmath>

#include "document/kinds/image_body.h"
#include "picture_load.h"
#include "svg_number.h"
#include "svg_reader_impl.h"

namespace rvhost::svg {

namespace {

bool inRange(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= kMaxCoordinate &&
           std::fabs(p.y()) <= kMaxCoordinate;
}

// SVG 2's "auto", like a size left out, asks for the picture's own size.
bool autoSize(const XmlNode& node, const char* name) {
    const std::string_view* v = node.attribute(name);
    return v == nullptr || *v == "auto";
}

} // namespace

// A picture placed so many times that drawing it once more would draw more art than a
// document may hold: kept with its reference, drawn as a placeholder.
std::shared_ptr<const Picture> SvgReader::tooOften(const Picture& picture) {
    notes_.add(QStringLiteral("pictures placed so often that they would draw more than %1 "
                              "objects (a placeholder is drawn)")
                   .arg(options_.maxArt));
    auto refused = std::make_shared<Picture>(picture);
    refused->image = QImage();
    refused->art = nullptr;
    refused->drawnArt = 1;
    refused->problem = "placed so often that it would draw too many objects";
    return refused;
}

std::shared_ptr<const Picture> SvgReader::picture(const std::string& href) {
    if (const auto it = pictures_.find(href); it != pictures_.end())
        return it->second;
    // The pictures before this one leave it what the document's pictures may hold besides.
    SvgReadOptions options = options_;
    options.maxAllPicturePixels =
        std::max<qint64>(0, options_.maxAllPicturePixels - picturePixels_);
    PictureRead read = loadPicture(href, options);
    picturePixels_ += read.picture->pixels;
    if (!read.note.isEmpty())
        notes_.add(read.note);
    for (const QString& inner : read.innerNotes)
        notes_.add(QStringLiteral("in SVG pictures: %1").arg(inner));
    pictures_.emplace(href, read.picture);
    return read.picture;
}

void SvgReader::readImage(const XmlNode& node, const Context& ctx, const Style& style,
                          const QTransform& ctm) {
    const std::string_view* href = node.attribute(Ns::XLink, "href");
    const bool xlink = href != nullptr;
    if (href == nullptr)
        href = node.attribute("href");
    auto body = std::make_shared<ImageBody>();
    body->picture = picture(std::string(orEmpty(href)));
    if (pictureArt_ + body->picture->drawnArt > options_.maxArt)
        body->picture = tooOften(*body->picture);
    pictureArt_ += body->picture->drawnArt;
    body->xlinkHref = xlink || href == nullptr;
    const bool autoW = autoSize(node, "width"), autoH = autoSize(node, "height");
    if (!number(node, "x", Axis::X, style, body->x) ||
        !number(node, "y", Axis::Y, style, body->y) ||
        (!autoW && !number(node, "width", Axis::X, style, body->width)) ||
        (!autoH && !number(node, "height", Axis::Y, style, body->height)))
        return;
    const Picture& p = *body->picture;
    // Each size left out is the picture's own, as the other programs that draw SVG take it.
    if (p.drawable()) {
        if (autoW)
            body->width = p.width;
        if (autoH)
            body->height = p.height;
    }
    if (body->width < 0 || body->height < 0) {
        notes_.add(QStringLiteral("pictures of a negative size (left out)"));
        return;
    }
    const QRectF frame(body->x, body->y, body->width, body->height);
    for (const QPointF& corner :
         {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()})
        if (!inRange(ctm.map(corner)))
            return fail(
                node,
                QStringLiteral("coordinates out of range (beyond %1 points)").arg(kMaxCoordinate));
    body->matrix = {ctm.m11(), ctm.m12(), ctm.m21(), ctm.m22(), ctm.dx(), ctm.dy()};
    if (const std::string_view* par = node.attribute("preserveAspectRatio"))
        body->preserveAspectRatio = *par;
    body->rendering = style.imageRendering;
    ArtHandle image;
    if (!countArt(node) || doc_.addArt(ctx.group, std::move(body), &image) != ai::kNoErr)
        return fail(node, QStringLiteral("cannot place a picture"));
    setCommon(node, image, style);
}

} // namespace rvhost::svg
