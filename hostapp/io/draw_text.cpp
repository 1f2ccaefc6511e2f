// Drawing point texts: font, size, fill, tracking, baseline shift, justification, lines.
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>

#include "document/fonts.h"
#include "document/gradient.h"
#include "document/kinds/text_body.h"
#include "document/text_layout.h"
#include "io/art_drawers.h"
#include "io/draw_paint.h"
#include "io/renderer.h"

namespace rvhost {

namespace {

// Gives at least one line: an empty text is one empty line, and a break at the end adds an empty
// line after it.
std::vector<QString> lines(const std::string& utf8) {
    std::vector<QString> out(1);
    const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return followed by a line feed is one break, so the second character is
            // skipped.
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
        // Three glyphs with advances of 5 and a tracking of 1 stand at 0, 6 and 12, and the width
        // is 17. Tracking after the last would push centred and right-aligned lines off their
        // place.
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
    // Glyph outlines are moved to the positions of the run already drawn, so the stroke lies
    // exactly on the fill, and are stroked as one path.
    QPainterPath outline;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g)
        outline.addPath(font.pathForGlyph(glyphs[g]).translated(positions[g]));
    QPen pen(screenColour(chars.stroke), chars.strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(outline, pen);
}

// Works in the artwork's coordinates with y upwards, and expects the font at the size in chars
// already. A font that is not valid draws nothing.
void drawTextWith(QPainter& painter, const QRawFont& font, double leading, const std::string& utf8,
                  const ai::RealPoint& anchor, ai::TextOrientation orientation,
                  const CharStyle& chars, const ParaStyle& para) {
    if (!font.isValid())
        return;
    // Tracking is in thousandths of the size: 50 at size 12 adds 0.6 between glyphs.
    const double tracking = chars.tracking / 1000 * chars.size;
    painter.save();
    painter.setPen(screenColour(chars.fill));
    const auto all = lines(utf8);
    for (size_t i = 0; i < all.size(); ++i) {
        if (orientation == ai::TextOrientation::Vertical) {
            // One character under the other, centred on the anchor's x; columns go left.
            const QList<uint> codes = all[i].toUcs4();
            // Split by code points and not by QChar, so that a character stored as a surrogate
            // pair stays whole.
            for (qsizetype k = 0; k < codes.size(); ++k) {
                double w = 0;
                const QGlyphRun run = layoutLine(
                    font, QString::fromUcs4(reinterpret_cast<const char32_t*>(&codes[k]), 1), 0,
                    &w);
                painter.save();
                // The first character's baseline lies one size below the anchor: at size 12 the
                // baselines are 12, 24 and 36 down. The second line starts its column one leading
                // to the left.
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

QColor paintColour(const ai::Colour& colour, double opacity) {
    QColor c = screenColour(colour);
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

// The gradients of a run and where it lies: its user space on the page, the text's glyph
// outline on the page (bounding-box units take its bounds), and the glyphs' coordinates to the
// page.
struct RunPaint {
    const Resource* fill = nullptr;
    const Resource* stroke = nullptr;
    const TextRun* run = nullptr;
    const QPainterPath* outline = nullptr;
    QTransform glyphsToPage;
};

// The brush of a run's gradient in the glyphs' coordinates; no brush when it draws nothing.
QBrush runBrush(const RunPaint& paint, const Resource& server, const ai::RealMatrix& placement,
                const QColor& fallback) {
    QBrush brush = serverBrush(server, placement, *paint.outline, 1, fallback);
    if (brush.style() != Qt::NoBrush)
        brush.setTransform(brush.transform() * paint.glyphsToPage.inverted());
    return brush;
}

// The outlines of the glyphs of one face, where they are laid (y downwards).
QPainterPath laidOutline(const LaidGlyphs& laid, const QRawFont& font) {
    QPainterPath outline;
    for (qsizetype g = 0; g < laid.glyphs.size(); ++g) {
        QTransform place = QTransform::fromTranslate(laid.positions[g].x(), laid.positions[g].y());
        if (!laid.angles.isEmpty())
            place.rotate(laid.angles[g]);
        outline.addPath(place.map(font.pathForGlyph(laid.glyphs[g])));
    }
    return outline;
}

// The fill of the glyphs of one face.
void fillLaidGlyphs(QPainter& painter, const QRawFont& font, const LaidGlyphs& laid,
                    const CharStyle& chars, const RunPaint& paint) {
    const bool fill = chars.fillOpacity > 0;
    const bool fillByServer = fill && paint.fill != nullptr;
    if (fillByServer) {
        const QBrush brush =
            runBrush(paint, *paint.fill, paint.run->fillPlacement, paintColour(chars.fill, 1));
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(chars.fillOpacity, 0.0, 1.0));
        painter.fillPath(laidOutline(laid, font), brush);
        painter.restore();
    } else if (fill && laid.angles.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(laid.glyphs);
        run.setPositions(laid.positions);
        painter.setPen(paintColour(chars.fill, chars.fillOpacity));
        painter.drawGlyphRun(QPointF(0, 0), run);
    } else if (fill) {
        // Turned glyphs, one at a time about their own origin.
        painter.setPen(paintColour(chars.fill, chars.fillOpacity));
        for (qsizetype g = 0; g < laid.glyphs.size(); ++g) {
            QGlyphRun one;
            one.setRawFont(font);
            one.setGlyphIndexes({laid.glyphs[g]});
            one.setPositions({QPointF(0, 0)});
            painter.save();
            painter.translate(laid.positions[g]);
            painter.rotate(laid.angles[g]);
            painter.drawGlyphRun(QPointF(0, 0), one);
            painter.restore();
        }
    }
}

// The outline of the glyphs of one face, when the run has a stroke.
void strokeLaidGlyphs(QPainter& painter, const QRawFont& font, const LaidGlyphs& laid,
                      const CharStyle& chars, const RunPaint& paint) {
    const bool stroke = chars.strokePaint && chars.strokeWidth > 0 && chars.strokeOpacity > 0;
    if (!stroke)
        return;
    QPen pen(paintColour(chars.stroke, chars.strokeOpacity), chars.strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.save();
    if (paint.stroke != nullptr) {
        pen.setBrush(runBrush(paint, *paint.stroke, paint.run->strokePlacement,
                              paintColour(chars.stroke, 1)));
        painter.setOpacity(painter.opacity() * std::clamp(chars.strokeOpacity, 0.0, 1.0));
    }
    painter.strokePath(laidOutline(laid, font), pen);
    painter.restore();
}

// The glyphs of one face: filled and outlined in the text's paint order.
void drawLaidGlyphs(QPainter& painter, const LaidGlyphs& laid, const CharStyle& chars,
                    const RunPaint& paint, const PaintOrder& order) {
    const QRawFont font = rawFontOf(laid.family, laid.style, laid.pixelSize);
    if (!font.isValid())
        return;
    const bool strokeFirst = order.before(PaintLayer::Stroke, PaintLayer::Fill);
    if (strokeFirst)
        strokeLaidGlyphs(painter, font, laid, chars, paint);
    fillLaidGlyphs(painter, font, laid, chars, paint);
    if (!strokeFirst)
        strokeLaidGlyphs(painter, font, laid, chars, paint);
}

// A typeset text: its laid out glyphs and lines, in its frame placed at the anchor.
void drawTypeset(QPainter& painter, const DrawnArt& art, const TextBody& text,
                 const LaidText& laid) {
    const ai::RealMatrix& m = text.matrix;
    // The layout's y goes downwards, as glyphs are drawn.
    const QTransform glyphsToPage =
        QTransform::fromScale(1, -1) * QTransform(m.a, m.b, m.c, m.d, text.anchor.h, text.anchor.v);
    const QPainterPath outline = art.runServers ? clipOutline(text) : QPainterPath();
    painter.save();
    painter.setTransform(glyphsToPage * painter.transform());
    for (const LaidGlyphs& glyphs : laid.glyphs) {
        if (glyphs.run >= text.runs.size())
            continue;
        RunPaint paint{nullptr, nullptr, &text.runs[glyphs.run], &outline, glyphsToPage};
        if (art.runServers && 2 * glyphs.run + 1 < art.runServers->size()) {
            paint.fill = (*art.runServers)[2 * glyphs.run].get();
            paint.stroke = (*art.runServers)[2 * glyphs.run + 1].get();
        }
        drawLaidGlyphs(painter, glyphs, text.runs[glyphs.run].chars, paint, art.paintOrder);
    }
    for (const LaidLine& line : laid.lines) {
        if (line.run >= text.runs.size())
            continue;
        const CharStyle& chars = text.runs[line.run].chars;
        painter.fillRect(QRectF(line.from.x(), line.from.y() - line.width / 2,
                                line.to.x() - line.from.x(), line.width),
                         paintColour(chars.fill, chars.fillOpacity));
    }
    painter.restore();
}

// The gradients of the runs, two a run (fill, stroke); null when no run has one. Patterns
// are left to the run's colour.
std::shared_ptr<const std::vector<std::shared_ptr<const Resource>>>
runServersOf(const Document& doc, const TextBody& text) {
    if (!text.usesResources())
        return nullptr;
    auto servers = std::make_shared<std::vector<std::shared_ptr<const Resource>>>();
    auto gradient = [&doc](ResourceHandle h) -> std::shared_ptr<const Resource> {
        auto r = h ? doc.resource(h) : nullptr;
        return std::dynamic_pointer_cast<const Gradient>(r) ? r : nullptr;
    };
    for (const TextRun& run : text.runs) {
        servers->push_back(gradient(run.fillServer));
        servers->push_back(gradient(run.strokeServer));
    }
    return servers;
}

bool prepareText(const Document& doc, DrawnArt& art) {
    const auto& text = static_cast<const TextBody&>(*art.body);
    if (text.setting == TextSetting::Typeset) {
        art.laid = text.laidOut();
        art.runServers = runServersOf(doc, text);
        return !art.laid->glyphs.empty() || !art.laid->lines.empty();
    }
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
    if (text.setting == TextSetting::Typeset) {
        if (art.laid)
            drawTypeset(painter, art, text, *art.laid);
        return;
    }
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

// A typeset text's glyphs and lines as drawTypeset places them, in artwork coordinates.
QPainterPath typesetOutline(const TextBody& text) {
    const std::shared_ptr<const LaidText> laid = text.laidOut();
    QPainterPath out;
    if (!laid)
        return out;
    for (const LaidGlyphs& glyphs : laid->glyphs) {
        const QRawFont font = rawFontOf(glyphs.family, glyphs.style, glyphs.pixelSize);
        if (font.isValid())
            out.addPath(laidOutline(glyphs, font));
    }
    for (const LaidLine& line : laid->lines)
        out.addRect(QRectF(line.from.x(), line.from.y() - line.width / 2,
                           line.to.x() - line.from.x(), line.width));
    out.setFillRule(Qt::WindingFill);
    const ai::RealMatrix& m = text.matrix;
    // The layout's y goes downwards; the frame turns it and places it at the anchor.
    return (QTransform::fromScale(1, -1) *
            QTransform(m.a, m.b, m.c, m.d, text.anchor.h, text.anchor.v))
        .map(out);
}

// The glyphs' outlines as the text is drawn, for a clip.
QPainterPath textClipOutline(const ArtBody& body) {
    const auto& text = static_cast<const TextBody&>(body);
    if (text.setting == TextSetting::Typeset)
        return typesetOutline(text);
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

// Draws a text that is not held as art: the font and the leading are looked up on each call
// instead of coming from prepareText.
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
