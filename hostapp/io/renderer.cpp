#include "renderer.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <cmath>

#include "document/fonts.h"
#include "svg_exact.h"

namespace rvhost {

namespace {

Qt::PenCapStyle penCap(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return Qt::RoundCap;
    case ai::LineCap::Projecting:
        return Qt::SquareCap;
    case ai::LineCap::Butt:
        break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle penJoin(ai::LineJoin join) {
    switch (join) {
    case ai::LineJoin::Round:
        return Qt::RoundJoin;
    case ai::LineJoin::Bevel:
        return Qt::BevelJoin;
    case ai::LineJoin::Miter:
        break;
    }
    // Beyond the miter limit the join becomes a bevel, as in PDF and SVG.
    return Qt::SvgMiterJoin;
}

QPen strokePen(const ai::PathStyle& style) {
    QPen pen(screenColour(style.stroke), style.width);
    pen.setCapStyle(penCap(style.cap));
    pen.setJoinStyle(penJoin(style.join));
    pen.setMiterLimit(style.miterLimit);
    if (!style.dash.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        bool any = false;
        for (double d : style.dash) {
            pattern.append(std::max(d, 1e-6) / style.width);
            any = any || d > 0;
        }
        if (pattern.size() % 2 == 1)
            pattern.append(pattern);
        if (any) {
            pen.setDashPattern(pattern);
            pen.setDashOffset(style.dashOffset / style.width);
        }
    }
    return pen;
}

// Strokes on pixels are drawn from the outline flattened into lines in device space, within a
// quarter of a pixel: stroking lines is much cheaper than stroking curves, and the lines' offsets
// follow tight bends more closely than the painter's curve offsets. Other devices (PDF, SVG) and
// transforms that are not a plain scale keep the painter's own curves and dashes.
bool strokesOnPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform& t = painter.transform();
    return t.type() <= QTransform::TxScale && std::abs(t.m11()) > 0 &&
           std::abs(std::abs(t.m11()) - std::abs(t.m22())) <= 1e-9 * std::abs(t.m11());
}

// `pixelRatio`: device pixels per unit of the painter's coordinates after its transform (more
// than 1 on a high-density screen).
QPainterPath deviceLines(const QPainterPath& path, bool closed, const QTransform& t,
                         double pixelRatio) {
    // Flattened at twice the device's size, then brought back: half the painter's own tolerance.
    const double fine = 2 * std::max(1.0, pixelRatio);
    const QTransform twice = t * QTransform::fromScale(fine, fine),
                     half = QTransform::fromScale(1 / fine, 1 / fine);
    QPainterPath lines;
    for (const QPolygonF& polygon : path.toSubpathPolygons(twice)) {
        lines.addPolygon(half.map(polygon));
        if (closed)
            lines.closeSubpath();
    }
    return lines;
}

// Dashes laid along the whole path, whatever part of it the painter's clip lets through: the
// painter's own dashing depends on that part, and pieces of one page drawn apart (the canvas's
// changed areas, the bands of an export) would not join up. A pattern so fine that the path
// would hold more than 10 000 of it is drawn as a line of half the colour's opacity, as the
// painter does.
void strokeDashed(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    double patternLength = 0;
    for (qreal d : pen.dashPattern())
        patternLength += d * pen.widthF();
    const QRectF extent = path.controlPointRect();
    if (std::max(extent.width(), extent.height()) > 10000 * patternLength) {
        QPen solid = pen;
        solid.setStyle(Qt::SolidLine);
        QColor colour = pen.color();
        colour.setAlphaF(colour.alphaF() / 2);
        solid.setColor(colour);
        painter.strokePath(path, solid);
        return;
    }
    painter.fillPath(QPainterPathStroker(pen).createStroke(path), pen.color());
}

void strokeOnPixels(QPainter& painter, const QPainterPath& path, bool closed, QPen pen) {
    const QTransform t = painter.transform();
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    const QPainterPath lines = deviceLines(path, closed, t, ratio);
    pen.setWidthF(pen.widthF() * std::abs(t.m11()));
    painter.save();
    painter.resetTransform();
    if (pen.style() == Qt::CustomDashLine)
        strokeDashed(painter, lines, pen);
    else
        painter.strokePath(lines, pen);
    painter.restore();
}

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
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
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

// Walks the art tree as it is drawn, filling one DrawnArt at a time.
class ArtWalk {
  public:
    ArtWalk(const Document& doc, const QRectF& area,
            const std::function<void(const DrawnArt&)>& draw)
        : doc_(doc), area_(area), draw_(draw) {}

    void children(ArtHandle group) {
        doc_.forEachChildBottomUp(group, [this](ArtHandle child) { visit(child); });
    }

  private:
    void visit(ArtHandle art) {
        uint32_t attr = 0;
        doc_.artAttributes(art, &attr);
        if (attr & ai::kArtHidden)
            return;
        ai::ArtType type = ai::ArtType::Unknown;
        doc_.artType(art, &type);
        if (type == ai::ArtType::Group)
            children(art);
        else if (type == ai::ArtType::Path)
            path(art);
        else if (type == ai::ArtType::Text)
            text(art);
    }

