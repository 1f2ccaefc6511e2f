// Placed pictures written as SVG <image> elements: the frame as it was read, the placement as a
// transform, and the reference as it was (embedded data byte for byte, links as links).
#include "document/kinds/image_body.h"
#include "io/draw_paint.h"
#include "picture_load.h"
#include "svg_art_writer.h"
#include "svg_number.h"
#include "svg_style.h"
#include "svg_xml.h"

namespace rvhost::svg {

void writeImageArt(ArtWriter& w, ArtHandle art) {
    const auto image = std::static_pointer_cast<const ImageBody>(w.doc().artBody(art));
    if (!image || !image->picture)
        return;
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("image"));
    w.writeCommon(art);
    const QTransform toSvg = toQt(image->matrix) * QTransform(1, 0, 0, -1, 0, w.doc().pageHeight());
    if (!toSvg.isIdentity())
        w.attr("transform", matrixText(toSvg));
    w.attr("x", formatNumber(image->x));
    w.attr("y", formatNumber(image->y));
    w.attr("width", formatNumber(image->width));
    w.attr("height", formatNumber(image->height));
    if (!image->preserveAspectRatio.empty())
        w.attr("preserveAspectRatio", image->preserveAspectRatio);
    if (image->rendering != ImageRendering::Auto)
        w.attr("image-rendering", imageRenderingName(image->rendering));
    const QString href = QString::fromStdString(linkFrom(*image->picture, w.folder()));
    if (image->xlinkHref)
        w.xml().writeAttribute(QLatin1String(kXLinkNs), QStringLiteral("href"), href);
    else
        w.xml().writeAttribute(QStringLiteral("href"), href);
    w.xml().writeEndElement();
}

} // namespace rvhost::svg
