// Drawing point texts: font, size, fill, tracking, baseline shift, justification, lines.
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "document/fonts.h"
#include "document/kinds/text_body.h"
#include "io/art_drawers.h"
#include "io/renderer.h"

namespace rvhost {

namespace {

std::vector<QString> lines(const std::string& utf8) {
    std::vector<QString> out(1);
    const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
                ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Glyphs of one line laid out from x = 0 on the baseline, tracking after all but the last.
QGlyphRun layoutLine(const QRawFont& font, const QString& line, double tracking, double* width) {
    QGlyphRun run;
    const QList<quint32> glyphs = font.glyphIndexesForString(line);
    // Kerned as measuring texts kerns them, so that a text fills the bounds it is given.
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append(QPointF(x, 0));
        x += advances[i].x() + (i + 1 < glyphs.size() ? tracking : 0);
    }
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    *width = x;
    return run;
}

// The outlines of a line's glyphs, stroked over their fill.
void strokeGlyphs(QPainter& painter, const QRawFont& font, const QGlyphRun& run,
                  const CharStyle& chars) {
    QPainterPath outline;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g)
        outline.addPath(font.pathForGlyph(glyphs[g]).translated(positions[g]));
    QPen pen(screenColour(chars.stroke), chars.strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(outline, pen);
}

void drawTextWith(QPainter& painter, const QRawFont& font, double leading, const std::string& utf8,
                  const ai::RealPoint& anchor, ai::TextOrientation orientation,
                  const CharStyle& chars, const ParaStyle& para) {
    if (!font.isValid())
        return;
    const double tracking = chars.tracking / 1000 * chars.size;
    painter.save();
    painter.setPen(screenColour(chars.fill));
    const auto all = lines(utf8);
    for (size_t i = 0; i < all.size(); ++i) {
        if (orientation == ai::TextOrientation::Vertical) {
            // One character under the other, centred on the anchor's x; columns go left.
            const QList<uint> codes = all[i].toUcs4();
            for (qsizetype k = 0; k < codes.size(); ++k) {
                double w = 0;
                const QGlyphRun run = layoutLine(
                    font, QString::fromUcs4(reinterpret_cast<const char32_t*>(&codes[k]), 1), 0,
                    &w);
                painter.save();
                painter.translate(anchor.h - double(i) * leading - w / 2,
                                  anchor.v + chars.baselineShift - double(k + 1) * chars.size);
                painter.scale(1, -1);
                painter.drawGlyphRun(QPointF(0, 0), run);
                painter.restore();
            }
            continue;
        }
        double width = 0;
        const QGlyphRun run = layoutLine(font, all[i], tracking, &width);
        double x = anchor.h;
        if (para.justification == ai::Justification::Centre)
            x -= width / 2;
        else if (para.justification == ai::Justification::Right)
            x -= width;
        painter.save();
        painter.translate(x, anchor.v + chars.baselineShift - double(i) * leading);
        // Glyphs are drawn in y-down coordinates; the artwork's y goes up.
        painter.scale(1, -1);
        painter.drawGlyphRun(QPointF(0, 0), run);
        if (chars.strokePaint && chars.strokeWidth > 0)
            strokeGlyphs(painter, font, run, chars);
        painter.restore();
    }
    painter.restore();
}

bool prepareText(const Document&, DrawnArt& art) {
    const auto& text = static_cast<const TextBody&>(*art.body);
    art.face = faceFor(text.chars().font);
    art.fontSize = text.chars().size;
    art.leading = measureText("X", text.chars()).leading;
    return true;
}

double textReach(const ArtBody& body) {
    return body.paintMargin();
}

void drawTextArt(QPainter& painter, const DrawnArt& art, const QRawFont& font) {
    const auto& text = static_cast<const TextBody&>(*art.body);
    const std::string contents = text.contents();
    if (contents.empty() || !(text.chars().size > 0))
        return;
    if (text.matrix == ai::RealMatrix()) {
        drawTextWith(painter, font, art.leading, contents, text.anchor, text.orientation,
                     text.chars(), text.para);
        return;
    }
    // Laid out upright at the origin, then turned and placed at the anchor.
    const ai::RealMatrix& m = text.matrix;
    painter.save();
    painter.setTransform(QTransform(m.a, m.b, m.c, m.d, text.anchor.h, text.anchor.v) *
                         painter.transform());
    drawTextWith(painter, font, art.leading, contents, {0, 0}, text.orientation, text.chars(),
                 text.para);
    painter.restore();
}

// The glyphs' outlines as drawTextWith places them, for a clip.
QPainterPath textClipOutline(const ArtBody& body) {
    const auto& text = static_cast<const TextBody&>(body);
    const std::string contents = text.contents();
    const CharStyle& chars = text.chars();
    QPainterPath out;
    if (contents.empty() || !(chars.size > 0))
        return out;
    const QRawFont font = rawFontFor(chars.font, chars.size);
    if (!font.isValid())
        return out;
    const double leading = measureText("X", chars).leading;
    const double tracking = chars.tracking / 1000 * chars.size;
    const bool vertical = text.orientation == ai::TextOrientation::Vertical;
    const auto all = lines(contents);
    for (size_t i = 0; i < all.size(); ++i) {
        // Vertical texts: one character under the other (each laid out alone, as drawn).
        const QList<uint> codes = all[i].toUcs4();
        const qsizetype pieces = vertical ? codes.size() : 1;
        for (qsizetype k = 0; k < pieces; ++k) {
            double width = 0;
            const QString piece =
                vertical ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&codes[k]), 1)
                         : all[i];
            const QGlyphRun run = layoutLine(font, piece, vertical ? 0 : tracking, &width);
            QPointF at(0, chars.baselineShift - double(i) * leading);
            if (vertical)
                at = {-double(i) * leading - width / 2,
                      chars.baselineShift - double(k + 1) * chars.size};
            else if (text.para.justification == ai::Justification::Centre)
                at.rx() -= width / 2;
            else if (text.para.justification == ai::Justification::Right)
                at.rx() -= width;
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // Glyphs are laid out y-down; the artwork's y goes up.
            const QTransform place =
                QTransform::fromScale(1, -1) * QTransform::fromTranslate(at.x(), at.y());
            for (qsizetype g = 0; g < glyphs.size(); ++g)
                out.addPath(place.map(font.pathForGlyph(glyphs[g]).translated(positions[g])));
        }
    }
    const ai::RealMatrix& m = text.matrix;
    out.setFillRule(Qt::WindingFill);
    return QTransform(m.a, m.b, m.c, m.d, text.anchor.h, text.anchor.v).map(out);
}

} // namespace

void drawPointText(QPainter& painter, const std::string& utf8, const ai::RealPoint& anchor,
                   ai::TextOrientation orientation, const CharStyle& chars, const ParaStyle& para) {
    if (utf8.empty() || !(chars.size > 0))
        return;
    drawTextWith(painter, rawFontFor(chars.font, chars.size), measureText("X", chars).leading, utf8,
                 anchor, orientation, chars, para);
}

ArtDrawer textDrawer() {
    return {&prepareText, &textReach, &drawTextArt, &textClipOutline};
}

} // namespace rvhost
