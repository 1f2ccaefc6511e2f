// Copies of art, within one document or from one document into another, through the document's
// public calls: each art's body (whatever its kind) with its children, names, tags, attributes
// and properties, and the resources it refers to. The clipboard, Duplicate and exports of a part
// of a document use them.
#pragma once

#include <vector>

#include <QRectF>

#include "document/document.h"

namespace rvhost {

// Makes a copy of `art` of `from` in `to`, placed by order relative to prep as Document::newArt
// places new art, into *made. On failure nothing stays behind in `to`.
ai::Err copyArt(const Document& from, ArtHandle art, Document& to, ai::PaintOrder order,
                ArtHandle prep, ArtHandle* made);

// The objects sorted by paint order, bottom-most first.
std::vector<ArtHandle> inPaintOrder(const Document& doc, std::vector<ArtHandle> objects);

// The union of the objects' geometric bounds (x, y the left and bottom edges); null when none
// has bounds.
QRectF boundsOf(const Document& doc, const std::vector<ArtHandle>& objects);

// The widest stroke among the paths of the objects (0 when none is stroked), so that an area
// around their bounds can take in their strokes.
double widestStroke(const Document& doc, const std::vector<ArtHandle>& objects);

// How far beyond their bounds the objects draw what their resources add (the markers of paths),
// so that an area around their bounds can take it in.
double resourceReach(const Document& doc, const std::vector<ArtHandle>& objects);

// How far beyond their bounds the objects paint anything at all: strokes with their miters and
// caps, markers.
double paintReach(const Document& doc, const std::vector<ArtHandle>& objects);

// Fills `to` (a new document) with copies of the objects of `from` in their paint order on one
// layer, with a page of `area` (artwork coordinates of `from`), the art moved with it so that it
// keeps its place on that page.
ai::Err copyIntoPage(const Document& from, const std::vector<ArtHandle>& objects,
                     const QRectF& area, Document& to);

// The outermost art of every layer (each layer's art group's children), bottom-most first;
// with visibleOnly, only that of visible layers.
std::vector<ArtHandle> allObjects(const Document& doc, bool visibleOnly);

} // namespace rvhost
