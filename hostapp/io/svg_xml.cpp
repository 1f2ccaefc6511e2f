#include "svg_xml.h"

#include <QStringDecoder>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <deque>

#include "parallel.h"
#include "svg_xml_entities.h"

#include "work_ticker.h"

namespace rvhost::svg {

struct XmlStorage {
    QByteArray bytes; // parsed in place: the names and values are in it
    // The document pugixml made when it had to convert the text to another buffer of its own
    // (an encoding it detected without a declaration), whose strings the views then point into.
    std::unique_ptr<pugi::xml_document> converted;
    std::deque<XmlSpelling> spellings; // stable addresses
};

namespace {

Ns namespaceOf(std::string_view uri) {
    if (uri.empty())
        return Ns::None;
    if (uri == kSvgNs)
        return Ns::Svg;
    if (uri == kXLinkNs)
        return Ns::XLink;
    if (uri == kInkscapeNs)
        return Ns::Inkscape;
    if (uri == kSodipodiNs)
        return Ns::Sodipodi;
    if (uri == kRovavuNs)
        return Ns::Rovavu;
    if (uri == "http://www.w3.org/XML/1998/namespace")
        return Ns::Xml;
    return Ns::Other;
}

// Line numbers of byte offsets, from where the lines of the file start (found before parsing
// in place changes the bytes).
class Lines {
  public:
    explicit Lines(const QByteArray& data) {
        const char* begin = data.constData();
        const char* end = begin + data.size();
        for (const char* p = begin;
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr; ++p)
            breaks_.push_back(p - begin);
    }
    qint64 at(std::ptrdiff_t offset) const {
        return qint64(std::upper_bound(breaks_.begin(), breaks_.end(), offset - 1) -
                      breaks_.begin()) +
               1;
    }

