// Typesetting a text as drawings set it: each run shaped by Qt's text layout (kerning,
// ligatures, fallback fonts, bidirectional text, joining), then placed by its positions, its
// chunks' alignment, its baseline shift, or along a path.
//
// Laying out reads fonts and must run on the thread of the GUI application; the result holds
// no font object, only the names and sizes of the faces its glyphs come from, so that it can be
// drawn on any thread.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace rvhost {

class TextBody;

// The glyphs of one face of one run, in the text's frame (points from the anchor, y downwards).
struct LaidGlyphs {
    QString family, style; // the face, as the font database names it
    double pixelSize = 0;  // points
    QList<quint32> glyphs;
    QList<QPointF> positions; // baseline origin of each glyph
    QList<double> angles;     // degrees, clockwise; empty when every glyph stands upright
    size_t run = 0;           // the run whose paint it takes
};

// An underline, overline or line-through of a run.
struct LaidLine {
    QPointF from, to;
    double width = 0;
    size_t run = 0;
};

struct LaidText {
    std::vector<LaidGlyphs> glyphs;
    std::vector<LaidLine> lines;
    QRectF box; // typographic: advances by ascent and descent; null when nothing is set
    // Characters that no installed font has were left out (they keep their advance).
    bool missingCharacters = false;
};

// The layout of a typeset text (TextSetting::Typeset).
LaidText layOutText(const TextBody& text);

} // namespace rvhost
