/*
 * Compares two SVG files by tallying, in one streaming pass over each, the elements and attributes
 * that fall outside the modelled vocabulary. Both tallies use the same string keys, so the
 * comparison is a walk over the original's map with lookups in the saved one's. Names are local
 * names without their namespace, so equal names from two foreign vocabularies share one count.
 */
#include "markup.h"

#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

namespace rvfid {

namespace {

const char* const kSvg = "http://www.w3.org/2000/svg";
// The count of elements whose id an element before them has already.
const QString kDuplicate = QStringLiteral("#duplicate-id");

// Elements that become art or definitions of the document, whose form the writer may change.
bool modelled(QStringView uri, QStringView name) {
    static const QSet<QString> names = {
        "svg",      "g",       "a",        "switch",         "use",           "path", "rect",
        "circle",   "ellipse", "line",     "polyline",       "polygon",       "text", "tspan",
        "textPath", "tref",    "altGlyph", "image",          "defs",          "stop", "pattern",
        "clipPath", "mask",    "marker",   "linearGradient", "radialGradient"};
    // An empty namespace passes, so a file that declares none is still judged by its element
    // names.
    return (uri.isEmpty() || uri == QLatin1String(kSvg)) && names.contains(name.toString());
}

// Namespaces whose attributes the document reads or writes itself.
bool ownNamespace(QStringView uri) {
    return uri.isEmpty() || uri == QLatin1String(kSvg) ||
           uri == QLatin1String("http://www.w3.org/1999/xlink") ||
           uri == QLatin1String("http://www.inkscape.org/namespaces/inkscape") ||
           uri == QLatin1String("http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd") ||
           uri == QLatin1String("urn:x-rovavu:document:1") ||
           uri == QLatin1String("http://www.w3.org/XML/1998/namespace");
}

// Adds to `counts`, which on failure keeps what was tallied before the error.
bool count(const QByteArray& data, QMap<QString, int>& counts, QString* error) {
    QXmlStreamReader r(data);
    QSet<QString> ids;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString id = r.attributes().value(QLatin1String("id")).toString();
        // Three elements with one id count as two; elements without an id never count.
        if (!id.isEmpty() && ids.contains(id))
            ++counts[kDuplicate];
        ids.insert(id);
        const QString uri = r.namespaceUri().toString();
        if (!modelled(uri, r.name()))
            ++counts[QStringLiteral("<%1>").arg(r.name().toString())];
        // Attributes are checked on modelled elements too; one without a prefix has an empty
        // namespace and is not counted.
        for (const auto& a : r.attributes())
            if (!ownNamespace(a.namespaceUri()))
                ++counts[QStringLiteral("@%1").arg(a.name().toString())];
    }
    // The loop also ends on malformed XML, so only this check tells an error from the document's
    // end.
    if (r.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    return true;
}

} // namespace

QString lostMarkup(const QByteArray& original, const QByteArray& saved, QString* error) {
    QMap<QString, int> before, after;
    // An unreadable file also gives an empty result, so only `error`, left untouched on success,
    // tells it from no loss.
    if (!count(original, before, error) || !count(saved, after, error))
        return {};
    QStringList lost;
    // A name absent from the saved file reads as 0: 3 before and 1 after gives "-2", while gains
    // are ignored.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != kDuplicate && after.value(it.key()) < it.value())
            lost << QStringLiteral("%1 -%2").arg(it.key()).arg(it.value() - after.value(it.key()));
    if (const int more = after.value(kDuplicate) - before.value(kDuplicate); more > 0)
        lost << QStringLiteral("%1 +%2").arg(kDuplicate).arg(more);
    return lost.join(QLatin1Char(' '));
}

} // namespace rvfid