  private:
    std::vector<std::ptrdiff_t> breaks_;
};

QString at(qint64 line, const QString& what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool allSpace(const char* s) {
    for (; *s != 0; ++s)
        if (!isXmlSpace(*s))
            return false;
    return true;
}

// The namespaces an element declares, and those of its parent scope. Elements that declare none
// share their parent's scope.
struct Scope {
    const Scope* parent = nullptr;
    struct Binding {
        std::string_view prefix; // empty: the default namespace
        std::string_view uri;
        Ns ns;
        const XmlSpelling* spelling; // of the names spelt with the prefix
    };
    std::vector<Binding> bindings;

    const Binding* lookup(std::string_view prefix) const {
        for (const Scope* s = this; s != nullptr; s = s->parent)
            for (auto it = s->bindings.rbegin(); it != s->bindings.rend(); ++it)
                if (it->prefix == prefix)
                    return &*it;
        return nullptr;
    }
};

// How the file spelt a name: null for a name without a prefix in a known namespace.
const XmlSpelling* spellingOf(Ns ns, std::string_view prefix, std::string_view uri,
                              std::deque<XmlSpelling>& spellings) {
    if (prefix.empty() && ns != Ns::Other)
        return nullptr;
    spellings.push_back({std::string(prefix), ns == Ns::Other ? std::string(uri) : std::string()});
    return &spellings.back();
}

bool isNamespaceDeclaration(std::string_view name) {
    return name == "xmlns" || name.compare(0, 6, "xmlns:") == 0;
}

std::string_view localName(std::string_view qualified) {
    const size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Builds the element tree from pugixml's in two passes: one walk in document order that checks
// the depth and element limits and makes the nodes, then the names and attributes of the
// elements copied and resolved on every core.
class TreeBuilder {
  public:
    TreeBuilder(const char* buffer, const Lines& lines, const XmlLimits& limits,
                XmlStorage& storage)
        : buffer_(buffer), lines_(lines), limits_(limits), storage_(storage) {
        constexpr std::string_view kXml = "http://www.w3.org/XML/1998/namespace";
        scopes_.push_back(
            {nullptr,
             {{"xml", kXml, Ns::Xml, spellingOf(Ns::Xml, "xml", kXml, storage_.spellings)}}});
    }
    std::unique_ptr<XmlNode> build(const pugi::xml_document& doc);
    const QString& error() const { return error_; }
    qint64 errorLine() const { return errorLine_; }
    // Whether the error is that of the last element in reading order.
    bool failedOnLastElement() const { return failedOnLast_; }

  private:
    // An element whose name and attributes are still to be filled in.
    struct Pending {
        pugi::xml_node source;
        XmlNode* node;
        const Scope* scope;
    };

    qint64 lineOf(const char* p) const { return lines_.at(p - buffer_); }
    QString failure(const char* p, const QString& what) const { return at(lineOf(p), what); }
    bool fail(const char* p, const QString& what) {
        if (error_.isEmpty()) {
            error_ = failure(p, what);
            errorLine_ = lineOf(p);
        }
        return false;
    }
    pugi::xml_node rootElement(const pugi::xml_document& doc);
    bool makeNodes(const pugi::xml_node& root, XmlNode& top);
    const Scope* scopeOf(const pugi::xml_node& element, const Scope* parent);
    std::unique_ptr<XmlNode> textNode(const pugi::xml_node& data,
                                      const pugi::xml_node& parent) const;
    // Empty, or why the element cannot be read.
    QString fill(const Pending& p) const;
    QString duplicates(const pugi::xml_node& element, const XmlNode& node) const;
    bool fillAll();

    const char* buffer_;
    const Lines& lines_;
    const XmlLimits& limits_;
    XmlStorage& storage_;
    QString error_;
    qint64 errorLine_ = 0;
    bool failedOnLast_ = false;
    std::deque<Scope> scopes_; // stable addresses
    std::vector<Pending> pending_;
};

const Scope* TreeBuilder::scopeOf(const pugi::xml_node& element, const Scope* parent) {
    Scope own{parent, {}};
    for (const pugi::xml_attribute& a : element.attributes()) {
        const std::string_view name = a.name();
        std::string_view prefix;
        if (name.size() > 6 && name.compare(0, 6, "xmlns:") == 0)
            prefix = name.substr(6);
        else if (name != "xmlns")
            continue;
        const std::string_view uri = a.value();
        const Ns ns = namespaceOf(uri);
        own.bindings.push_back({prefix, uri, ns, spellingOf(ns, prefix, uri, storage_.spellings)});
    }
    if (own.bindings.empty())
        return parent;
    scopes_.push_back(std::move(own));
    return &scopes_.back();
}

// Where the start tag ends (its '>'), the position a reader that streams is at when it reports
// the element. pugixml ended the name or the last value with a zero in place; only spaces and a
// '/' come between that and the '>' (which the zero replaced when nothing came between).
const char* tagEnd(const pugi::xml_node& element) {
    const pugi::xml_attribute last = element.last_attribute();
    const char* p = last ? last.value() : element.name();
    p += std::strlen(p);
    const char* q = p + 1;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '/')
        ++q;
    return *q == '>' ? q : p;
}

QString TreeBuilder::fill(const Pending& p) const {
    const pugi::xml_node& element = p.source;
    XmlNode& node = *p.node;
    const char* tag = element.name();
    node.line = lineOf(tagEnd(element));
    const std::string_view qname = tag;
    const size_t colon = qname.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? "" : qname.substr(0, colon);
    const Scope::Binding* b = p.scope->lookup(prefix);
    if (b == nullptr && !prefix.empty())
        return at(node.line, QStringLiteral("Namespace prefix '%1' not declared")
                                 .arg(QString::fromUtf8(prefix.data(), qsizetype(prefix.size()))));
    node.ns = b != nullptr ? b->ns : Ns::None;
    node.name = localName(qname);
    node.spelling = b != nullptr ? b->spelling : nullptr;
    size_t count = 0;
    for (const pugi::xml_attribute& a : element.attributes())
        count += isNamespaceDeclaration(a.name()) ? 0 : 1;
    node.attributes.reserve(count);
    for (const pugi::xml_attribute& a : element.attributes()) {
        const std::string_view name = a.name();
        if (isNamespaceDeclaration(name)) {
            node.ownExtras().namespaces.emplace_back(
                name.size() > 6 ? name.substr(6) : std::string_view(), a.value());
            continue;
        }
        const size_t c = name.find(':');
        Ns ns = Ns::None;
        const XmlSpelling* spelling = nullptr;
        if (c != std::string_view::npos) {
            const Scope::Binding* ab = p.scope->lookup(name.substr(0, c));
            if (ab == nullptr)
                return at(node.line, QStringLiteral("Namespace prefix '%1' not declared")
                                         .arg(QString::fromUtf8(name.data(), qsizetype(c))));
            ns = ab->ns;
            spelling = ab->spelling;
        }
        node.attributes.push_back({ns, localName(name), a.value(), spelling});
    }
    return duplicates(element, node);
}

QString TreeBuilder::duplicates(const pugi::xml_node& element, const XmlNode& node) const {
    const auto& attrs = node.attributes;
    auto same = [](const XmlAttribute& a, const XmlAttribute& b) {
        return a.ns == b.ns && a.name == b.name;
    };
    const XmlAttribute* twice = nullptr;
    if (attrs.size() <= 16) {
        for (size_t i = 0; i < attrs.size() && twice == nullptr; ++i)
            for (size_t j = i + 1; j < attrs.size(); ++j)
                if (same(attrs[i], attrs[j])) {
                    twice = &attrs[i];
                    break;
                }
    } else {
        std::vector<const XmlAttribute*> sorted;
        sorted.reserve(attrs.size());
        for (const auto& a : attrs)
            sorted.push_back(&a);
        std::sort(sorted.begin(), sorted.end(), [](const XmlAttribute* a, const XmlAttribute* b) {
            return a->ns != b->ns ? a->ns < b->ns : a->name < b->name;
        });
        const auto it = std::adjacent_find(sorted.begin(), sorted.end(),
                                           [&](auto* a, auto* b) { return same(*a, *b); });
        if (it != sorted.end())
            twice = *it;
    }
    if (twice == nullptr)
        return {};
    return failure(element.name(),
                   QStringLiteral("Attribute '%1' redefined.")
                       .arg(QString::fromUtf8(twice->name.data(), qsizetype(twice->name.size()))));
}

std::unique_ptr<XmlNode> TreeBuilder::textNode(const pugi::xml_node& data,
                                               const pugi::xml_node& parent) const {
    // Indentation is dropped, except inside texts where it separates words.
    const char* value = data.value();
    const std::string_view parentName = localName(parent.name());
    if (data.type() == pugi::node_pcdata && allSpace(value) && parentName != "text" &&
        parentName != "tspan")
        return nullptr;
    auto text = std::make_unique<XmlNode>();
    text->text = value;
    text->line = lineOf(value);
    return text;
}

pugi::xml_node TreeBuilder::rootElement(const pugi::xml_document& doc) {
    pugi::xml_node root;
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_element && !root) {
            root = n;
        } else if (n.type() == pugi::node_element ||
                   (n.type() == pugi::node_pcdata && !allSpace(n.value())) ||
                   n.type() == pugi::node_cdata) {
            fail(n.type() == pugi::node_element ? n.name() : n.value(),
                 QStringLiteral("Extra content at end of document."));
            return {};
        }
    }
    if (!root && error_.isEmpty())
        error_ = QStringLiteral("the file has no elements");
    return root;
}

// Depth first without recursion: the depth limit is checked here, not by the stack.
bool TreeBuilder::makeNodes(const pugi::xml_node& rootSource, XmlNode& root) {
    struct Open {
        pugi::xml_node source;
        XmlNode* node;
        const Scope* scope;
        pugi::xml_node next; // the child to read next
    };
    std::vector<Open> stack;
    qint64 elements = 0;
    auto enter = [&](const pugi::xml_node& element, XmlNode* node, const Scope* parent) {
        if (!workGoesOn()) {
            error_ = QStringLiteral("cancelled");
            return false;
        }
        if (int(stack.size()) >= limits_.maxDepth)
            return fail(element.name(),
                        QStringLiteral("elements nested more than %1 deep").arg(limits_.maxDepth));
        if (++elements > limits_.maxElements)
            return fail(element.name(),
                        QStringLiteral("more than %1 elements").arg(limits_.maxElements));
        const Scope* scope = scopeOf(element, parent);
        pending_.push_back({element, node, scope});
        stack.push_back({element, node, scope, element.first_child()});
        return true;
    };
    if (!enter(rootSource, &root, &scopes_.front()))
        return false;
    while (!stack.empty()) {
        Open& top = stack.back();
        if (!top.next) {
            stack.pop_back();
            continue;
        }
        const pugi::xml_node child = top.next;
        top.next = child.next_sibling();
        XmlNode* parent = top.node;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (auto text = textNode(child, top.source))
                parent->children.push_back(std::move(text));
            continue;
        }
        if (child.type() == pugi::node_comment) {
            // Kept apart from the children (see XmlNode::comments).
            parent->ownExtras().comments.emplace_back(parent->children.size(), child.value());
            continue;
        }
        if (child.type() != pugi::node_element)
            continue;
        const Scope* scope = top.scope;
        auto node = std::make_unique<XmlNode>();
        XmlNode* raw = node.get();
        parent->children.push_back(std::move(node));
        if (!enter(child, raw, scope))
            return false;
    }
    return true;
}

