// Exports: PNG size and colours at a resolution, PDF with its text, and the drawing they share.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "document/document.h"
#include "io/export.h"
#include "io/renderer.h"
#include "io/svg_reader.h"

using namespace rvhost;

namespace {

// Adds a closed square with a fill and no stroke on top of the art already in the layer, and
// returns its handle. (x, y) is the corner with the smallest coordinates, and artwork y goes up,
// so that is the lower left one. Later calls paint over earlier ones, which the paint order test
// further down builds on.
ArtHandle square(Document& d, LayerHandle layer, double x, double y, double size,
                 const ai::Colour& fill) {
    ArtHandle group, p;
    d.layerArtGroup(layer, &group);
    d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &p);
    ai::PathStyle st;
    st.fillPaint = true;
    st.fill = fill;
    // With no stroke the fill is the only paint, so a probed pixel shows the plain colour and a
    // PDF needs just one painting operator for the square.
    st.strokePaint = false;
    d.setPathStyle(p, st);
    d.setPathClosed(p, true);
    std::vector<ai::PathSegment> segs;
    // Only the first corner has to name std::pair, the braced ones take their type from it. Anchor
    // and both control points are the same point, so the sides come out straight. For (200, 0) and
    // size 100 the corners are (200, 0), (300, 0), (300, 100), (200, 100).
    for (auto [px, py] : {std::pair{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}})
        segs.push_back({{px, py}, {px, py}, {px, py}, true});
    d.setSegments(p, segs);
    return p;
}

// Puts a 24 point text on the first layer, above the art already there. The rest of its style
// stays at the document's defaults, and `at` is the start of the baseline as long as the
// justification is not changed.
ArtHandle text(Document& d, const std::string& contents, ai::RealPoint at) {
    ArtHandle group, t;
    d.layerArtGroup(d.layerAt(0), &group);
    d.newPointText(ai::PaintOrder::InsideOnTop, group, ai::TextOrientation::Horizontal, at, &t);
    d.setTextContents(t, contents);
    CharStyle cs;
    cs.size = 24;
    d.setCharStyle(t, cs);
    return t;
}

// The streams of a PDF in the order they are stored, inflated where they are compressed.
std::vector<QByteArray> pdfStreams(const QByteArray& pdf) {
    std::vector<QByteArray> streams;
    qsizetype pos = 0;
    // The word also turns up inside "endstream" and possibly in other data, so a hit counts as the
    // start of a stream only when a line break follows it directly. That break belongs to the
    // keyword and is left out of the data.
    while ((pos = pdf.indexOf("stream", pos)) >= 0) {
        qsizetype start = pos + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.mid(start, 1) == "\n")
            start += 1;
        else {
            // Going on behind the word makes each round advance, so the loop ends even when no hit
            // is a real stream.
            pos = start;
            continue;
        }
        // The end is found by its keyword and not through the /Length entry, so a line break
        // written before "endstream" stays in the raw bytes.
        const qsizetype end = pdf.indexOf("endstream", start);
        // A stream that is cut off ends the walk, and the streams collected before it are still
        // returned.
        if (end < 0)
            break;
        QByteArray raw = pdf.mid(start, end - start);
        // qUncompress wants four bytes with the expected size in front of the zlib data, which a
        // PDF does not store, so they are made here.
        QByteArray sized(4, '\0');
        // The size qUncompress expects: enough for content that packs very well.
        const quint32 guess = quint32(std::min<qsizetype>(raw.size() * 256 + 1024, 1 << 28));
        // The size goes in with its highest byte first. For 100 raw bytes the guess is 100 * 256 +
        // 1024 = 26624 = 0x6800, written as 00 00 68 00.
        for (int i = 0; i < 4; ++i)
            sized[i] = char((guess >> (24 - 8 * i)) & 0xFF);
        // Compressed streams start with a zlib header (0x78); the others are kept as they are.
        const QByteArray inflated =
            raw.startsWith('\x78') ? qUncompress(sized + raw) : QByteArray();
        // qUncompress gives an empty array on failure, so a plain stream that merely happens to
        // begin with 0x78 is kept as it stands.
        streams.push_back(inflated.isEmpty() ? raw : inflated);
        // Nine characters skip "endstream" itself, whose tail would otherwise be found as the next
        // "stream" with a line break behind it.
        pos = end + 9;
    }
    return streams;
}

