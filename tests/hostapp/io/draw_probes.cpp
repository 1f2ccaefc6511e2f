/*
 * Wraps a short SVG body into a page, reads it into a document, draws that along several routes
 * into images of the same size and compares single pixels with expected colours. Since the routes
 * share size, scale and white ground, one list of probes serves them all.
 */
#include "draw_probes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPicture>

#include "io/band_render.h"
#include "io/renderer.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"

using namespace rvhost;

namespace drawtest {

// The xlink and inkscape prefixes are declared here so that a body can use them without declaring
// them itself.
QByteArray page(const std::string& body) {
    return QByteArray::fromStdString(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )svg"
        R"svg(xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )svg"
        R"svg(width="100pt" height="100pt" viewBox="0 0 100 100">)svg" +
        body + "</svg>");
}

// Only the printing of notes is turned off; they still come back in the result, where expectNoted
// looks for them.
IoResult open(const QByteArray& svg, Document& d) {
    SvgReadOptions quiet;
    quiet.printNotes = false;
    return readSvg(svg, d, quiet);
}

QByteArray saved(const Document& d) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeSvg(d, buffer, SvgFlavour::Native).ok());
    return buffer.data();
}

// Returns void because ASSERT_TRUE needs it; a failure ends this function but not its caller.
void reopen(const Document& d, Document& out) {
    const IoResult r = open(saved(d), out);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
}

QImage painted(const Document& d) {
    QImage image(100, 100, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so whatever the drawing leaves untouched needs a
    // known colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(pageTransform(d, 1));
    renderDocument(painter, d, pageArea(d));
    return image;
}

QImage banded(const Document& d) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    renderPageInBands(image, d, 1, RenderOptions(), 4);
    return image;
}

// The tolerance applies to each channel: with 3, an expected 200 passes from 197 to 203.
void expectProbes(const QImage& image, const std::vector<Probe>& probes, int tolerance) {
    for (const Probe& p : probes) {
        const QColor c = image.pixelColor(p.x, p.y);
        EXPECT_NEAR(c.red(), p.colour.red(), tolerance) << p.x << "," << p.y;
        EXPECT_NEAR(c.green(), p.colour.green(), tolerance) << p.x << "," << p.y;
        EXPECT_NEAR(c.blue(), p.colour.blue(), tolerance) << p.x << "," << p.y;
    }
}

QImage recorded(const Document& d) {
    QPicture picture;
    {
        // The inner scope ends this painter, which completes the recording before it is played
        // back.
        QPainter painter(&picture);
        painter.setTransform(pageTransform(d, 1));
        renderDocument(painter, d, pageArea(d));
    }
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

void expectDrawn(const DrawCase& c) {
    SCOPED_TRACE(c.what);
    Document d;
    const IoResult r = open(page(c.svg), d);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    Document again;
    reopen(d, again);
    expectProbes(painted(d), c.probes);
    expectProbes(banded(d), c.probes);
    // Playback gets a wider tolerance than the direct routes: 8 levels instead of the default 3.
    expectProbes(recorded(d), c.probes, 8);
    expectProbes(painted(again), c.probes);
    // Saving what was reopened writes the same file again.
    EXPECT_EQ(saved(again).toStdString(), saved(d).toStdString());
}

void expectNoted(const std::string& body, const char* note, const Probe& probe) {
    SCOPED_TRACE(body);
    Document d;
    const IoResult r = open(page(body), d);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The note must equal a whole entry of the list; a part of one does not match.
    EXPECT_TRUE(r.notes.contains(QString::fromUtf8(note))) << r.notes.join("; ").toStdString();
    expectProbes(painted(d), {probe});
}

} // namespace drawtest
