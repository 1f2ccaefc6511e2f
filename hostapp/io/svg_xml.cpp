#include "svg_xml.h"

#include <QXmlStreamReader>
#include <tuple>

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

std::string utf8(QStringView s) {
    return s.toUtf8().toStdString();
}

// The spellings met so far, so that names spelt alike share one.
class Spellings {
  public:
    std::shared_ptr<const XmlSpelling> of(Ns ns, QStringView prefix, QStringView uri) {
        if (prefix.isEmpty() && ns != Ns::Other)
            return nullptr;
        const QStringView other = ns == Ns::Other ? uri : QStringView();
        for (const auto& [p, u, spelling] : seen_)
            if (p == prefix && u == other)
                return spelling;
        auto made = std::make_shared<const XmlSpelling>(XmlSpelling{utf8(prefix), utf8(other)});
        seen_.emplace_back(prefix.toString(), other.toString(), made);
        return made;
    }

  private:
    std::vector<std::tuple<QString, QString, std::shared_ptr<const XmlSpelling>>> seen_;
};

QString at(const QXmlStreamReader& r, const QString& what) {
    return QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(what);
}

} // namespace

const std::string& prefixOf(const std::shared_ptr<const XmlSpelling>& spelling) {
    static const std::string none;
    return spelling ? spelling->prefix : none;
}

const std::string& otherUriOf(const std::shared_ptr<const XmlSpelling>& spelling) {
    static const std::string none;
    return spelling ? spelling->uri : none;
}

const char* namespaceUri(Ns ns) {
    switch (ns) {
    case Ns::Svg:
        return kSvgNs;
    case Ns::XLink:
        return kXLinkNs;
    case Ns::Inkscape:
        return kInkscapeNs;
    case Ns::Sodipodi:
        return kSodipodiNs;
    case Ns::Rovavu:
        return kRovavuNs;
    case Ns::Xml:
        return "http://www.w3.org/XML/1998/namespace";
    case Ns::None:
    case Ns::Other:
        break;
    }
    return "";
}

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
    Spellings spellings;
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
            node->name = utf8(r.name());
            node->line = r.lineNumber();
            node->spelling = spellings.of(node->ns, r.prefix(), r.namespaceUri());
            for (const auto& d : r.namespaceDeclarations())
                node->namespaces.emplace_back(utf8(d.prefix()), utf8(d.namespaceUri()));
            const auto attrs = r.attributes();
            node->attributes.reserve(size_t(attrs.size()));
            for (const auto& a : attrs) {
                const Ns ns = namespaceOf(a.namespaceUri());
                node->attributes.push_back({ns, utf8(a.name()), utf8(a.value()),
                                            spellings.of(ns, a.prefix(), a.namespaceUri())});
            }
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
        case QXmlStreamReader::Comment:
            if (!stack.empty())
                stack.back()->comments.emplace_back(stack.back()->children.size(), utf8(r.text()));
            else if (!root)
                result.prolog.push_back(utf8(r.text()));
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
