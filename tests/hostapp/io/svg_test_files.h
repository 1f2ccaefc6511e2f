// What the tests of SVG files share (defined in test_svg_io.cpp): files written for the reader,
// documents opened quietly, art found by name and documents drawn into images.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "document/document.h"
#include "io/io_result.h"

// A file of these bytes in dir, for the reader to open; its path.
QString writeFixture(const QTemporaryDir& dir, const char* name, const QByteArray& bytes);
// Opens the file into d without printing the reader's notes.
rvhost::IoResult openInto(const QString& path, rvhost::Document& d);
// The art of that name anywhere in the document; null when there is none.
rvhost::ArtHandle findNamed(const rvhost::Document& d, const std::string& name);
std::vector<ai::PathSegment> segmentsOf(const rvhost::Document& d, rvhost::ArtHandle a);
// The page drawn at `scale` pixels per point over white.
QImage renderToImage(const rvhost::Document& d, double scale);
