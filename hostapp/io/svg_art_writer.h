// Writing art as SVG, as each kind of art sees it: the writer's services that a kind's writing
// uses, and the table of kinds (a new kind adds its row with registerSvgArtWriter).
#pragma once

#include <QString>
#include <QTransform>
#include <QXmlStreamWriter>
#include <string>

#include "document/document.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"

namespace rvhost::svg {

class ArtWriter {
  public:
    virtual ~ArtWriter() = default;
    virtual const Document& doc() const = 0;
    virtual QXmlStreamWriter& xml() = 0;
    // An attribute without a namespace. While explicitStyle() holds, a style property goes into
    // the element's style attribute instead, which endAttributes writes.
    virtual void attr(const char* name, const std::string& value) = 0;
    // True when the file carries style sheets (kept from the file the document came from): every
    // style property of the art is then written, defaults included, in its style attribute,
    // which no sheet rule overrides.
    virtual bool explicitStyle() const = 0;
    // Ends the attributes of the element writeCommon began: writes its style attribute. Kinds
    // call it (or writeChildren, writeKeptChildren, which call it) before the element's content.
    virtual void endAttributes() = 0;
    // Begins the style attribute of an element inside art (a text's span) for the properties
    // attr() writes, which endAttributes ends; nothing unless explicitStyle().
    virtual void beginStyle() = 0;
    // An attribute of our own namespace, written only in our own flavour of SVG.
    virtual void rv(const char* name, const std::string& value) = 0;
    // What every art writes on its element: name, locked and hidden state, tags.
    virtual void writeCommon(ArtHandle art) = 0;
    // The children of a group, bottom-most first, with the markup the group kept among them.
    virtual void writeChildren(ArtHandle group) = 0;
    // The markup a leaf kept among its children (a description, an animation): last inside its
    // element, after endAttributes.
    virtual void writeKeptChildren(ArtHandle art) = 0;
    // Kept attributes on the element being started inside art (a text's span), with the
    // prefixes the file gave them.
    virtual void writeKeptAttributes(const std::vector<KeptAttribute>& attributes) = 0;
    // The kept elements (and text) of `kept`, inside the element being written.
    virtual void writeKeptNodes(const KeptMarkup& kept) = 0;
    // Artwork coordinates (y upwards) to SVG's (y downwards).
    virtual ai::RealPoint flip(ai::RealPoint p) const = 0;
    // The id a resource is written under; *first is true the first time it is asked for (the
    // caller writes the resource then).
    std::string resourceId(ResourceHandle resource, bool* first) {
        return resourceId(resource, std::string(), first);
    }
    // The same for one variant of the resource (a marker placed for a space), named by `variant`
    // (empty: the resource as it is).
    virtual std::string resourceId(ResourceHandle resource, const std::string& variant,
                                   bool* first) = 0;
    // A fresh id for an element the writer makes up (a gradient placed for one use).
    virtual std::string newId(const char* prefix) = 0;
    // The id written for a definition that `key` names, for the whole file; empty until the
    // caller, which writes the definition then, sets it.
    virtual std::string& definitionId(const std::string& key) = 0;
    // The art of another document (a pattern's content) where the file is now; as a clipping
    // path's children (their clip rules) when `clipContent`.
    virtual void writeContentOf(const Document& content, bool clipContent = false) = 0;
    // The folder the file is written to, which relative links start from; empty when it is
    // not known (links are then written as they were read).
    virtual QString folder() const = 0;
};

// Writes the definitions of the clip and mask of art with `props` (svg_write_clip.cpp) and gives
// the ids its clip-path and mask refer to; empty for none.
struct ClipMaskIds {
    std::string clip, mask;
};
ClipMaskIds writeClipAndMask(ArtWriter& writer, const ArtProps& props);

using ArtWriteFn = void (*)(ArtWriter& writer, ArtHandle art);

// A transform attribute's value: "matrix(a b c d e f)".
std::string matrixText(const QTransform& t);
void registerSvgArtWriter(ai::ArtType type, ArtWriteFn write);

// Writes the definitions of an art's paint server (svg_write_paint.cpp) and gives the id its
// fill or stroke refers to; empty when the server cannot be written (the colour is used then).
// `outline`: the art's outline on the page (bounding-box units take its bounds); `inElement`:
// the inverse of the transform the art's element is written with, in the file's coordinates.
std::string writePaintServer(ArtWriter& writer, ResourceHandle server,
                             const ai::RealMatrix& placement, const QPainterPath& outline,
                             const QTransform& inElement = QTransform());

// The ids of a path's markers as written (empty: none there).
struct MarkerIds {
    std::string start, mid, end;
};
// Writes the definitions of a path's markers not written yet (svg_write_markers.cpp), before
// the path, and gives their ids.
MarkerIds writeMarkerDefinitions(ArtWriter& writer, const PathBody& body);
// Writes the definitions of every marker of the document's paths, at the top of the file: they
// stay as shallow as they can be, whatever depth the art using them has.
void writeAllMarkerDefinitions(ArtWriter& writer);
// The path's marker properties, on its element.
void writeMarkerProperties(ArtWriter& writer, const PathBody& body, const MarkerIds& ids);

// The built-in kinds (svg_write_path.cpp, svg_write_text.cpp).
void writePathArt(ArtWriter& writer, ArtHandle art);
void writeTextArt(ArtWriter& writer, ArtHandle art);
// A text read from a drawing, with its spans, lines and paths (svg_write_typeset.cpp).
void writeTypesetText(ArtWriter& writer, ArtHandle art, const TextBody& text);
// Shared by both: text-anchor's name for a justification; a turned text's transform attribute.
const char* textAnchorName(ai::Justification justification);
void writeTextFrame(ArtWriter& writer, const TextBody& text);
// That transform (the identity for an upright text).
QTransform textFrameInFile(ArtWriter& writer, const TextBody& text);
void writeImageArt(ArtWriter& writer, ArtHandle art); // svg_write_image.cpp
// Writes a group that a <use> made as that <use> while it and its original are as read; false,
// writing nothing, otherwise (svg_write_use.cpp).
bool writeUseArt(ArtWriter& writer, ArtHandle art, const UseLink& link);

} // namespace rvhost::svg