// Text drawn in a PDF: the glyph strings of the content streams decoded through the fonts'
// ToUnicode maps.
QString pdfText(const QByteArray& pdf) {
    // Works in two passes over the same streams: the first gathers every map, the second decodes
    // the strings. A content stream may be stored before the map of its font, so one pass would
    // not do.
    const std::vector<QByteArray> streams = pdfStreams(pdf);
    std::map<uint, QString> glyphToText;
    const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (const QByteArray& s : streams) {
        const QString text = QString::fromLatin1(s);
        if (!text.contains(QLatin1String("begincmap")))
            continue;
        // Splitting at "beginbf" leaves blocks that start with "char" or "range", which tells the
        // two kinds of table apart. The text before the first table starts with neither and falls
        // through.
        for (const QString& block : text.split(QLatin1String("beginbf"))) {
            if (block.startsWith(QLatin1String("char"))) {
                auto it = pair.globalMatch(block);
                while (it.hasNext()) {
                    const auto m = it.next();
                    // An entry <0029> <0046> maps glyph 0x29 to the letter F.
                    glyphToText[m.captured(1).toUInt(nullptr, 16)] =
                        QChar(char16_t(m.captured(2).toUInt(nullptr, 16)));
                }
            } else if (block.startsWith(QLatin1String("range"))) {
                // <lo> <hi> [<u1> <u2> ...]: one code for each glyph of the range.
                const QRegularExpression listed(
                    QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
                // For <0003> <0004> [<0020> <0041>] glyph 3 becomes a space and glyph 4 an A. The
                // number of codes in the brackets decides how far the glyphs run; the upper bound
                // is matched but not used.
                auto lists = listed.globalMatch(block);
                while (lists.hasNext()) {
                    const auto m = lists.next();
                    uint g = m.captured(1).toUInt(nullptr, 16);
                    auto codes = QRegularExpression(QStringLiteral("<([0-9A-Fa-f]+)>"))
                                     .globalMatch(m.captured(3));
                    while (codes.hasNext())
                        glyphToText[g++] =
                            QChar(char16_t(codes.next().captured(1).toUInt(nullptr, 16)));
                }
                // The short form gives only the code of the first glyph, and the others count up
                // from it: <0010> <0012> <0041> maps glyphs 16, 17 and 18 to A, B and C.
                auto it = range.globalMatch(block);
                while (it.hasNext()) {
                    const auto m = it.next();
                    const uint lo = m.captured(1).toUInt(nullptr, 16);
                    const uint hi = m.captured(2).toUInt(nullptr, 16);
                    const uint first = m.captured(3).toUInt(nullptr, 16);
                    // The second condition limits a damaged range to 65536 entries, and also ends
                    // the loop when hi is the largest uint, where g <= hi alone would hold
                    // forever. A range with hi below lo adds nothing.
                    for (uint g = lo; g <= hi && g - lo < 65536; ++g)
                        glyphToText[g] = QChar(char16_t(first + (g - lo)));
                }
            }
        }
    }
    QString out;
    // Only hexadecimal strings directly before a Tj operator are read; strings in the arrays of TJ
    // are not.
    const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
    for (const QByteArray& s : streams) {
        auto it = shown.globalMatch(QString::fromLatin1(s));
        while (it.hasNext()) {
            const QString hex = it.next().captured(1);
            // Each glyph takes four digits, so 00290055 is glyph 0x29 and then 0x55. Digits left
            // over at the end are dropped, and a glyph with no entry in the map adds no text.
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                out += glyphToText[hex.mid(i, 4).toUInt(nullptr, 16)];
        }
    }
    return out;
}

} // namespace

