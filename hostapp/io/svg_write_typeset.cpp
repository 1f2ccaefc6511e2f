// Writing a typeset text as SVG text: one tspan a run with its own style and positions, lines
// of a multi-line text as Inkscape writes them, and the paths a text follows.
#include <QPainterPath>
#include <cmath>
#include <set>

#include "document/fonts.h"
#include "document/kinds/text_body.h"
#include "io/renderer.h"
#include "svg_art_writer.h"
#include "svg_colour.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_style.h"
#include "svg_xml.h"

namespace rvhost::svg {

namespace {

const char* stretchName(int32_t percent) {
    static const std::pair<int32_t, const char*> names[] = {
        {50, "ultra-condensed"}, {62, "extra-condensed"}, {75, "condensed"},
        {87, "semi-condensed"},  {112, "semi-expanded"},  {125, "expanded"},
        {150, "extra-expanded"}, {200, "ultra-expanded"}};
    for (const auto& [value, name] : names)
        if (value == percent)
            return name;
    return nullptr;
}

std::string decorationText(uint8_t bits) {
    std::string out;
    const std::pair<uint8_t, const char*> names[] = {
        {1, "underline"}, {2, "overline"}, {4, "line-through"}};
    for (const auto& [bit, name] : names)
        if (bits & bit)
            out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

// The family list a run asks for; the family of its face when it has none.
std::string familiesOf(const CharStyle& cs) {
    if (!cs.families.empty())
        return cs.families;
    const FontFace* face = faceFor(cs.font);
    return face != nullptr ? face->family : std::string("sans-serif");
}

// The ids of the paint servers a run's fill and stroke refer to; empty for its colours.
struct RunServers {
    std::string fill, stroke;
};

// With style sheets in the file (explicitStyle), every property is written, defaults too, in
// the span's style attribute, so that no sheet rule changes the span.
void writeRunStyle(ArtWriter& w, const TextRun& run, const RunServers& servers) {
    const CharStyle& cs = run.chars;
    const bool all = w.explicitStyle();
    w.beginStyle();
    w.attr("font-family", familiesOf(cs));
    w.attr("font-size", formatNumber(cs.size));
    if (cs.weight != 400 || all)
        w.attr("font-weight", std::to_string(cs.weight));
    if (cs.italic || all)
        w.attr("font-style", cs.italic ? "italic" : "normal");
    if (const char* stretch = stretchName(cs.stretch))
        w.attr("font-stretch", stretch);
    if (cs.fillOpacity > 0) {
        w.attr("fill", servers.fill.empty() ? hexColour(cs.fill)
                                            : "url(#" + servers.fill + ") " + hexColour(cs.fill));
        if (cs.fillOpacity < 1 || all)
            w.attr("fill-opacity", formatNumber(cs.fillOpacity));
    } else {
        w.attr("fill", "none");
    }
    if (cs.strokePaint) {
        w.attr("stroke", servers.stroke.empty()
                             ? hexColour(cs.stroke)
                             : "url(#" + servers.stroke + ") " + hexColour(cs.stroke));
        w.attr("stroke-width", formatNumber(cs.strokeWidth));
        if (cs.strokeOpacity < 1 || all)
            w.attr("stroke-opacity", formatNumber(cs.strokeOpacity));
    } else if (all) {
        w.attr("stroke", "none");
    }
    if (cs.tracking != 0 || all)
        w.attr("letter-spacing", formatNumber(cs.tracking / 1000 * cs.size));
    if (cs.wordSpacing != 0 || all)
        w.attr("word-spacing", formatNumber(cs.wordSpacing));
    if (cs.decoration != 0 || all)
        w.attr("text-decoration", cs.decoration != 0 ? decorationText(cs.decoration) : "none");
    if (cs.baselineShift != 0 || all)
        w.attr("baseline-shift", formatNumber(cs.baselineShift));
    if (cs.rightToLeft || all)
        w.attr("direction", cs.rightToLeft ? "rtl" : "ltr");
    if (cs.baseline != Baseline::Alphabetic || all)
        w.attr("dominant-baseline", std::string(baselineName(cs.baseline)));
    w.attr("text-anchor", textAnchorName(run.place.align));
    w.endAttributes();
}

bool given(const std::vector<double>& list, size_t i) {
    return i < list.size() && !std::isnan(list[i]);
}

// A position list of the characters [from, to) (NaN written as 0 for moves), offset by `at`;
// empty when none is given.
std::string listText(const std::vector<double>& list, size_t from, size_t to, double at,
                     bool absolute) {
    std::string out;
    size_t last = from;
    for (size_t i = from; i < to; ++i)
        if (given(list, i))
            last = i + 1;
    for (size_t i = from; i < last; ++i) {
        if (absolute && !given(list, i))
            break;
        out += (out.empty() ? "" : " ") + formatNumber(given(list, i) ? list[i] + at : 0);
    }
    return out;
}

// Path data of a shape placed at `at` (the file's coordinates of the text).
std::string pathData(const QPainterPath& shape, const QPointF& at) {
    std::string d;
    auto point = [&](double x, double y) {
        return formatNumber(x + at.x()) + " " + formatNumber(y + at.y());
    };
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        if (!d.empty())
            d += ' ';
        if (e.type == QPainterPath::MoveToElement) {
            d += "M " + point(e.x, e.y);
        } else if (e.type == QPainterPath::LineToElement) {
            d += "L " + point(e.x, e.y);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < shape.elementCount()) {
            const QPainterPath::Element c2 = shape.elementAt(i + 1), p = shape.elementAt(i + 2);
            d += "C " + point(e.x, e.y) + " " + point(c2.x, c2.y) + " " + point(p.x, p.y);
            i += 2;
        }
    }
    return d;
}

class TypesetWriter {
  public:
    TypesetWriter(ArtWriter& w, const TextBody& text, const QPointF& at)
        : w_(w), text_(text), at_(at) {}

