// Placed pictures: embedded and linked pictures of every format drawn in their frames, the
// placeholder and note of those that cannot be drawn (missing, refused, bad data, too large),
// files saved with their references as they were, the frame found by the hit test, and the
// exports drawing pictures as the canvas does.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "document/document.h"
#include "document/kinds/image_body.h"
#include "io/band_render.h"
#include "io/export.h"
#include "io/renderer.h"
#include "io/svg_fragment.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

using namespace rvhost;

namespace {

// A 2 x 1 picture, red then blue, in each raster format (a 40 x 20 one for JPEG, whose colours
// would bleed into each other at that size).
QByteArray encoded(const char* format, int width) {
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, width / 2, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}
const QByteArray kGif =
    QByteArray::fromBase64("R0lGODlhAgABAPAAAP8AAAAA/yH5BAAAAAAALAAAAAACAAEAAAICRAoAOw==");
const QByteArray kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='1'>"
                        "<rect width='1' height='1' fill='red'/>"
                        "<rect x='1' width='1' height='1' fill='blue'/></svg>";

// A folder with the pictures to link to (pictures/two.png, pictures/two.svg) and the documents.
class Folder {
  public:
    Folder() {
        QDir(dir_.path()).mkpath(QStringLiteral("pictures"));
        write("pictures/two.png", encoded("PNG", 2));
        write("pictures/two.svg", kSvg);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        f.write(bytes);
        return f.fileName();
    }
    // A page of 80 x 40 user units, white, with the picture `id` in the frame (20, 10, 40, 20)
    // and `more` elements after it.
    QString page(const QString& name, const QString& href, const QString& more = {}) const {
        const QString svg =
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                           "xmlns:xlink='http://www.w3.org/1999/xlink' width='80' height='40' "
                           "viewBox='0 0 80 40'><rect width='80' height='40' fill='white'/>"
                           "<image id='pic' x='20' y='10' width='40' height='20' "
                           "xlink:href=\"%1\"/>%2</svg>")
                .arg(href, more);
        return write(name, svg.toUtf8());
    }

  private:
    QTemporaryDir dir_;
};

IoResult open(const QString& path, Document& d, const SvgReadOptions& base = {}) {
    SvgReadOptions options = base;
    options.printNotes = false;
    return openSvg(path, d, options);
}

// The page at one pixel a user unit.
QImage drawn(const Document& d) {
    const double scale = 4.0 / 3;
    QImage image(int(d.pageWidth() * scale), int(d.pageHeight() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(pageTransform(d, scale));
    renderDocument(painter, d, pageArea(d));
    return image;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// The topmost art of the first layer: the page's picture.
ArtHandle topArt(const Document& d) {
    ArtHandle group, art;
    d.layerArtGroup(d.layerAt(0), &group);
    d.firstChild(group, &art);
    return art;
}

const Picture& pictureOf(const Document& d) {
    static const Picture none;
    const auto body = std::dynamic_pointer_cast<const ImageBody>(d.artBody(topArt(d)));
    return body ? *body->picture : none;
}

QString saved(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(Pictures, EmbeddedAndLinkedAreDrawnInTheirFrames) {
    Folder folder;
    const QString png = folder.path("pictures/two.png");
    const struct {
        const char* what;
        QString href;
        Picture::Source source;
        Picture::Format format;
    } rows[] = {
        {"PNG data", "data:image/png;base64," + base64(encoded("PNG", 2)),
         Picture::Source::Embedded, Picture::Format::Png},
        {"JPEG data", "data:image/jpeg;base64," + base64(encoded("JPEG", 40)),
         Picture::Source::Embedded, Picture::Format::Jpeg},
        {"GIF data without a media type", "data:;base64," + base64(kGif), Picture::Source::Embedded,
         Picture::Format::Gif},
        {"base64 broken over lines",
         "data:image/png;base64,\n" + base64(encoded("PNG", 2)).insert(8, "\n  "),
         Picture::Source::Embedded, Picture::Format::Png},
        {"SVG data, percent-encoded",
         "data:image/svg+xml," + QString::fromLatin1(kSvg.toPercentEncoding()),
         Picture::Source::Embedded, Picture::Format::Svg},
        {"PNG by a relative path", "pictures/two.png", Picture::Source::Linked,
         Picture::Format::Png},
        {"SVG by a relative path", "./pictures/two.svg", Picture::Source::Linked,
         Picture::Format::Svg},
        {"PNG by an absolute path", png, Picture::Source::Linked, Picture::Format::Png},
        {"PNG by a file: address", "file://" + png, Picture::Source::Linked, Picture::Format::Png},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Document d;
        const IoResult r = open(folder.page("doc.svg", row.href), d);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join("; ").toStdString();
        const Picture& p = pictureOf(d);
        EXPECT_EQ(p.source, row.source);
        EXPECT_EQ(p.format, row.format);
        EXPECT_EQ(p.problem, "");
        const QImage image = drawn(d);
        EXPECT_TRUE(near(image.pixelColor(25, 20), Qt::red))
            << image.pixelColor(25, 20).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(55, 20), Qt::blue));
        EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::white)); // outside the frame
    }
}