    // The art's bounds grown by margin, null when it has none; false when they miss the area.
    bool reaches(ArtHandle art, double margin) {
        ai::RealRect b;
        bool has = false;
        doc_.artBounds(art, &b, &has);
        item_.reach = has ? QRectF(QPointF(b.left - margin, b.bottom - margin),
                                   QPointF(b.right + margin, b.top + margin))
                          : QRectF();
        // Art without bounds is left for the drawing to decide.
        return area_.isNull() || item_.reach.isNull() || item_.reach.intersects(area_);
    }

    void path(ArtHandle art) {
        item_.type = ai::ArtType::Path;
        doc_.pathStyle(art, &item_.style);
        // Miters may reach miterLimit half-widths beyond the outline.
        const ai::PathStyle& style = item_.style;
        const double margin = style.strokePaint ? style.width * std::max(1.0, style.miterLimit) : 0;
        if (!reaches(art, margin))
            return;
        doc_.segments(art, &item_.segments);
        doc_.pathClosed(art, &item_.closed);
        draw_(item_);
    }

    void text(ArtHandle art) {
        item_.type = ai::ArtType::Text;
        if (!reaches(art, 0))
            return;
        doc_.textContents(art, &item_.text);
        doc_.textAnchor(art, &item_.anchor);
        doc_.textOrientation(art, &item_.orientation);
        doc_.charStyle(art, &item_.chars);
        doc_.paraStyle(art, &item_.para);
        item_.face = faceFor(item_.chars.font);
        item_.leading = measureText("X", item_.chars).leading;
        draw_(item_);
    }

    const Document& doc_;
    const QRectF area_;
    const std::function<void(const DrawnArt&)>& draw_;
    DrawnArt item_;
};

void drawTextWith(QPainter& painter, const QRawFont& font, double leading, const std::string& utf8,
                  const ai::RealPoint& anchor, ai::TextOrientation orientation,
                  const CharStyle& chars, const ParaStyle& para);

} // namespace

QColor screenColour(const ai::Colour& colour) {
    double r = 0, g = 0, b = 0;
    svg::screenColour(colour, r, g, b);
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QTransform pageTransform(const Document& document, double scale) {
    return QTransform(scale, 0, 0, -scale, 0, document.pageHeight() * scale);
}

QRectF pageArea(const Document& document) {
    return QRectF(0, 0, document.pageWidth(), document.pageHeight());
}

QPainterPath painterPath(const std::vector<ai::PathSegment>& segments, bool closed) {
    QPainterPath path;
    if (segments.empty())
        return path;
    auto curve = [&path](const ai::PathSegment& a, const ai::PathSegment& b) {
        if (a.out == a.p && b.in == b.p)
            path.lineTo(b.p.h, b.p.v);
        else
            path.cubicTo(a.out.h, a.out.v, b.in.h, b.in.v, b.p.h, b.p.v);
    };
    path.moveTo(segments[0].p.h, segments[0].p.v);
    for (size_t i = 1; i < segments.size(); ++i)
        curve(segments[i - 1], segments[i]);
    if (closed) {
        if (segments.size() > 1)
            curve(segments.back(), segments.front());
        path.closeSubpath();
    }
    return path;
}

void drawPath(QPainter& painter, const std::vector<ai::PathSegment>& segments, bool closed,
              const ai::PathStyle& style) {
    if (segments.size() < 2)
        return;
    const QPainterPath path = painterPath(segments, closed);
    if (style.fillPaint)
        painter.fillPath(path, screenColour(style.fill));
    if (!style.strokePaint || !(style.width > 0))
        return;
    if (strokesOnPixels(painter))
        strokeOnPixels(painter, path, closed, strokePen(style));
    else
        painter.strokePath(path, strokePen(style));
}

void drawPointText(QPainter& painter, const std::string& utf8, const ai::RealPoint& anchor,
                   ai::TextOrientation orientation, const CharStyle& chars, const ParaStyle& para) {
    if (utf8.empty() || !(chars.size > 0))
        return;
    drawTextWith(painter, rawFontFor(chars.font, chars.size), measureText("X", chars).leading, utf8,
                 anchor, orientation, chars, para);
}

void forEachDrawnArt(const Document& document, const QRectF& artworkArea,
                     const RenderOptions& options,
                     const std::function<void(const DrawnArt&)>& draw) {
    ArtWalk walk(document, artworkArea, draw);
    for (int32_t i = document.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = document.layerAt(i);
        bool visible = true;
        document.layerVisible(layer, &visible);
        if (!visible && !options.showHiddenLayers)
            continue;
        ArtHandle group;
        document.layerArtGroup(layer, &group);
        walk.children(group);
    }
}

void drawArt(QPainter& painter, const DrawnArt& art, const QRawFont& font) {
    if (art.type == ai::ArtType::Path) {
        drawPath(painter, art.segments, art.closed, art.style);
        return;
    }
    if (art.text.empty() || !(art.chars.size > 0))
        return;
    drawTextWith(painter, font, art.leading, art.text, art.anchor, art.orientation, art.chars,
                 art.para);
}

namespace {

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
        painter.restore();
    }
    painter.restore();
}

} // namespace

void renderDocument(QPainter& painter, const Document& document, const QRectF& artworkArea,
                    const RenderOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    forEachDrawnArt(document, artworkArea, options, [&painter](const DrawnArt& art) {
        const QRawFont font = art.type == ai::ArtType::Text && art.face != nullptr
                                  ? rawFontFor(art.face->fullName, art.chars.size)
                                  : QRawFont();
        drawArt(painter, art, font);
    });
    painter.restore();
}

} // namespace rvhost
