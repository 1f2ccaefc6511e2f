// Helpers of the SVG tests (defined in test_svg_io.cpp): inline files, opening them quietly,
// finding art by its name, drawing a document.
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "document/document.h"
#include "io/io_result.h"

// A file of these bytes in dir, for the reader to open; its path.
QString writeFixture(const QTemporaryDir& dir, const char* name, const QByteArray& bytes);
// Opens an SVG file into d without printing the reader's notes.
rvhost::IoResult openInto(const QString& path, rvhost::Document& d);
// Art by name anywhere in the document (null when none).
rvhost::ArtHandle findNamed(const rvhost::Document& d, const std::string& name);
// The page drawn at `scale` pixels a point over white.
QImage renderToImage(const rvhost::Document& d, double scale);
