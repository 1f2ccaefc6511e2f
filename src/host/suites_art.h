// Art tree suites: art, paths, path styles, layers, tags, and Unicode string comparison.
#pragma once

#include <string>

#include "host/result.h"
#include "host/types.h"

namespace ai {

class ArtSuite {
  public:
    static constexpr const char* kName = "AI Art Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~ArtSuite() = default;

    // New empty art of type Group or Path placed by order relative to prep (a group for the
    // Inside orders). A null prep with an Inside order means the current layer's art group.
    virtual Err NewArt(ArtType type, PaintOrder order, ArtHandle prep, ArtHandle* newArt) = 0;
    // Disposes of the art and everything inside it.
    virtual Err DisposeArt(ArtHandle art) = 0;
    virtual Err GetArtType(ArtHandle art, ArtType* type) = 0;
    // A null result (and kNoErr) when there is no such relative.
    virtual Err GetArtParent(ArtHandle art, ArtHandle* parent) = 0;
    virtual Err GetArtFirstChild(ArtHandle art, ArtHandle* child) = 0;
    virtual Err GetArtSibling(ArtHandle art, ArtHandle* sibling) = 0; // the next one, below
    virtual Err GetArtPriorSibling(ArtHandle art, ArtHandle* sibling) = 0;
    // True when the handle names live art of the document.
    virtual bool ValidArt(ArtHandle art, bool searchAllLayers) = 0;
    // Attribute bits (ArtAttr): *attr receives (flags & mask).
    virtual Err GetArtUserAttr(ArtHandle art, uint32_t mask, uint32_t* attr) = 0;
    virtual Err SetArtUserAttr(ArtHandle art, uint32_t mask, uint32_t flags) = 0;
    // Names are UTF-8. *isDefault is true when the art has no name of its own.
    virtual Err GetArtName(ArtHandle art, std::string* name, bool* isDefault) = 0;
    virtual Err SetArtName(ArtHandle art, const std::string& name) = 0;
    // Bounds in artwork coordinates (texts: typographic bounds).
    virtual Err GetArtBounds(ArtHandle art, RealRect* bounds) = 0;
    virtual Err GetLayerOfArt(ArtHandle art, LayerHandle* layer) = 0;
};

class PathSuite {
  public:
    static constexpr const char* kName = "AI Path Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PathSuite() = default;

    virtual Err GetPathSegmentCount(ArtHandle path, int16_t* count) = 0;
    // Growing adds segments at (0,0); shrinking drops the last ones.
    virtual Err SetPathSegmentCount(ArtHandle path, int16_t count) = 0;
    // Reads or writes count segments starting at index first (first + count <= segment count for
    // reads; writes past the end grow the path).
    virtual Err GetPathSegments(ArtHandle path, int16_t first, int16_t count,
                                PathSegment* segments) = 0;
    virtual Err SetPathSegments(ArtHandle path, int16_t first, int16_t count,
                                const PathSegment* segments) = 0;
    virtual Err GetPathClosed(ArtHandle path, bool* closed) = 0;
    virtual Err SetPathClosed(ArtHandle path, bool closed) = 0;
    // The curve from anchor segment to anchor segment + 1 (to anchor 0 for the closing segment
    // of a closed path when segment is the last index): p0 = p, p1 = out, p2 = next in, p3 = next
    // p.
    virtual Err GetPathBezier(ArtHandle path, int16_t segment, Bezier* bezier) = 0;
};

class PathStyleSuite {
  public:
    static constexpr const char* kName = "AI Path Style Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PathStyleSuite() = default;

    virtual Err GetPathStyle(ArtHandle path, PathStyle* style) = 0;
    virtual Err SetPathStyle(ArtHandle path, const PathStyle& style) = 0;
    // The style new objects would receive (the eyedropper sets it).
    virtual Err GetCurrentPathStyle(PathStyle* style) = 0;
    virtual Err SetCurrentPathStyle(const PathStyle& style) = 0;
};

class LayerSuite {
  public:
    static constexpr const char* kName = "AI Layer Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~LayerSuite() = default;

    virtual Err CountLayers(int32_t* count) = 0;
    // Index 0 is the topmost layer.
    virtual Err GetNthLayer(int32_t n, LayerHandle* layer) = 0;
    virtual Err GetCurrentLayer(LayerHandle* layer) = 0;
    virtual Err SetCurrentLayer(LayerHandle layer) = 0;
    // New layer placed by order (Above or Below) relative to a layer; a null relative layer with
    // Above puts it above all layers.
    virtual Err InsertLayer(LayerHandle relative, PaintOrder order, LayerHandle* layer) = 0;
    virtual Err DeleteLayer(LayerHandle layer) = 0;
    virtual Err GetLayerTitle(LayerHandle layer, std::string* title) = 0; // UTF-8
    virtual Err SetLayerTitle(LayerHandle layer, const std::string& title) = 0;
    virtual Err GetLayerEditable(LayerHandle layer, bool* editable) = 0; // false when locked
    virtual Err SetLayerEditable(LayerHandle layer, bool editable) = 0;
    virtual Err GetLayerVisible(LayerHandle layer, bool* visible) = 0;
    virtual Err SetLayerVisible(LayerHandle layer, bool visible) = 0;
    virtual Err GetLayerColour(LayerHandle layer, RGBColour16* colour) = 0;
    virtual Err SetLayerColour(LayerHandle layer, const RGBColour16& colour) = 0;
    // The group that holds all of the layer's art.
    virtual Err GetFirstArtOfLayer(LayerHandle layer, ArtHandle* group) = 0;
};

class TagSuite {
  public:
    static constexpr const char* kName = "AI Tag Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~TagSuite() = default;
    static constexpr const char* kStringType = "string";

    virtual Err SetTag(ArtHandle art, const char* name, const char* type,
                       const std::string& value) = 0;
    // kNotFoundErr when the art has no tag of that name (value may be null).
    virtual Err GetTag(ArtHandle art, const char* name, const char* type, std::string* value) = 0;
    virtual Err RemoveTag(ArtHandle art, const char* name) = 0;
};

class UnicodeStringSuite {
  public:
    static constexpr const char* kName = "AI Unicode String Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~UnicodeStringSuite() = default;
    // *result: 0 equal, negative or positive in the host's collation order (UTF-8 inputs).
    virtual Err Compare(const std::string& a, const std::string& b, int32_t* result) = 0;
};

} // namespace ai
