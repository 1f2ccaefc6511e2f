// Compressed SVG files: opened whatever their name, saved compressed when named .svgz, and
// damaged or oversized streams refused with a message that says why.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "io/svg_gzip.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "svg_test_files.h"

using namespace rvhost;

namespace {

// Both tests start from this drawing. Documents read from it are compared by writing them out
// again with plainSvgOf, not by comparing file bytes.
const QByteArray kDrawing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80">
  <rect x="10" y="10" width="30" height="20" fill="#c00"/>
  <text x="10" y="60" font-size="12">Gear</text>
</svg>)svg";

// Writes to memory, where no file name can ask for compression. Two documents count as equal when
// this text is equal.
QByteArray plainSvgOf(const Document& d) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeSvg(d, buffer, SvgFlavour::Native).ok());
    return bytes;
}

// ASSERT_TRUE needs a function returning void, so a failed open is recorded here and the test runs
// on.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(SvgGzip, ACompressedFileOpensAsItsPlainTwinAndSavesCompressedUnderItsName) {
    QTemporaryDir dir;
    Document plain, packed;
    ASSERT_TRUE(openInto(writeFixture(dir, "plain.svg", kDrawing), plain).ok());
    // The name does not matter on opening: an .svg file may hold gzip data.
    ASSERT_TRUE(openInto(writeFixture(dir, "packed.svg", svg::gzipBytes(kDrawing)), packed).ok());
    EXPECT_EQ(plainSvgOf(plain), plainSvgOf(packed));

    // One document goes to both names, so only the name can decide the compression. The upper-case
    // suffix checks that case is ignored, and the plain result that having been read from gzip
    // data does not carry over.
    const QString svgz = dir.filePath("saved.SVGZ"), svgFile = dir.filePath("saved.svg");
    ASSERT_TRUE(saveSvg(packed, svgz).ok());
    ASSERT_TRUE(saveSvg(packed, svgFile).ok());
    EXPECT_TRUE(svg::looksGzipped(fileBytes(svgz)));
    EXPECT_FALSE(svg::looksGzipped(fileBytes(svgFile)));
    Document reopened;
    ASSERT_TRUE(openInto(svgz, reopened).ok());
    EXPECT_EQ(plainSvgOf(reopened), plainSvgOf(plain));
}

TEST(SvgGzip, BadStreamsAreRefusedWithTheirReasonAndLeaveTheDocument) {
    const QByteArray packed = svg::gzipBytes(kDrawing);
    QByteArray damaged = packed;
    // Byte 20 lies past gzip's fixed ten-byte header, so the signature stays intact. XOR with a
    // nonzero value always changes the byte, and writing detaches this copy from `packed`, which
    // later rows still use.
    damaged[20] = char(damaged[20] ^ 0x55);
    // 3 MB of spaces pack into very little, so the 1 MB limit is passed only once the data is
    // unpacked.
    const QByteArray bomb = svg::gzipBytes(QByteArray(3 << 20, ' ') + kDrawing);
    struct Case {
        const char* what;
        QByteArray data;
        qint64 limit;
        const char* reason;
    } cases[] = {
        {"cut short", packed.left(packed.size() / 2), svg::kMaxFileSize, "cut short"},
        {"damaged", damaged, svg::kMaxFileSize, "damaged"},
        {"larger than the limit once uncompressed", bomb, 1 << 20, "more than 1 MB"},
        {"compressed twice", svg::gzipBytes(packed), svg::kMaxFileSize, "more than once"},
    };
    for (const Case& c : cases) {
        Document d;
        // Taken before the read, so that a refused stream which had already altered the document
        // would show up below.
        const QByteArray before = plainSvgOf(d);
        SvgReadOptions options;
        options.maxFileSize = c.limit;
        const IoResult r = readSvg(c.data, d, options);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.message.contains(QLatin1String(c.reason)))
            << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(plainSvgOf(d), before) << c.what;
    }
}