    // The paths the text follows, in definitions before it.
    void writePaths() {
        if (text_.paths.empty())
            return;
        w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("defs"));
        for (const TextPath& path : text_.paths) {
            ids_.push_back(w_.newId("textpath"));
            w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("path"));
            w_.attr("id", ids_.back());
            w_.attr("d", pathData(path.shape, at_));
            w_.xml().writeEndElement();
        }
        w_.xml().writeEndElement();
    }

    // The gradients and patterns of the runs, in definitions before the text.
    void writeServers() {
        servers_.assign(text_.runs.size(), {});
        if (!text_.usesResources())
            return;
        const QPainterPath outline = clipOutline(text_);
        const QTransform inElement = textFrameInFile(w_, text_).inverted();
        for (size_t i = 0; i < text_.runs.size(); ++i) {
            const TextRun& run = text_.runs[i];
            if (run.fillServer && run.chars.fillOpacity > 0)
                servers_[i].fill =
                    writePaintServer(w_, run.fillServer, run.fillPlacement, outline, inElement);
            if (run.strokeServer && run.chars.strokePaint)
                servers_[i].stroke =
                    writePaintServer(w_, run.strokeServer, run.strokePlacement, outline, inElement);
        }
    }

    void writeRuns() {
        for (size_t i = 0; i < text_.runs.size(); ++i) {
            const TextRun& run = text_.runs[i];
            if (link_ != nullptr && *link_ != run.link)
                closeLink();
            enter(run);
            openLink(run);
            writeRun(run, servers_[i]);
        }
        closePath();
        closeLine();
    }

