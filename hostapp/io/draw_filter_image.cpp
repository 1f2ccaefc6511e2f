// feImage on pixels: an element of the file drawn as art in the filter's user space, or a
// picture placed in the frame worked out on reading (its subregion, by its aspect ratio).
#include <QPainter>
#include <QRawFont>

#include "document/picture.h"
#include "io/draw_filter.h"
#include "io/renderer.h"

namespace rvhost {

QImage filterPicture(const FilterPrimitive& p, const PrimitiveContext& ctx) {
    QImage out = emptyPixels(ctx);
    if (out.isNull() || ctx.drawing == nullptr || !ctx.drawing->filter)
        return out;
    QPainter painter(&out);
    painter.setRenderHints(ctx.hints | QPainter::SmoothPixmapTransform);
    painter.setClipRect(ctx.area);
    if (p.picture && !p.picture->image.isNull() && p.numbers.size() >= 4) {
        painter.setTransform(ctx.userToPixels);
        painter.drawImage(QRectF(p.numbers[0], p.numbers[1], p.numbers[2], p.numbers[3]),
                          p.picture->image);
        return out;
    }
    if (ctx.index >= ctx.drawing->images.size())
        return out;
    // The element's art is in the art's content coordinates, where the filter's user space lies
    // by the filter's own space.
    painter.setTransform(ctx.drawing->filter->space.inverted() * ctx.userToPixels);
    ThreadFonts fonts; // filters are drawn on the workers of a banded export too
    ArtPlayer player(painter);
    for (const DrawnArt& art : ctx.drawing->images[ctx.index])
        player.play(art, fonts.font(art));
    return out;
}

} // namespace rvhost
