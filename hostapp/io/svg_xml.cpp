#include "svg_xml.h"

#include <QXmlStreamReader>

#include "work_ticker.h"

namespace rvhost::svg {

namespace {

Ns namespaceOf(QStringView uri) {
    if (uri.isEmpty())
        return Ns::None;
    if (uri == QLatin1String(kSvgNs))
        return Ns::Svg;
    if (uri == QLatin1String(kXLinkNs))
        return Ns::XLink;
    if (uri == QLatin1String(kInkscapeNs))
        return Ns::Inkscape;
    if (uri == QLatin1String(kSodipodiNs))
        return Ns::Sodipodi;
    if (uri == QLatin1String(kRovavuNs))
        return Ns::Rovavu;
    if (uri == QLatin1String("http://www.w3.org/XML/1998/namespace"))
        return Ns::Xml;
    return Ns::Other;
}

QString at(const QXmlStreamReader& r, const QString& what) {
    return QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(what);
}

} // namespace

const std::string* XmlNode::attribute(Ns n, std::string_view local) const {
    for (const auto& a : attributes)
        if (a.ns == n && a.name == local)
            return &a.value;
    return nullptr;
}

void adoptSvgNamespace(XmlNode& root) {
    std::vector<XmlNode*> todo{&root};
    while (!todo.empty()) {
        XmlNode* n = todo.back();
        todo.pop_back();
        if (!n->isText() && n->ns == Ns::None)
            n->ns = Ns::Svg;
        for (auto& c : n->children)
            todo.push_back(c.get());
    }
}

XmlResult readXml(const QByteArray& data, const XmlLimits& limits) {
    XmlResult result;
    QXmlStreamReader r(data);
    std::vector<XmlNode*> stack;
    std::unique_ptr<XmlNode> root;
    qint64 elements = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are where "billion laughs" documents hide; SVG needs at most a few.
            if (r.entityDeclarations().size() > limits.maxEntityDeclarations) {
                result.error = at(r, QStringLiteral("too many entity declarations"));
                return result;
            }
            break;
        case QXmlStreamReader::StartElement: {
            if (!workGoesOn()) {
                result.error = QStringLiteral("cancelled");
                return result;
            }
            if (int(stack.size()) >= limits.maxDepth) {
                result.error =
                    at(r, QStringLiteral("elements nested more than %1 deep").arg(limits.maxDepth));
                return result;
            }
            if (++elements > limits.maxElements) {
                result.error =
                    at(r, QStringLiteral("more than %1 elements").arg(limits.maxElements));
                return result;
            }
            auto node = std::make_unique<XmlNode>();
            node->ns = namespaceOf(r.namespaceUri());
            node->name = r.name().toUtf8().toStdString();
            node->line = r.lineNumber();
            const auto attrs = r.attributes();
            node->attributes.reserve(size_t(attrs.size()));
            for (const auto& a : attrs)
                node->attributes.push_back({namespaceOf(a.namespaceUri()),
                                            a.name().toUtf8().toStdString(),
                                            a.value().toUtf8().toStdString()});
            XmlNode* raw = node.get();
            if (stack.empty())
                root = std::move(node);
            else
                stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            if (stack.empty())
                break;
            // Indentation is dropped, except inside texts where it separates words.
            const std::string& parent = stack.back()->name;
            if (r.isWhitespace() && parent != "text" && parent != "tspan")
                break;
            auto text = std::make_unique<XmlNode>();
            text->text = r.text().toUtf8().toStdString();
            text->line = r.lineNumber();
            stack.back()->children.push_back(std::move(text));
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError()) {
        result.error = at(r, r.errorString());
        return result;
    }
    if (!root) {
        result.error = QStringLiteral("the file has no elements");
        return result;
    }
    result.root = std::move(root);
    return result;
}

} // namespace rvhost::svg
