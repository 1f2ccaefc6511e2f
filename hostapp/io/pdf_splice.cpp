/*
 * Rewrites a finished one-page PDF so that its single content stream becomes an array of streams.
 * readXref loads the object table, readContent uses it to find and inflate the page's content, and
 * cutAtMarkers splits that content, each step needing what the one before stored in Layout.
 * spliceRuns then interleaves the pieces with the runs, compresses them in parallel and copies the
 * old file around two replaced spans. New objects go after the old ones, and a new table is
 * written with the shifted offsets. A layout that fails one of the checks ends the work with an
 * empty result.
 */
#include "pdf_splice.h"

#include <QRegularExpression>
#include <zlib.h>

#include "parallel.h"

namespace rvhost {

namespace {

// Where the markers lie: far left of any page, one unit of the writer's device square.
constexpr int kMarkerX = -32000;

// One line of the object table; its index in Layout::entries is the object's number.
struct XrefEntry {
    qint64 offset = 0;
    QByteArray rest; // generation and kind, as written: "00000 n"
};

struct Layout {
    std::vector<XrefEntry> entries;
    qsizetype xrefAt = 0;
    QByteArray trailer;       // the dictionary after "trailer"
    qsizetype contentsAt = 0; // the page's "/Contents N 0 R": where its reference starts
    qsizetype contentsEnd = 0;
    qint64 contentObject = 0; // its number, and where it lies
    qsizetype objectAt = 0, objectEnd = 0;
    QByteArray content; // the page's content, inflated
};

// The integer at `at` after spaces; -1 when there is none.
qint64 integerAt(const QByteArray& pdf, qsizetype& at) {
    // `at` is moved past the spaces and digits, and callers rely on this to read several numbers
    // in a row or to skip one.
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\n' || pdf[at] == '\r'))
        ++at;
    const qsizetype start = at;
    while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9')
        ++at;
    bool ok = false;
    const qint64 v = pdf.mid(start, at - start).toLongLong(&ok);
    return ok ? v : -1;
}

bool readXref(const QByteArray& pdf, Layout& layout) {
    qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    // The number after the last startxref is the byte position of the table, which must begin with
    // the word xref there.
    at += 9;
    layout.xrefAt = qsizetype(integerAt(pdf, at));
    if (layout.xrefAt <= 0 || !pdf.mid(layout.xrefAt).startsWith("xref"))
        return false;
    at = layout.xrefAt + 4;
    // Only a table that starts at object 0 is accepted, since entries are looked up by object
    // number.
    if (integerAt(pdf, at) != 0)
        return false;
    const qint64 count = integerAt(pdf, at);
    if (count <= 0 || count > 1000000)
        return false;
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
        ++at;
    // An entry is exactly 20 bytes: ten digits of offset, a space, seven characters of generation
    // and kind, and a two-byte line end. Hence the step of 20 and the text taken from byte 11.
    for (qint64 i = 0; i < count; ++i, at += 20) {
        if (at + 20 > pdf.size())
            return false;
        qsizetype p = at;
        XrefEntry e;
        e.offset = integerAt(pdf, p);
        e.rest = pdf.mid(at + 11, 7);
        if (e.offset < 0)
            return false;
        layout.entries.push_back(e);
    }
    const qsizetype trailer = pdf.indexOf("trailer", at);
    const qsizetype end = pdf.indexOf("startxref", trailer);
    if (trailer < 0 || end < 0)
        return false;
    layout.trailer = pdf.mid(trailer + 7, end - trailer - 7).trimmed();
    return true;
}

// The object `n`'s text from its start; empty when the table has no such object.
QByteArray objectText(const QByteArray& pdf, const Layout& layout, qint64 n) {
    if (n <= 0 || n >= qint64(layout.entries.size()))
        return {};
    const qint64 at = layout.entries[size_t(n)].offset;
    const qsizetype end = pdf.indexOf("endobj", at);
    return end < 0 ? QByteArray() : pdf.mid(at, end - at);
}

QByteArray inflated(const char* data, qsizetype size) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    QByteArray out;
    char buffer[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    // The loop runs until zlib reports something other than Z_OK. Data that stops early ends in an
    // error instead of Z_STREAM_END, and the partial output is dropped.
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : QByteArray();
}

bool readContent(const QByteArray& pdf, Layout& layout) {
    // The newline is part of the search so that the page tree's "/Type /Pages" does not match.
    const qsizetype page = pdf.indexOf("/Type /Page\n");
    qsizetype at = page < 0 ? -1 : pdf.indexOf("/Contents ", page);
    if (at < 0 || pdf.indexOf("/Contents ", at + 1) >= 0)
        return false; // one page, one content stream
    at += 10;
    // contentsAt to contentsEnd covers the whole reference, such as "7 0 R", which spliceRuns
    // replaces with an array.
    layout.contentsAt = at;
    const qint64 object = integerAt(pdf, at);
    layout.contentsEnd = pdf.indexOf('R', at) + 1;
    const QByteArray text = objectText(pdf, layout, object);
    if (text.isEmpty())
        return false;
    layout.contentObject = object;
    layout.objectAt = qsizetype(layout.entries[size_t(object)].offset);
    layout.objectEnd = pdf.indexOf("endobj\n", layout.objectAt) + 7;
    // spliceRuns copies the file in the order page reference, content object, rest, so the object
    // must lie behind the reference.
    if (layout.objectAt < layout.contentsEnd)
        return false; // the page comes first
    qsizetype l = text.indexOf("/Length ");
    const qsizetype data = text.indexOf("stream\n");
    if (l < 0 || data < 0 || !text.contains("/FlateDecode"))
        return false;
    l += 8;
    qint64 length = integerAt(text, l);
    // The length may be a reference to another object, as in "/Length 8 0 R". The number read is
    // then an object number, and the real length follows the word "obj" in that object.
    if (text.mid(l).trimmed().startsWith("0 R")) {
        QByteArray lengthText = objectText(pdf, layout, length);
        qsizetype v = lengthText.indexOf("obj") + 3;
        length = v < 3 ? -1 : integerAt(lengthText, v);
    }
    const qint64 start = layout.entries[size_t(object)].offset + data + 7;
    if (length < 0 || start + length > pdf.size())
        return false;
    layout.content = inflated(pdf.constData() + start, qsizetype(length));
    return !layout.content.isEmpty();
}

// The page's content cut at the markers: the painter's pieces, one more than the runs.
bool cutAtMarkers(const QByteArray& content, size_t runs, std::vector<QByteArray>& pieces) {
    // The pattern takes in the whole square and its fill, so nothing of a marker stays in the
    // pieces.
    const QRegularExpression marker(
        QStringLiteral("(?:^|\\n)%1 (\\d+) 1 1 re\\nf\\n").arg(kMarkerX));
    // Latin-1 gives one character for each byte, so positions found in the text are valid in
    // `content` too.
    const QString text = QString::fromLatin1(content);
    qsizetype from = 0;
    for (size_t run = 0; run < runs; ++run) {
        const QRegularExpressionMatch m = marker.match(text, from);
        // The number in the marker must equal the run expected next; a missing or misplaced marker
        // fails here instead of putting paths at the wrong depth.
        if (!m.hasMatch() || m.captured(1).toULongLong() != run)
            return false;
        // The line break before the marker ends the painter's previous operator and stays with
        // that piece.
        const qsizetype at = m.capturedStart() + (text[m.capturedStart()] == u'\n' ? 1 : 0);
        pieces.push_back(content.mid(from, at - from));
        from = m.capturedEnd();
    }
    pieces.push_back(content.mid(from));
    return true;
}

// The trailer's dictionary with the table's new size.
QByteArray withSize(const QByteArray& trailer, qint64 size) {
    qsizetype at = trailer.indexOf("/Size ");
    if (at < 0)
        return trailer;
    const qsizetype start = at + 6;
    at = start;
    // Called only to move `at` past the old number.
    integerAt(trailer, at);
    return trailer.left(start) + QByteArray::number(size) + trailer.mid(at);
}

// The length counts the compressed bytes alone, not the line break before "endstream".
QByteArray streamObject(qint64 number, const QByteArray& compressed) {
    return QByteArray::number(number) + " 0 obj\n<<\n/Length " +
           QByteArray::number(compressed.size()) + "\n/Filter /FlateDecode\n>>\nstream\n" +
           compressed + "\nendstream\nendobj\n";
}

} // namespace

void drawRunMarker(QPainter& painter, int run) {
    painter.save();
    // Without the reset, the painter's current transform would move the square and cutAtMarkers
    // would not find its fixed coordinates.
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(kMarkerX, run, 1, 1));
    painter.restore();
}

