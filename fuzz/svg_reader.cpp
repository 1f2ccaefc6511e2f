// The SVG reader on arbitrary bytes. A file it accepts must also survive a save: the writer
// succeeds on the document read, and the saved file reads back.
#include <QBuffer>
#include <QByteArray>

#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "targets.h"

namespace rvfuzz {

int svgReader(const uint8_t* data, size_t size) {
    ensureApplication();
    rvhost::SvgReadOptions options;
    options.maxArt = 20'000; // keeps one input fast; the limit itself is part of what is tested
    options.printNotes = false;
    options.maxPicturePixels = options.maxAllPicturePixels = 1 << 20; // fast inputs again
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    rvhost::Document document;
    if (!rvhost::readSvg(bytes, document, options).ok())
        return 0;

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    if (!rvhost::writeSvg(document, saved, rvhost::SvgFlavour::Native).ok())
        fail("a document read from SVG cannot be written");
    saved.close();
    options.maxArt = rvhost::SvgReadOptions{}.maxArt;
    options.maxPicturePixels = rvhost::SvgReadOptions{}.maxPicturePixels;
    options.maxAllPicturePixels = rvhost::SvgReadOptions{}.maxAllPicturePixels;
    rvhost::Document again;
    const rvhost::IoResult reread = rvhost::readSvg(saved.data(), again, options);
    if (!reread.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(reread.message));
        fail("a saved document does not read back");
    }
    return 0;
}

} // namespace rvfuzz
