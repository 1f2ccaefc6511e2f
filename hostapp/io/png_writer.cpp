#include "png_writer.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <zlib.h>

#include "parallel.h"

namespace rvhost {

namespace {

using Bytes = std::vector<unsigned char>;

// Rows a band holds at least: large enough that compressing it alone costs nothing in size.
constexpr int kBandRows = 64;
// How much of the previous band's data a band's compressor may refer back to.
constexpr size_t kWindow = 32768;

enum class Filter : unsigned char { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// One row filtered the given way into out (without the filter byte). prior is the row above,
// all zero for the first row; bpp the bytes of a pixel.
void filterRow(Filter f, const unsigned char* row, const unsigned char* prior, size_t length,
               size_t bpp, unsigned char* out) {
    for (size_t i = 0; i < length; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= bpp ? prior[i - bpp] : 0;
        int predicted = 0;
        switch (f) {
        case Filter::None:
            break;
        case Filter::Sub:
            predicted = a;
            break;
        case Filter::Up:
            predicted = b;
            break;
        case Filter::Average:
            predicted = (a + b) / 2;
            break;
        case Filter::Paeth:
            predicted = paeth(a, b, c);
            break;
        }
        out[i] = static_cast<unsigned char>(row[i] - predicted);
    }
}

// The usual choice of filter: the one whose bytes, read as signed, sum smallest. The sums of all
// five are taken in one pass over the row, which is then filtered the chosen way.
Filter chooseFilter(const unsigned char* row, const unsigned char* prior, size_t length,
                    size_t bpp) {
    size_t sums[5] = {0, 0, 0, 0, 0};
    auto add = [](size_t& sum, int value) {
        sum += static_cast<size_t>(std::abs(static_cast<signed char>(value)));
    };
    for (size_t i = 0; i < length; ++i) {
        const int x = row[i], a = i >= bpp ? row[i - bpp] : 0, b = prior[i];
        const int c = i >= bpp ? prior[i - bpp] : 0;
        add(sums[0], x);
        add(sums[1], x - a);
        add(sums[2], x - b);
        add(sums[3], x - (a + b) / 2);
        add(sums[4], x - paeth(a, b, c));
    }
    // The first of the smallest, in the order None, Sub, Up, Average, Paeth.
    const size_t best = size_t(std::min_element(sums, sums + 5) - sums);
    return static_cast<Filter>(best);
}

// Each row as PNG stores it: a filter byte, then the filtered bytes.
void filterRows(const QImage& pixels, int first, int end, const Bytes& zeros, size_t bpp,
                unsigned char* out) {
    const size_t length = zeros.size();
    for (int y = first; y < end; ++y, out += length + 1) {
        const unsigned char* row = pixels.constScanLine(y);
        const unsigned char* prior = y > 0 ? pixels.constScanLine(y - 1) : zeros.data();
        const Filter f = chooseFilter(row, prior, length, bpp);
        out[0] = static_cast<unsigned char>(f);
        filterRow(f, row, prior, length, bpp, out + 1);
    }
}

// Raw deflate data of data[begin, end), referring back to the window before begin; the last
// band ends the stream, the others end on a byte boundary so that the next one follows on.
bool deflateBand(const Bytes& data, size_t begin, size_t end, bool last, Bytes* out) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return false;
    const size_t window = std::min(begin, kWindow);
    if (window > 0)
        deflateSetDictionary(&z, data.data() + begin - window, static_cast<uInt>(window));
    out->resize(deflateBound(&z, static_cast<uLong>(end - begin)) + 16);
    z.next_in = const_cast<unsigned char*>(data.data() + begin);
    z.avail_in = static_cast<uInt>(end - begin);
    z.next_out = out->data();
    z.avail_out = static_cast<uInt>(out->size());
    const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? r == Z_STREAM_END : r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    out->resize(z.total_out);
    out->shrink_to_fit(); // kept until every band is done: only what it holds
    deflateEnd(&z);
    return ok;
}

// One band of rows as the file holds it: compressed, with the checksum and length of its
// filtered bytes.
struct PackedBand {
    Bytes data;
    uLong adler = 0;
    size_t length = 0;
    bool converted = false; // the rows had room in the file's pixel format
    bool ok = false;
};

// Rows [first, end) converted to the file's pixel format, filtered and compressed. The rows
// before them that the compressor's window reaches are converted and filtered again here, so
// that no band needs another's bytes and the whole image is never held filtered.
PackedBand packBand(const QImage& image, QImage::Format format, size_t bpp, int first, int end,
                    bool last) {
    PackedBand out;
    const size_t stride = bpp * size_t(image.width()) + 1;
    const int windowRows = int(std::min<size_t>(size_t(first), (kWindow + stride - 1) / stride));
    const int from = first - windowRows;     // the first row filtered here
    const int top = from > 0 ? from - 1 : 0; // and the row above it, which the filters read
    // The rows in place, without a copy of the image's own.
    const QImage source(image.constScanLine(top), image.width(), end - top, image.bytesPerLine(),
                        image.format());
    Bytes filtered;
    {
        // Gone before the compression, which makes room for its own output.
        const QImage rows = source.convertToFormat(format);
        if (rows.isNull())
            return out;
        out.converted = true;
        filtered.resize(stride * size_t(end - from));
        const Bytes zeros(stride - 1, 0);
        filterRows(rows, from - top, end - top, zeros, bpp, filtered.data());
    }
    const size_t begin = stride * size_t(windowRows);
    out.length = filtered.size() - begin;
    out.adler = adler32_z(adler32(0, nullptr, 0), filtered.data() + begin, out.length);
    out.ok = deflateBand(filtered, begin, filtered.size(), last, &out.data);
    return out;
}

bool writeChunk(QIODevice& out, const char type[4], const unsigned char* data, size_t size) {
    unsigned char length[4];
    qToBigEndian(static_cast<quint32>(size), length);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) // a null buffer would answer the starting value instead
        crc = crc32_z(crc, data, size);
    unsigned char check[4];
    qToBigEndian(static_cast<quint32>(crc), check);
    return out.write(reinterpret_cast<const char*>(length), 4) == 4 && out.write(type, 4) == 4 &&
           out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size) &&
           out.write(reinterpret_cast<const char*>(check), 4) == 4;
}

