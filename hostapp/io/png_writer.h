// Writing an image as PNG on several threads: rows are filtered and compressed in bands side by
// side, and the bands' compressed data joined into the one stream a PNG holds (each band goes on
// from the previous band's data, as a single compressor would).
#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace rvhost {

struct PngWriteOptions {
    bool alpha = false;   // RGBA with the image's transparency; otherwise RGB, as if on black
    int dotsPerMetre = 0; // the resolution written; 0 writes none
    int threads = 0;      // 0: as many as the machine has
};

// Writes `image` (any format) to `out`. False with a reason in *error when the image cannot be
// encoded or the device refuses the data.
bool writePng(QIODevice& out, const QImage& image, const PngWriteOptions& options, QString* error);

} // namespace rvhost
