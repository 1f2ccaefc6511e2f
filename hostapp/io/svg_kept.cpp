#include "svg_kept.h"

#include <algorithm>
#include <string_view>

#include "svg_css.h"
#include "svg_number.h"
#include "svg_style.h"

namespace rvhost::svg {

namespace {

bool among(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Definitions that the document holds as parts of the art that uses them and the writer writes
// again. Paint servers, clip paths, masks and markers are kept as they are unless art uses them
// (dropUsedDefinitions).
bool isModelledDefinition(const XmlNode& element) {
    return element.ns == Ns::Svg && among(element.name, {"image"});
}

bool isResourceDefinition(const KeptNode& node) {
    return node.uri == kSvgNs && among(node.name, {"linearGradient", "radialGradient", "pattern",
                                                   "clipPath", "mask", "marker"});
}

const std::string* idOf(const KeptNode& node) {
    for (const KeptAttribute& a : node.attributes)
        if (a.uri.empty() && a.name == "id")
            return &a.value;
    return nullptr;
}

// Drops the definitions in use from a kept node's definitions; false when the node itself is
// one of them or a <defs> left empty.
bool withoutUsedDefinitions(KeptNode& node, const std::function<bool(const std::string&)>& used) {
    if (isResourceDefinition(node)) {
        const std::string* id = idOf(node);
        return id == nullptr || !used(*id);
    }
    if (node.uri != kSvgNs || node.name != "defs")
        return true;
    std::erase_if(node.children, [&](KeptNode& c) { return !withoutUsedDefinitions(c, used); });
    return !node.children.empty();
}

// The elements that become art.
bool isArtElement(const XmlNode& element) {
    return element.ns == Ns::Svg &&
           among(element.name, {"g", "a", "svg", "switch", "use", "path", "rect", "circle",
                                "ellipse", "line", "polyline", "polygon", "text", "image"});
}

// Attributes without a namespace that the reader reads, or that the writer writes from the
// document, besides the style properties: geometry, placement, conditions, text layout.
bool isReadPlainAttribute(std::string_view name) {
    // Every attribute of every element is looked up: sorted by length first, so that most
    // comparisons end on the lengths without reading the names.
    static constexpr auto shorter = [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    };
    static constexpr std::string_view names[] = {"d",
                                                 "r",
                                                 "x",
                                                 "y",
                                                 "cx",
                                                 "cy",
                                                 "dx",
                                                 "dy",
                                                 "rx",
                                                 "ry",
                                                 "x1",
                                                 "x2",
                                                 "y1",
                                                 "y2",
                                                 "href",
                                                 "style",
                                                 "width",
                                                 "height",
                                                 "points",
                                                 "rotate",
                                                 "version",
                                                 "viewBox",
                                                 "overflow",
                                                 "clip-rule",
                                                 "transform",
                                                 "textLength",
                                                 "lengthAdjust",
                                                 "writing-mode",
                                                 "image-rendering",
                                                 "preserveAspectRatio"};
    static_assert(std::is_sorted(std::begin(names), std::end(names), shorter));
    return std::binary_search(std::begin(names), std::end(names), name, shorter);
}

// A property the document does not hold: kept with the element it was given on. Some are read,
// and kept as well: the filter element stays kept markup, so the saved art names it as the file
// did; paint-order, mix-blend-mode and isolation are written back where the file gave them (on
// a group, in a sheet) instead of on each art that inherits or matches them.
bool isKeptProperty(std::string_view name) {
    return name == "filter" || name == "paint-order" || name == "mix-blend-mode" ||
           name == "isolation" || !isStyleProperty(name);
}

// Ids the writer gives the elements it makes (layers, definitions): an element keeping one
// would share it.
bool isWritersId(std::string_view id) {
    for (std::string_view prefix : {"layer", "rvpaint", "rvuse", "rvclip", "rvmask", "rvpattern"})
        if (id.size() > prefix.size() && id.substr(0, prefix.size()) == prefix &&
            std::all_of(id.begin() + std::ptrdiff_t(prefix.size()), id.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    return false;
}

bool isKeptAttribute(const XmlNode& element, const XmlAttribute& a, KeptId id) {
    if (a.name == "href" && element.is(Ns::Svg, "a"))
        return true; // a link's target: the group is written as the link again
    switch (a.ns) {
    case Ns::None:
        if (a.name == "id")
            return id == KeptId::Keep && !isWritersId(a.value);
        if (isReadPlainAttribute(a.name))
            return false;
        return isKeptProperty(a.name);
    case Ns::XLink:
        return a.name != "href";
    case Ns::Inkscape:
        return a.name != "label" && a.name != "groupmode";
    case Ns::Sodipodi:
        return a.name != "insensitive";
    case Ns::Xml:
        return a.name != "space";
    case Ns::Rovavu:
        return false; // our own: the writer writes them from the document
    case Ns::Svg:
    case Ns::Other:
        break;
    }
    return true;
}

// Whether a style attribute may hold a declaration to keep, found without reading it into
// declarations: most hold only properties the document models. Each declaration starts where
// a piece between semicolons starts, so every declaration's name is the name of such a piece
// (or the piece has no colon); a piece that is not a plain lower-case name, or a comment
// anywhere, leaves it to the full reading.
bool mayKeepDeclarations(std::string_view css) {
    if (css.find("/*") != std::string_view::npos)
        return true;
    size_t pos = 0;
    while (pos < css.size()) {
        size_t end = css.find(';', pos);
        if (end == std::string_view::npos)
            end = css.size();
        const std::string_view piece = trimmed(css.substr(pos, end - pos));
        pos = end + 1;
        if (piece.empty())
            continue;
        const size_t colon = piece.find(':');
        if (colon == std::string_view::npos)
            return true;
        const std::string_view name = trimmed(piece.substr(0, colon));
        if (!std::all_of(name.begin(), name.end(),
                         [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }) ||
            isKeptProperty(name))
            return true;
    }
    return false;
}

KeptAttribute keptAttribute(const XmlAttribute& a) {
    return {a.ns == Ns::Other ? a.uri() : std::string(namespaceUri(a.ns)), a.prefix(),
            std::string(a.name), std::string(a.value)};
}

std::string elementUri(const XmlNode& n) {
    return n.ns == Ns::Other ? n.uri() : std::string(namespaceUri(n.ns));
}

// Elements that other programs draw where they stand (their coordinates are in the user space
// of their parent): foreign content and the art elements a switch kept.
bool isDrawnElement(const KeptNode& n) {
    return n.kind == KeptNode::Kind::Element && n.uri == kSvgNs &&
           among(n.name, {"foreignObject", "g", "a", "svg", "switch", "use", "path", "rect",
                          "circle", "ellipse", "line", "polyline", "polygon", "text", "image"});
}

KeptNode copyOf(const XmlNode& n) {
    KeptNode k;
    if (n.isText()) {
        k.kind = KeptNode::Kind::Text;
        k.text = n.text;
        return k;
    }
    k.uri = elementUri(n);
    k.prefix = n.prefix();
    k.name = n.name;
    k.attributes.reserve(n.attributes.size());
    for (const XmlAttribute& a : n.attributes)
        k.attributes.push_back(keptAttribute(a));
    k.children.reserve(n.children.size() + n.comments().size());
    auto comment = n.comments().begin();
    for (size_t i = 0; i <= n.children.size(); ++i) {
        for (; comment != n.comments().end() && comment->first <= i; ++comment)
            k.children.push_back(
                {KeptNode::Kind::Comment, {}, {}, {}, {}, {}, std::string(comment->second)});
        if (i < n.children.size())
            k.children.push_back(copyOf(*n.children[i]));
    }
    return k;
}

// The prefixes whose namespaces are declared where a kept node is written.
using Scope = std::vector<std::pair<std::string, std::string>>;

bool inScope(const Scope& scope, const std::string& prefix, const std::string& uri) {
    for (auto it = scope.rbegin(); it != scope.rend(); ++it)
        if (it->first == prefix)
            return it->second == uri;
    return false;
}

QString qualified(const std::string& prefix, const std::string& name) {
    return QString::fromStdString(prefix.empty() ? name : prefix + ":" + name);
}

void declare(QXmlStreamWriter& xml, Scope& scope, const std::string& prefix,
             const std::string& uri) {
    if (inScope(scope, prefix, uri))
        return;
    xml.writeAttribute(prefix.empty() ? QStringLiteral("xmlns") : qualified("xmlns", prefix),
                       QString::fromStdString(uri));
    scope.emplace_back(prefix, uri);
}

// The writer's own declarations on the root element.
Scope writerScope(const KeptMarkup* documentKept) {
    Scope scope = {{"", kSvgNs},
                   {"xml", namespaceUri(Ns::Xml)},
                   {"inkscape", kInkscapeNs},
                   {"sodipodi", kSodipodiNs},
                   {"xlink", kXLinkNs},
                   {"rv", kRovavuNs}};
    if (documentKept != nullptr)
        scope.insert(scope.end(), documentKept->namespaces.begin(), documentKept->namespaces.end());
    return scope;
}

// An attribute as the file named it; an attribute of a namespace the scope does not hold gets
// its declaration on the element first (attributes without a prefix have no namespace).
void writeAttribute(QXmlStreamWriter& xml, Scope& scope, const KeptAttribute& a) {
    // The stream writer drops a zero-width no-break space that begins what it writes: a name
    // that begins with one would come out as another attribute's (a second "height").
    if (a.prefix.empty() && a.name.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return;
    const QString value = QString::fromStdString(a.value);
    // A prefix the element already uses for another namespace (the writer's xlink, say) is not
    // taken over: the attribute gets a prefix made up for it, as one without a prefix does.
    const bool taken = !a.prefix.empty() && a.prefix != "xml" &&
                       std::any_of(scope.begin(), scope.end(),
                                   [&](const auto& d) { return d.first == a.prefix; }) &&
                       !inScope(scope, a.prefix, a.uri);
    if (!a.uri.empty() && (a.prefix.empty() || taken)) {
        xml.writeAttribute(QString::fromStdString(a.uri), QString::fromStdString(a.name), value);
        return;
    }
    if (!a.uri.empty() && !a.prefix.empty() && a.prefix != "xml")
        declare(xml, scope, a.prefix, a.uri);
    xml.writeAttribute(qualified(a.prefix, a.name), value);
}

using Links = std::map<std::string, std::string>;

void writeNode(QXmlStreamWriter& xml, Scope& scope, const KeptNode& node, const Links& links) {
    switch (node.kind) {
    case KeptNode::Kind::Text:
        xml.writeCharacters(QString::fromStdString(node.text));
        return;
    case KeptNode::Kind::Comment:
        xml.writeComment(QString::fromStdString(node.text));
        return;
    case KeptNode::Kind::Element:
        break;
    }
    const size_t depth = scope.size();
    xml.writeStartElement(qualified(node.prefix, node.name));
    declare(xml, scope, node.prefix, node.uri);
    const bool picture = node.uri == kSvgNs && node.name == "feImage" && !links.empty();
    for (const KeptAttribute& a : node.attributes) {
        const auto link = picture && a.name == "href" ? links.find(a.value) : links.end();
        if (link == links.end()) {
            writeAttribute(xml, scope, a);
            continue;
        }
        KeptAttribute moved = a;
        moved.value = link->second;
        writeAttribute(xml, scope, moved);
    }
    // Indentation would add to the content of an element that holds character data.
    const bool formatting = xml.autoFormatting();
    if (std::any_of(node.children.begin(), node.children.end(),
                    [](const KeptNode& c) { return c.kind == KeptNode::Kind::Text; }))
        xml.setAutoFormatting(false);
    for (const KeptNode& c : node.children)
        writeNode(xml, scope, c, links);
    xml.writeEndElement();
    xml.setAutoFormatting(formatting);
    scope.resize(depth);
}

} // namespace

bool isKeptElement(const XmlNode& element) {
    if (element.isText())
        return false;
    if (element.is(Ns::Svg, "style"))
        return true;
    return !isArtElement(element) && !isModelledDefinition(element);
}

std::optional<KeptNode> keptCopy(const XmlNode& element, const std::set<const XmlNode*>* alsoKept) {
    if (!element.is(Ns::Svg, "defs"))
        return copyOf(element);
    KeptNode k = copyOf(element);
    k.children.clear();
    for (const auto& c : element.children) {
        const bool named = alsoKept != nullptr && alsoKept->count(c.get()) > 0;
        if (c->isText() || (!isKeptElement(*c) && !named))
            continue;
        if (named) {
            k.children.push_back(copyOf(*c));
            continue;
        }
        if (std::optional<KeptNode> child = keptCopy(*c, alsoKept))
            k.children.push_back(std::move(*child));
    }
    if (k.children.empty())
        return std::nullopt;
    return k;
}

void keptExtent(const KeptMarkup& kept, qint64* elements, int* depth) {
    *elements = 0;
    *depth = 0;
    std::vector<std::pair<const KeptNode*, int>> todo;
    for (const KeptMarkup::Placed& p : kept.children)
        todo.emplace_back(&p.node, 1);
    while (!todo.empty()) {
        const auto [node, level] = todo.back();
        todo.pop_back();
        if (node->kind != KeptNode::Kind::Element)
            continue;
        ++*elements;
        *depth = std::max(*depth, level);
        for (const KeptNode& c : node->children)
            todo.emplace_back(&c, level + 1);
    }
}

void dropUsedDefinitions(KeptMarkup& kept, const std::function<bool(const std::string&)>& used) {
    std::erase_if(kept.children,
                  [&](KeptMarkup::Placed& p) { return !withoutUsedDefinitions(p.node, used); });
}

std::shared_ptr<const KeptMarkup> foreignContentOf(const XmlNode& element) {
    KeptMarkup kept;
    for (const XmlAttribute& a : element.attributes)
        if (a.ns == Ns::Other || a.ns == Ns::Inkscape || a.ns == Ns::Sodipodi)
            kept.attributes.push_back(keptAttribute(a));
    for (const auto& c : element.children)
        if (!c->isText() && c->ns != Ns::Svg)
            kept.children.push_back({UINT32_MAX, copyOf(*c)});
    return kept.empty() ? nullptr : std::make_shared<const KeptMarkup>(std::move(kept));
}

void keepAttributes(const XmlNode& element, KeptId id, KeptMarkup& kept) {
    for (const XmlAttribute& a : element.attributes) {
        if (a.ns == Ns::None && a.name == "style") {
            if (!mayKeepDeclarations(a.value))
                continue;
            for (const CssDeclaration& d : parseDeclarations(a.value))
                if (isKeptProperty(d.name))
                    kept.declarations.emplace_back(d.name,
                                                   d.important ? d.value + " !important" : d.value);
            continue;
        }
        if (isKeptAttribute(element, a, id))
            kept.attributes.push_back(keptAttribute(a));
    }
}

std::vector<std::pair<std::string, std::string>> declaredNamespaces(const XmlNode& root) {
    const Scope own = writerScope(nullptr);
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<const XmlNode*> todo{&root};
    while (!todo.empty()) {
        const XmlNode* n = todo.back();
        todo.pop_back();
        for (const auto& declaration : n->namespaces()) {
            if (declaration.first.empty())
                continue;
            const auto samePrefix = [&](const auto& d) { return d.first == declaration.first; };
            if (std::none_of(own.begin(), own.end(), samePrefix) &&
                std::none_of(found.begin(), found.end(), samePrefix))
                found.emplace_back(declaration.first, declaration.second);
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            if (!(*it)->isText())
                todo.push_back(it->get());
    }
    return found;
}

KeptWriter::KeptWriter(QXmlStreamWriter& xml, const KeptMarkup* documentKept)
    : xml_(xml), root_(writerScope(documentKept)), documentKept_(documentKept) {}

void KeptWriter::prolog() {
    if (documentKept_ != nullptr)
        for (const std::string& text : documentKept_->prolog)
            xml_.writeComment(QString::fromStdString(text));
}

void KeptWriter::rootNamespaces() {
    if (documentKept_ == nullptr)
        return;
    for (const auto& [prefix, uri] : documentKept_->namespaces)
        xml_.writeAttribute(qualified("xmlns", prefix), QString::fromStdString(uri));
}

void KeptWriter::attributes(const KeptMarkup* kept,
                            const std::function<bool(const KeptAttribute&)>& skip) {
    if (kept == nullptr)
        return;
    Scope scope = root_;
    for (const KeptAttribute& a : kept->attributes)
        if (!skip || !skip(a))
            writeAttribute(xml_, scope, a);
}

void KeptWriter::node(const KeptNode& node) {
    Scope scope = root_;
    writeNode(xml_, scope, node, links_);
}

void KeptWriter::childrenUpTo(const KeptMarkup* kept, size_t& next, uint32_t child) {
    if (kept == nullptr)
        return;
    for (; next < kept->children.size() && kept->children[next].before <= child; ++next) {
        const KeptNode& n = kept->children[next].node;
        if (!isDrawnElement(n) || isIdentity(kept->space)) {
            node(n);
            continue;
        }
        // Drawn where the file drew it: in the user space it had, before the transform of its own.
        KeptNode placed = n;
        const auto own = std::find_if(
            placed.attributes.begin(), placed.attributes.end(),
            [](const KeptAttribute& a) { return a.uri.empty() && a.name == "transform"; });
        const std::string space = spaceText(kept->space);
        if (own == placed.attributes.end())
            placed.attributes.push_back({"", "", "transform", space});
        else
            own->value = space + " " + own->value;
        node(placed);
    }
}

bool isIdentity(const std::array<double, 6>& space) {
    return space == std::array<double, 6>{1, 0, 0, 1, 0, 0};
}

std::string spaceText(const std::array<double, 6>& m) {
    std::string out = "matrix(";
    for (size_t i = 0; i < m.size(); ++i)
        out += (i > 0 ? " " : "") + formatNumber(m[i]);
    return out + ")";
}

std::string keptStyle(const KeptMarkup* kept, bool (*written)(std::string_view name)) {
    std::string style;
    if (kept == nullptr)
        return style;
    for (const auto& [name, value] : kept->declarations)
        if (written == nullptr || !written(name))
            style += (style.empty() ? "" : ";") + name + ":" + value;
    return style;
}

} // namespace rvhost::svg
