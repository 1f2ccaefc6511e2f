// <switch>: the first child whose conditions hold (features, extensions, languages) is drawn.
#include <QLocale>
#include <QString>
#include <QStringList>

#include "svg_kept.h"
#include "svg_reader_impl.h"

namespace rvhost::svg {

namespace {

// The SVG 1.1 features drawn here (no scripting, DOM, animation, filters or interactivity).
bool featureSupported(const QString& feature) {
    static const QStringList names = {
        QStringLiteral("SVG-static"),
        QStringLiteral("CoreAttribute"),
        QStringLiteral("Structure"),
        QStringLiteral("BasicStructure"),
        QStringLiteral("ContainerAttribute"),
        QStringLiteral("ConditionalProcessing"),
        QStringLiteral("Image"),
        QStringLiteral("Style"),
        QStringLiteral("ViewportAttribute"),
        QStringLiteral("Shape"),
        QStringLiteral("Text"),
        QStringLiteral("BasicText"),
        QStringLiteral("PaintAttribute"),
        QStringLiteral("BasicPaintAttribute"),
        QStringLiteral("OpacityAttribute"),
        QStringLiteral("GraphicsAttribute"),
        QStringLiteral("BasicGraphicsAttribute"),
        QStringLiteral("Gradient"),
        QStringLiteral("Pattern"),
        QStringLiteral("XlinkAttribute"),
    };
    const QString prefix = QStringLiteral("http://www.w3.org/TR/SVG11/feature#");
    return feature.startsWith(prefix) && names.contains(feature.mid(prefix.size()));
}

// The conditions of a <switch>'s child: no extensions are supported, every feature asked for
// must be one drawn here, and a language list holds when it names English or the user's
// language; *byEnglish tells when English alone made it hold (other programs take only the
// user's language).
bool conditionsHold(const XmlNode& node, bool* byEnglish) {
    if (const std::string_view* extensions = node.attribute("requiredExtensions"))
        if (!extensions->empty())
            return false;
    if (const std::string_view* features = node.attribute("requiredFeatures")) {
        const QStringList list =
            QString::fromUtf8(*features).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (list.isEmpty())
            return false;
        for (const QString& feature : list)
            if (!featureSupported(feature))
                return false;
    }
    const std::string_view* languages = node.attribute("systemLanguage");
    if (languages == nullptr)
        return true;
    const QString user = QLocale().name().section(QLatin1Char('_'), 0, 0);
    for (QString language : QString::fromUtf8(*languages).split(QLatin1Char(','))) {
        language = language.trimmed().section(QLatin1Char('-'), 0, 0);
        if (language.compare(user, Qt::CaseInsensitive) == 0)
            return true;
        if (language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
            *byEnglish = true;
    }
    return *byEnglish;
}

} // namespace

// A <switch> draws its first child element whose conditions hold, and nothing else.
void SvgReader::readSwitch(const XmlNode& node, const Context& ctx, const Style& style,
                           const QTransform& ctm) {
    Context inner;
    if (!openGroup(node, ctx, style, ctm, &inner))
        return;
    bool chosen = false;
    for (const auto& child : node.children) {
        if (child->isText())
            continue;
        bool byEnglish = false;
        if (!chosen && child->ns == Ns::Svg && conditionsHold(*child, &byEnglish)) {
            if (byEnglish)
                notes_.add(QStringLiteral("switch children chosen for English, which is not the "
                                          "user's language (other programs may choose another)"));
            readElement(*child, inner, false);
            chosen = true;
        } else if (std::optional<KeptNode> copy = keptCopy(*child)) {
            // The others stay in place, for programs that choose another one.
            keepNode(std::move(*copy), inner, false);
        }
    }
    closeGroup(node, inner, style);
}

} // namespace rvhost::svg