// The squares stand in three columns and two rows, so one pixel inside each tells what became of
// it. At the default 144 dpi a point is two pixels: the middle of the first square, (50, 50),
// lands at x = 100, y = 1584 - 100 = 1484.
TEST(Export, PngHasTheResolutionsSizeAndTheScreenColours) {
    QTemporaryDir dir;
    Document d;
    const LayerHandle base = d.layerAt(0);
    LayerHandle hidden;
    d.insertLayer(LayerHandle{}, ai::PaintOrder::Above, &hidden);
    square(d, base, 0, 0, 100, {ai::ColourKind::Process, {1, 0, 0, 0}});         // cyan
    square(d, base, 200, 0, 100, {ai::ColourKind::Process, {0, 1, 0.5f, 0.5f}}); // dark red
    square(d, base, 400, 0, 100, {ai::ColourKind::Gray, {0.4f, 0, 0, 0}});       // 40 % black
    square(d, base, 0, 600, 100, {ai::ColourKind::RGB, {0.2f, 0.4f, 0.6f, 0}});
    const ArtHandle gone = square(d, base, 200, 600, 100, {ai::ColourKind::RGB, {1, 0, 0, 0}});
    d.setArtAttributes(gone, ai::kArtHidden, ai::kArtHidden);
    square(d, hidden, 400, 600, 100, {ai::ColourKind::RGB, {1, 0, 0, 0}});
    d.setLayerVisible(hidden, false);

    const QString path = dir.filePath("page.png");
    ASSERT_TRUE(exportPng(d, path).ok());
    QImage image(path);
    ASSERT_EQ(image.size(), QSize(1224, 1584)); // 612 x 792 points at 144 dpi
    // PNG stores whole pixels per metre. 144 dpi is 5669.3 of them, stored as 5669, which reads
    // back as 143.99; hence the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144, 0.1);
    // Artwork y goes up: the squares at y = 0 are at the bottom of the image.
    EXPECT_EQ(image.pixelColor(100, 1484).rgb(), qRgb(0, 255, 255));
    // Black scales what the other inks leave: red (1 - 0) * 0.5 * 255 = 127.5, green 0, blue 0.5 *
    // 0.5 * 255 = 63.75, each rounded to the nearest level.
    EXPECT_EQ(image.pixelColor(500, 1484).rgb(), qRgb(128, 0, 64));
    // A Gray value is an amount of ink and not of light: 0.4 leaves 0.6 * 255 = 153.
    EXPECT_EQ(image.pixelColor(900, 1484).rgb(), qRgb(153, 153, 153));
    EXPECT_EQ(image.pixelColor(100, 300).rgb(), qRgb(51, 102, 153));
    EXPECT_EQ(image.pixelColor(500, 300).rgb(), qRgb(255, 255, 255)); // hidden art
    EXPECT_EQ(image.pixelColor(900, 300).rgb(), qRgb(255, 255, 255)); // hidden layer

    PngOptions low;
    low.dpi = 72;
    ASSERT_TRUE(exportPng(d, path, low).ok());
    EXPECT_EQ(QImage(path).size(), QSize(612, 792));
    low.dpi = 0;
    EXPECT_FALSE(exportPng(d, path, low).ok());
}

