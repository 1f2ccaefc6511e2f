// Drawing documents read from small SVG files and probing their pixels: a page of 100 x 100
// points whose user units are points, drawn on one painter, in bands, recorded as a PDF records
// it, and after a save and a reopen.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "document/document.h"
#include "io/io_result.h"

namespace drawtest {

using rvhost::Document;
using rvhost::IoResult;

// A page of 100 x 100 points whose user units are points, holding `body`.
QByteArray page(const std::string& body);
IoResult open(const QByteArray& svg, Document& d);
QByteArray saved(const Document& d);
// The document saved and opened again.
void reopen(const Document& d, Document& out);
QImage painted(const Document& d);
QImage banded(const Document& d);
// Drawn as on a device of vectors (as a PDF is): recorded, then played onto pixels.
QImage recorded(const Document& d);

// Probes in SVG's coordinates (y downwards), which are the image's pixels.
struct Probe {
    int x, y;
    QColor colour;
};
void expectProbes(const QImage& image, const std::vector<Probe>& probes, int tolerance = 3);

// Every case drawn from the file, in bands, recorded and after a save and a reopen.
struct DrawCase {
    const char* what;
    std::string svg;
    std::vector<Probe> probes;
};
void expectDrawn(const DrawCase& c);

// The page holding `body` opens with `note` among its notes and draws `probe`.
void expectNoted(const std::string& body, const char* note, const Probe& probe);

} // namespace drawtest