// The elements in pieces of consecutive ones; the first failure in document order is the one
// reported, as a reader that streams would.
bool TreeBuilder::fillAll() {
    constexpr size_t kPiece = 2048;
    const int pieces = int((pending_.size() + kPiece - 1) / kPiece);
    struct Failure {
        QString message;
        qint64 line = 0;
        bool last = false;
    };
    std::vector<Failure> errors(static_cast<size_t>(pieces));
    runInParallel(pieces, 0, [&](int piece) {
        const size_t end = std::min(pending_.size(), size_t(piece + 1) * kPiece);
        for (size_t i = size_t(piece) * kPiece; i < end; ++i) {
            Failure& f = errors[size_t(piece)];
            f.message = fill(pending_[i]);
            f.line = pending_[i].node->line;
            f.last = i + 1 == pending_.size();
            if (!f.message.isEmpty())
                return;
        }
    });
    for (const Failure& f : errors)
        if (!f.message.isEmpty()) {
            error_ = f.message;
            errorLine_ = f.line;
            failedOnLast_ = f.last;
            return false;
        }
    return true;
}

std::unique_ptr<XmlNode> TreeBuilder::build(const pugi::xml_document& doc) {
    const pugi::xml_node source = rootElement(doc);
    if (!source)
        return nullptr;
    auto root = std::make_unique<XmlNode>();
    if (!makeNodes(source, *root) || !fillAll())
        return nullptr;
    return root;
}

