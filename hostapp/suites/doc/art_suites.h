// The art tree suites on the document.
#pragma once

#include "document/document.h"
#include "host/suites_art.h"

namespace rvhost {

// Declares the suites that expose a document's art tree, paths, styles, layers and tags through
// the host's abstract interfaces, plus one for comparing strings. Those working on the document
// hold a reference to the same Document and keep no other state, so a change made through one is
// seen by the others. Handles link them: DocLayerSuite gives the art group of a layer, DocArtSuite
// walks from there, and the path, style and tag suites take the art handles found.
class DocArtSuite final : public ai::ArtSuite {
  public:
    explicit DocArtSuite(Document& doc) : doc_(doc) {}
    ai::Err NewArt(ai::ArtType type, ai::PaintOrder order, ai::ArtHandle prep,
                   ai::ArtHandle* newArt) override;
    ai::Err DisposeArt(ai::ArtHandle art) override;
    ai::Err GetArtType(ai::ArtHandle art, ai::ArtType* type) override;
    ai::Err GetArtParent(ai::ArtHandle art, ai::ArtHandle* parent) override;
    ai::Err GetArtFirstChild(ai::ArtHandle art, ai::ArtHandle* child) override;
    ai::Err GetArtSibling(ai::ArtHandle art, ai::ArtHandle* sibling) override;
    ai::Err GetArtPriorSibling(ai::ArtHandle art, ai::ArtHandle* sibling) override;
    // searchAllLayers is ignored, so passing false does not narrow the search.
    bool ValidArt(ai::ArtHandle art, bool searchAllLayers) override;
    // mask picks the attribute bits to return; the others come back as 0.
    ai::Err GetArtUserAttr(ai::ArtHandle art, uint32_t mask, uint32_t* attr) override;
    ai::Err SetArtUserAttr(ai::ArtHandle art, uint32_t mask, uint32_t flags) override;
    // isDefault may be null; name may not.
    ai::Err GetArtName(ai::ArtHandle art, std::string* name, bool* isDefault) override;
    ai::Err SetArtName(ai::ArtHandle art, const std::string& name) override;
    ai::Err GetArtBounds(ai::ArtHandle art, ai::RealRect* bounds) override;
    ai::Err GetLayerOfArt(ai::ArtHandle art, ai::LayerHandle* layer) override;

  private:
    // Not owned: the document must outlive the suite. Being a reference, it can't be pointed at
    // another document later, so a new document needs new suites. The same holds for doc_ in the
    // classes below.
    Document& doc_;
};

// Segment indexes and counts are 16-bit in this interface, while the document counts in 32 bits,
// so one call covers at most 32767 segments.
class DocPathSuite final : public ai::PathSuite {
  public:
    explicit DocPathSuite(Document& doc) : doc_(doc) {}
    // Gives 32767 for longer paths.
    ai::Err GetPathSegmentCount(ai::ArtHandle path, int16_t* count) override;
    ai::Err SetPathSegmentCount(ai::ArtHandle path, int16_t count) override;
    ai::Err GetPathSegments(ai::ArtHandle path, int16_t first, int16_t count,
                            ai::PathSegment* segments) override;
    ai::Err SetPathSegments(ai::ArtHandle path, int16_t first, int16_t count,
                            const ai::PathSegment* segments) override;
    ai::Err GetPathClosed(ai::ArtHandle path, bool* closed) override;
    ai::Err SetPathClosed(ai::ArtHandle path, bool closed) override;
    ai::Err GetPathBezier(ai::ArtHandle path, int16_t segment, ai::Bezier* bezier) override;

  private:
    Document& doc_;
};

// Covers two separate things: the style of one given path, and the document's current style, which
// needs no art handle.
class DocPathStyleSuite final : public ai::PathStyleSuite {
  public:
    explicit DocPathStyleSuite(Document& doc) : doc_(doc) {}
    ai::Err GetPathStyle(ai::ArtHandle path, ai::PathStyle* style) override;
    ai::Err SetPathStyle(ai::ArtHandle path, const ai::PathStyle& style) override;
    ai::Err GetCurrentPathStyle(ai::PathStyle* style) override;
    ai::Err SetCurrentPathStyle(const ai::PathStyle& style) override;

  private:
    Document& doc_;
};

// Layers are reached by position through GetNthLayer or as the current one; the other calls take
// the handle obtained that way.
class DocLayerSuite final : public ai::LayerSuite {
  public:
    explicit DocLayerSuite(Document& doc) : doc_(doc) {}
    ai::Err CountLayers(int32_t* count) override;
    // Writes a null handle and returns kBadParameterErr when there is no layer n.
    ai::Err GetNthLayer(int32_t n, ai::LayerHandle* layer) override;
    ai::Err GetCurrentLayer(ai::LayerHandle* layer) override;
    ai::Err SetCurrentLayer(ai::LayerHandle layer) override;
    ai::Err InsertLayer(ai::LayerHandle relative, ai::PaintOrder order,
                        ai::LayerHandle* layer) override;
    ai::Err DeleteLayer(ai::LayerHandle layer) override;
    ai::Err GetLayerTitle(ai::LayerHandle layer, std::string* title) override;
    ai::Err SetLayerTitle(ai::LayerHandle layer, const std::string& title) override;
    ai::Err GetLayerEditable(ai::LayerHandle layer, bool* editable) override;
    ai::Err SetLayerEditable(ai::LayerHandle layer, bool editable) override;
    ai::Err GetLayerVisible(ai::LayerHandle layer, bool* visible) override;
    ai::Err SetLayerVisible(ai::LayerHandle layer, bool visible) override;
    ai::Err GetLayerColour(ai::LayerHandle layer, ai::RGBColour16* colour) override;
    ai::Err SetLayerColour(ai::LayerHandle layer, const ai::RGBColour16& colour) override;
    ai::Err GetFirstArtOfLayer(ai::LayerHandle layer, ai::ArtHandle* group) override;

  private:
    Document& doc_;
};

// Tags are named strings attached to art. The type argument exists in the interface, but a null or
// the string type is what SetTag and GetTag accept.
class DocTagSuite final : public ai::TagSuite {
  public:
    explicit DocTagSuite(Document& doc) : doc_(doc) {}
    ai::Err SetTag(ai::ArtHandle art, const char* name, const char* type,
                   const std::string& value) override;
    // On kWrongTypeErr the tag was found, but the type asked for is not the string type.
    ai::Err GetTag(ai::ArtHandle art, const char* name, const char* type,
                   std::string* value) override;
    ai::Err RemoveTag(ai::ArtHandle art, const char* name) override;

  private:
    Document& doc_;
};

// Needs no document and has no members, so it can be built without arguments.
class DocUnicodeStringSuite final : public ai::UnicodeStringSuite {
  public:
    // Sets result to -1, 0 or 1; the return value tells only whether result could be written.
    ai::Err Compare(const std::string& a, const std::string& b, int32_t* result) override;
};

} // namespace rvhost
