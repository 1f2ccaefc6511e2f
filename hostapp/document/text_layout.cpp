#include "document/text_layout.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "document/fonts.h"
#include "document/kinds/text_body.h"

namespace rvhost {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Runs are laid out at this many pixels an em and scaled to their size: Qt's text layout
// rounds font sizes to whole pixels, which would make a 37.5-point text 1.3 % too wide.
constexpr int kLayoutPixels = 2048;
// Characters placed one by one are shaped in blocks of at most this many.
constexpr size_t kBlockCharacters = 256;

// The installed family a generic family name stands for; empty when the name is not generic.
QString genericFamily(const QString& name) {
    static const std::pair<const char*, QFont::StyleHint> generics[] = {
        {"sans-serif", QFont::SansSerif}, {"sans", QFont::SansSerif},  {"serif", QFont::Serif},
        {"monospace", QFont::Monospace},  {"mono", QFont::Monospace},  {"cursive", QFont::Cursive},
        {"fantasy", QFont::Fantasy},      {"system-ui", QFont::System}};
    static std::map<QString, QString> resolved;
    for (const auto& [generic, hint] : generics) {
        if (name.compare(QLatin1String(generic), Qt::CaseInsensitive) != 0)
            continue;
        auto it = resolved.find(name.toLower());
        if (it == resolved.end()) {
            QFont font{QString::fromLatin1(generic)};
            font.setStyleHint(hint);
            it = resolved.emplace(name.toLower(), QFontInfo(font).family()).first;
        }
        return it->second;
    }
    return {};
}

// The installed families of a family list, in its order, generic names resolved; the default
// sans-serif family when none is installed. Characters none of them has come from fontconfig's
// fallbacks.
QStringList resolveFamilies(const CharStyle& chars) {
    QString list = QString::fromStdString(chars.families);
    if (list.isEmpty()) {
        const FontFace* face = faceFor(chars.font);
        list =
            face != nullptr ? QString::fromStdString(face->family) : QStringLiteral("sans-serif");
    }
    QStringList out;
    for (QString name : list.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
            name.back() == name.front())
            name = name.mid(1, name.size() - 2);
        const QString generic = genericFamily(name);
        if (!generic.isEmpty())
            out.append(generic);
        else if (!name.isEmpty() && QFontDatabase::hasFamily(name))
            out.append(name);
    }
    if (out.isEmpty())
        out.append(genericFamily(QStringLiteral("sans-serif")));
    return out;
}

// The same, kept: a drawing asks for a few lists many times.
QStringList familiesOf(const CharStyle& chars) {
    static std::map<std::pair<std::string, std::string>, QStringList> known;
    const auto key = std::make_pair(chars.families, chars.families.empty() ? chars.font : "");
    auto it = known.find(key);
    if (it == known.end()) {
        if (known.size() > 1024)
            known.clear();
        it = known.emplace(key, resolveFamilies(chars)).first;
    }
    return it->second;
}

