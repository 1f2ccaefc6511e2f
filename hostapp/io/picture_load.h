// Placed pictures as the SVG reader finds them: data: addresses embedded in the file and links to
// local files (paths relative to the document's folder, absolute paths, file: addresses),
// decoded once on reading. Nothing is ever fetched over a network: an address of any other
// scheme is refused. A picture that cannot be drawn still comes back, with the problem it has,
// so that it is drawn as a placeholder and written back as it was.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "document/picture.h"
#include "io/svg_reader.h"

namespace rvhost::svg {

struct PictureRead {
    std::shared_ptr<const Picture> picture; // never null
    // The kind of problem, for the reader's notes (one line for each kind); empty when the
    // picture can be drawn.
    QString note;
    // What was left out inside an SVG picture.
    QStringList innerNotes;
};

// `options`: the limits and the folder of the document that places the picture.
PictureRead loadPicture(const std::string& href, const SvgReadOptions& options);

// The reference to write for a picture in a file saved to `folder`: the one it was read with,
// except that a relative path that would name another file from there is made relative to the
// new folder (a file saved elsewhere still shows the same picture). Embedded data, absolute
// paths and file: addresses are written unchanged.
std::string linkFrom(const Picture& picture, const QString& folder);

} // namespace rvhost::svg
