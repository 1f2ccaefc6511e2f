// Paths in plain colours written as PDF page content by this program itself: the bulk of a large
// drawing's page, written on all cores with short numbers, where the painter's PDF writer would
// write it on one thread with nine digits a number. Everything else of the page (texts with their
// fonts, gradients, patterns, layers, clipping) is left to the painter's writer.
#pragma once

#include <QByteArray>
#include <QTransform>
#include <vector>

#include "renderer.h"

namespace rvhost {

// Whether this program writes the art itself: an opaque path, filled and stroked (or not) in
// plain colours, without a gradient, a pattern or markers.
bool plainPathOnPdf(const DrawnArt& art);

// The content that draws `paths` (plain, in paint order), in pieces of a few thousand paths
// written on up to `threads` threads (0: as many as the machine has). Each piece stands alone:
// it saves the graphics state, maps artwork coordinates with `toPage` (artwork to the user space
// the content is drawn in), sets every colour and stroke parameter it uses, and restores the
// state.
std::vector<QByteArray> plainPathsContent(const std::vector<DrawnArt>& paths,
                                          const QTransform& toPage, int threads = 0);

} // namespace rvhost
