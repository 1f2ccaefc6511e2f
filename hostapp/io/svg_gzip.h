// Compressed SVG files (.svgz, as Inkscape saves them): gzip around the XML. Opening takes them
// whatever their name; saving compresses a file whose name ends in ".svgz", so that a compressed
// file stays compressed.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvhost::svg {

// True when the data starts as a gzip stream does.
bool looksGzipped(const QByteArray& data);

// The uncompressed bytes of a gzip stream (several members are read one after the other); false
// with the reason when the stream is damaged or uncompresses to more than `limit` bytes.
bool gunzip(const QByteArray& data, qint64 limit, QByteArray* out, QString* error);

// The bytes as one gzip member.
QByteArray gzipBytes(const QByteArray& data);

// Whether a file of that name is saved compressed.
bool savesCompressed(const QString& path);

} // namespace rvhost::svg
