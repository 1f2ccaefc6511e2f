/*
 * Walks a document layer by layer and appends its values to a single string, so that comparing two
 * documents becomes comparing two strings. The small helpers fix how numbers, colours and strings
 * are spelled, and the walk over art recurses through groups, adding to the same output as its
 * caller. Separately, a document can be written as SVG into a byte array.
 */
#include "doc_dump.h"

#include <QBuffer>
#include <cstdio>

#include "io/svg_writer.h"

using namespace rvhost;

namespace {

// Seventeen significant digits tell any two different finite doubles apart, so even a tiny drift
// shows: 0.1 is written as 0.10000000000000001.
std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The components are all written whatever the kind, so a change in any of them shows.
std::string colour(const ai::Colour& c) {
    std::string s = "{" + std::to_string(int(c.kind));
    for (float f : c.c)
        s += " " + num(f);
    return s + "}";
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    // Taken as unsigned, because a signed char of 0x80 or more would be negative and print as more
    // than two hex digits.
    for (unsigned char c : s) {
        // Escaping the quote and the backslash keeps the end of a string unambiguous. Bytes
        // outside printable ASCII are escaped one by one, so the UTF-8 for é becomes \xC3\xA9.
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// A parent's lines come before its children's, each level indented by two more spaces. Art that is
// not a path, text or group gets the heading line alone.
void art(const Document& d, ArtHandle a, int depth, std::string& out) {
    std::string pad(size_t(depth) * 2, ' ');
    ai::ArtType type;
    d.artType(a, &type);
    std::string name;
    d.artName(a, &name);
    uint32_t attr = 0;
    d.artAttributes(a, &attr);
    std::vector<std::pair<std::string, std::string>> tags;
    d.tags(a, &tags);
    out += pad + "art type=" + std::to_string(int(type)) + " name=" + quoted(name) +
           " attr=" + std::to_string(attr);
    for (const auto& [k, v] : tags)
        out += " tag " + quoted(k) + "=" + quoted(v);
    out += "\n";
    if (type == ai::ArtType::Path) {
        std::vector<ai::PathSegment> segs;
        bool closed = false;
        ai::PathStyle st;
        d.segments(a, &segs);
        d.pathClosed(a, &closed);
        d.pathStyle(a, &st);
        out += pad + " closed=" + std::to_string(closed) + "\n";
        for (const auto& s : segs)
            out += pad + " seg " + num(s.p.h) + " " + num(s.p.v) + " in " + num(s.in.h) + " " +
                   num(s.in.v) + " out " + num(s.out.h) + " " + num(s.out.v) +
                   (s.corner ? " corner" : " smooth") + "\n";
        // Both colours are written whatever fillPaint and strokePaint say, so a colour changed on
        // an unpainted path still counts as a difference.
        out += pad + " style fill=" + std::to_string(st.fillPaint) + colour(st.fill) +
               " stroke=" + std::to_string(st.strokePaint) + colour(st.stroke) +
               " width=" + num(st.width) + " cap=" + std::to_string(int(st.cap)) +
               " join=" + std::to_string(int(st.join)) + " miter=" + num(st.miterLimit) +
               " offset=" + num(st.dashOffset) + " dash=";
        for (double v : st.dash)
            out += num(v) + ",";
        out += "\n";
    } else if (type == ai::ArtType::Text) {
        std::string text;
        ai::RealPoint anchor;
        CharStyle cs;
        ParaStyle ps;
        ai::TextOrientation o;
        d.textContents(a, &text);
        d.textAnchor(a, &anchor);
        d.charStyle(a, &cs);
        d.paraStyle(a, &ps);
        d.textOrientation(a, &o);
        out += pad + " text " + quoted(text) + " at " + num(anchor.h) + " " + num(anchor.v) +
               " orientation=" + std::to_string(int(o)) + " font=" + quoted(cs.font) +
               " size=" + num(cs.size) + " fill=" + colour(cs.fill) +
               " tracking=" + num(cs.tracking) + " shift=" + num(cs.baselineShift) +
               " leading=" + std::to_string(ps.leadingType) + " indents=" + num(ps.startIndent) +
               "," + num(ps.firstLineIndent) +
               " justification=" + std::to_string(int(ps.justification)) + "\n";
    } else if (type == ai::ArtType::Group) {
        ArtHandle c;
        d.firstChild(a, &c);
        // Stops at the first handle that tests false, so an empty group adds nothing after its
        // heading.
        while (c) {
            art(d, c, depth + 1, out);
            ArtHandle n;
            d.nextSibling(c, &n);
            c = n;
        }
    }
}

} // namespace

std::string dumpDocument(const Document& d) {
    std::string out = "page " + num(d.pageWidth()) + " x " + num(d.pageHeight()) + "\n";
    for (int32_t i = 0; i < d.layerCount(); ++i) {
        const LayerHandle l = d.layerAt(i);
        std::string title;
        bool editable = true, visible = true;
        ai::RGBColour16 c;
        d.layerTitle(l, &title);
        d.layerEditable(l, &editable);
        d.layerVisible(l, &visible);
        d.layerColour(l, &c);
        out += "layer " + quoted(title) + " editable=" + std::to_string(editable) +
               " visible=" + std::to_string(visible) +
               " current=" + std::to_string(d.currentLayer() == l) +
               " colour=" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
               std::to_string(c.blue) + "\n";
        // The layer's own group gets no line; its children start at depth 1, two spaces in from
        // the layer's line.
        ArtHandle g;
        d.layerArtGroup(l, &g);
        ArtHandle c2;
        d.firstChild(g, &c2);
        while (c2) {
            art(d, c2, 1, out);
            ArtHandle n;
            d.nextSibling(c2, &n);
            c2 = n;
        }
    }
    return out;
}

QByteArray svgOf(const Document& d) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Bytes written before a failure are dropped, so a caller never gets half a file.
    if (!writeSvg(d, buffer, SvgFlavour::Native).ok())
        return {};
    return bytes;
}