// The font a run is laid out with, at kLayoutPixels; `unit` is the size of a layout pixel.
QFont fontOf(const CharStyle& chars, double unit) {
    QFont font;
    font.setFamilies(familiesOf(chars));
    font.setWeight(QFont::Weight(std::clamp(chars.weight, 1, 1000)));
    font.setItalic(chars.italic);
    font.setStretch(std::clamp(chars.stretch, 1, 4000));
    font.setPixelSize(kLayoutPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    if (chars.tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, chars.tracking / 1000 * chars.size / unit);
    if (chars.wordSpacing != 0)
        font.setWordSpacing(chars.wordSpacing / unit);
    return font;
}

// How far down the glyphs go for their baseline to stand where the alphabetic one would.
double baselineOffset(Baseline baseline, const QFontMetricsF& m, double unit) {
    switch (baseline) {
    case Baseline::Alphabetic:
        break;
    case Baseline::Middle:
        return m.xHeight() / 2 * unit;
    case Baseline::Central:
        return (m.ascent() - m.descent()) / 2 * unit;
    case Baseline::Hanging:
        return m.ascent() * 0.8 * unit;
    case Baseline::TextTop:
        return m.ascent() * unit;
    case Baseline::TextBottom:
    case Baseline::Ideographic:
        return -m.descent() * unit;
    case Baseline::Mathematical:
        return m.ascent() / 2 * unit;
    }
    return 0;
}

double valueAt(const std::vector<double>& list, size_t i) {
    return i < list.size() ? list[i] : kNoValue;
}

bool given(const std::vector<double>& list, size_t i) {
    return !std::isnan(valueAt(list, i));
}

// True when a run's characters go one by one: moved, turned or on a path past its first.
bool placedOneByOne(const RunPlacement& p, size_t count) {
    if (p.path >= 0)
        return true;
    for (size_t i = 0; i < count; ++i) {
        const double turn = valueAt(p.rotate, i);
        if (!std::isnan(turn) && turn != 0)
            return true;
        if (i > 0 && (given(p.x, i) || given(p.y, i) || given(p.dx, i) || given(p.dy, i)))
            return true;
    }
    return false;
}

// Qt's stand-in face for characters that no installed font has (it draws empty boxes): it names
// no family, and asking a raw font of it for its family crashes. Real faces always have a style
// name or font tables.
bool isStandIn(const QRawFont& font) {
    return !font.isValid() || (font.styleName().isEmpty() && font.fontTable("cmap").isEmpty());
}

class Typesetter {
  public:
    explicit Typesetter(const TextBody& text) : text_(text) {}

    LaidText run() {
        for (size_t r = 0; r < text_.runs.size(); ++r)
            setRun(r);
        closeChunk();
        return std::move(out_);
    }

  private:
    struct Chunk {
        size_t firstGlyphs = 0, firstLine = 0;
        double startX = 0;
        ai::Justification align = ai::Justification::Left;
        bool rightToLeft = false;
        bool onPath = false;
        QRectF box;
    };

    // What placing the glyphs of one shaped run needs.
    struct Shaped {
        size_t run = 0;
        double unit = 1; // points a layout pixel
        double ascent = 0, descent = 0, shift = 0;
        bool rightToLeft = false;
        const QFontMetricsF* metrics = nullptr;
        QFont font;
        const QPainterPath* path = nullptr;
        double pathStart = 0, pathLength = 0;
    };

    void setRun(size_t r) {
        const TextRun& run = text_.runs[r];
        const QString s = QString::fromUtf8(run.contents.data(), qsizetype(run.contents.size()));
        const QList<uint> codes = s.toUcs4();
        if (codes.isEmpty() || !(run.chars.size > 0))
            return;
        const double unit = run.chars.size / kLayoutPixels;
        const QFont font = fontOf(run.chars, unit);
        const auto layout = shape(s, font, run.chars.rightToLeft);
        if (layout->lineCount() == 0)
            return;
        const QTextLine line = layout->lineAt(0);

        const QFontMetricsF metrics(font);
        Shaped shaped{r,
                      unit,
                      line.ascent() * unit,
                      line.descent() * unit,
                      -run.chars.baselineShift + baselineOffset(run.chars.baseline, metrics, unit),
                      run.chars.rightToLeft,
                      &metrics,
                      font};
        const RunPlacement& p = run.place;
        QPainterPath followed;
        if (p.path >= 0 && size_t(p.path) < text_.paths.size()) {
            const TextPath& tp = text_.paths[size_t(p.path)];
            followed = tp.rightSide ? tp.shape.toReversed() : tp.shape;
            shaped.path = &followed;
            shaped.pathLength = followed.length();
            shaped.pathStart =
                tp.percent ? tp.startOffset / 100 * shaped.pathLength : tp.startOffset;
            if (p.path != lastPath_) {
                // A path starts the text anew at its beginning, moved back by its alignment.
                closeChunk();
                pen_ = QPointF(0, 0);
                pathAlign_ = alignmentOnPath(r);
            }
            shaped.pathStart += pathAlign_;
        }
        lastPath_ = p.path;

        std::vector<int> offsets; // UTF-16 offset of each code point, and the end
        offsets.reserve(size_t(codes.size()) + 1);
        int at = 0;
        for (uint c : codes) {
            offsets.push_back(at);
            at += QChar::requiresSurrogates(c) ? 2 : 1;
        }
        offsets.push_back(at);

        if (!placedOneByOne(p, size_t(codes.size()))) {
            startCharacter(run, 0);
            const double width = line.horizontalAdvance() * unit;
            place(shaped, line.glyphRuns(), 0, width, kNoValue);
            return;
        }
        // Finding a character's glyphs takes longer the longer the line: a long run is shaped
        // anew in blocks, each character placed from its block's line.
        const size_t count = size_t(codes.size());
        for (size_t from = 0; from < count; from += kBlockCharacters) {
            const size_t to = std::min(count, from + kBlockCharacters);
            std::unique_ptr<QTextLayout> block;
            QTextLine blockLine = line;
            if (count > kBlockCharacters) {
                block = shape(s.mid(offsets[from], offsets[to] - offsets[from]), font,
                              run.chars.rightToLeft);
                if (block->lineCount() == 0)
                    continue;
                blockLine = block->lineAt(0);
            }
            for (size_t i = from; i < to; ++i) {
                startCharacter(run, i);
                const int start = offsets[i] - offsets[from], end = offsets[i + 1] - offsets[from];
                const double x0 = blockLine.cursorToX(start) * unit;
                const double x1 = blockLine.cursorToX(end) * unit;
                place(shaped, blockLine.glyphRuns(start, end - start), std::min(x0, x1),
                      std::abs(x1 - x0), valueAt(p.rotate, i));
            }
        }
    }

    // A run's characters shaped on one line from x = 0, at kLayoutPixels.
    static std::unique_ptr<QTextLayout> shape(const QString& s, const QFont& font,
                                              bool rightToLeft) {
        auto layout = std::make_unique<QTextLayout>(s, font);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(1e7);
            line.setPosition(QPointF(0, 0));
        }
        layout->endLayout();
        return layout;
    }

    // How far back along its path a text on a path starts for its alignment: the advance of
    // the runs from `first` on that path, whole or half.
    double alignmentOnPath(size_t first) const {
        const int32_t path = text_.runs[first].place.path;
        const ai::Justification align = text_.runs[first].place.align;
        if (align == ai::Justification::Left)
            return 0;
        double advance = 0;
        for (size_t r = first; r < text_.runs.size() && text_.runs[r].place.path == path; ++r) {
            const TextRun& run = text_.runs[r];
            if (!(run.chars.size > 0))
                continue;
            const double unit = run.chars.size / kLayoutPixels;
            const auto layout = shape(QString::fromStdString(run.contents), fontOf(run.chars, unit),
                                      run.chars.rightToLeft);
            if (layout->lineCount() > 0)
                advance += layout->lineAt(0).horizontalAdvance() * unit;
            for (double dx : run.place.dx)
                advance += std::isnan(dx) ? 0 : dx;
        }
        return align == ai::Justification::Centre ? -advance / 2 : -advance;
    }

    // Moves the current position as a character asks before it is set.
    void startCharacter(const TextRun& run, size_t i) {
        const RunPlacement& p = run.place;
        const bool absolute = given(p.x, i) || given(p.y, i);
        if (absolute)
            closeChunk();
        if (given(p.x, i))
            pen_.setX(p.x[i]);
        if (given(p.y, i))
            pen_.setY(p.y[i]);
        if (!open_) {
            open_ = true;
            chunk_ = Chunk{out_.glyphs.size(),    out_.lines.size(), pen_.x(), p.align,
                           run.chars.rightToLeft, p.path >= 0,       QRectF()};
        }
        if (given(p.dx, i))
            pen_.rx() += p.dx[i];
        if (given(p.dy, i))
            pen_.ry() += p.dy[i];
    }

    // Sets glyphs that span [left, left + advance) of the shaped line at the current position.
    void place(const Shaped& s, const QList<QGlyphRun>& glyphs, double left, double advance,
               double turn) {
        const TextRun& run = text_.runs[s.run];
        const double baseline = pen_.y() + s.shift;
        if (s.path != nullptr) {
            placeOnPath(s, glyphs, left, advance);
            pen_.rx() += advance;
            return;
        }
        const double origin = s.rightToLeft ? pen_.x() - advance : pen_.x();
        QTransform toFrame = QTransform::fromTranslate(origin - left, baseline - s.ascent);
        toFrame.scale(s.unit, s.unit);
        addGlyphs(s, glyphs, toFrame, std::isnan(turn) ? 0 : turn);
        chunk_.box |= QRectF(origin, baseline - s.ascent, advance, s.ascent + s.descent);
        decorate(s, run.chars.decoration, origin, advance, baseline);
        pen_.rx() += s.rightToLeft ? -advance : advance;
    }

    void placeOnPath(const Shaped& s, const QList<QGlyphRun>& glyphs, double left, double advance) {
        const double middle = s.pathStart + pen_.x() + advance / 2;
        if (middle < 0 || middle > s.pathLength || s.pathLength <= 0)
            return; // beyond the path's ends: not drawn
        const double t = s.path->percentAtLength(middle);
        const QPointF point = s.path->pointAtPercent(t);
        // Qt counts angles anticlockwise from 0 to 360; glyphs turn clockwise on the page.
        const double anticlockwise = s.path->angleAtPercent(t);
        const double angle = anticlockwise > 180 ? 360 - anticlockwise : -anticlockwise;
        QTransform toFrame;
        toFrame.translate(point.x(), point.y());
        toFrame.rotate(angle);
        toFrame.translate(-left - advance / 2, pen_.y() + s.shift - s.ascent);
        toFrame.scale(s.unit, s.unit);
        addGlyphs(s, glyphs, toFrame, angle);
        const double reach = std::max(advance, s.ascent + s.descent);
        chunk_.box |= QRectF(point.x() - reach, point.y() - reach, 2 * reach, 2 * reach);
    }

    void addGlyphs(const Shaped& s, const QList<QGlyphRun>& glyphRuns, const QTransform& toFrame,
                   double angle) {
        const size_t run = s.run;
        for (const QGlyphRun& g : glyphRuns) {
            const QRawFont font = g.rawFont();
            if (isStandIn(font)) { // characters no installed font has: nothing draws them
                out_.missingCharacters = true;
                continue;
            }
            const QString family = font.familyName(), style = font.styleName();
            const double size = font.pixelSize() * s.unit;
            LaidGlyphs* into = nullptr;
            if (out_.glyphs.size() > chunk_.firstGlyphs) {
                LaidGlyphs& last = out_.glyphs.back();
                if (last.run == run && last.family == family && last.style == style &&
                    last.pixelSize == size)
                    into = &last;
            }
            if (into == nullptr) {
                out_.glyphs.push_back(LaidGlyphs{family, style, size, {}, {}, {}, run});
                into = &out_.glyphs.back();
            }
            if (angle != 0 && into->angles.isEmpty())
                into->angles.fill(0, into->glyphs.size()); // upright so far
            const QList<quint32> indexes = g.glyphIndexes();
            const QList<QPointF> positions = g.positions();
            for (qsizetype k = 0; k < indexes.size(); ++k) {
                into->glyphs.append(indexes[k]);
                into->positions.append(toFrame.map(positions[k]));
                if (angle != 0 || !into->angles.isEmpty())
                    into->angles.append(angle);
            }
        }
    }

    void decorate(const Shaped& s, uint8_t decoration, double origin, double advance,
                  double baseline) {
        if (decoration == 0 || advance <= 0)
            return;
        const QFontMetricsF& m = *s.metrics;
        const double width = m.lineWidth() * s.unit;
        // The tops of the lines: under the baseline by the font's underline position, at the
        // ascent, and at the font's strikeout position (its centre as Qt gives it otherwise).
        const Strikeout strike = strikeout(s);
        const double tops[] = {m.underlinePos() * s.unit, -s.ascent, -strike.position};
        const double widths[] = {width, width, strike.size};
        for (int k = 0; k < 3; ++k) {
            if (!(decoration & (1 << k)))
                continue;
            const double middle = baseline + tops[k] + widths[k] / 2;
            out_.lines.push_back(LaidLine{QPointF(origin, middle),
                                          QPointF(origin + advance, middle), widths[k], s.run});
        }
    }

    struct Strikeout {
        double position = 0, size = 0; // the top above the baseline, the thickness; points
    };

    // The strikeout of the run's font from its OS/2 table, as other renderers take it.
    static Strikeout strikeout(const Shaped& s) {
        const QFontMetricsF& m = *s.metrics;
        Strikeout out{(m.strikeOutPos() + m.lineWidth() / 2) * s.unit, m.lineWidth() * s.unit};
        const QRawFont raw = QRawFont::fromFont(s.font);
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() < 30 || !(raw.unitsPerEm() > 0))
            return out;
        auto at = [&os2](int offset) {
            return double(int16_t(uint16_t(uchar(os2[offset])) << 8 | uchar(os2[offset + 1])));
        };
        const double size = at(26), position = at(28);
        if (size <= 0)
            return out;
        const double em = s.unit * kLayoutPixels / raw.unitsPerEm();
        return {position * em, size * em};
    }

    // A chunk stands on its start position as its alignment says.
    void closeChunk() {
        if (!open_)
            return;
        open_ = false;
        const double advance =
            chunk_.rightToLeft ? chunk_.startX - pen_.x() : pen_.x() - chunk_.startX;
        double move = 0;
        if (chunk_.align == ai::Justification::Centre)
            move = advance / 2;
        else if (chunk_.align == ai::Justification::Right)
            move = advance;
        if (!chunk_.rightToLeft)
            move = -move;
        if (chunk_.onPath)
            move = 0; // texts on a path keep their start offset
        if (move != 0) {
            for (size_t g = chunk_.firstGlyphs; g < out_.glyphs.size(); ++g)
                for (QPointF& p : out_.glyphs[g].positions)
                    p.rx() += move;
            for (size_t l = chunk_.firstLine; l < out_.lines.size(); ++l) {
                out_.lines[l].from.rx() += move;
                out_.lines[l].to.rx() += move;
            }
            chunk_.box.translate(move, 0);
        }
        out_.box |= chunk_.box;
    }

    const TextBody& text_;
    LaidText out_;
    QPointF pen_;
    bool open_ = false;
    Chunk chunk_;
    int32_t lastPath_ = -1;
    double pathAlign_ = 0;
};

} // namespace

LaidText layOutText(const TextBody& text) {
    return Typesetter(text).run();
}

} // namespace rvhost
