// Opening SVG files: our own files exactly as saved (see svg_writer.h), other SVG files as art
// (groups, paths, basic shapes, texts, use, transforms, styles). What cannot be represented is
// reported once per kind. A file that cannot be read leaves the caller's document untouched.
#pragma once

#include <QByteArray>
#include <QString>

#include "document/document.h"
#include "io/io_result.h"

namespace rvhost {

struct SvgReadOptions {
    int maxDepth = 256;             // element nesting, <use> expansions included
    qint64 maxArt = 2'000'000;      // art made, <use> expansions included
    qint64 maxFileSize = 512 << 20; // bytes
    bool printNotes = true;         // list the notes on stderr (openSvg)
};

// Reads SVG data into `fresh`, which must be a new document (one empty layer). On failure
// `fresh` holds a partial result and must be thrown away.
IoResult readSvg(const QByteArray& data, Document& fresh, const SvgReadOptions& options = {});

// Reads the file into a new document and, only when that succeeded, replaces `document` by it.
// Messages name the file.
IoResult openSvg(const QString& path, Document& document, const SvgReadOptions& options = {});

} // namespace rvhost
