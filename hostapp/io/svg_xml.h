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
// an Other namespace, its uri. Shared by the names spelt alike.
struct XmlSpelling {
    std::string prefix;
    std::string uri;
};

// The prefix and the Other namespace of a spelling, empty when there is none.
const std::string& prefixOf(const std::shared_ptr<const XmlSpelling>& spelling);
const std::string& otherUriOf(const std::shared_ptr<const XmlSpelling>& spelling);

struct XmlAttribute {
    Ns ns = Ns::None;
    std::string name;                            // local name
    std::string value;                           // UTF-8
    std::shared_ptr<const XmlSpelling> spelling; // null: no prefix, not Other
    const std::string& prefix() const { return prefixOf(spelling); }
    const std::string& uri() const { return otherUriOf(spelling); }
};

// The namespace of a known Ns (empty for None and Other).
const char* namespaceUri(Ns ns);

struct XmlNode {
    Ns ns = Ns::None;
    std::string name; // local name; empty for a run of character data
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlNode>> children; // elements and character data, in order
    std::string text;                               // character data (text runs only)
    qint64 line = 0;
    std::shared_ptr<const XmlSpelling> spelling; // null: no prefix, not Other
    const std::string& prefix() const { return prefixOf(spelling); }
    const std::string& uri() const { return otherUriOf(spelling); }
    // The comments among the children: how many children come before each, and its text. Kept
    // apart so that whoever walks the children never meets them.
    std::vector<std::pair<size_t, std::string>> comments;
    // The namespaces the element declares: prefix (empty for the default one) and uri.
    std::vector<std::pair<std::string, std::string>> namespaces;
    // The style sheet rules that match the element, in cascade order (see svg_css.h).
    std::vector<std::shared_ptr<const CssBlock>> sheetRules;

    bool isText() const { return name.empty(); }
    bool is(Ns n, std::string_view local) const { return ns == n && name == local; }
    // The attribute's value or null.
    const std::string* attribute(Ns n, std::string_view local) const;
    const std::string* attribute(std::string_view local) const {
        return attribute(Ns::None, local);
    }
};

struct XmlLimits {
    int maxDepth = kMaxDepth;
    qint64 maxElements = kMaxElements;
    int maxEntityDeclarations = 64;
};

struct XmlResult {
    std::unique_ptr<XmlNode> root;   // null on failure
    QString error;                   // why, with the line
    std::vector<std::string> prolog; // the comments before the root element
};

// Reads `data`, which it uses as its working buffer: pass a copy of its own (moved in) to save
// copying the file.
XmlResult readXml(QByteArray data, const XmlLimits& limits = {});

// Puts every element of no namespace into the SVG namespace.
void adoptSvgNamespace(XmlNode& root);

} // namespace rvhost::svg
