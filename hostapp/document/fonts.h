// The host's font list and text measurement.
//
// The list has one entry per face: the faces of the system's default sans-serif family first,
// then every other face ordered by name. It is built once, on first use, from QFontDatabase
// (a QGuiApplication must exist by then; without one the list is empty).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/text_style.h"

class QRawFont;
class QString;

namespace rvhost {

struct FontFace {
    std::string fullName; // "DejaVu Sans", "DejaVu Sans Bold"; a regular face is its family name
    std::string family;
    std::string style; // QFontDatabase's style name ("Book", "Bold", ...)
};

class FontCatalog {
  public:
    static const FontCatalog& instance();

    int32_t count() const { return static_cast<int32_t>(faces_.size()); }
    // Null when index is out of range.
    const FontFace* face(int32_t index) const;
    // -1 when no face has that full name.
    int32_t find(const std::string& fullName) const;
    // The face a text with an empty or unknown font name uses (the list's first face).
    const FontFace* defaultFace() const { return face(0); }

  private:
    FontCatalog();
    std::vector<FontFace> faces_;
};

// Typographic metrics of a text in points, measured at pixel size = point size so that the
// result does not depend on any screen.
struct TextMetrics {
    double width = 0;   // widest line's advance, tracking included
    double ascent = 0;  // of the first line, above its baseline
    double descent = 0; // of the last line, below its baseline (positive)
    double leading = 0; // distance between two baselines
    int32_t lines = 0;  // 0 for an empty text
};

// Lines are separated by "\r" or "\n". An empty text measures 0 x 0.
TextMetrics measureText(const std::string& utf8, const CharStyle& style);

// The raw font of a face (by full name; empty or unknown: the default face) at a pixel size.
// Invalid when there is no font at all.
QRawFont rawFontFor(const std::string& fullName, double pixelSize);

// The face drawn for a full name (empty or unknown: the default face); null when there is no
// font at all. Faces stay valid as long as the application.
const FontFace* faceFor(const std::string& fullName);

// A new raw font of a face at a pixel size, without the cache: safe on any thread, for drawing
// on that thread only.
QRawFont loadRawFont(const FontFace& face, double pixelSize);

// The raw font of a face named by its family and style (as QRawFont names them) at a pixel size:
// kept for reuse on the application's thread, made anew on any other (for that thread only).
QRawFont rawFontOf(const QString& family, const QString& style, double pixelSize);

} // namespace rvhost