  private:
    void enter(const TextRun& run) {
        if (run.place.path != path_)
            closePath();
        if (run.place.line != line_) {
            closePath();
            closeLine();
        }
        if (run.place.line >= 0 && line_ < 0) {
            line_ = run.place.line;
            w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("tspan"));
            w_.xml().writeAttribute(QLatin1String(kSodipodiNs), QStringLiteral("role"),
                                    QStringLiteral("line"));
            if (given(run.place.x, 0))
                w_.attr("x", formatNumber(run.place.x[0] + at_.x()));
            if (given(run.place.y, 0))
                w_.attr("y", formatNumber(run.place.y[0] + at_.y()));
        }
        if (run.place.path >= 0 && path_ < 0 && size_t(run.place.path) < ids_.size()) {
            path_ = run.place.path;
            const TextPath& tp = text_.paths[size_t(path_)];
            w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("textPath"));
            w_.xml().writeAttribute(QLatin1String(kXLinkNs), QStringLiteral("href"),
                                    QString::fromStdString("#" + ids_[size_t(path_)]));
            if (tp.startOffset != 0)
                w_.attr("startOffset", formatNumber(tp.startOffset) + (tp.percent ? "%" : ""));
            if (tp.rightSide)
                w_.attr("side", "right");
            if (tp.stretch)
                w_.attr("method", "stretch");
        }
    }

    // The link a run lies in, once for the runs after one another that share it.
    void openLink(const TextRun& run) {
        if (link_ != nullptr || run.link.empty())
            return;
        link_ = &run.link;
        w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("a"));
        w_.writeKeptAttributes(run.link);
    }

    void closeLink() {
        if (link_ == nullptr)
            return;
        w_.xml().writeEndElement();
        link_ = nullptr;
    }

    void closeLine() { closeOpen(line_); }
    void closePath() { closeOpen(path_); }

    // The line or followed path whose number `open` holds, once written out (-1: none open).
    void closeOpen(int32_t& open) {
        closeLink();
        if (open < 0)
            return;
        w_.xml().writeEndElement();
        open = -1;
    }

    // A run as tspans: a new one wherever absolute positions start again after a gap.
    void writeRun(const TextRun& run, const RunServers& servers) {
        const std::u32string chars = QString::fromStdString(run.contents).toStdU32String();
        const RunPlacement& p = run.place;
        size_t from = 0;
        for (size_t i = 1; i <= chars.size(); ++i) {
            const bool restart = i < chars.size() && ((given(p.x, i) && !given(p.x, i - 1)) ||
                                                      (given(p.y, i) && !given(p.y, i - 1)));
            if (i < chars.size() && !restart)
                continue;
            w_.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("tspan"));
            const std::pair<const char*, std::string> lists[] = {
                {"x", listText(p.x, from, i, at_.x(), true)},
                {"y", listText(p.y, from, i, at_.y(), true)},
                {"dx", listText(p.dx, from, i, 0, false)},
                {"dy", listText(p.dy, from, i, 0, false)},
                {"rotate", listText(p.rotate, from, i, 0, false)}};
            for (const auto& [name, value] : lists)
                if (!value.empty())
                    w_.attr(name, value);
            // The span's own id and class go on its first part only, and its id on the first
            // run it gives (the text around a nested span gives two).
            if (from == 0)
                w_.writeKeptAttributes(spanAttributes(run));
            writeRunStyle(w_, run, servers);
            const std::u32string part = chars.substr(from, i - from);
            w_.xml().writeCharacters(
                readableCopy(QString::fromUcs4(part.data(), qsizetype(part.size())).toStdString()));
            w_.xml().writeEndElement();
            from = i;
        }
    }

    std::vector<KeptAttribute> spanAttributes(const TextRun& run) {
        std::vector<KeptAttribute> out = run.spanAttributes;
        std::erase_if(out, [this](const KeptAttribute& a) {
            return a.uri.empty() && a.name == "id" && !spanIds_.insert(a.value).second;
        });
        return out;
    }

    ArtWriter& w_;
    const TextBody& text_;
    const QPointF at_;
    std::set<std::string> spanIds_; // the ids written on the text's spans
    std::vector<std::string> ids_;
    std::vector<RunServers> servers_;
    int32_t line_ = -1, path_ = -1;
    const std::vector<KeptAttribute>* link_ = nullptr; // the link open; null: none
};

} // namespace

void writeTypesetText(ArtWriter& w, ArtHandle art, const TextBody& text) {
    const ai::RealPoint at = w.flip(text.anchor);
    TypesetWriter runs(w, text, QPointF(at.h, at.v));
    runs.writePaths();
    runs.writeServers();
    // Indentation inside a text would become part of it.
    w.xml().setAutoFormatting(false);
    w.xml().writeStartElement(QLatin1String(kSvgNs), QStringLiteral("text"));
    w.writeCommon(art);
    w.attr("x", formatNumber(at.h));
    w.attr("y", formatNumber(at.v));
    writeTextFrame(w, text);
    // Through a frame, x and y reach the page only up to rounding: the anchor as it was.
    if (!(text.matrix == ai::RealMatrix()))
        w.rv("anchor", formatNumber(text.anchor.h) + " " + formatNumber(text.anchor.v));
    const CharStyle& first = text.chars();
    w.attr("font-family", familiesOf(first));
    w.attr("font-size", formatNumber(first.size));
    if (text.para.justification != ai::Justification::Left)
        w.attr("text-anchor", textAnchorName(text.para.justification));
    w.xml().writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.endAttributes();
    runs.writeRuns();
    w.writeKeptChildren(art);
    w.xml().writeEndElement();
    w.xml().setAutoFormatting(true);
}

} // namespace rvhost::svg
