// Exports of a document: PDF (vector, texts as text), PNG (at a resolution) and plain SVG, the
// first two drawn by renderDocument. Each writes through a temporary file, so a failing export
// leaves an older file of that name as it was.
#pragma once

#include <QString>

#include "document/document.h"
#include "io/io_result.h"

namespace rvhost {

struct PngOptions {
    double dpi = 144;
    bool transparent = false; // white page otherwise
};

IoResult exportPdf(const Document& document, const QString& path);
IoResult exportPng(const Document& document, const QString& path, const PngOptions& options = {});
// SVG without the Rovavu namespace, for other programs.
IoResult exportPlainSvg(const Document& document, const QString& path);

// By the file name's suffix: .svg, .pdf or .png (any case).
IoResult exportDocument(const Document& document, const QString& path);

// A new document: one empty layer "Layer 1" and a page of width x height points
// (kBadParameterErr, and the document unchanged, when the size is not a usable page).
ai::Err newDocument(Document& document, double width = 612, double height = 792);

} // namespace rvhost
