// The contents of a placed picture: where it comes from (embedded data or a linked file), and
// what was made of it on reading (the decoded pixels, or the art of an SVG picture). A picture is
// immutable once made: the art that shows it, its undo copies and the threads that draw it share
// one.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

namespace rvhost {

class Document;

class Picture {
  public:
    enum class Source : int32_t { Embedded = 0, Linked = 1 };
    enum class Format : int32_t { Unknown = 0, Png = 1, Jpeg = 2, Gif = 3, Svg = 4 };

    Source source = Source::Embedded;
    // The reference exactly as the file gave it: a data: address, a path relative to the
    // document's folder, an absolute path or a file: address. Written back unchanged.
    std::string href;
    // The file a link names, as an absolute path; empty for embedded data and for links that
    // name no local file.
    std::string path;
    Format format = Format::Unknown;
    // The decoded pixels of a PNG, JPEG or GIF picture (its first frame).
    QImage image;
    // The art of an SVG picture: its page, in points, is the picture's extent.
    std::shared_ptr<const Document> art;
    // How many pieces of art drawing it draws: one for pixels; an SVG picture's art, with what
    // the pictures it places draw. Bounded on reading, so that pictures placing pictures many
    // times over cannot multiply the drawing beyond what a document may hold.
    int64_t drawnArt = 1;
    // The pixels it holds decoded, those of the pictures an SVG picture places included.
    int64_t pixels = 0;
    // The picture's own size: pixels, or the SVG picture's page in CSS pixels (1/96 inch).
    double width = 0, height = 0;
    // Why the picture cannot be drawn (a placeholder is drawn instead); empty when it can.
    std::string problem;

    bool drawable() const { return problem.empty() && width > 0 && height > 0; }
};

} // namespace rvhost
