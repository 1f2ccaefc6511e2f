// Writing a document as SVG 1.1: layers as Inkscape layers, y flipped to SVG's downward axis
// (y_svg = page height - y). The native flavour adds the Rovavu namespace (names, tags, exact
// anchors, colour kinds, text features) so that opening the file gives the same document; the
// plain flavour leaves it out, for other programs.
#pragma once

#include <QIODevice>
#include <QString>

#include "document/document.h"
#include "io/io_result.h"
#include "io/svg_limits.h"

namespace rvhost {

enum class SvgFlavour { Native, Plain };

// Writes the whole document to an open device. A document that the limits keep the reader from
// opening again is refused before anything is written, and a file that would grow larger than
// the reader takes stops there (both with the reason). `folder`: where the file goes, so that
// links to pictures by relative paths still name the same files from there; empty: links are
// written as they were read.
IoResult writeSvg(const Document& document, QIODevice& device, SvgFlavour flavour,
                  const svg::WriteLimits& limits = {}, const QString& folder = QString());

// Saves to path through a temporary file in the same folder that replaces the old file only once
// it is complete, so a failing save leaves the previous file as it was.
IoResult saveSvg(const Document& document, const QString& path,
                 SvgFlavour flavour = SvgFlavour::Native);

} // namespace rvhost