void put32(Bytes& b, quint32 v) {
    unsigned char be[4];
    qToBigEndian(v, be);
    b.insert(b.end(), be, be + 4);
}

bool writeHeader(QIODevice& out, const QImage& image, const PngWriteOptions& options) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (out.write(signature, 8) != 8)
        return false;
    Bytes ihdr;
    put32(ihdr, static_cast<quint32>(image.width()));
    put32(ihdr, static_cast<quint32>(image.height()));
    // 8 bits a sample, RGB (2) or RGBA (6), deflate, adaptive filters, not interlaced.
    ihdr.insert(ihdr.end(), {8, static_cast<unsigned char>(options.alpha ? 6 : 2), 0, 0, 0});
    if (!writeChunk(out, "IHDR", ihdr.data(), ihdr.size()))
        return false;
    if (options.dotsPerMetre <= 0)
        return true;
    Bytes phys;
    put32(phys, static_cast<quint32>(options.dotsPerMetre));
    put32(phys, static_cast<quint32>(options.dotsPerMetre));
    phys.push_back(1); // the unit is the metre
    return writeChunk(out, "pHYs", phys.data(), phys.size());
}

} // namespace

bool writePng(QIODevice& out, const QImage& image, const PngWriteOptions& options, QString* error) {
    if (image.isNull()) {
        *error = QStringLiteral("the image is empty");
        return false;
    }
    const QImage::Format format = options.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const size_t bpp = options.alpha ? 4 : 3;
    const int rows = image.height();
    const int threads = parallelThreads(options.threads);
    // Two bands a thread when the image is tall enough, so that no thread is left with a third
    // band while the others wait.
    const int bandRows = std::max(kBandRows, (rows + 2 * threads - 1) / (2 * threads));
    const int bands = (rows + bandRows - 1) / bandRows;
    std::vector<PackedBand> packed(static_cast<size_t>(bands));
    runInParallel(bands, threads, [&](int b) {
        const int first = b * bandRows, end = std::min(rows, first + bandRows);
        packed[size_t(b)] = packBand(image, format, bpp, first, end, b + 1 == bands);
    });
    if (std::any_of(packed.begin(), packed.end(), [](const PackedBand& p) { return !p.ok; })) {
        const bool converted = std::all_of(packed.begin(), packed.end(),
                                           [](const PackedBand& p) { return p.converted; });
        *error = converted ? QStringLiteral("the image could not be compressed")
                           : QStringLiteral("not enough memory for the image");
        return false;
    }
    // The zlib stream: its header, the bands' data, the checksum of all rows.
    const unsigned char head[2] = {0x78, 0x9c};
    uLong adler = adler32(0, nullptr, 0);
    for (const PackedBand& p : packed)
        adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(p.length));
    Bytes tail;
    put32(tail, static_cast<quint32>(adler));
    bool written = writeHeader(out, image, options) && writeChunk(out, "IDAT", head, 2);
    for (size_t b = 0; written && b < packed.size(); ++b)
        written = writeChunk(out, "IDAT", packed[b].data.data(), packed[b].data.size());
    written = written && writeChunk(out, "IDAT", tail.data(), tail.size()) &&
              writeChunk(out, "IEND", nullptr, 0);
    if (!written)
        *error = out.errorString();
    return written;
}

} // namespace rvhost
