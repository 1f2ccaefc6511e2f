// A small element tree read from the file's bytes (parsed in place with pugixml): what the SVG
// reader walks (forward references of <use> need the whole tree). Reading refuses what could
// exhaust memory or the stack.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/svg_limits.h"

namespace rvhost::svg {

struct CssBlock;

// The namespaces the reader knows; attributes and elements of others are Other.
enum class Ns { None, Svg, XLink, Inkscape, Sodipodi, Rovavu, Xml, Other };

inline constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";
inline constexpr const char* kXLinkNs = "http://www.w3.org/1999/xlink";
inline constexpr const char* kInkscapeNs = "http://www.inkscape.org/namespaces/inkscape";
inline constexpr const char* kSodipodiNs = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";
inline constexpr const char* kRovavuNs = "urn:x-rovavu:document:1";

// How the file spelt a name beyond its namespace and local name: the prefix it wrote and, for
// an Other namespace, its uri. One for each namespace declaration, shared by the names spelt
// with it; owned by the tree.
struct XmlSpelling {
    std::string prefix;
    std::string uri;
};

// The prefix and the Other namespace of a spelling, empty when there is none.
const std::string& prefixOf(const XmlSpelling* spelling);
const std::string& otherUriOf(const XmlSpelling* spelling);

// Names and values are views into the bytes the tree was read from (see XmlResult), which live
// as long as the tree: whatever must outlive it copies them.
struct XmlAttribute {
    Ns ns = Ns::None;
    std::string_view name;                 // local name
    std::string_view value;                // UTF-8
    const XmlSpelling* spelling = nullptr; // null: no prefix, not Other
    const std::string& prefix() const { return prefixOf(spelling); }
    const std::string& uri() const { return otherUriOf(spelling); }
};

// The namespace of a known Ns (empty for None and Other).
const char* namespaceUri(Ns ns);

// What few elements have, allocated only for those.
struct XmlNodeExtras {
    // The comments among the children: how many children come before each, and its text. Kept
    // apart so that whoever walks the children never meets them.
    std::vector<std::pair<size_t, std::string_view>> comments;
    // The namespaces the element declares: prefix (empty for the default one) and uri.
    std::vector<std::pair<std::string_view, std::string_view>> namespaces;
    // The style sheet rules that match the element, in cascade order (see svg_css.h).
    std::vector<std::shared_ptr<const CssBlock>> sheetRules;
};

struct XmlNode {
    Ns ns = Ns::None;
    qint64 line = 0;
    std::string_view name;                 // local name; empty for a run of character data
    std::string_view text;                 // character data (text runs only)
    const XmlSpelling* spelling = nullptr; // null: no prefix, not Other
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlNode>> children; // elements and character data, in order
    std::unique_ptr<XmlNodeExtras> extras;          // null: none of them

    const std::string& prefix() const { return prefixOf(spelling); }
    const std::string& uri() const { return otherUriOf(spelling); }
    const std::vector<std::pair<size_t, std::string_view>>& comments() const;
    const std::vector<std::pair<std::string_view, std::string_view>>& namespaces() const;
    const std::vector<std::shared_ptr<const CssBlock>>& sheetRules() const;
    // The extras, made when the node has none yet.
    XmlNodeExtras& ownExtras();

    bool isText() const { return name.empty(); }
    bool is(Ns n, std::string_view local) const { return ns == n && name == local; }
    // The attribute's value or null.
    const std::string_view* attribute(Ns n, std::string_view local) const;
    const std::string_view* attribute(std::string_view local) const {
        return attribute(Ns::None, local);
    }
};

// The value an attribute() lookup found, empty when there was none.
inline std::string_view orEmpty(const std::string_view* value) {
    return value != nullptr ? *value : std::string_view();
}

struct XmlLimits {
    int maxDepth = kMaxDepth;
    qint64 maxElements = kMaxElements;
    int maxEntityDeclarations = 64;
};

// The bytes the tree's names and values are views into, and what else they need.
struct XmlStorage;

struct XmlResult {
    std::shared_ptr<XmlStorage> storage; // declared before the tree, which it outlives
    std::unique_ptr<XmlNode> root;       // null on failure
    QString error;                       // why, with the line
    std::vector<std::string> prolog;     // the comments before the root element
};

// Reads `data`, which it uses as its working buffer and keeps (the tree's names and values are
// views into it): pass a copy of its own (moved in) to save copying the file.
XmlResult readXml(QByteArray data, const XmlLimits& limits = {});

// Puts every element of no namespace into the SVG namespace.
void adoptSvgNamespace(XmlNode& root);

} // namespace rvhost::svg