// The picture fills its frame as preserveAspectRatio says, clipped to the frame when it is
// sliced; image-rendering keeps the pixels sharp.
TEST(Pictures, FitTheirFrameAsTheFileSays) {
    Folder folder;
    const auto at = [&](const QString& attributes, int x, int y) {
        const QString svg =
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40' "
                           "viewBox='0 0 80 40'><image x='20' y='0' width='40' height='40' "
                           "%1 href='pictures/two.png'/></svg>")
                .arg(attributes);
        Document d;
        EXPECT_TRUE(open(folder.write("fit.svg", svg.toUtf8()), d).ok());
        return drawn(d).pixelColor(x, y);
    };
    // meet: a 40 x 20 picture centred in the square, white above and below it.
    EXPECT_EQ(at("", 30, 5), QColor(Qt::white));
    EXPECT_TRUE(near(at("", 30, 20), Qt::red));
    // none: stretched over the whole square.
    EXPECT_TRUE(near(at("preserveAspectRatio='none'", 30, 5), Qt::red));
    // slice, aligned on the left: the red half fills the square, and nothing leaves the frame.
    EXPECT_TRUE(near(at("preserveAspectRatio='xMinYMid slice'", 30, 35), Qt::red));
    EXPECT_EQ(at("preserveAspectRatio='xMinYMid slice'", 65, 20), QColor(Qt::white));
    // Sharp pixels: the middle of a stretched two-pixel picture is one colour or the other.
    const QColor smooth = at("preserveAspectRatio='none'", 40, 20);
    const QColor sharp = at("preserveAspectRatio='none' image-rendering='pixelated'", 39, 20);
    EXPECT_FALSE(near(smooth, Qt::red) || near(smooth, Qt::blue));
    EXPECT_EQ(sharp, QColor(Qt::red));
}

TEST(Pictures, ThoseThatCannotBeDrawnShowAPlaceholderAndANote) {
    Folder folder;
    const QString png = "data:image/png;base64," + base64(encoded("PNG", 2));
    SvgReadOptions small;
    small.maxPicturePixels = 1;
    SvgReadOptions fewInAll;
    fewInAll.maxAllPicturePixels = 1;
    const struct {
        const char* what;
        QString href;
        const char* note; // a part of the note
        SvgReadOptions options;
    } rows[] = {
        {"a missing file", "pictures/none.png", "missing", {}},
        {"a network address", "https://example.com/a.png", "network", {}},
        {"another scheme", "ftp://example.com/a.png", "network", {}},
        {"a file: address of another machine", "file://server/a.png", "network", {}},
        {"a device", "/dev/zero", "missing", {}},
        {"a folder", "pictures", "missing", {}},
        {"bad base64", "data:image/png;base64,iVBOR*w0K", "cannot be decoded", {}},
        {"a data: address without data", "data:image/png;base64", "cannot be decoded", {}},
        {"an unknown format", "data:text/plain,hello", "formats other", {}},
        {"a broken PNG", png.left(40), "cannot be decoded", {}},
        {"more pixels than one picture may have", png, "larger than a document may hold", small},
        {"more pixels than are left for the document's pictures", png,
         "larger than a document may hold", fewInAll},
        {"no reference", "", "missing", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Document d;
        const QString file = folder.page("doc.svg", row.href);
        const IoResult r = open(file, d, row.options);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        ASSERT_EQ(r.notes.size(), 1) << r.notes.join("; ").toStdString();
        EXPECT_TRUE(r.notes[0].contains(QLatin1String(row.note))) << r.notes[0].toStdString();
        EXPECT_FALSE(pictureOf(d).problem.empty());
        // The placeholder fills the frame (away from its border and its cross).
        const QImage image = drawn(d);
        EXPECT_EQ(image.pixelColor(40, 13), QColor(224, 224, 224));
        EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::white));
        // Saved, the reference is the one read.
        ASSERT_TRUE(saveSvg(d, folder.path("again.svg")).ok());
        Document again;
        ASSERT_TRUE(open(folder.path("again.svg"), again, row.options).ok());
        EXPECT_EQ(QString::fromStdString(pictureOf(again).href), row.href);
    }
}

