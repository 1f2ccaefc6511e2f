#include "renderer.h"

#include <QGlyphRun>
#include <QPainter>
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

void drawArt(QPainter& p, const Document& doc, ArtHandle art, const QRectF& area);

void drawChildren(QPainter& p, const Document& doc, ArtHandle group, const QRectF& area) {
    ArtHandle child;
    doc.lastChild(group, &child);
    while (child) {
        drawArt(p, doc, child, area);
        ArtHandle prior;
        doc.priorSibling(child, &prior);
        child = prior;
    }
}

bool reaches(const Document& doc, ArtHandle art, const QRectF& area, double margin) {
    if (area.isNull())
        return true;
    ai::RealRect b;
    bool has = false;
    doc.artBounds(art, &b, &has);
    if (!has)
        return true; // nothing to bound: let drawing decide
    const QRectF r(QPointF(b.left - margin, b.bottom - margin),
                   QPointF(b.right + margin, b.top + margin));
    return r.intersects(area);
}

void drawArt(QPainter& p, const Document& doc, ArtHandle art, const QRectF& area) {
    uint32_t attr = 0;
    doc.artAttributes(art, &attr);
    if (attr & ai::kArtHidden)
        return;
    ai::ArtType type = ai::ArtType::Unknown;
    doc.artType(art, &type);
    if (type == ai::ArtType::Group) {
        drawChildren(p, doc, art, area);
    } else if (type == ai::ArtType::Path) {
        ai::PathStyle style;
        doc.pathStyle(art, &style);
        // Miters may reach miterLimit half-widths beyond the outline.
        const double margin = style.strokePaint ? style.width * std::max(1.0, style.miterLimit) : 0;
        if (!reaches(doc, art, area, margin))
            return;
        std::vector<ai::PathSegment> segments;
        bool closed = false;
        doc.segments(art, &segments);
        doc.pathClosed(art, &closed);
        drawPath(p, segments, closed, style);
    } else if (type == ai::ArtType::Text) {
        if (!reaches(doc, art, area, 0))
            return;
        std::string contents;
        ai::RealPoint anchor;
        ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
        CharStyle cs;
        ParaStyle ps;
        doc.textContents(art, &contents);
        doc.textAnchor(art, &anchor);
        doc.textOrientation(art, &orientation);
        doc.charStyle(art, &cs);
        doc.paraStyle(art, &ps);
        drawPointText(p, contents, anchor, orientation, cs, ps);
    }
}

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
    if (style.strokePaint && style.width > 0)
        painter.strokePath(path, strokePen(style));
}

void drawPointText(QPainter& painter, const std::string& utf8, const ai::RealPoint& anchor,
                   ai::TextOrientation orientation, const CharStyle& chars, const ParaStyle& para) {
    if (utf8.empty() || !(chars.size > 0))
        return;
    const QRawFont font = rawFontFor(chars.font, chars.size);
    if (!font.isValid())
        return;
    const double tracking = chars.tracking / 1000 * chars.size;
    const double leading = measureText("X", chars).leading;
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

void renderDocument(QPainter& painter, const Document& document, const QRectF& artworkArea,
                    const RenderOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    for (int32_t i = document.layerCount() - 1; i >= 0; --i) {
        const LayerHandle layer = document.layerAt(i);
        bool visible = true;
        document.layerVisible(layer, &visible);
        if (!visible && !options.showHiddenLayers)
            continue;
        ArtHandle group;
        document.layerArtGroup(layer, &group);
        drawChildren(painter, document, group, artworkArea);
    }
    painter.restore();
}

} // namespace rvhost
