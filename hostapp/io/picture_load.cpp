/*
 * Loads the picture an address names and always hands back a Picture, with the reason recorded in
 * it when loading fails. loadPicture passes one Loading through the steps: load gets the bytes
 * from a data: address or a linked file, sniff picks the format, and decodePixels or
 * readSvgPicture fills in the result. A step that fails records its problem and the steps after it
 * are not run. SVG pictures go through readSvg as documents of their own, with limits on depth and
 * on the objects drawn. linkFrom works the other way and gives the address to write for a picture
 * from a given folder.
 */
#include "picture_load.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <cctype>
#include <functional>

#include "document/document.h"
#include "document/kinds/image_body.h"
#include "io/linked_file.h"

namespace rvhost::svg {

namespace {

enum class Problem {
    None,
    Refused,       // an address that is neither data nor a local file
    Missing,       // a linked file that cannot be read
    BadData,       // a data: address whose data cannot be decoded
    UnknownFormat, // neither PNG, JPEG, GIF nor SVG
    TooLarge,      // more pixels than a picture may have
    TooDeep,       // SVG pictures inside SVG pictures beyond the limit
    Unreadable,    // a known format that fails to decode
};

// Gives the general text for a kind of problem, while the detail about one picture is in
// Picture::problem. None gives an empty text.
QString noteOf(Problem p) {
    switch (p) {
    case Problem::Refused:
        return QStringLiteral("pictures at network or other addresses (not fetched; a "
                              "placeholder is drawn)");
    case Problem::Missing:
        return QStringLiteral("linked pictures that are missing or cannot be read (a placeholder "
                              "is drawn)");
    case Problem::BadData:
        return QStringLiteral("embedded pictures whose data cannot be decoded (a placeholder is "
                              "drawn)");
    case Problem::UnknownFormat:
        return QStringLiteral("pictures in formats other than PNG, JPEG, GIF and SVG (a "
                              "placeholder is drawn)");
    case Problem::TooLarge:
        return QStringLiteral("pictures larger than a document may hold (a placeholder is drawn)");
    case Problem::TooDeep:
        return QStringLiteral("SVG pictures placed more than %1 deep (a placeholder is drawn)")
            .arg(kMaxPictureDepth);
    case Problem::Unreadable:
        return QStringLiteral("pictures that cannot be decoded (a placeholder is drawn)");
    case Problem::None:
        break;
    }
    return {};
}

// None shares the Missing result only to complete the switch, as load calls this after a failure.
Problem problemOf(LinkedFile::Problem p) {
    switch (p) {
    case LinkedFile::Problem::Refused:
        return Problem::Refused;
    case LinkedFile::Problem::TooLarge:
        return Problem::TooLarge;
    case LinkedFile::Problem::Missing:
    case LinkedFile::Problem::None:
        break;
    }
    return Problem::Missing;
}

// The working state of one loadPicture call. `problem` chooses the note, and `picture` keeps
// whatever was filled in before a failure.
struct Loading {
    Picture picture;
    Problem problem = Problem::None;
    QStringList innerNotes;