// Saving changes no reference: embedded data stays byte for byte, links stay links and relative
// paths relative. Saved into another folder, a relative path is made relative to that folder,
// so it still shows the same file.
TEST(Pictures, SavedWithTheirReferencesAsTheyWere) {
    Folder folder;
    const QString embedded = "data:image/png;base64," + base64(encoded("PNG", 2));
    const QString more =
        QStringLiteral(
            "<image x='0' y='0' width='20' height='10' transform='rotate(10)' "
            "preserveAspectRatio='xMinYMin slice' image-rendering='pixelated' href='%1'/>"
            "<image x='60' y='0' width='20' height='10' xlink:href='pictures/none.png'/>"
            "<image x='60' y='30' width='20' height='10' xlink:href='http://example.com/a.png'/>"
            "<image x='0' y='30' width='20' height='10' opacity='0.5' "
            "xlink:href='pictures/two.svg'/>")
            .arg(embedded);
    const QString file = folder.page("doc.svg", "pictures/two.png", more);
    Document d;
    ASSERT_TRUE(open(file, d).ok());
    const QImage original = drawn(d);

    ASSERT_TRUE(saveSvg(d, folder.path("same.svg")).ok());
    const QString same = saved(folder.path("same.svg"));
    for (const QString& href :
         {QString("xlink:href=\"pictures/two.png\""), " href=\"" + embedded + "\"",
          QString("xlink:href=\"pictures/none.png\""),
          QString("xlink:href=\"http://example.com/a.png\""),
          QString("xlink:href=\"pictures/two.svg\"")})
        EXPECT_TRUE(same.contains(href)) << href.toStdString();
    EXPECT_TRUE(same.contains("preserveAspectRatio=\"xMinYMin slice\""));
    EXPECT_TRUE(same.contains("image-rendering=\"pixelated\""));
    Document reopened;
    ASSERT_TRUE(open(folder.path("same.svg"), reopened).ok());
    EXPECT_EQ(drawn(reopened), original);

    QDir(folder.path({})).mkpath("deeper/still");
    ASSERT_TRUE(saveSvg(d, folder.path("deeper/still/moved.svg")).ok());
    const QString moved = saved(folder.path("deeper/still/moved.svg"));
    EXPECT_TRUE(moved.contains("xlink:href=\"../../pictures/two.png\""));
    EXPECT_TRUE(moved.contains("xlink:href=\"../../pictures/none.png\""));
    EXPECT_TRUE(moved.contains("xlink:href=\"http://example.com/a.png\""));
    EXPECT_TRUE(moved.contains(" href=\"" + embedded + "\""));
    Document fromThere;
    ASSERT_TRUE(open(folder.path("deeper/still/moved.svg"), fromThere).ok());
    EXPECT_EQ(drawn(fromThere), original);
}

// Copied through the clipboard (which has no folder), a linked picture still finds its file.
TEST(Pictures, LinkedPicturesSurviveTheClipboard) {
    Folder folder;
    Document d;
    ASSERT_TRUE(open(folder.page("doc.svg", "pictures/two.svg"), d).ok());
    const QByteArray svg = writeSvgFragment(d, {topArt(d)});
    Document pasted;
    ASSERT_EQ(newDocument(pasted, d.pageWidth(), d.pageHeight()), ai::kNoErr);
    ArtHandle group;
    pasted.layerArtGroup(pasted.layerAt(0), &group);
    const FragmentRead read = readSvgFragment(svg, pasted, group);
    ASSERT_TRUE(read.result.ok()) << read.result.message.toStdString();
    ASSERT_EQ(read.made.size(), 1u);
    EXPECT_EQ(pictureOf(pasted).path, folder.path("pictures/two.svg").toStdString());
    EXPECT_TRUE(pictureOf(pasted).drawable());
}