TEST(Export, PdfIsVectorWithFindableText) {
    QTemporaryDir dir;
    Document d;
    d.setPageSize(300, 200);
    square(d, d.layerAt(0), 10, 10, 50, {ai::ColourKind::RGB, {1, 0, 0, 0}});
    text(d, "Front wheel", {100, 100});
    const QString path = dir.filePath("page.pdf");
    // No format is passed on: the ending of the file name selects it, so the ".pdf" above matters.
    const IoResult r = exportDocument(d, path);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The page box is in points, and both whole numbers and numbers with zero decimals are
    // accepted.
    EXPECT_TRUE(QString::fromLatin1(pdf).contains(
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 300(\\.0*)? 200(\\.0*)?\\]"))));
    EXPECT_TRUE(pdf.contains("/FontFile2")); // the font is embedded, the text is text
    // Qt maps the space glyph back to the lowest code that shares it, a tab in DejaVu Sans.
    const QString found = pdfText(pdf).replace(QLatin1Char('\t'), QLatin1Char(' '));
    EXPECT_TRUE(found.contains(QLatin1String("Front wheel"))) << found.toStdString();
}

// A text read from a drawing, with spans of their own styles, stays text in the PDF. (One face:
// pdfText reads the glyphs of every font through one table.)
TEST(Export, PdfKeepsTheTextOfSpans) {
    QTemporaryDir dir;
    QFile in(dir.filePath("spans.svg"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100"><text x="10"
        y="50" font-family="DejaVu Sans" font-size="20">Front <tspan fill="red"
        dy="5">wheel</tspan></text></svg>)");
    // The file has to be closed before the reader opens it by name, or bytes still in QFile's
    // buffer would be missing from it.
    in.close();
    Document d;
    SvgReadOptions quiet;
    quiet.printNotes = false;
    ASSERT_TRUE(openSvg(in.fileName(), d, quiet).ok());
    const QString path = dir.filePath("spans.pdf");
    ASSERT_TRUE(exportDocument(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.contains("/FontFile2"));
    const QString found = pdfText(pdf);
    // The words are looked for one by one because the tspan, with its own fill and dy, may be
    // drawn as a separate string. Nothing is asked of the space between them.
    EXPECT_TRUE(found.contains(QLatin1String("Front")) && found.contains(QLatin1String("wheel")))
        << found.toStdString();
}

// A large drawing's plain paths are written by the program itself, as streams of the page's
// content array around the painter's own: paint order, colours and the text stay, and every
// entry of the cross-reference table points at its object.
TEST(Export, PdfPathsOfItsOwnKeepPaintOrderTextAndTable) {
    QTemporaryDir dir;
    Document d;
    d.setPageSize(600, 400);
    constexpr int kEach = 300;
    // The integer division makes rows of 30: i = 31 gives (10, 10). Squares of 8 points on a grid
    // of 10 never touch; the red ones end at x = 298 and the blue ones start at 300.
    for (int i = 0; i < kEach; ++i)
        square(d, d.layerAt(0), i % 30 * 10, i / 30 * 10, 8, {ai::ColourKind::RGB, {1, 0, 0, 0}});
    // Added between the two runs of squares, the text lies between them in paint order too, so the
    // paths cannot all go into one stream before or after it.
    text(d, "Front wheel", {320, 100});
    for (int i = 0; i < kEach; ++i)
        square(d, d.layerAt(0), 300 + i % 30 * 10, i / 30 * 10, 8,
               {ai::ColourKind::RGB, {0, 0, 1, 0}});
    const QString path = dir.filePath("page.pdf");
    ASSERT_TRUE(exportDocument(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();

    const QRegularExpression array(QStringLiteral("/Contents \\[((?:\\d+ 0 R ?)+)\\]"));
    const QRegularExpressionMatch contents = array.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(contents.hasMatch());
    // At least one stream for the red squares, one for the text and one for the blue squares.
    EXPECT_GE(contents.captured(1).count(QLatin1Char('R')), 3);
    // pdfStreams returns the streams as they are stored, so the order checked below is that of the
    // file and not of the references in the /Contents array.
    QByteArray page; // the content streams joined, as a reader joins them
    for (const QByteArray& s : pdfStreams(pdf))
        if (!s.contains("begincmap"))
            page += s;
    const qsizetype red = page.indexOf("1 0 0 rg"), shown = page.indexOf("Tj"),
                    blue = page.indexOf("0 0 1 rg");
    // A search that finds nothing gives -1. Testing red against 0 is enough, as the chain then
    // forces the other two above it.
    EXPECT_TRUE(red >= 0 && red < shown && shown < blue) << red << " " << shown << " " << blue;
    // 600 fills for 600 squares: neighbours of one colour must not be merged into one path.
    EXPECT_EQ(page.count("\nf\n"), 2 * kEach) << "one fill operator a square";
    const QString found = pdfText(pdf).replace(QLatin1Char('\t'), QLatin1Char(' '));
    EXPECT_TRUE(found.contains(QLatin1String("Front wheel"))) << found.toStdString();

    // The line break in front keeps the search from stopping at "startxref"; adding 1 then steps
    // over it, so xref is the offset of the keyword itself.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    // lines[0] is the keyword and lines[1] holds the first object number and the count. lines[2]
    // belongs to object 0, the head of the free list, which has no body; so the loop starts at 1
    // and object n is at lines[2 + n].
    const int count = lines[1].split(' ')[1].toInt();
    for (int n = 1; n < count; ++n) {
        // The first ten characters of an entry are the byte offset padded with zeros: "0000000017
        // 00000 n" points at byte 17.
        const qsizetype at = lines[2 + n].left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(n) + " 0 obj")) << n;
    }
    EXPECT_TRUE(pdf.contains("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
}

TEST(Export, UnknownFormatIsRefused) {
    Document d;
    const IoResult r = exportDocument(d, QStringLiteral("/tmp/page.tiff"));
    EXPECT_FALSE(r.ok());
    // Checking the message as well keeps a failure of another kind, such as a directory that
    // cannot be written, from passing as this one.
    EXPECT_TRUE(r.message.contains(QLatin1String("unknown format")));
}

TEST(Export, APageSmallerThanOnePixelIsSaidSo) {
    Document d;
    // The document itself accepts such a width; it is the export that has to refuse it.
    ASSERT_EQ(newDocument(d, 1e-10, 100), ai::kNoErr);
    QTemporaryDir dir;
    const IoResult r = exportPng(d, dir.filePath(QStringLiteral("tiny.png")));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QLatin1String("smaller than one pixel")))
        << r.message.toStdString();
    // A refusal must not leave an empty or half written file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tiny.png"))));
}

// An H has a flat foot and nothing below the baseline, so the lowest dark row of the text shows
// where the baseline lies.
TEST(Renderer, TextsFollowJustificationAndBaselineShift) {
    Document d;
    d.setPageSize(200, 100);
    const ArtHandle t = text(d, "HHHH", {100, 50});
    // Draws the document afresh at each call, so it sees the style changes made between calls, and
    // returns the box round all pixels darker than mid grey. With no such pixel the box is empty,
    // which the first assertion catches.
    auto inkOf = [&]() {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(pageTransform(d, 1));
        renderDocument(p, d, pageArea(d));
        p.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect left = inkOf();
    ASSERT_FALSE(left.isEmpty());
    EXPECT_NEAR(left.left(), 100, 3);
    EXPECT_NEAR(left.bottom(), 50, 2); // the baseline at y = 50 (100 - 50)
    ParaStyle ps;
    ps.justification = ai::Justification::Centre;
    d.setParaStyle(t, ps);
    const QRect centred = inkOf();
    // The anchor stays at x = 100, but now the middle of the text stands there instead of its left
    // edge.
    EXPECT_NEAR(centred.center().x(), 100, 3);
    CharStyle cs;
    // The current style is read first, so that setting the shift keeps the size of 24.
    d.charStyle(t, &cs);
    cs.baselineShift = -8;
    d.setCharStyle(t, cs);
    EXPECT_NEAR(inkOf().bottom(), 58, 2); // moved down by 8 points
}

// Thin strokes carry the ink of their width along their length, however they slant: a ring of
// radius 40 points, black on white, drawn at 72 and 144 dpi.
TEST(Renderer, ThinCurvedStrokesCarryTheirWholeInk) {
    // 0.5523 is the usual arm length, as a share of the radius, for a Bézier curve that follows a
    // quarter circle.
    constexpr double kRadius = 40, kArm = 0.5523 * kRadius;
    // The widths fall on both sides of one pixel: 0.9 points are 0.9 pixels at 72 dpi and 1.8 at
    // 144.
    for (const double width : {0.25, 0.5, 0.9, 1.5}) {
        for (const double dpi : {72.0, 144.0}) {
            Document d;
            d.setPageSize(100, 100);
            ArtHandle group, ring;
            d.layerArtGroup(d.layerAt(0), &group);
            d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, group, &ring);
            ai::PathStyle st;
            st.stroke = {ai::ColourKind::Gray, {1, 0, 0, 0}};
            st.width = width;
            d.setPathStyle(ring, st);
            d.setPathClosed(ring, true);
            std::vector<ai::PathSegment> segs;
            // Four anchors a quarter turn apart, with arms along the tangent. For i = 0 the anchor
            // is (90, 50) and the arms end at (90, 27.9) and (90, 72.1).
            for (int i = 0; i < 4; ++i) {
                const double c = std::cos(i * M_PI / 2), s = std::sin(i * M_PI / 2);
                const ai::RealPoint p{50 + kRadius * c, 50 + kRadius * s};
                segs.push_back(
                    {p, {p.h + kArm * s, p.v - kArm * c}, {p.h - kArm * s, p.v + kArm * c}, false});
            }
            d.setSegments(ring, segs);
            PngOptions options;
            options.dpi = dpi;
            const QImage image = renderPng(d, options).image;
            ASSERT_FALSE(image.isNull());
            // Each pixel adds its darkness from 0 to 1, so the sum is the inked area in pixels,
            // however the antialiasing spreads it.
            double ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += (255 - qGray(image.pixel(x, y))) / 255.0;
            const double pixels = dpi / 72;
            // Length times width gives square points, and the scale counts twice to turn them into
            // pixels: 0.5 points at 144 dpi should give 2π * 40 * 0.5 * 4, about 503.
            const double expected = 2 * M_PI * kRadius * width * pixels * pixels;
            EXPECT_NEAR(ink / expected, 1, 0.02) << "width " << width << " at " << dpi << " dpi";
        }
    }
}

TEST(Renderer, ScreenColourOfEveryKind) {
    EXPECT_EQ(screenColour({ai::ColourKind::Process, {0, 0, 0, 1}}).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(screenColour({ai::ColourKind::Process, {1, 0, 0, 0}}).rgb(), qRgb(0, 255, 255));
    EXPECT_EQ(screenColour({ai::ColourKind::Gray, {1, 0, 0, 0}}).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(screenColour({ai::ColourKind::Gray, {0, 0, 0, 0}}).rgb(), qRgb(255, 255, 255));
    // 0.862745 * 255 is a hair below 220, so this holds only if the level is rounded and not cut
    // off.
    EXPECT_EQ(screenColour({ai::ColourKind::RGB, {0.862745f, 0, 1, 0}}).rgb(), qRgb(220, 0, 255));
}

// A subpath of no length shows its cap where it stands: a dot for round caps, a square for
// projecting ones, nothing for butt caps; on PNG as in PDF, where nothing lands in the page's
// corner.
TEST(Renderer, OutlinesOfNoLengthShowTheirCaps) {
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="60pt" height="20pt"
        viewBox="0 0 60 20"><g stroke="black" stroke-width="8">
        <path d="M10 10 l0 0" stroke-linecap="butt"/><path d="M30 10 Z" stroke-linecap="round"/>
        <path d="M50 10 l0 0" stroke-linecap="square"/></g></svg>)";
    Document d;
    SvgReadOptions quiet;
    quiet.printNotes = false;
    ASSERT_TRUE(readSvg(svg, d, quiet).ok());
    PngOptions options;
    // The page is 60 by 20 points with a viewBox of the same size, so at 72 dpi the probes below
    // use the drawing's own coordinates.
    options.dpi = 72;
    const QImage image = renderPng(d, options).image;
    ASSERT_FALSE(image.isNull());
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_FALSE(dark(10, 10)); // butt: nothing
    EXPECT_TRUE(dark(30, 10));  // round: a dot of the stroke's width...
    // The middle of this pixel is 3.5 away from the dot's centre both ways, about 4.9 in all,
    // beyond the radius of 4. The same corner of the square cap, probed at (46, 6), is covered.
    EXPECT_FALSE(dark(26, 6));  // ...whose corners stay white
    EXPECT_TRUE(dark(50, 10));  // projecting: a square
    EXPECT_TRUE(dark(46, 6));

    QTemporaryDir dir;
    const QString path = dir.filePath("dots.pdf");
    ASSERT_TRUE(exportDocument(d, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A move to 0 0 on a line of its own would mean an outline started in the corner of the page.
    for (const QByteArray& stream : pdfStreams(f.readAll()))
        EXPECT_FALSE(stream.contains("\n0 0 m\n")) << stream.left(400).toStdString();
}
