// What one piece of art stores beyond its place in the tree, and the behaviour that differs from
// one kind of art to another. Every kind (group, path, text, ...) is one class derived from
// ArtBody, in kinds/; the document, its bounds, spatial index, hit test, transforms and undo
// copies call these functions and never test the art type. Other layers (drawing, SVG writing,
// dumps) keep their own table of what each kind does there (see kind_table.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/resources.h"
#include "host/types.h"

namespace rvhost {

// One probe of the hit test: the point, what the request looks for, and the best hit of one art
// offered so far. Defined in hit_probe.h.
class HitProbe;

// Receives the spatial index entries of one art: a rectangle and the part number that the hit
// test gets back for it.
using IndexSink = std::function<void(const ai::RealRect& rect, uint32_t part)>;

// The resource a handle names in the art's document; null when there is none.
using ResourceLookup = std::function<std::shared_ptr<const Resource>(ResourceHandle)>;

// Reserved part numbers of index entries; kinds number their own parts from 0 upwards below
// these (a path numbers its curves).
constexpr uint32_t kWholeIndexPart = UINT32_MAX;      // the art as a whole (insides, text)
constexpr uint32_t kAnchorIndexPart = UINT32_MAX - 1; // the lone anchor of a one-point path

struct TransformRequest {
    ai::RealMatrix matrix;
    bool objects = true; // move the art's points
    bool lines = false;  // scale stroke widths by lineScale
    double lineScale = 1;
};

class ArtBody {
  public:
    virtual ~ArtBody() = default;
    virtual ai::ArtType type() const = 0;
    // A copy, made when a body shared with an undo snapshot is about to change.
    virtual std::unique_ptr<ArtBody> clone() const = 0;
    // Groups (and kinds built on them) hold children; the other kinds are leaves of the tree.
    virtual bool container() const { return false; }
    // False when a value is out of what the document holds (points that are not finite, more
    // anchors than the path suites address, sizes out of range).
    virtual bool acceptable() const { return true; }
    // Geometric bounds (no stroke); false when there is nothing to bound.
    virtual bool bounds(ai::RealRect* /*bounds*/) const { return false; }
    // How far the art paints beyond its geometric bounds, in points (strokes, miters).
    virtual double paintMargin() const { return 0; }
    // The art's entries in the spatial index; `bounds` are the art's own, as bounds() gave.
    virtual void indexEntries(const ai::RealRect& /*bounds*/, const IndexSink& /*sink*/) const {}
    // Tests one index entry against the probe and offers what it finds.
    virtual void hit(HitProbe& /*probe*/, uint32_t /*part*/, const ai::RealRect& /*bounds*/) const {
    }
    // False when transforming would move a point out of the finite numbers.
    virtual bool staysFinite(const ai::RealMatrix& /*matrix*/) const { return true; }
    virtual void transform(const TransformRequest& /*request*/) {}
    // Resources the art refers to (paint servers): whether it has any, and renaming them when
    // the art moves to another document.
    virtual bool usesResources() const { return false; }
    virtual void remapResources(const std::function<ResourceHandle(ResourceHandle)>& /*map*/) {}
    // The outline that the path suites read of art that is not a path but shows one (a
    // picture's frame): its anchors and whether it is closed. False for art without one.
    virtual bool readOutline(std::vector<ai::PathSegment>* /*segments*/, bool* /*closed*/) const {
        return false;
    }
    // How far the resources the art refers to (markers) paint beyond its bounds, in points;
    // `lookup` gives the document's resource for a handle (null when there is none).
    virtual double resourceMargin(const ResourceLookup& /*lookup*/) const { return 0; }
};

// The kinds of art the document makes, by art type: the one table to extend with a new kind.
using ArtBodyFactory = std::unique_ptr<ArtBody> (*)();
// A new empty body of that type; null for a type the document does not know.
std::unique_ptr<ArtBody> makeArtBody(ai::ArtType type);
// Adds or replaces the kind made for a type (the built-in kinds are in the table from the
// start).
void registerArtKind(ai::ArtType type, ArtBodyFactory make);

// The typed body of art of a kind, or null when the body is of another kind.
template <class Body> const Body* bodyAs(const ArtBody* body) {
    return dynamic_cast<const Body*>(body);
}

} // namespace rvhost