    void fail(Problem p, const QString& why) {
        problem = p;
        picture.problem = why.toStdString();
    }
};

// The length of `magic` is found by its terminating zero, so a signature with a zero byte inside
// cannot be tested this way.
bool startsWith(const QByteArray& data, const char* magic) {
    return data.startsWith(QByteArray(magic));
}

// What the bytes are, from their first bytes (a data: address's media type is often wrong or
// missing).
Picture::Format sniff(const QByteArray& data) {
    if (startsWith(data, "\x89PNG\r\n\x1a\n"))
        return Picture::Format::Png;
    if (startsWith(data, "\xff\xd8\xff"))
        return Picture::Format::Jpeg;
    if (startsWith(data, "GIF87a") || startsWith(data, "GIF89a"))
        return Picture::Format::Gif;
    // An SVG file may open with a long prologue (comments, a document type with entities).
    QByteArray head = data.left(64 * 1024);
    // The byte order mark is not white space, so trimming would leave it in front of the "<".
    if (head.startsWith("\xef\xbb\xbf"))
        head.remove(0, 3);
    // Both tests are needed: other XML also begins with "<", and "<svg" could occur inside
    // unrelated text. The tag must appear within the first 64 KB.
    if (head.trimmed().startsWith('<') && head.contains("<svg"))
        return Picture::Format::Svg;
    return Picture::Format::Unknown;
}

// The bytes of a data: address: base64 (white space allowed) or percent-encoded.
bool dataBytes(const std::string& href, QByteArray* out, Loading& l) {
    const size_t comma = href.find(',');
    if (comma == std::string::npos) {
        l.fail(Problem::BadData, QStringLiteral("the data: address has no data"));
        return false;
    }
    // 5 is the length of "data:". In "data:image/png;base64,QUJD" the comma is at 21, so `meta` is
    // the 16 characters "image/png;base64".
    const QString meta = QString::fromStdString(href.substr(5, comma - 5));
    const QByteArray payload = QByteArray::fromStdString(href.substr(comma + 1));
    if (!meta.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        *out = QByteArray::fromPercentEncoding(payload);
        return true;
    }
    // Percent escapes are decoded before white space is dropped, so a line break written as %0A
    // disappears as well. The strict decoder below would refuse it.
    QByteArray compact;
    compact.reserve(payload.size());
    for (const char c : QByteArray::fromPercentEncoding(payload))
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += c;
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        l.fail(Problem::BadData, QStringLiteral("the base64 data is not valid"));
        return false;
    }
    *out = std::move(*decoded);
    return true;
}

// PNG, JPEG, GIF: the size is read first, and a picture with too many pixels is not decoded.
void decodePixels(QByteArray& data, const SvgReadOptions& options, Loading& l) {
    // The buffer reads from `data` without copying it, so the bytes must stay unchanged while the
    // reader is in use.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        l.fail(Problem::Unreadable, reader.errorString());
        return;
    }
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    const qint64 pixels = qint64(size.width()) * size.height();
    const QString dimensions =
        QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
    if (pixels > options.maxPicturePixels) {
        l.fail(Problem::TooLarge, QStringLiteral("%1, more than %2 in one picture")
                                      .arg(dimensions)
                                      .arg(options.maxPicturePixels));
        return;
    }
    // This limit is only compared, not lowered; picture.pixels reports how much this picture
    // takes. A picture of exactly the limit is accepted.
    if (pixels > options.maxAllPicturePixels) {
        l.fail(Problem::TooLarge, QStringLiteral("%1, more than the %2 left for the document's "
                                                 "pictures")
                                      .arg(dimensions)
                                      .arg(options.maxAllPicturePixels));
        return;
    }
    // A readable size does not mean the pixels decode, so the result is checked again. One read
    // takes only the first frame of an animated GIF.
    QImage image = reader.read();
    if (image.isNull()) {
        l.fail(Problem::Unreadable, reader.errorString());
        return;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    l.picture.width = image.width();
    l.picture.height = image.height();
    l.picture.pixels = pixels;
    l.picture.image = std::move(image);
}

// What drawing a document draws (each piece of art once, a picture as much as it draws), and
// the pixels of its pictures.
void tally(const Document& doc, Picture& picture) {
    int64_t count = 0, pixels = 0;
    // A std::function, so that the function can pass itself on to visit the children of a
    // container.
    std::function<void(ArtHandle)> visit = [&](ArtHandle art) {
        ++count;
        const std::shared_ptr<const ArtBody> body = doc.artBody(art);
        if (const auto* image = bodyAs<ImageBody>(body.get())) {
            // A placed picture adds its stored totals, so its own document is not walked again. A
            // layer with one group holding two placements of a 100-object picture counts 3 + 2 x
            // 100 = 203.
            count += image->picture->drawnArt;
            pixels += image->picture->pixels;
        }
        if (body && body->container())
            doc.forEachChildBottomUp(art, visit);
    };
    for (int32_t i = 0; i < doc.layerCount(); ++i) {
        ArtHandle group;
        doc.layerArtGroup(doc.layerAt(i), &group);
        doc.forEachChildBottomUp(group, visit);
    }
    picture.drawnArt = count;
    picture.pixels = pixels;
}

// An SVG picture: read as a document of its own, its links found from its own folder.
void readSvgPicture(const QByteArray& data, const QString& folder, const SvgReadOptions& options,
                    Loading& l) {
    // Tested before parsing, which also ends the recursion when an SVG file places itself.
    if (options.pictureDepth >= kMaxPictureDepth) {
        l.fail(Problem::TooDeep, QStringLiteral("placed inside too many SVG pictures"));
        return;
    }
    // The copy keeps the other limits as they are; only the folder, the printing of notes and the
    // depth differ for the inner document.
    SvgReadOptions inner = options;
    inner.folder = folder;
    inner.printNotes = false;
    inner.pictureDepth = options.pictureDepth + 1;
    auto art = std::make_shared<Document>();
    const IoResult r = readSvg(data, *art, inner);
    if (!r.ok()) {
        l.fail(Problem::Unreadable, r.message);
        return;
    }
    l.innerNotes = r.notes;
    tally(*art, l.picture);
    // Checked on the total, as a small file can draw a lot: 1000 placements of a 1000-object
    // picture come to 1,001,000 objects.
    if (l.picture.drawnArt > options.maxArt) {
        l.fail(Problem::TooLarge, QStringLiteral("the SVG picture draws more than %1 objects, "
                                                 "the pictures it places included")
                                      .arg(options.maxArt));
        return;
    }
    // 0.75 is the ratio of a CSS pixel (96 to an inch) to a point (72 to an inch), so a page width
    // of 300 gives 400.
    l.picture.width = art->pageWidth() / 0.75;
    l.picture.height = art->pageHeight() / 0.75;
    l.picture.art = std::move(art);
}

void load(const std::string& href, const SvgReadOptions& options, Loading& l) {
    const std::string scheme = schemeOf(href);
    QByteArray data;
    QString folder = options.folder;
    if (scheme == "data") {
        if (!dataBytes(href, &data, l))
            return;
    } else {
        // The source and path are set before the result is checked, so a picture whose file is
        // missing still counts as linked and linkFrom can use its path.
        l.picture.source = Picture::Source::Linked;
        LinkedFile file = readLinkedFile(href, options.folder, options.maxFileSize);
        l.picture.path = file.path.toStdString();
        if (file.problem != LinkedFile::Problem::None) {
            l.fail(problemOf(file.problem), file.why);
            return;
        }
        data = std::move(file.bytes);
        // Links inside a linked SVG start from that file's folder. For a data: address, which has
        // no folder, the outer document's folder stays in use.
        folder = QFileInfo(file.path).absolutePath();
    }
    // The content alone decides the format; neither the file name nor the media type is consulted.
    l.picture.format = sniff(data);
    switch (l.picture.format) {
    case Picture::Format::Unknown:
        l.fail(Problem::UnknownFormat, QStringLiteral("not a PNG, JPEG, GIF or SVG picture"));
        return;
    case Picture::Format::Svg:
        readSvgPicture(data, folder, options, l);
        return;
    case Picture::Format::Png:
    case Picture::Format::Jpeg:
    case Picture::Format::Gif:
        decodePixels(data, options, l);
        return;
    }
}

} // namespace

