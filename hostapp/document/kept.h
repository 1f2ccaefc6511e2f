// Markup that a file held and the document does not model (descriptions, metadata, animation,
// filters, content of other vocabularies, attributes nothing reads), kept with the art or the
// document it came with so that saving puts it back where it was. The document only carries it:
// the file formats give it meaning. Immutable once made, so art, copies and undo snapshots share
// it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rvhost {

// An attribute with its namespace (empty uri: none) and the prefix the file gave it.
struct KeptAttribute {
    std::string uri;
    std::string prefix;
    std::string name; // local name
    std::string value;
    bool operator==(const KeptAttribute&) const = default;
};

// One node of kept markup: an element with its attributes and content, character data or a
// comment.
struct KeptNode {
    enum class Kind : int32_t { Element, Text, Comment };
    Kind kind = Kind::Element;
    std::string uri, prefix, name; // elements
    std::vector<KeptAttribute> attributes;
    std::vector<KeptNode> children;
    std::string text; // character data, comments
    bool operator==(const KeptNode&) const = default;
};

// What one art (or the document as a whole) keeps: attributes of its own element, style
// declarations that nothing reads ("name:value", in order), and elements among its children,
// each placed before the art child of that number counted in the file's order (bottom-most
// first; the document counts its layers so).
struct KeptMarkup {
    struct Placed {
        uint32_t before = 0;
        KeptNode node;
        bool operator==(const Placed&) const = default;
    };
    std::vector<KeptAttribute> attributes;
    std::vector<std::pair<std::string, std::string>> declarations;
    std::vector<Placed> children;
    // The element a group was (a link, a switch) when not a plain group; empty otherwise.
    std::string element;
    // The user space the element's kept markup is in (its own, that of its kept children), in
    // the saved file's coordinates (page points, y down), as SVG's matrix(a b c d e f): the
    // writer puts it back where the kept markup is drawn (filters, foreign content).
    std::array<double, 6> space = {1, 0, 0, 1, 0, 0};
    // The document only: the namespaces the file declared (prefix, uri), so that kept markup is
    // written with the prefixes it had.
    std::vector<std::pair<std::string, std::string>> namespaces;
    // The document only: the comments before its root element.
    std::vector<std::string> prolog;
    // The document only: style sheets are among the kept markup, so the file written must hold
    // every style of its art where no sheet overrides it.
    bool sheets = false;

    bool empty() const {
        return attributes.empty() && declarations.empty() && children.empty() && element.empty() &&
               namespaces.empty() && !sheets;
    }
    bool operator==(const KeptMarkup&) const = default;
};

} // namespace rvhost
