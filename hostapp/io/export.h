// Exports of a document: PDF (vector, texts as text), PNG (at a resolution) and plain SVG, the
// first two drawn by renderDocument, of the page or of the part of it the art covers. Each writes
// through a temporary file, so a failing export leaves an older file of that name as it was.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "document/document.h"
#include "io/io_result.h"

namespace rvhost {

struct PngOptions {
    double dpi = 144;
    bool transparent = false; // white page otherwise
};

IoResult exportPdf(const Document& document, const QString& path);
// A PNG export in its two steps: drawing the page (on the thread that owns the document and its
// fonts) and writing the image (any thread; no document involved).
struct PngImage {
    QImage image; // null when it could not be drawn
    QString why;  // then the reason
};
PngImage renderPng(const Document& document, const PngOptions& options);
IoResult writePngImage(const PngImage& png, const PngOptions& options, const QString& path);
IoResult exportPng(const Document& document, const QString& path, const PngOptions& options = {});
// SVG without the Rovavu namespace, for other programs.
IoResult exportPlainSvg(const Document& document, const QString& path);

// By the file name's suffix: .svg, .pdf or .png (any case). Only a regular file or a new name is
// written: a device or a pipe is refused.
IoResult exportDocument(const Document& document, const QString& path);

// What an export shows: the page, the drawing (all visible art, the page fitted to it with its
// strokes) or the selected objects alone (fitted the same way).
enum class ExportArea { Page = 0, Drawing = 1, Selection = 2 };

struct ExportOptions {
    double dpi = 144; // PNG only
    ExportArea area = ExportArea::Page;
    std::vector<ArtHandle> selection; // the objects of ExportArea::Selection
};

// The highest resolution a PNG export takes.
constexpr double kMaxExportDpi = 9600;

IoResult exportDocument(const Document& document, const QString& path,
                        const ExportOptions& options);
// The image a PNG export with options writes (the area applied).
PngImage renderPngExport(const Document& document, const ExportOptions& options);

// A new document: one empty layer "Layer 1" and a page of width x height points
// (kBadParameterErr, and the document unchanged, when the size is not a usable page).
ai::Err newDocument(Document& document, double width = 612, double height = 792);

} // namespace rvhost
