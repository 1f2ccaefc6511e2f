// Writing a point text as SVG: position, font, paint and lines, and our exact copy of its
// features.
#include "document/fonts.h"
#include "document/kinds/text_body.h"
#include "svg_art_writer.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_xml.h"

namespace rvhost::svg {

// Writes a text body as an SVG text element. writeTextArt passes typeset text on to
// writeTypesetText and handles the rest itself: it reads anchor, contents and styles from the
// document, writes readable attributes in flipped coordinates, then exact values through rv, and
// finally the characters. The typeset writer shares the anchor names and the frame transform
// defined here.
const char* textAnchorName(ai::Justification j) {
    switch (j) {
    case ai::Justification::Centre:
        return "middle";
    case ai::Justification::Right:
        return "end";
    case ai::Justification::Left:
        break;
    }
    return "start";
}

// The same frame with y downwards, turning about the anchor's place in the file.
QTransform textFrameInFile(ArtWriter& w, const TextBody& text) {
    const ai::RealMatrix& m = text.matrix;
    // Flipping y before and after the matrix negates b and c and leaves a and d alone.
    const double a = m.a, b = -m.b, c = -m.c, d = m.d;
    const ai::RealPoint at = w.flip(text.anchor);
    // Chosen so that the anchor maps to itself. With a = 0, b = -1, c = 1, d = 0 and the anchor at
    // (10, 20), e is 10 - 20 = -10 and f is 20 + 10 = 30, which sends (10, 20) back to (10, 20).
    const double e = at.h - (a * at.h + c * at.v), f = at.v - (b * at.h + d * at.v);
    return QTransform(a, b, c, d, e, f);
}

void writeTextFrame(ArtWriter& w, const TextBody& text) {
    if (text.matrix == ai::RealMatrix())
        return;
    w.attr("transform", matrixText(textFrameInFile(w, text)));
}

namespace {

// Splits a text into its lines ("\r", "\n" or "\r\n" end a line).
std::vector<std::string> textLines(const std::string& s) {
    // Starting with one line means empty text gives one empty line, and a closing line break gives
    // a last empty one.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // Skips the second half of a pair: "a\r\nb" is two lines, while "a\n\rb" is three.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += s[i];
        }
    }
    return lines;
}

void writeFont(ArtWriter& w, const CharStyle& cs) {
    const FontCatalog& catalog = FontCatalog::instance();
    const int32_t index = cs.font.empty() ? -1 : catalog.find(cs.font);
    // A missing or unknown font name takes the default face, whose family is then written in its
    // place.
    const FontFace* face = index >= 0 ? catalog.face(index) : catalog.defaultFace();
    if (face == nullptr) {
        w.attr("font-family", cs.font.empty() ? "sans-serif" : cs.font);
        return;
    }
    w.attr("font-family", face->family);
    const QString style = QString::fromStdString(face->style);
    // Weight and slant are read from the face's style name, so "Bold Oblique" writes both bold and
    // italic.
    if (style.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        w.attr("font-weight", "bold");
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
        style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        w.attr("font-style", "italic");
}

void writeTextLines(ArtWriter& w, const std::string& contents, const CharStyle& cs, double x) {
    const auto lines = textLines(contents);
    // A single line needs no tspan, as the text element already carries its position.
    if (lines.size() == 1) {
        w.xml().writeCharacters(readableCopy(lines[0]));
        return;
    }
    // One measurement serves all lines, because they share a single style.
    const double leading = measureText("X", cs).leading;
    for (size_t i = 0; i < lines.size(); ++i) {
        w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("tspan"));
        // Each line returns to the same x, or it would start where the line before ended. The
        // first has no dy since it sits on the element's own y.
        w.attr("x", formatNumber(x));
        if (i > 0)
            w.attr("dy", formatNumber(leading));
        w.xml().writeCharacters(readableCopy(lines[i]));
        w.xml().writeEndElement();
    }
}

} // namespace

void writeTextArt(ArtWriter& w, ArtHandle art) {
    const auto body = std::static_pointer_cast<const TextBody>(w.doc().artBody(art));
    if (!body)
        return;
    if (body->setting == TextSetting::Typeset) {
        writeTypesetText(w, art, *body);
        return;
    }
    ai::RealPoint anchor;
    std::string contents;
    CharStyle cs;
    ParaStyle ps;
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    w.doc().textAnchor(art, &anchor);
    w.doc().textContents(art, &contents);
    w.doc().charStyle(art, &cs);
    w.doc().paraStyle(art, &ps);
    w.doc().textOrientation(art, &orientation);
    // Indentation inside a text would become part of it.
    w.xml().setAutoFormatting(false);
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("text"));
    w.writeCommon(art);
    // The baseline shift moves the drawn text; the anchor itself is kept exactly in rv:.
    const ai::RealPoint shown = w.flip({anchor.h, anchor.v + cs.baselineShift});
    w.attr("x", formatNumber(shown.h));
    w.attr("y", formatNumber(shown.v));
    writeTextFrame(w, *body);
    writeFont(w, cs);
    w.attr("font-size", formatNumber(cs.size));
    w.attr("fill", hexColour(cs.fill));
    if (cs.strokePaint) {
        w.attr("stroke", hexColour(cs.stroke));
        w.attr("stroke-width", formatNumber(cs.strokeWidth));
    }
    if (ps.justification != ai::Justification::Left)
        w.attr("text-anchor", textAnchorName(ps.justification));
    // Tracking is in thousandths of the font size: 50 at size 12 gives 0.6.
    if (cs.tracking != 0)
        w.attr("letter-spacing", formatNumber(cs.tracking / 1000 * cs.size));
    if (orientation == ai::TextOrientation::Vertical)
        w.attr("writing-mode", "tb");
    w.xml().writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.rv("anchor", formatNumber(anchor.h) + " " + formatNumber(anchor.v));
    if (!cs.font.empty())
        w.rv("font", encodeBytes(cs.font));
    w.rv("fill", encodeColour(cs.fill));
    // Kept as its own number, because letter-spacing has the size multiplied in.
    if (cs.tracking != 0)
        w.rv("tracking", formatNumber(cs.tracking));
    if (cs.baselineShift != 0)
        w.rv("baseline-shift", formatNumber(cs.baselineShift));
    // Four values told apart by position alone. The last is the enumerator's number, so
    // renumbering Justification changes what saved files mean.
    w.rv("para", std::to_string(ps.leadingType) + " " + formatNumber(ps.startIndent) + " " +
                     formatNumber(ps.firstLineIndent) + " " +
                     std::to_string(static_cast<int32_t>(ps.justification)));
    if (orientation != ai::TextOrientation::Horizontal)
        w.rv("orientation", std::to_string(static_cast<int32_t>(orientation)));
    // Holds the contents with their original line breaks, which the tspans do not show.
    w.rv("text", encodeBytes(contents));
    writeTextLines(w, contents, cs, shown.h);
    w.xml().writeEndElement();
    // Restored for whatever is written next; both early returns leave before it is switched off.
    w.xml().setAutoFormatting(true);
}

} // namespace rvhost::svg
