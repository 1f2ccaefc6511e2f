// Opening SVG files: our own files exactly as saved (see svg_writer.h), other SVG files as art
// (groups, paths, basic shapes, texts, placed pictures, use, transforms, styles). What cannot be
// represented is reported once per kind. A file that cannot be read leaves the caller's document
// untouched.
#pragma once

#include <QByteArray>
#include <QString>

#include "document/document.h"
#include "io/io_result.h"
#include "io/svg_limits.h"

namespace rvhost {

struct SvgReadOptions {
    int maxDepth = svg::kMaxDepth;                    // element nesting, <use> expansions included
    qint64 maxArt = svg::kMaxArt;                     // art made, <use> expansions included
    qint64 maxFileSize = svg::kMaxFileSize;           // bytes
    bool printNotes = true;                           // list the notes on stderr (openSvg)
    qint64 maxPicturePixels = svg::kMaxPicturePixels; // of one placed picture, decoded
    qint64 maxAllPicturePixels = svg::kMaxAllPicturePixels; // of all of them
    // The folder that links to pictures by relative paths start from (openSvg: the file's);
    // empty: such links name no file.
    QString folder;
    int pictureDepth = 0; // SVG pictures around the data being read
};

// Reads SVG data and, only when that succeeded, replaces everything of `document` by it (page,
// layers, art, the current layer); on failure the document is left as it was.
IoResult readSvg(QByteArray data, Document& document, const SvgReadOptions& options = {});

// Reads the file as readSvg does; messages name the file. The notes are also printed on stderr
// (one line for each kind) unless options.printNotes is false.
IoResult openSvg(const QString& path, Document& document, const SvgReadOptions& options = {});

} // namespace rvhost
