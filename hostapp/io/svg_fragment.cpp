/*
 * Carries chosen art out of a document and back by way of a temporary Document. Writing and
 * rendering both copy the objects into that part with copyIntoPage, then hand it to the SVG writer
 * or the painter; the source is only read. Reading parses the data into a part first and copies
 * into the target only once that has succeeded. Failures come back as an empty array, a null image
 * or a failed result.
 */
#include "io/svg_fragment.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "io/art_copy.h"
#include "io/renderer.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

namespace rvhost {

namespace {

// An image for the clipboard stays well within what other programs take in.
constexpr double kMaxFragmentPixels = 16.0 * 1024 * 1024;

} // namespace

QByteArray writeSvgFragment(const Document& from, const std::vector<ArtHandle>& objects) {
    Document part;
    const QRectF page(0, 0, from.pageWidth(), from.pageHeight());
    if (objects.empty() || copyIntoPage(from, objects, page, part) != ai::kNoErr)
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Links to pictures are written from the root folder and read back from it (the fragment
    // has no folder of its own), so that a pasted picture still finds its file.
    if (!writeSvg(part, buffer, SvgFlavour::Native, {}, QDir::rootPath()).ok())
        return {};
    return buffer.data();
}

QImage renderFragment(const Document& from, const std::vector<ArtHandle>& objects, double dpi) {
    const QRectF bounds = boundsOf(from, objects);
    if (bounds.isNull())
        return {};
    // Half the widest stroke or the reach of the resources, whichever is larger, plus one point: a
    // stroke of 10 with a reach of 3 pads each side by 6.
    const double pad = std::max(widestStroke(from, objects) / 2, resourceReach(from, objects)) + 1;
    const QRectF area = bounds.adjusted(-pad, -pad, pad, pad);
    Document part;
    if (copyIntoPage(from, objects, area, part) != ai::kNoErr)
        return {};
    const double scale = dpi / 72.0;
    const double w = std::ceil(area.width() * scale), h = std::ceil(area.height() * scale);
    // Compared as doubles before the casts to int, so that a huge size is refused rather than
    // overflowing.
    if (w * h > kMaxFragmentPixels)
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(pageTransform(part, scale));
    renderDocument(painter, part, pageArea(part));
    painter.end();
    return image;
}

FragmentRead readSvgFragment(const QByteArray& data, Document& into, ArtHandle group) {
    FragmentRead out;
    Document part;
    SvgReadOptions options;
    options.printNotes = false;
    options.folder = QDir::rootPath();
    out.result = readSvg(data, part, options);
    if (!out.result.ok())
        return out;
    out.page = QSizeF(part.pageWidth(), part.pageHeight());
    for (ArtHandle a : allObjects(part, false)) {
        ArtHandle made;
        const ai::Err e = copyArt(part, a, into, ai::PaintOrder::InsideOnTop, group, &made);
        if (e != ai::kNoErr) {
            // Undoes the copies already added, so a failure midway does not leave half of the art
            // in the target.
            for (ArtHandle m : out.made)
                into.disposeArt(m);
            out.made.clear();
            out.result = IoResult::failure(QStringLiteral("the pasted art could not be added"), e);
            return out;
        }
        out.made.push_back(made);
    }
    return out;
}

} // namespace rvhost
