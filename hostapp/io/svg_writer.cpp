#include "svg_writer.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include "document/fonts.h"
#include "save_file.h"
#include "svg_exact.h"
#include "svg_number.h"
#include "svg_path_data.h"
#include "svg_xml.h"

namespace rvhost {

namespace {

using namespace svg;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

const char* capName(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return "round";
    case ai::LineCap::Projecting:
        return "square";
    case ai::LineCap::Butt:
        break;
    }
    return "butt";
}

const char* joinName(ai::LineJoin join) {
    switch (join) {
    case ai::LineJoin::Round:
        return "round";
    case ai::LineJoin::Bevel:
        return "bevel";
    case ai::LineJoin::Miter:
        break;
    }
    return "miter";
}

const char* anchorName(ai::Justification j) {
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

// Splits a text into its lines ("\r", "\n" or "\r\n" end a line).
std::vector<std::string> textLines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += s[i];
        }
    }
    return lines;
}

class Writer {
  public:
    Writer(const Document& doc, QIODevice& device, SvgFlavour flavour)
        : doc_(doc), x_(&device), native_(flavour == SvgFlavour::Native),
          height_(doc.pageHeight()) {}

    IoResult run() {
        x_.setAutoFormatting(true);
        x_.setAutoFormattingIndent(1);
        x_.writeStartDocument();
        x_.writeDefaultNamespace(QLatin1String(kSvgNs));
        x_.writeNamespace(QLatin1String(kInkscapeNs), QStringLiteral("inkscape"));
        x_.writeNamespace(QLatin1String(kSodipodiNs), QStringLiteral("sodipodi"));
        if (native_)
            x_.writeNamespace(QLatin1String(kRovavuNs), QStringLiteral("rv"));
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("svg"));
        const std::string w = formatNumber(doc_.pageWidth()), h = formatNumber(height_);
        x_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
        x_.writeAttribute(QStringLiteral("width"), q(w + "pt"));
        x_.writeAttribute(QStringLiteral("height"), q(h + "pt"));
        x_.writeAttribute(QStringLiteral("viewBox"), q("0 0 " + w + " " + h));
        rv("version", "1");
        // SVG paints its first child at the bottom; the document lists layers topmost first.
        for (int32_t i = doc_.layerCount() - 1; i >= 0; --i)
            writeLayer(doc_.layerAt(i), i);
        x_.writeEndElement();
        x_.writeEndDocument();
        if (x_.hasError())
            return IoResult::failure(QStringLiteral("writing failed"));
        return {};
    }

  private:
    void attr(const char* name, const std::string& value) {
        x_.writeAttribute(QLatin1String(name), q(value));
    }
    void rv(const char* name, const std::string& value) {
        if (native_)
            x_.writeAttribute(QLatin1String(kRovavuNs), QLatin1String(name), q(value));
    }
    // A readable copy for other programs (inkscape:label) and the exact bytes for us.
    void writeLabel(const std::string& name) {
        if (name.empty())
            return;
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("label"), readableCopy(name));
        rv("name", encodeBytes(name));
    }

    void writeLayer(LayerHandle layer, int32_t index) {
        std::string title;
        bool editable = true, visible = true;
        ai::RGBColour16 colour;
        doc_.layerTitle(layer, &title);
        doc_.layerEditable(layer, &editable);
        doc_.layerVisible(layer, &visible);
        doc_.layerColour(layer, &colour);
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
        attr("id", "layer" + std::to_string(doc_.layerCount() - index));
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("groupmode"),
                          QStringLiteral("layer"));
        x_.writeAttribute(QLatin1String(kInkscapeNs), QStringLiteral("label"), readableCopy(title));
        rv("title", encodeBytes(title));
        if (!editable)
            x_.writeAttribute(QLatin1String(kSodipodiNs), QStringLiteral("insensitive"),
                              QStringLiteral("true"));
        if (!visible)
            attr("style", "display:none");
        if (doc_.currentLayer() == layer)
            rv("current", "true");
        rv("colour", std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
                         std::to_string(colour.blue));
        ArtHandle group;
        doc_.layerArtGroup(layer, &group);
        writeChildren(group);
        x_.writeEndElement();
    }

    void writeChildren(ArtHandle group) {
        doc_.forEachChildBottomUp(group, [this](ArtHandle child) { writeArt(child); });
    }

    void writeCommon(ArtHandle art) {
        std::string name;
        doc_.artName(art, &name);
        writeLabel(name);
        uint32_t attrs = 0;
        doc_.artAttributes(art, &attrs);
        if (attrs & ai::kArtLocked)
            x_.writeAttribute(QLatin1String(kSodipodiNs), QStringLiteral("insensitive"),
                              QStringLiteral("true"));
        if (attrs & ai::kArtHidden)
            attr("style", "display:none");
        std::vector<std::pair<std::string, std::string>> tags;
        doc_.tags(art, &tags);
        if (!tags.empty())
            rv("tags", encodeTags(tags));
    }

    void writeArt(ArtHandle art) {
        ai::ArtType type = ai::ArtType::Unknown;
        doc_.artType(art, &type);
        switch (type) {
        case ai::ArtType::Group:
            x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("g"));
            writeCommon(art);
            writeChildren(art);
            x_.writeEndElement();
            return;
        case ai::ArtType::Path:
            writePath(art);
            return;
        case ai::ArtType::Text:
            writeText(art);
            return;
        case ai::ArtType::Unknown:
            return;
        }
    }

    ai::RealPoint flip(ai::RealPoint p) const { return {p.h, height_ - p.v}; }

    void writePath(ArtHandle art) {
        std::vector<ai::PathSegment> segments;
        bool closed = false;
        ai::PathStyle style;
        doc_.segments(art, &segments);
        doc_.pathClosed(art, &closed);
        doc_.pathStyle(art, &style);
        std::vector<ai::PathSegment> flipped = segments;
        for (auto& s : flipped) {
            s.p = flip(s.p);
            s.in = flip(s.in);
            s.out = flip(s.out);
        }
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("path"));
        writeCommon(art);
        attr("d", writePathData(flipped, closed));
        rv("segments", encodeSegments(segments));
        if (closed)
            rv("closed", "true");
        writePathStyle(style);
        x_.writeEndElement();
    }

    void writePathStyle(const ai::PathStyle& s) {
        attr("fill", s.fillPaint ? hexColour(s.fill) : "none");
        rv("fill", encodeColour(s.fill));
        attr("stroke", s.strokePaint ? hexColour(s.stroke) : "none");
        rv("stroke", encodeColour(s.stroke));
        attr("stroke-width", formatNumber(s.width));
        attr("stroke-linecap", capName(s.cap));
        attr("stroke-linejoin", joinName(s.join));
        attr("stroke-miterlimit", formatNumber(s.miterLimit));
        if (!s.dash.empty()) {
            std::string dash;
            for (double d : s.dash)
                dash += (dash.empty() ? "" : " ") + formatNumber(d);
            attr("stroke-dasharray", dash);
        }
        if (s.dashOffset != 0)
            attr("stroke-dashoffset", formatNumber(s.dashOffset));
    }

    void writeFont(const CharStyle& cs) {
        const FontCatalog& catalog = FontCatalog::instance();
        const int32_t index = cs.font.empty() ? -1 : catalog.find(cs.font);
        const FontFace* face = index >= 0 ? catalog.face(index) : catalog.defaultFace();
        if (face == nullptr) {
            attr("font-family", cs.font.empty() ? "sans-serif" : cs.font);
            return;
        }
        attr("font-family", face->family);
        const QString style = QString::fromStdString(face->style);
        if (style.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
            attr("font-weight", "bold");
        if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
            style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
            attr("font-style", "italic");
    }

    void writeText(ArtHandle art) {
        ai::RealPoint anchor;
        std::string contents;
        CharStyle cs;
        ParaStyle ps;
        ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
        doc_.textAnchor(art, &anchor);
        doc_.textContents(art, &contents);
        doc_.charStyle(art, &cs);
        doc_.paraStyle(art, &ps);
        doc_.textOrientation(art, &orientation);
        // Indentation inside a text would become part of it.
        x_.setAutoFormatting(false);
        x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("text"));
        writeCommon(art);
        // The baseline shift moves the drawn text; the anchor itself is kept exactly in rv:.
        const ai::RealPoint shown = flip({anchor.h, anchor.v + cs.baselineShift});
        attr("x", formatNumber(shown.h));
        attr("y", formatNumber(shown.v));
        writeFont(cs);
        attr("font-size", formatNumber(cs.size));
        attr("fill", hexColour(cs.fill));
        if (ps.justification != ai::Justification::Left)
            attr("text-anchor", anchorName(ps.justification));
        if (cs.tracking != 0)
            attr("letter-spacing", formatNumber(cs.tracking / 1000 * cs.size));
        if (orientation == ai::TextOrientation::Vertical)
            attr("writing-mode", "tb");
        x_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        rv("anchor", formatNumber(anchor.h) + " " + formatNumber(anchor.v));
        if (!cs.font.empty())
            rv("font", encodeBytes(cs.font));
        rv("fill", encodeColour(cs.fill));
        if (cs.tracking != 0)
            rv("tracking", formatNumber(cs.tracking));
        if (cs.baselineShift != 0)
            rv("baseline-shift", formatNumber(cs.baselineShift));
        rv("para", std::to_string(ps.leadingType) + " " + formatNumber(ps.startIndent) + " " +
                       formatNumber(ps.firstLineIndent) + " " +
                       std::to_string(static_cast<int32_t>(ps.justification)));
        if (orientation != ai::TextOrientation::Horizontal)
            rv("orientation", std::to_string(static_cast<int32_t>(orientation)));
        rv("text", encodeBytes(contents));
        writeTextLines(contents, cs, shown.h);
        x_.writeEndElement();
        x_.setAutoFormatting(true);
    }

    void writeTextLines(const std::string& contents, const CharStyle& cs, double x) {
        const auto lines = textLines(contents);
        if (lines.size() == 1) {
            x_.writeCharacters(readableCopy(lines[0]));
            return;
        }
        const double leading = measureText("X", cs).leading;
        for (size_t i = 0; i < lines.size(); ++i) {
            x_.writeStartElement(QLatin1String(kSvgNs), QStringLiteral("tspan"));
            attr("x", formatNumber(x));
            if (i > 0)
                attr("dy", formatNumber(leading));
            x_.writeCharacters(readableCopy(lines[i]));
            x_.writeEndElement();
        }
    }

    const Document& doc_;
    QXmlStreamWriter x_;
    bool native_;
    double height_;
};

} // namespace

IoResult writeSvg(const Document& document, QIODevice& device, SvgFlavour flavour) {
    return Writer(document, device, flavour).run();
}

IoResult saveSvg(const Document& document, const QString& path, SvgFlavour flavour) {
    const QString verb = QStringLiteral("Cannot save");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(file, verb);
    const IoResult written = writeSvg(document, file, flavour);
    if (!written.ok() && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        const IoResult r = saveFailure(file, verb, written.message);
        file.commit(); // throws the temporary file away
        return r;
    }
    return finishSave(file, verb);
}

} // namespace rvhost