std::string linkFrom(const Picture& picture, const QString& folder) {
    // The address stays as written when the picture is not linked, no path or folder is known, or
    // the address has a scheme.
    if (picture.source != Picture::Source::Linked || picture.path.empty() || folder.isEmpty() ||
        !schemeOf(picture.href).empty())
        return picture.href;
    const QString path = pathOfLink(picture.href);
    const QString file = QString::fromStdString(picture.path);
    // The address also stays when it is absolute or still leads to the same file from `folder`.
    // Otherwise, with the file at /home/work/pics/a.png and the folder /home/out, it becomes
    // ../work/pics/a.png.
    if (QDir::isAbsolutePath(path) || QDir::cleanPath(QDir(folder).absoluteFilePath(path)) == file)
        return picture.href;
    // Encoding keeps characters such as a space or "#" from being misread in the address; "/" is
    // left alone because it separates folders.
    return QUrl::toPercentEncoding(QDir(folder).relativeFilePath(file), "/").toStdString();
}

PictureRead loadPicture(const std::string& href, const SvgReadOptions& options) {
    Loading l;
    l.picture.href = href;
    if (href.empty())
        l.fail(Problem::Missing, QStringLiteral("no picture is named"));
    else
        load(href, options, l);
    // Asked only when no step has failed, so an earlier and more exact reason is not overwritten.
    if (l.problem == Problem::None && !l.picture.drawable())
        l.fail(Problem::Unreadable, QStringLiteral("the picture is empty"));
    PictureRead out;
    out.note = noteOf(l.problem);
    out.innerNotes = std::move(l.innerNotes);
    // Made even after a failure, so the caller still gets the address and the reason.
    out.picture = std::make_shared<const Picture>(std::move(l.picture));
    return out;
}

} // namespace rvhost::svg