// The hit test finds a picture's frame: its corners as anchors, its sides as straight segments
// (the point snapped onto them), its inside as a fill; the path calls read the frame, and only
// read it.
TEST(Pictures, FramesAreHitAndReadAsClosedPaths) {
    Folder folder;
    Document d;
    ASSERT_TRUE(open(folder.page("doc.svg", "pictures/two.png"), d).ok());
    const ArtHandle pic = topArt(d);
    // The frame (20, 10, 40, 20) in user units is (15, 7.5) to (45, 22.5) in points, y upwards.
    const struct {
        ai::RealPoint at;
        int32_t request;
        bool hit;
        int32_t type;
        ai::RealPoint point;
        int32_t segment;
    } rows[] = {
        {{30, 23}, ai::kAllNoFillHitRequest, true, ai::kSegmentHitType, {30, 22.5}, 1},
        {{45.5, 15}, ai::kAllNoFillHitRequest, true, ai::kSegmentHitType, {45, 15}, 2},
        {{14.6, 15}, ai::kAllNoFillHitRequest, true, ai::kSegmentHitType, {15, 15}, 0},
        {{44.5, 8}, ai::kAllNoFillHitRequest, true, ai::kAnchorHitType, {45, 7.5}, 2},
        {{30, 15}, ai::kAllHitRequest, true, ai::kFillHitType, {30, 15}, 0},
        {{30, 15}, ai::kAllNoFillHitRequest, false, 0, {}, 0},
        {{30, 26}, ai::kAllNoFillHitRequest, false, 0, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.h << "," << row.at.v);
        ai::HitData hit;
        ASSERT_EQ(d.hitTest(row.at, row.request, 2, &hit), ai::kNoErr);
        EXPECT_EQ(hit.hit, row.hit);
        if (!row.hit) {
            EXPECT_NE(hit.art, pic);
            continue;
        }
        EXPECT_EQ(hit.art, pic);
        EXPECT_EQ(hit.type, row.type);
        EXPECT_NEAR(hit.point.h, row.point.h, 1e-9);
        EXPECT_NEAR(hit.point.v, row.point.v, 1e-9);
        EXPECT_EQ(hit.segment, row.segment);
    }
    int32_t count = 0;
    bool closed = false;
    ai::Bezier side;
    ASSERT_EQ(d.segmentCount(pic, &count), ai::kNoErr);
    ASSERT_EQ(d.pathClosed(pic, &closed), ai::kNoErr);
    ASSERT_EQ(d.pathBezier(pic, 1, &side), ai::kNoErr);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(closed);
    EXPECT_EQ(side.p0, (ai::RealPoint{45, 22.5}));
    EXPECT_EQ(side.p3, (ai::RealPoint{45, 7.5}));
    EXPECT_EQ(d.setSegmentCount(pic, 2), ai::kBadParameterErr);
    EXPECT_EQ(d.setPathClosed(pic, false), ai::kBadParameterErr);

    // Moved, the frame is hit where it went, and drawn there.
    ASSERT_EQ(d.transformArt(pic, {1, 0, 0, 1, 0, -7.5}, 1, ai::kTransformObjects), ai::kNoErr);
    ai::HitData hit;
    ASSERT_EQ(d.hitTest({30, 15.5}, ai::kAllNoFillHitRequest, 1, &hit), ai::kNoErr);
    EXPECT_EQ(hit.art, pic);
    EXPECT_TRUE(near(drawn(d).pixelColor(25, 30), Qt::red));
}

