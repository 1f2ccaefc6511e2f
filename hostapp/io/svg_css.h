// Style sheets of SVG files: the <style> elements' CSS parsed into rules, and the rules that
// match each element attached to it before the reader walks the tree. Selectors: type, class,
// id, universal, attribute tests, the structural pseudo-classes (:root, :empty, :first-child,
// :nth-child() and the rest of their family), :not() of compounds, :lang(), :link, descendant,
// child and sibling combinators, in lists; @import of local files. Everything else (other
// selectors, at-rules, syntax errors) is left out with a note, and the rest of the sheet still
// applies.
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

// A test of the element's place among its siblings (:nth-child(an+b) and its relatives): the
// element's position, counted from 1, is a * n + b for some n >= 0.
struct PlaceTest {
    enum class Among { Elements, SameType };
    Among among = Among::Elements;
    bool fromEnd = false; // counted from the last sibling (:nth-last-child, :last-of-type)
    int a = 0, b = 1;
};

// One compound selector: every part must hold for the element.
struct Compound {
    std::string type; // empty: any element
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<AttributeTest> attributes;
    std::vector<PlaceTest> places;      // :first-child, :last-of-type, :nth-child(), ...
    std::vector<std::string> languages; // :lang(), any of them
    std::vector<Compound> negations;    // :not(), none of them
    bool root = false;                  // :root
    bool empty = false;                 // :empty
    bool link = false;                  // :link: a link (<a> with an address)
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
    int maxImportDepth = 8;             // sheets imported by imported sheets
    int maxSelectorParts = 64;          // compounds of one selector
    int maxDeclarations = 1024;         // of one rule
    int64_t maxMatchSteps = 50'000'000; // compound tests over the whole file
};

// Parses a selector list ("a > b.c, #d"); false when it cannot be read. Selectors that read but
// are not supported are left out of `out` with a note.
bool parseSelectorList(std::string_view text, const CssLimits& limits, std::vector<Selector>& out,
                       Notes& notes);

// Where the sheets a sheet imports (@import) are read from: local files only (see
// linked_file.h), relative to the importing sheet's folder.
struct CssImports {
    QString folder;            // of the sheet being read; empty: relative links name no file
    qint64 maxBytes = 0;       // of all imported sheets together
    qint64 bytesRead = 0;      // so far
    std::vector<QString> open; // the imported sheets being read, outermost first
};

// Appends the rules of one sheet to `rules` (at most limits.maxRules in all). Without `imports`
// its @import rules are left out with a note.
void parseStyleSheet(std::string_view text, const CssLimits& limits, std::vector<CssRule>& rules,
                     Notes& notes, CssImports* imports = nullptr);

// Whether the element at the end of `chain` (its ancestors before it, the root first) matches.
// Without sibling combinators this costs at most the chain's length times the selector's length;
// with them it may cost more, and stops once `steps` (the compounds tested) passes maxSteps.
// The element's place among its parent's element children, counted from 1.
struct SiblingPlace {
    uint32_t position = 1, count = 1;         // among all of them
    uint32_t typePosition = 1, typeCount = 1; // among those of its own name
};
struct ChainLink {
    const XmlNode* node = nullptr;
    SiblingPlace place;
    size_t index = 0;                       // among its parent's children
    const std::string_view* lang = nullptr; // xml:lang or lang, its own or inherited
    bool root = false;                      // the document's root element
};
bool selectorMatches(const Selector& selector, const std::vector<ChainLink>& chain, int64_t& steps,
                     int64_t maxSteps);

// Reads every <style> sheet of the document (in document order), attaches to each SVG element
// the rules that match it (XmlNode::sheetRules, in cascade order) and returns the sheets' texts
// and the elements' classes as the file had them.
KeptStyling applyStyleSheets(XmlNode& root, Notes& notes, const CssLimits& limits = {},
                             CssImports* imports = nullptr);

} // namespace rvhost::svg
