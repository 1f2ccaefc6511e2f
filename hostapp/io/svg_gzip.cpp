/*
 * Packs and unpacks gzip data in memory with zlib. Unpacking grows the output chunk by chunk, as
 * the final size is not known, and holds it to a limit; packing reserves the worst case and
 * finishes in one call. The first two bytes tell compressed data, and the file suffix tells
 * whether to compress on saving.
 */
#include "svg_gzip.h"

#include <QFileInfo>
#include <zlib.h>

namespace rvhost::svg {

namespace {

constexpr int kGzipWindow = 15 + 16; // the largest window, with the gzip wrapper
constexpr qsizetype kChunk = 1 << 16;

} // namespace

bool looksGzipped(const QByteArray& data) {
    return data.size() >= 2 && uchar(data[0]) == 0x1f && uchar(data[1]) == 0x8b;
}

bool gunzip(const QByteArray& data, qint64 limit, QByteArray* out, QString* error) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) {
        *error = QStringLiteral("not enough memory to uncompress the file");
        return false;
    }
    out->clear();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    int status = Z_OK;
    // Empty input still enters once, and inflate then reports Z_BUF_ERROR, which counts as cut
    // short; bytes left after a member are read as another one.
    while (status != Z_STREAM_END || z.avail_in > 0) {
        if (status == Z_STREAM_END) // another member follows
            inflateReset(&z);
        const qsizetype used = out->size();
        if (used > limit) {
            *error = QStringLiteral("the file uncompresses to more than %1 MB").arg(limit >> 20);
            break;
        }
        out->resize(used + kChunk);
        z.next_out = reinterpret_cast<Bytef*>(out->data() + used);
        z.avail_out = uInt(kChunk);
        status = inflate(&z, Z_NO_FLUSH);
        out->resize(used + kChunk - qsizetype(z.avail_out));
        if (status == Z_STREAM_END || status == Z_OK)
            continue;
        *error = status == Z_BUF_ERROR ? QStringLiteral("the compressed file is cut short")
                                       : QStringLiteral("the compressed file is damaged");
        break;
    }
    inflateEnd(&z);
    // The check in the loop comes before each chunk, so the last chunk may have passed the limit
    // unseen. The error text also decides the result, so it must be empty on entry.
    if (error->isEmpty() && out->size() > limit)
        *error = QStringLiteral("the file uncompresses to more than %1 MB").arg(limit >> 20);
    if (!error->isEmpty())
        out->clear();
    return error->isEmpty();
}

QByteArray gzipBytes(const QByteArray& data) {
    z_stream z{};
    QByteArray out;
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return out;
    out.resize(qsizetype(deflateBound(&z, uLong(data.size()))) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    // Anything but a finished stream gives an empty array.
    out.resize(status == Z_STREAM_END ? qsizetype(z.total_out) : 0);
    deflateEnd(&z);
    return out;
}

bool savesCompressed(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("svgz"), Qt::CaseInsensitive) == 0;
}

} // namespace rvhost::svg
