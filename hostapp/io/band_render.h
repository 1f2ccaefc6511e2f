// Drawing a whole page into an image on several threads. The document is read once on the calling
// thread; the image is then cut into horizontal bands, each drawn by its own painter on a worker
// thread with the art that reaches into it, bottom-most first. Every pixel is drawn by exactly one
// band from the same geometry, so the picture is the one a single painter would make.
#pragma once

#include <QImage>
#include <QTransform>
#include <atomic>
#include <vector>

#include "renderer.h"

namespace rvhost {

// Draws the document's visible art into `image` (which shows the page at `scale` pixels per
// point, its top left corner at the image's origin) over what the image already holds.
// `threads` 0 takes as many as the machine has.
void renderPageInBands(QImage& image, const Document& document, double scale,
                       const RenderOptions& options = {}, int threads = 0);

// Draws `art` (from forEachDrawnArt) into `image` over what it holds, `toImage` mapping artwork
// coordinates to the image's (logical) pixels. Art that reaches no band is not drawn. When
// `stop` turns true the bands end early and the image is left half drawn.
void renderArtInBands(QImage& image, const std::vector<DrawnArt>& art, const QTransform& toImage,
                      const RenderOptions& options = {}, int threads = 0,
                      const std::atomic<bool>* stop = nullptr);

} // namespace rvhost
