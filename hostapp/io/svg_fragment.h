// Part of a document as SVG, for the clipboard: the chosen objects written as a document of
// their own (the page of the document they come from, so that they keep their place on it), and
// such a document (or any SVG, from another program) read back into a group of a document.
#pragma once

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include "document/document.h"
#include "io/io_result.h"

namespace rvhost {

// The objects in their paint order on one layer of a page like `from`'s, as our own SVG (names
// and tags kept, so labels stay labels); empty when nothing could be written.
QByteArray writeSvgFragment(const Document& from, const std::vector<ArtHandle>& objects);

// The objects drawn on a transparent image at dpi, cropped to their bounds with their strokes;
// a null image when there is nothing to draw or the image would be too large.
QImage renderFragment(const Document& from, const std::vector<ArtHandle>& objects, double dpi);

struct FragmentRead {
    IoResult result;
    std::vector<ArtHandle> made; // the new objects of the target, bottom-most first
    QSizeF page;                 // the page the SVG data describes, in points
};

// Reads SVG data and copies all of its art (every layer's, bottom-most first) on top inside
// `group` of `into`, unmoved: in the artwork coordinates of the data's own page. A file that
// cannot be read changes nothing; notes are returned, never printed.
FragmentRead readSvgFragment(const QByteArray& data, Document& into, ArtHandle group);

} // namespace rvhost
