// The document, preference and host parts of a dump.
#include <QFile>
#include <QJsonDocument>
#include <QStringDecoder>

#include "document/document.h"
#include "document/kind_table.h"
#include "document/kinds/image_body.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"
#include "host/mac_roman.h"
#include "io/save_file.h"
#include "script/dump.h"

namespace rvhost {

namespace {

// The length is passed on, so text with a null byte inside is kept whole. Bytes that are not UTF-8
// turn into replacement characters and are lost, which is why preference values go through
// addStringValue instead.
QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QJsonArray point(const ai::RealPoint& p) {
    return QJsonArray{p.h, p.v};
}

// Colour components are floats: keep the digits a float has, so 0.1f dumps as 0.1.
double component(float value) {
    // Widened directly, 0.1f becomes 0.10000000149...; seven significant digits give the text
    // "0.1", which reads back as the double 0.1. Floats that differ only beyond the seventh digit
    // dump alike.
    return QString::number(value, 'g', 7).toDouble();
}

// Butt leaves the switch and shares the final return, so a value outside the enumerators also
// reads as "butt". With no default label, a compiler can warn when an enumerator is added and not
// handled here; joinName and justificationName are built the same way.
const char* capName(ai::LineCap cap) {
    switch (cap) {
    case ai::LineCap::Round:
        return "round";
    case ai::LineCap::Projecting:
        return "projecting";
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

const char* justificationName(ai::Justification j) {
    switch (j) {
    case ai::Justification::Right:
        return "right";
    case ai::Justification::Centre:
        return "centre";
    case ai::Justification::Left:
        break;
    }
    return "left";
}

// A paint that is switched off dumps as null whatever colour is still stored beside it. dumpColour
// returns null for kind None too, so the two cases look the same in the dump. A line without
// dashes has an empty "dash" array, not a missing key.
QJsonObject pathStyle(const ai::PathStyle& s) {
    QJsonArray dash;
    for (const double d : s.dash)
        dash.append(d);
    return QJsonObject{
        {"fill", s.fillPaint ? dumpColour(s.fill) : QJsonValue()},
        {"stroke", s.strokePaint ? dumpColour(s.stroke) : QJsonValue()},
        {"width", s.width},
        {"cap", capName(s.cap)},
        {"join", joinName(s.join)},
        {"miter", s.miterLimit},
        {"dash", dash},
        {"dashOffset", s.dashOffset},
    };
}

QJsonArray segmentList(const AnchorList& segments) {
    QJsonArray list;
    for (const ai::PathSegment s : segments) {
        list.append(QJsonObject{
            {"p", point(s.p)}, {"in", point(s.in)}, {"out", point(s.out)}, {"corner", s.corner}});
    }
    return list;
}

// A compound path's further outlines come as "subpaths"; an even-odd fill as "fillRule"; the
// vertices that carry markers as "markers".
void addPath(const Document& doc, ai::ArtHandle art, QJsonObject& out) {
    // The cast checks nothing: it holds only because artDumpers pairs this function with Path and
    // CompoundPath. A row giving it to a kind with another body type would read the wrong memory.
    const auto body = std::static_pointer_cast<const PathBody>(doc.artBody(art));
    out["closed"] = body->closed;
    out["segments"] = segmentList(body->segments);
    out["style"] = pathStyle(body->style);
    if (body->fillRule == FillRule::EvenOdd)
        out["fillRule"] = "evenodd";
    // Opacities are written only below 1, so a missing key means fully opaque. These two belong to
    // the fill and the stroke; the opacity of the whole object is written by dumpArt.
    if (body->fillOpacity() < 1)
        out["fillOpacity"] = body->fillOpacity();
    if (body->strokeOpacity() < 1)
        out["strokeOpacity"] = body->strokeOpacity();
    const PathMarkers& markers = body->markerSet();
    if (markers.any()) {
        // Only the positions are listed, not which marker sits there, and the order is fixed: a
        // path with markers at both ends but none between gives ["start", "end"].
        QJsonArray where;
        for (const auto& [handle, name] :
             {std::pair{markers.start, "start"}, {markers.mid, "mid"}, {markers.end, "end"}})
            if (handle)
                where.append(name);
        out["markers"] = where;
    }
    // The first outline is already in "closed" and "segments", so three outlines give two entries
    // here, and a path with a single outline has no "subpaths" key.
    if (body->subpaths().empty())
        return;
    QJsonArray more;
    for (const Subpath& s : body->subpaths())
        more.append(QJsonObject{{"closed", s.closed}, {"segments", segmentList(s.segments)}});
    out["subpaths"] = more;
}

void addText(const Document& doc, ai::ArtHandle art, QJsonObject& out) {
    // Each value starts from its default and is filled through a pointer; whatever the calls
    // return is not looked at, so a value that a call leaves alone is dumped as its default.
    std::string contents;
    doc.textContents(art, &contents);
    ai::RealPoint anchor;
    doc.textAnchor(art, &anchor);
    CharStyle chars;
    doc.charStyle(art, &chars);
    ParaStyle para;
    doc.paraStyle(art, &para);
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    doc.textOrientation(art, &orientation);
    out["text"] = utf8(contents);
    out["font"] = utf8(chars.font);
    out["size"] = chars.size;
    out["anchor"] = point(anchor);
    // "stroke" is always null for text; the key is there so that a text's style can be read for
    // fill and stroke like a path's.
    out["style"] = QJsonObject{{"fill", dumpColour(chars.fill)}, {"stroke", QJsonValue()}};
    out["tracking"] = chars.tracking;
    out["baselineShift"] = chars.baselineShift;
    out["justification"] = justificationName(para.justification);
    out["vertical"] = orientation == ai::TextOrientation::Vertical;
    // A rotated, skewed or stretched text: its frame about the anchor [a, b, c, d].
    const auto body = std::static_pointer_cast<const TextBody>(doc.artBody(art));
    // Only a frame that differs from the default matrix is written. tx and ty are left out, as the
    // position is given by "anchor".
    if (body && !(body->matrix == ai::RealMatrix()))
        out["matrix"] = QJsonArray{body->matrix.a, body->matrix.b, body->matrix.c, body->matrix.d};
}

const char* formatName(Picture::Format format) {
    switch (format) {
    case Picture::Format::Png:
        return "png";
    case Picture::Format::Jpeg:
        return "jpeg";
    case Picture::Format::Gif:
        return "gif";
    case Picture::Format::Svg:
        return "svg";
    case Picture::Format::Unknown:
        break;
    }
    return "unknown";
}

// A picture: its frame [x, y, width, height] in its own space and the matrix placing that
// space [a, b, c, d, tx, ty]; where it comes from (a link's reference and file; embedded data is
// not repeated), its format and size, and "problem" when a placeholder is drawn instead.
void addImage(const Document& doc, ai::ArtHandle art, QJsonObject& out) {
    const auto body = std::static_pointer_cast<const ImageBody>(doc.artBody(art));
    // The picture is dereferenced at once, so an image body must hold one even when its file could
    // not be read; such a case is told by "problem".
    const Picture& p = *body->picture;
    const ai::RealMatrix& m = body->matrix;
    out["frame"] = QJsonArray{body->x, body->y, body->width, body->height};
    out["matrix"] = QJsonArray{m.a, m.b, m.c, m.d, m.tx, m.ty};
    out["source"] = p.source == Picture::Source::Linked ? "linked" : "embedded";
    if (p.source == Picture::Source::Linked) {
        out["href"] = utf8(p.href);
        out["file"] = utf8(p.path);
    }
    out["format"] = formatName(p.format);
    // This size comes from the picture and "frame" from the art's body, so the two can differ when
    // the picture is drawn scaled.
    out["size"] = QJsonArray{p.width, p.height};
    if (!body->preserveAspectRatio.empty())
        out["preserveAspectRatio"] = utf8(body->preserveAspectRatio);
    if (!p.problem.empty())
        out["problem"] = utf8(p.problem);
}

// Calls dumpArt for each child, which comes back here for groups, so the recursion is as deep as
// the groups are nested. A group without children gives an empty array.
QJsonArray children(const Document& doc, ai::ArtHandle group) {
    QJsonArray list;
    ai::ArtHandle child;
    doc.firstChild(group, &child);
    while (!child.isNull()) {
        list.append(dumpArt(doc, child));
        // A new handle each turn: if nextSibling writes nothing, the loop sees a default handle
        // and not one left from the turn before.
        ai::ArtHandle next;
        doc.nextSibling(child, &next);
        child = next;
    }
    return list;
}

void addChildren(const Document& doc, ai::ArtHandle art, QJsonObject& out) {
    out["children"] = children(doc, art);
}

// What each kind of art adds to its dump.
KindTable<ArtDumper>& artDumpers() {
    // Built on first use, so registerArtDumper may be called from another file's static
    // initialisation whatever the order. Path and CompoundPath share a row's content and both dump
    // as "path"; further outlines show only in "subpaths".
    static KindTable<ArtDumper> table{
        {ai::ArtType::Group, {"group", &addChildren}},   {ai::ArtType::Path, {"path", &addPath}},
        {ai::ArtType::CompoundPath, {"path", &addPath}}, {ai::ArtType::Text, {"text", &addText}},
        {ai::ArtType::Image, {"image", &addImage}},
    };
    return table;
}

bool validUtf8(const std::string& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8);
    // Turning the result into a QString is what runs the decoder, so this line must stay although
    // the text is not used; hasError has nothing to report before it.
    const QString text = decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decode.hasError();
}

// Byte strings that are not UTF-8 are older texts in Mac OS Roman: shown decoded, with their
// bytes.
void addStringValue(QJsonObject& entry, const std::string& bytes) {
    // UTF-8 is tried first, so Mac Roman bytes that happen to form valid UTF-8 are read as UTF-8:
    // C3 A9 gives "é", not "√©".
    if (validUtf8(bytes)) {
        entry["value"] = utf8(bytes);
        return;
    }
    // The single byte 8E is not valid UTF-8; it dumps as "é" with the base64 "jg==", from which
    // the exact stored bytes can be recovered.
    entry["value"] = utf8(ai::macRomanToUtf8(bytes));
    entry["encoding"] = "mac-roman";
    entry["base64"] =
        QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64());
}

} // namespace

// The row's `add` is called without a null check, so it must be set although its default is null.
// `name` is a bare pointer and must live as long as dumps are made; a string literal does.
void registerArtDumper(ai::ArtType type, const ArtDumper& dumper) {
    artDumpers().set(type, dumper);
}

QJsonValue dumpColour(const ai::Colour& colour) {
    int count = 0;
    switch (colour.kind) {
    case ai::ColourKind::Gray:
        count = 1;
        break;
    case ai::ColourKind::Process:
        count = 4;
        break;
    case ai::ColourKind::RGB:
        count = 3;
        break;
    case ai::ColourKind::None:
        return QJsonValue();
    }
    // Only the components the kind uses are written: an RGB colour of 1, 0.5, 0 gives "c": [1,
    // 0.5, 0], and whatever the unused entry holds stays out of the dump.
    QJsonArray c;
    for (int i = 0; i < count; ++i)
        c.append(component(colour.c[i]));
    // The kind is written as the enumerator's number, so renumbering ColourKind changes the dumps.
    return QJsonObject{{"kind", static_cast<int>(colour.kind)}, {"c", c}};
}

QJsonObject dumpArt(const Document& doc, ai::ArtHandle art) {
    QJsonObject out;
    ai::ArtType type = ai::ArtType::Unknown;
    doc.artType(art, &type);
    std::string name;
    doc.artName(art, &name);
    std::vector<std::pair<std::string, std::string>> tags;
    doc.tags(art, &tags);
    QJsonObject tagObject;
    for (const auto& [key, value] : tags)
        tagObject[utf8(key)] = utf8(value);
    uint32_t attr = 0;
    doc.artAttributes(art, &attr);
    ai::RealRect bounds;
    bool hasBounds = false;
    doc.artBounds(art, &bounds, &hasBounds);

    ArtProps props;
    doc.artProps(art, &props);
    // From here to "filtered" a key appears only when it says something unusual; readers must take
    // a missing key as opaque, or as false.
    if (props.opacity < 1)
        out["opacity"] = props.opacity;
    if (props.clip)
        out["clipped"] = true;
    if (props.mask)
        out["masked"] = true;
    if (props.filter)
        out["filtered"] = true;
    out["name"] = utf8(name);
    out["tags"] = tagObject;
    out["locked"] = (attr & ai::kArtLocked) != 0;
    out["hidden"] = (attr & ai::kArtHidden) != 0;
    // Null tells an object without bounds from one whose rectangle is really all zeros.
    out["bounds"] =
        hasBounds ? QJsonValue(QJsonArray{bounds.left, bounds.top, bounds.right, bounds.bottom})
                  : QJsonValue();
    const ArtDumper* dumper = artDumpers().find(type);
    out["type"] = dumper != nullptr ? dumper->name : "unknown";
    // Runs last and writes into the same object, so a key it shares with those above would replace
    // them. A kind without a row still dumps the common keys, with the type "unknown".
    if (dumper != nullptr)
        dumper->add(doc, art, out);
    return out;
}

QJsonObject dumpDocument(const Document& doc) {
    QJsonArray layers;
    const ai::LayerHandle current = doc.currentLayer();
    for (int32_t i = 0; i < doc.layerCount(); ++i) {
        const ai::LayerHandle layer = doc.layerAt(i);
        std::string title;
        doc.layerTitle(layer, &title);
        bool editable = true, visible = true;
        doc.layerEditable(layer, &editable);
        doc.layerVisible(layer, &visible);
        ai::ArtHandle group;
        doc.layerArtGroup(layer, &group);
        // "locked" is the reverse of the layer's editable flag. The layer's own group is not shown
        // as an object; its children stand directly under "art".
        layers.append(QJsonObject{
            {"title", utf8(title)},
            {"locked", !editable},
            {"visible", visible},
            {"current", layer == current},
            {"art", children(doc, group)},
        });
    }
    return QJsonObject{{"layers", layers}, {"page", QJsonArray{doc.pageWidth(), doc.pageHeight()}}};
}

QJsonObject dumpPreferences(const PreferenceSections& sections) {
    QJsonObject out;
    for (const auto& [section, keys] : sections) {
        QJsonObject keyObject;
        for (const auto& [key, value] : keys) {
            QJsonObject entry{{"type", preferenceTypeName(value)}};
            // The branch is chosen at compile time, as addStringValue takes only strings; any
            // other type the preference value can hold must convert to a JSON value by itself.
            std::visit(
                [&entry](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        addStringValue(entry, v);
                    else
                        entry["value"] = v;
                },
                value);
            keyObject[utf8(key)] = entry;
        }
        out[utf8(section)] = keyObject;
    }
    return out;
}

QJsonObject dumpHost(const HostRecording& r) {
    const auto strings = [](const std::vector<std::string>& list) {
        QJsonArray out;
        for (const std::string& s : list)
            out.append(utf8(s));
        return out;
    };
    // A coordinate that was never set dumps as null, so it is not mistaken for 0.
    const auto number = [](const std::optional<double>& v) {
        return v ? QJsonValue(*v) : QJsonValue();
    };
    QJsonArray annotations;
    for (const DrawOp& op : r.annotations)
        annotations.append(drawOpToJson(op));
    return QJsonObject{
        {"alerts", strings(r.alerts)},
        {"sounds", strings(r.sounds)},
        {"urls", strings(r.urls)},
        {"cursor", r.cursor.empty() ? QStringLiteral("arrow") : utf8(r.cursor)},
        {"info",
         QJsonObject{{"x", number(r.infoX)}, {"y", number(r.infoY)}, {"text", utf8(r.infoText)}}},
        {"tool", utf8(r.tool)},
        {"annotations", annotations},
        {"stderr", strings(r.stderrLines)},
    };
}

bool writeDump(const QString& file, const QJsonObject& dump, QString* error) {
    // Every byte must reach the disk: a dump cut short by a full disk is a failure.
    const IoResult r =
        writeWholeFile(file, QJsonDocument(dump).toJson(QJsonDocument::Indented), QString());
    // `error` is written only on failure and is not checked for null, so callers must pass a
    // string. Both parts go into one arg call, so a "%2" in the file name is not taken for the
    // message's place.
    if (r.ok())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(file, r.message);
    return false;
}

} // namespace rvhost