// The page drawn in bands on several threads, and the PDF, show pictures as the canvas does:
// pixels as an image, an SVG picture as vector art.
TEST(Pictures, ExportsDrawThemAsTheCanvasDoes) {
    Folder folder;
    const QString more =
        QStringLiteral(
            "<image x='0' y='0' width='20' height='10' transform='rotate(10)' "
            "xlink:href='data:image/png;base64,%1'/>"
            "<image x='0' y='30' width='20' height='10' opacity='0.5' "
            "xlink:href='pictures/none.png'/>"
            "<image x='60' y='2' width='20' height='36' xlink:href='pictures/text.svg'/>")
            .arg(base64(encoded("PNG", 2)));
    // An SVG picture with a text and a group drawn with an opacity, across several bands.
    folder.write("pictures/text.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='36'>"
                 "<g opacity='0.5'><rect width='20' height='36' fill='green'/>"
                 "<circle cx='10' cy='18' r='9' fill='blue'/></g>"
                 "<text x='2' y='20' font-size='8'>Ab</text></svg>");
    Document d;
    ASSERT_TRUE(open(folder.page("doc.svg", "pictures/two.svg", more), d).ok());
    const QImage single = drawn(d);
    QImage banded(single.size(), QImage::Format_ARGB32_Premultiplied);
    banded.fill(Qt::white);
    renderPageInBands(banded, d, 4.0 / 3, {}, 4);
    EXPECT_EQ(banded, single);

    const auto pdfOf = [&folder](const Document& doc) {
        const QString path = folder.path("page.pdf");
        EXPECT_TRUE(exportPdf(doc, path).ok());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    EXPECT_TRUE(pdfOf(d).contains("/Subtype /Image"));
    Document vector;
    ASSERT_TRUE(open(folder.page("vector.svg", "pictures/two.svg"), vector).ok());
    EXPECT_FALSE(pdfOf(vector).contains("/Subtype /Image"));
}

// A picture that places itself stops at a depth, and pictures that place pictures many times
// over stop before they draw more than a document may hold, as do the pixels of all the
// pictures: the rest are placeholders.
TEST(Pictures, PicturesPlacingPicturesAreBounded) {
    Folder folder;
    QString self;
    for (int i = 0; i < 10; ++i)
        self += QStringLiteral("<image x='%1' y='0' width='8' height='40' href='self.svg'/>")
                    .arg(i * 8);
    const QString file = folder.write(
        "self.svg",
        ("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'>" + self + "</svg>")
            .toUtf8());
    Document d;
    IoResult r = open(file, d);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(r.notes.join(";").contains("placed more than 4 deep"))
        << r.notes.join(";").toStdString();
    EXPECT_EQ(pictureOf(d).format, Picture::Format::Svg);
    EXPECT_GT(pictureOf(d).drawnArt, 1000);

    SvgReadOptions few;
    few.maxArt = 500;
    r = open(file, d, few);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(r.notes.join(";").contains("larger than a document may hold") ||
                r.notes.join(";").contains("would draw more than 500 objects"))
        << r.notes.join(";").toStdString();
    EXPECT_LE(pictureOf(d).drawnArt, 500);
    drawn(d); // and it is drawn in bounded time

    // The pixels of all the pictures are bounded too: the second picture of two pixels finds
    // one left.
    SvgReadOptions pixels;
    pixels.maxAllPicturePixels = 3;
    const QString two = QStringLiteral("<image width='2' height='1' xlink:href='data:image/png;"
                                       "base64,%1'/>")
                            .arg(base64(encoded("PNG", 2)));
    r = open(folder.page("pixels.svg", "pictures/two.png", two), d, pixels);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.notes.size(), 1);
    EXPECT_TRUE(pictureOf(d).problem.find("left for the document") != std::string::npos)
        << pictureOf(d).problem;
}

// The picture files of the drawing comparison, opened, saved into another folder and opened
// again, draw the same pixels.
TEST(Pictures, FidelityFilesSurviveASaveElsewhere) {
    const QDir inputs(QStringLiteral(ROVAVU_SOURCE_DIR "/tests/fidelity"));
    const QStringList files = inputs.entryList({QStringLiteral("images-*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QTemporaryDir dir;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        Document d;
        ASSERT_TRUE(open(inputs.filePath(name), d).ok());
        const QString moved = dir.filePath(name);
        ASSERT_TRUE(saveSvg(d, moved).ok());
        Document reopened;
        ASSERT_TRUE(open(moved, reopened).ok());
        EXPECT_EQ(drawn(reopened), drawn(d));
    }
}