QByteArray spliceRuns(const QByteArray& painted, const std::vector<std::vector<QByteArray>>& runs,
                      QString* why) {
    Layout layout;
    std::vector<QByteArray> painterPieces;
    if (!readXref(painted, layout) || !readContent(painted, layout) ||
        !cutAtMarkers(layout.content, runs.size(), painterPieces)) {
        *why = QStringLiteral("the PDF writer's page is not laid out as expected");
        return {};
    }
    // The streams in drawing order, compressed side by side.
    std::vector<const QByteArray*> order;
    // Two runs of 3 and 1 pieces give three painter pieces and four run pieces, seven streams in
    // all. The pointers stay valid because neither source changes before compression ends.
    for (size_t i = 0; i < painterPieces.size(); ++i) {
        order.push_back(&painterPieces[i]);
        if (i < runs.size())
            for (const QByteArray& piece : runs[i])
                order.push_back(&piece);
    }
    std::vector<QByteArray> compressed(order.size());
    runInParallel(int(order.size()), parallelThreads(0), [&](int i) {
        // qCompress puts a four-byte length before the zlib data, which a FlateDecode stream must
        // not contain.
        compressed[size_t(i)] = qCompress(*order[size_t(i)]).mid(4); // without Qt's length
    });
    // The first stream takes the place of the painter's; the others are new objects.
    const qint64 first = qint64(layout.entries.size());
    // With 12 old entries and 5 streams, the new objects are 12 to 15 and the table has 16
    // entries.
    const qint64 count = first + qint64(compressed.size()) - 1;
    QByteArray contents = "[" + QByteArray::number(layout.contentObject) + " 0 R ";
    for (qint64 n = first; n < count; ++n)
        contents += QByteArray::number(n) + " 0 R ";
    contents += "]";
    const QByteArray replaced = streamObject(layout.contentObject, compressed[0]);
    // Replacing "7 0 R" with "[7 0 R 12 0 R ]" makes the page 10 bytes longer, and everything
    // behind it moves by that much.
    const qint64 pageShift = contents.size() - (layout.contentsEnd - layout.contentsAt);
    const qint64 objectShift = replaced.size() - (layout.objectEnd - layout.objectAt);
    // The content object itself moves only by the page's growth; objects behind it also move by
    // its own change in size. Both tests use positions in the old file.
    auto moved = [&](qint64 offset) {
        return offset + (offset > layout.contentsAt ? pageShift : 0) +
               (offset > layout.objectAt ? objectShift : 0);
    };

    QByteArray out;
    out.reserve(painted.size() + qsizetype(compressed.size()) * 64);
    out += painted.left(layout.contentsAt);
    out += contents;
    out += painted.mid(layout.contentsEnd, layout.objectAt - layout.contentsEnd);
    out += replaced;
    out += painted.mid(layout.objectEnd, layout.xrefAt - layout.objectEnd);
    std::vector<qint64> offsets;
    for (size_t i = 1; i < compressed.size(); ++i) {
        // The offset is taken just before the object is appended, as the table must point to its
        // first byte.
        offsets.push_back(out.size());
        out += streamObject(first + qint64(i) - 1, compressed[i]);
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + "\n";
    auto entry = [&out](qint64 offset, const QByteArray& rest) {
        out += QByteArray::number(offset).rightJustified(10, '0') + " " + rest + " \n";
    };
    // An offset of 0, as in the entry for object 0, is no position in the file and is kept.
    for (const XrefEntry& e : layout.entries)
        entry(e.offset > 0 ? moved(e.offset) : e.offset, e.rest);
    for (qint64 offset : offsets)
        entry(offset, "00000 n");
    const QByteArray trailer = withSize(layout.trailer, count);
    out += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace rvhost
