// What the SVG reader keeps of a file beyond the document's model (document/kept.h), and how the
// writer puts it back: which elements and attributes are kept, copies of them, and their writing.
#pragma once

#include <QXmlStreamWriter>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "document/kept.h"
#include "svg_xml.h"

namespace rvhost::svg {

// True for an element that the reader does not turn into document content and that is kept as
// it is: descriptions, metadata, filters, animation, foreignObject, scripts, style sheets,
// symbols, definitions, elements of other vocabularies, unknown elements, and the definitions
// the document models until art uses them (paint servers, clip paths, masks, markers: see
// dropUsedDefinitions). The art elements and pictures are not.
bool isKeptElement(const XmlNode& element);

// A copy of a kept element: <defs> without the definitions the document models, nothing when
// none of its content is left.
// `alsoKept`: art elements kept inside <defs> all the same, because kept markup names them (the
// element an feImage draws); may be null.
std::optional<KeptNode> keptCopy(const XmlNode& element,
                                 const std::set<const XmlNode*>* alsoKept = nullptr);

// Paint servers (gradients, patterns), clip paths and masks are kept where they stood until the
// art that uses them is read: then those that became the document's resources (by id, `used`)
// leave the kept markup, since the writer writes them again.
void dropUsedDefinitions(KeptMarkup& kept, const std::function<bool(const std::string&)>& used);

// What a definition the document models (a gradient, a clip path, a mask) holds of other
// vocabularies: their attributes, and their elements among its children, in order (placed after
// the children the writer writes); null when there is none.
std::shared_ptr<const KeptMarkup> foreignContentOf(const XmlNode& element);

enum class KeptId { Keep, Drop };

// Adds to `kept` the attributes of `element` that nothing reads (the writer writes the others
// from the document) and the declarations of its style attribute that nothing reads. An id is
// kept only with KeptId::Keep (art placed once in the document, not a copy for a <use>).
void keepAttributes(const XmlNode& element, KeptId id, KeptMarkup& kept);

// The namespaces declared anywhere in the file other than those the writer declares itself,
// each prefix once (the first declaration wins).
std::vector<std::pair<std::string, std::string>> declaredNamespaces(const XmlNode& root);

// The elements of a kept markup's children, nested ones included, and how deep the deepest lies
// below the element that holds them (1: a child without elements inside); so that the writer's
// limits count what a file holds.
void keptExtent(const KeptMarkup& kept, qint64* elements, int* depth);

// Whether a user space is the identity; the space as SVG's matrix().
bool isIdentity(const std::array<double, 6>& space);
std::string spaceText(const std::array<double, 6>& space);

// Writes kept markup into a file being written, with the namespace prefixes the file had: the
// document's declarations go on the root element, and any other namespace is declared where it
// is used.
class KeptWriter {
  public:
    KeptWriter(QXmlStreamWriter& xml, const KeptMarkup* documentKept);
    // The comments that came before the root element.
    void prolog();
    // On the root element, after the writer's own declarations.
    void rootNamespaces();
    // The kept attributes of the element being started (none of them is one the writer writes
    // from the document: see keepAttributes), but those `skip` says are written already.
    void attributes(const KeptMarkup* kept,
                    const std::function<bool(const KeptAttribute&)>& skip = {});
    void node(const KeptNode& node);
    // The kept children placed before the child art of number `child` (file order), from
    // `next` on; UINT32_MAX writes all that are left. Those other programs draw get the user
    // space they had.
    void childrenUpTo(const KeptMarkup* kept, size_t& next, uint32_t child);
    // The links of kept feImage elements to pictures, as the file read gave them and as the
    // file written must give them (a relative path seen from another folder).
    void setPictureLinks(std::map<std::string, std::string> links) { links_ = std::move(links); }

  private:
    QXmlStreamWriter& xml_;
    std::vector<std::pair<std::string, std::string>> root_; // prefixes declared on the root
    const KeptMarkup* documentKept_;
    std::map<std::string, std::string> links_;
};

// The kept style declarations as a style attribute's value ("" when none), but for those the
// writer writes itself (`written`, when given, says which).
std::string keptStyle(const KeptMarkup* kept, bool (*written)(std::string_view name) = nullptr);

} // namespace rvhost::svg
