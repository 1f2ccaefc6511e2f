// Style sheets of SVG files: the <style> elements' CSS parsed into rules, and the rules that
// match each element attached to it before the reader walks the tree. Selectors: type, class,
// id, universal, attribute tests, :first-child, :lang(), descendant, child and sibling combinators,
// in lists. Everything else (other selectors, at-rules, syntax errors) is left out with a note, and
// the rest of the sheet still applies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/io_result.h"
#include "svg_style.h"
#include "svg_xml.h"

namespace rvhost::svg {

struct CssDeclaration {
    std::string name; // lower case
    std::string value;
    bool important = false;
};

// The declarations of one rule, shared by every element the rule matches.
struct CssBlock {
    std::vector<CssDeclaration> declarations;
};

// "name: value [!important]; ..." of a style attribute or a rule; comments removed. Declarations
// without a name or a colon are dropped; `malformed` counts them.
std::vector<CssDeclaration> parseDeclarations(std::string_view text, int* malformed = nullptr);

enum class Combinator { Descendant, Child, Adjacent, Sibling }; // ' ', '>', '+', '~'

struct AttributeTest {
    enum class Op { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
    std::string name;
    Op op = Op::Exists;
    std::string value;
};

// One compound selector: every part must hold for the element.
struct Compound {
    std::string type; // empty: any element
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<AttributeTest> attributes;
    bool firstChild = false;
    std::vector<std::string> languages; // :lang(), any of them
    bool never = false;                 // a state no drawing is in (:hover, :focus, ...)
};

struct Selector {
    std::vector<Compound> compounds;     // left to right
    std::vector<Combinator> combinators; // combinators[i] joins compounds[i] and [i + 1]
    uint32_t specificity = 0; // ids, then classes, attributes and pseudo-classes, then types
};

struct CssRule {
    std::vector<Selector> selectors;
    std::shared_ptr<const CssBlock> block;
};

struct CssLimits {
    int maxRules = 4096;                // over every sheet of a file
    int maxSelectorParts = 64;          // compounds of one selector
    int maxDeclarations = 1024;         // of one rule
    int64_t maxMatchSteps = 50'000'000; // compound tests over the whole file
};

// Parses a selector list ("a > b.c, #d"); false when it cannot be read. Selectors that read but
// are not supported are left out of `out` with a note.
bool parseSelectorList(std::string_view text, const CssLimits& limits, std::vector<Selector>& out,
                       Notes& notes);

// Appends the rules of one sheet to `rules` (at most limits.maxRules in all).
void parseStyleSheet(std::string_view text, const CssLimits& limits, std::vector<CssRule>& rules,
                     Notes& notes);

// Whether the element at the end of `chain` (its ancestors before it, the root first) matches.
// Without sibling combinators this costs at most the chain's length times the selector's length;
// with them it may cost more, and stops once `steps` (the compounds tested) passes maxSteps.
struct ChainLink {
    const XmlNode* node = nullptr;
    bool firstChild = false;
    size_t index = 0;                  // among its parent's children
    const std::string* lang = nullptr; // xml:lang or lang, its own or inherited
};
bool selectorMatches(const Selector& selector, const std::vector<ChainLink>& chain, int64_t& steps,
                     int64_t maxSteps);

// Reads every <style> sheet of the document (in document order), attaches to each SVG element
// the rules that match it (XmlNode::sheetRules, in cascade order) and returns the sheets' texts
// and the elements' classes as the file had them.
KeptStyling applyStyleSheets(XmlNode& root, Notes& notes, const CssLimits& limits = {});

} // namespace rvhost::svg