// The offset of the first byte that is not part of valid UTF-8; -1 when all are.
qsizetype invalidUtf8(const QByteArray& data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n;) {
        // Runs of ASCII eight bytes at a time.
        uint64_t word = 0;
        if (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        const unsigned c = p[i];
        const int more = c < 0x80         ? 0
                         : (c >> 5) == 6  ? 1
                         : (c >> 4) == 14 ? 2
                         : (c >> 3) == 30 ? 3
                                          : -1;
        if (more < 0 || (more > 0 && i + more >= n))
            return i;
        for (int k = 1; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += more + 1;
    }
    return -1;
}

// Whether XML allows the code point in a document (a character or a character reference).
bool xmlCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point a character reference (&#N; or &#xN;) at `at` names; 0 when it is not one
// (0 is no XML character either).
uint32_t referencedCharacter(const char* p, qsizetype at, qsizetype n) {
    qsizetype i = at + 2;
    const bool hex = i < n && p[i] == 'x';
    i += hex ? 1 : 0;
    uint64_t value = 0;
    const qsizetype first = i;
    for (; i < n && i - first < 9; ++i) {
        const char c = p[i];
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
    }
    if (i == first || i >= n || p[i] != ';' || value > 0x10FFFF)
        return 0;
    return uint32_t(value);
}

// The offset of the first character XML does not allow in a document (control characters, the
// two non-characters U+FFFE and U+FFFF, or a character reference to one of those); -1 when
// there is none. The writer could not write such a character back.
qsizetype invalidXmlCharacter(const QByteArray& data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (qsizetype i = 0; i < n;) {
        // Runs of eight bytes with no control character, no '&' and nothing beyond ASCII (the
        // test may see one where there is none; the bytes are then looked at one by one).
        if (i + 8 <= n) {
            uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            const uint64_t amp = w ^ (kOnes * '&');
            if (((((w - kOnes * 0x20) & ~w) | ((amp - kOnes) & ~amp) | w) & kHighs) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned c = p[i];
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return i;
        if (c == 0xEF && i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF))
            return i;
        if (c == '&' && i + 1 < n && p[i + 1] == '#' &&
            !xmlCharacter(referencedCharacter(data.constData(), i, n)))
            return i;
        ++i;
    }
    return -1;
}

// The encoding the text declares in its XML declaration; empty when it declares none.
QByteArray declaredEncoding(const QByteArray& data) {
    if (!data.startsWith("<?xml"))
        return {};
    const QByteArray head = data.left(data.indexOf("?>"));
    const qsizetype e = head.indexOf("encoding");
    if (e < 0)
        return {};
    const qsizetype open = head.indexOf('=', e);
    if (open < 0 || open + 2 > head.size())
        return {};
    qsizetype start = open + 1;
    while (start < head.size() && isXmlSpace(head[start]))
        ++start;
    if (start >= head.size() || (head[start] != '"' && head[start] != '\''))
        return {};
    const qsizetype close = head.indexOf(head[start], start + 1);
    return close < 0 ? QByteArray() : head.mid(start + 1, close - start - 1);
}

// Text in another encoding (a byte order mark of UTF-16 or UTF-32, a declared encoding other
// than UTF-8) becomes UTF-8 first, so that it is parsed in place and its lines count as written.
// False when it stays as it is (UTF-8, or an encoding Qt does not know).
bool transcodeToUtf8(QByteArray& data) {
    if (const auto bom = QStringConverter::encodingForData(data);
        bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decode(*bom);
        data = QString(decode(data)).toUtf8();
        return true;
    }
    const QByteArray name = declaredEncoding(data);
    if (name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        name.compare("UTF8", Qt::CaseInsensitive) == 0)
        return false;
    QStringDecoder decode(name.constData());
    if (!decode.isValid())
        return false;
    data = QString(decode(data)).toUtf8();
    return true;
}

// Where the text starts and ends, seen before pugixml parses it in place (it writes into it).
struct Extent {
    qsizetype first = 0; // the first byte that is not a space
    qsizetype end = 0;   // after the last byte that is not a space
    bool markupFirst = false;

    explicit Extent(const QByteArray& data) {
        while (first < data.size() && isXmlSpace(data[first]))
            ++first;
        end = data.size();
        while (end > first && isXmlSpace(data[end - 1]))
            --end;
        markupFirst =
            first < data.size() && (data[first] == '<' || data.startsWith("\xEF\xBB\xBF"));
    }
};

// Why pugixml stopped, in the words of a reader that streams: a file cut short (or holding no
// element) ends too early.
QString parseError(const pugi::xml_parse_result& parsed, const Extent& extent, qsizetype size,
                   const Lines& lines) {
    if (extent.first == size)
        return at(1, QStringLiteral("Premature end of document."));
    if (!extent.markupFirst)
        return at(lines.at(extent.first), QStringLiteral("Start tag expected."));
    if (parsed.status == pugi::status_no_document_element ||
        (parsed.offset >= extent.end - 1 && parsed.status != pugi::status_out_of_memory))
        return at(lines.at(size), QStringLiteral("Premature end of document."));
    return at(lines.at(parsed.offset), QString::fromUtf8(parsed.description()));
}

} // namespace

const std::string& prefixOf(const XmlSpelling* spelling) {
    static const std::string none;
    return spelling != nullptr ? spelling->prefix : none;
}

const std::string& otherUriOf(const XmlSpelling* spelling) {
    static const std::string none;
    return spelling != nullptr ? spelling->uri : none;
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

namespace {
const XmlNodeExtras kNoExtras;
} // namespace

const std::vector<std::pair<size_t, std::string_view>>& XmlNode::comments() const {
    return (extras ? *extras : kNoExtras).comments;
}

const std::vector<std::pair<std::string_view, std::string_view>>& XmlNode::namespaces() const {
    return (extras ? *extras : kNoExtras).namespaces;
}

const std::vector<std::shared_ptr<const CssBlock>>& XmlNode::sheetRules() const {
    return (extras ? *extras : kNoExtras).sheetRules;
}

XmlNodeExtras& XmlNode::ownExtras() {
    if (!extras)
        extras = std::make_unique<XmlNodeExtras>();
    return *extras;
}

const std::string_view* XmlNode::attribute(Ns n, std::string_view local) const {
    for (const auto& a : attributes)
        if (a.ns == n && a.name == local)
            return &a.value;
    return nullptr;
}

void adoptSvgNamespace(XmlNode& root) {
    // A work list takes the place of recursion, so deep trees cost no call stack. The order of the
    // visits does not matter.
    std::vector<XmlNode*> todo{&root};
    while (!todo.empty()) {
        XmlNode* n = todo.back();
        todo.pop_back();
        // Text runs also carry None and are left alone, as are attributes and elements that
        // already have a namespace.
        if (!n->isText() && n->ns == Ns::None)
            n->ns = Ns::Svg;
        for (auto& c : n->children)
            todo.push_back(c.get());
    }
}

XmlResult readXml(QByteArray data, const XmlLimits& limits) {
    XmlResult result;
    result.error = expandEntities(data, limits);
    if (!result.error.isEmpty())
        return result;
    const bool transcoded = transcodeToUtf8(data);
    const Lines lines(data);
    if (const qsizetype bad = transcoded ? -1 : invalidUtf8(data); bad >= 0) {
        result.error =
            at(lines.at(bad), QStringLiteral("Encountered incorrectly encoded content."));
        return result;
    }
    if (const qsizetype bad = invalidXmlCharacter(data); bad >= 0) {
        result.error = at(lines.at(bad), QStringLiteral("Invalid XML character."));
        return result;
    }
    const Extent extent(data);
    auto storage = std::make_shared<XmlStorage>();
    storage->bytes = std::move(data);
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_document& doc = *document;
    // In place: the tree's names and values are views into the file's own bytes.
    char* bytes = storage->bytes.data();
    const qsizetype size = storage->bytes.size();
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                             pugi::parse_eol | pugi::parse_ws_pcdata | pugi::parse_comments;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        bytes, size_t(size), options, transcoded ? pugi::encoding_utf8 : pugi::encoding_auto);
    TreeBuilder builder(bytes, lines, limits, *storage);
    if (!parsed) {
        // What came before the error may hold an earlier one (a prefix never declared, the
        // depth), which a reader that streams would have met first.
        result.error = parseError(parsed, extent, size, lines);
        // The element whose start tag was cut short was never complete: it has no faults yet.
        const bool cutInTag = parsed.status == pugi::status_bad_start_element ||
                              parsed.status == pugi::status_bad_attribute;
        const bool hasElement =
            doc.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (hasElement && !builder.build(doc) && builder.errorLine() <= lines.at(parsed.offset) &&
            !(cutInTag && builder.failedOnLastElement()))
            result.error = builder.error();
        return result;
    }
    result.root = builder.build(doc);
    if (!result.root) {
        result.error = builder.error();
        return result;
    }
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_element)
            break;
        if (n.type() == pugi::node_comment)
            result.prolog.emplace_back(n.value());
    }
    if (parsed.encoding != pugi::encoding_utf8)
        storage->converted = std::move(document);
    result.storage = std::move(storage);
    return result;
}

} // namespace rvhost::svg
