/*
 * Answers suite calls on art, paths, styles, layers and tags by passing them to one Document,
 * which does the work and supplies most error codes. Most methods are a single document call run
 * inside guarded. Where a method writes a result itself, it tests that pointer first; pointers it
 * merely passes on reach the document as given. The current layer and current path style are kept
 * by the document, not by the suites. String comparison is the exception: it needs no document.
 */
#include "suites/doc/art_suites.h"

#include <algorithm>
#include <cstring>

#include "host/mac_roman.h"
#include "suites/doc/guard.h"

namespace rvhost {

// ---- Art ----

ai::Err DocArtSuite::NewArt(ai::ArtType type, ai::PaintOrder order, ai::ArtHandle prep,
                            ai::ArtHandle* newArt) {
    return guarded([&] { return doc_.newArt(type, order, prep, newArt); });
}

ai::Err DocArtSuite::DisposeArt(ai::ArtHandle art) {
    return guarded([&] { return doc_.disposeArt(art); });
}

ai::Err DocArtSuite::GetArtType(ai::ArtHandle art, ai::ArtType* type) {
    return guarded([&] { return doc_.artType(art, type); });
}

ai::Err DocArtSuite::GetArtParent(ai::ArtHandle art, ai::ArtHandle* parent) {
    return guarded([&] { return doc_.parent(art, parent); });
}

ai::Err DocArtSuite::GetArtFirstChild(ai::ArtHandle art, ai::ArtHandle* child) {
    return guarded([&] { return doc_.firstChild(art, child); });
}

ai::Err DocArtSuite::GetArtSibling(ai::ArtHandle art, ai::ArtHandle* sibling) {
    return guarded([&] { return doc_.nextSibling(art, sibling); });
}

ai::Err DocArtSuite::GetArtPriorSibling(ai::ArtHandle art, ai::ArtHandle* sibling) {
    return guarded([&] { return doc_.priorSibling(art, sibling); });
}

// Every layer is always searched: art of the document is valid wherever it lies.
bool DocArtSuite::ValidArt(ai::ArtHandle art, bool) {
    // The searchAllLayers argument is left unnamed because it has no effect. The answer is a plain
    // bool, so there is no error code to report.
    return doc_.validArt(art);
}

ai::Err DocArtSuite::GetArtUserAttr(ai::ArtHandle art, uint32_t mask, uint32_t* attr) {
    // The lambda's return type is deduced, so each return in it must have the same type, here
    // ai::Err. The same holds for the other lambdas with several returns.
    return guarded([&] {
        if (attr == nullptr)
            return ai::kBadParameterErr;
        // The attributes go to a local first, so attr stays untouched when the document reports an
        // error. With attributes 0x6 and mask 0x3 the caller gets 0x2; bits outside the mask read
        // as 0.
        uint32_t all = 0;
        ai::Err e = doc_.artAttributes(art, &all);
        if (e == ai::kNoErr)
            *attr = all & mask;
        return e;
    });
}

ai::Err DocArtSuite::SetArtUserAttr(ai::ArtHandle art, uint32_t mask, uint32_t flags) {
    return guarded([&] { return doc_.setArtAttributes(art, mask, flags); });
}

ai::Err DocArtSuite::GetArtName(ai::ArtHandle art, std::string* name, bool* isDefault) {
    return guarded([&] {
        if (name == nullptr)
            return ai::kBadParameterErr;
        ai::Err e = doc_.artName(art, name);
        // A name counts as default when the stored one is empty; no substitute text is made up
        // here. isDefault may be null when the caller doesn't need it, and it is left unset on
        // error.
        if (e == ai::kNoErr && isDefault != nullptr)
            *isDefault = name->empty();
        return e;
    });
}

ai::Err DocArtSuite::SetArtName(ai::ArtHandle art, const std::string& name) {
    return guarded([&] { return doc_.setArtName(art, name); });
}

ai::Err DocArtSuite::GetArtBounds(ai::ArtHandle art, ai::RealRect* bounds) {
    return guarded([&] { return doc_.artBounds(art, bounds); });
}

ai::Err DocArtSuite::GetLayerOfArt(ai::ArtHandle art, ai::LayerHandle* layer) {
    return guarded([&] { return doc_.layerOfArt(art, layer); });
}

// ---- Paths ----

ai::Err DocPathSuite::GetPathSegmentCount(ai::ArtHandle path, int16_t* count) {
    return guarded([&] {
        if (count == nullptr)
            return ai::kBadParameterErr;
        // The document counts in 32 bits but the interface returns 16. A path of 40000 segments
        // reports 32767, where a bare cast would give a negative number. A caller that gets 32767
        // can't tell whether there are more.
        int32_t n = 0;
        ai::Err e = doc_.segmentCount(path, &n);
        if (e == ai::kNoErr)
            *count = static_cast<int16_t>(std::min<int32_t>(n, INT16_MAX));
        return e;
    });
}

ai::Err DocPathSuite::SetPathSegmentCount(ai::ArtHandle path, int16_t count) {
    return guarded([&] { return doc_.setSegmentCount(path, count); });
}

ai::Err DocPathSuite::GetPathSegments(ai::ArtHandle path, int16_t first, int16_t count,
                                      ai::PathSegment* segments) {
    // first and count are not checked against the path here, nor is segments tested for null; the
    // document receives them as they came. The same goes for SetPathSegments.
    return guarded([&] { return doc_.segmentsAt(path, first, count, segments); });
}

ai::Err DocPathSuite::SetPathSegments(ai::ArtHandle path, int16_t first, int16_t count,
                                      const ai::PathSegment* segments) {
    return guarded([&] { return doc_.setSegmentsAt(path, first, count, segments); });
}

ai::Err DocPathSuite::GetPathClosed(ai::ArtHandle path, bool* closed) {
    return guarded([&] { return doc_.pathClosed(path, closed); });
}

ai::Err DocPathSuite::SetPathClosed(ai::ArtHandle path, bool closed) {
    return guarded([&] { return doc_.setPathClosed(path, closed); });
}

ai::Err DocPathSuite::GetPathBezier(ai::ArtHandle path, int16_t segment, ai::Bezier* bezier) {
    return guarded([&] { return doc_.pathBezier(path, segment, bezier); });
}

// ---- Path styles ----

ai::Err DocPathStyleSuite::GetPathStyle(ai::ArtHandle path, ai::PathStyle* style) {
    return guarded([&] { return doc_.pathStyle(path, style); });
}

ai::Err DocPathStyleSuite::SetPathStyle(ai::ArtHandle path, const ai::PathStyle& style) {
    return guarded([&] { return doc_.setPathStyle(path, style); });
}

ai::Err DocPathStyleSuite::GetCurrentPathStyle(ai::PathStyle* style) {
    return guarded([&] {
        // The style is copied out by assignment, so a null pointer has to be caught here; the
        // document call has no pointer to test.
        if (style == nullptr)
            return ai::kBadParameterErr;
        *style = doc_.currentPathStyle();
        return ai::kNoErr;
    });
}

ai::Err DocPathStyleSuite::SetCurrentPathStyle(const ai::PathStyle& style) {
    return guarded([&] {
        // This call yields no error code, so kNoErr is returned once it completes.
        doc_.setCurrentPathStyle(style);
        return ai::kNoErr;
    });
}

// ---- Layers ----

ai::Err DocLayerSuite::CountLayers(int32_t* count) {
    // The three layer getters that write their result here run outside guarded and do their own
    // null test.
    if (count == nullptr)
        return ai::kBadParameterErr;
    *count = doc_.layerCount();
    return ai::kNoErr;
}

// n goes to layerAt unchanged, and a null handle coming back is what marks it as out of range. On
// that error the caller's variable has already been overwritten with the null handle.
ai::Err DocLayerSuite::GetNthLayer(int32_t n, ai::LayerHandle* layer) {
    if (layer == nullptr)
        return ai::kBadParameterErr;
    *layer = doc_.layerAt(n);
    return layer->isNull() ? ai::kBadParameterErr : ai::kNoErr;
}

// Unlike GetNthLayer, the handle is not tested for null: kNoErr means only that it was written.
ai::Err DocLayerSuite::GetCurrentLayer(ai::LayerHandle* layer) {
    if (layer == nullptr)
        return ai::kBadParameterErr;
    *layer = doc_.currentLayer();
    return ai::kNoErr;
}

ai::Err DocLayerSuite::SetCurrentLayer(ai::LayerHandle layer) {
    return guarded([&] { return doc_.setCurrentLayer(layer); });
}

ai::Err DocLayerSuite::InsertLayer(ai::LayerHandle relative, ai::PaintOrder order,
                                   ai::LayerHandle* layer) {
    return guarded([&] { return doc_.insertLayer(relative, order, layer); });
}

ai::Err DocLayerSuite::DeleteLayer(ai::LayerHandle layer) {
    return guarded([&] { return doc_.deleteLayer(layer); });
}

ai::Err DocLayerSuite::GetLayerTitle(ai::LayerHandle layer, std::string* title) {
    return guarded([&] { return doc_.layerTitle(layer, title); });
}

ai::Err DocLayerSuite::SetLayerTitle(ai::LayerHandle layer, const std::string& title) {
    return guarded([&] { return doc_.setLayerTitle(layer, title); });
}

ai::Err DocLayerSuite::GetLayerEditable(ai::LayerHandle layer, bool* editable) {
    return guarded([&] { return doc_.layerEditable(layer, editable); });
}

ai::Err DocLayerSuite::SetLayerEditable(ai::LayerHandle layer, bool editable) {
    return guarded([&] { return doc_.setLayerEditable(layer, editable); });
}

ai::Err DocLayerSuite::GetLayerVisible(ai::LayerHandle layer, bool* visible) {
    return guarded([&] { return doc_.layerVisible(layer, visible); });
}

ai::Err DocLayerSuite::SetLayerVisible(ai::LayerHandle layer, bool visible) {
    return guarded([&] { return doc_.setLayerVisible(layer, visible); });
}

ai::Err DocLayerSuite::GetLayerColour(ai::LayerHandle layer, ai::RGBColour16* colour) {
    return guarded([&] { return doc_.layerColour(layer, colour); });
}

ai::Err DocLayerSuite::SetLayerColour(ai::LayerHandle layer, const ai::RGBColour16& colour) {
    return guarded([&] { return doc_.setLayerColour(layer, colour); });
}

// Hands back the layer's art group, from which the layer's art can be walked with GetArtFirstChild
// and GetArtSibling.
ai::Err DocLayerSuite::GetFirstArtOfLayer(ai::LayerHandle layer, ai::ArtHandle* group) {
    return guarded([&] { return doc_.layerArtGroup(layer, group); });
}

// ---- Tags ----

namespace {
// Only string tags exist; a null type means the string type.
bool isStringType(const char* type) {
    // The text is compared, not the pointer, so a caller may pass its own copy of the type name.
    return type == nullptr || std::strcmp(type, ai::TagSuite::kStringType) == 0;
}
} // namespace

ai::Err DocTagSuite::SetTag(ai::ArtHandle art, const char* name, const char* type,
                            const std::string& value) {
    return guarded([&] {
        // Both tests come before the document is called, so a refused type leaves an existing tag
        // as it was.
        if (name == nullptr || !isStringType(type))
            return ai::kBadParameterErr;
        return doc_.setTag(art, name, value);
    });
}

ai::Err DocTagSuite::GetTag(ai::ArtHandle art, const char* name, const char* type,
                            std::string* value) {
    return guarded([&] {
        if (name == nullptr)
            return ai::kBadParameterErr;
        // The lookup comes before the type test, so a failed lookup reports the document's own
        // error even when the type is wrong too. With kWrongTypeErr the value has already been
        // passed to a successful lookup, so callers must go by the code and not by the string.
        ai::Err e = doc_.tag(art, name, value);
        if (e == ai::kNoErr && !isStringType(type))
            return ai::kWrongTypeErr;
        return e;
    });
}

// Takes no type, so a tag is removed by name alone.
ai::Err DocTagSuite::RemoveTag(ai::ArtHandle art, const char* name) {
    return guarded([&] {
        if (name == nullptr)
            return ai::kBadParameterErr;
        return doc_.removeTag(art, name);
    });
}

// ---- Unicode strings ----

// Code point order: equal strings, and only those, compare 0.
ai::Err DocUnicodeStringSuite::Compare(const std::string& a, const std::string& b,
                                       int32_t* result) {
    if (result == nullptr)
        return ai::kBadParameterErr;
    // Byte offsets into a and b. decodeUtf8 must move them past the character it reads, or the
    // loop would not end.
    size_t i = 0, j = 0;
    // The first differing character decides: U+FF5E against U+1F600 gives -1, though UTF-16 units
    // would order them the other way. If one string runs out first, the shorter is the lesser:
    // "ab" against "abc" leaves i at 2 of 2 and j at 2 of 3, giving -1. Two empty strings skip the
    // loop and give 0.
    while (i < a.size() && j < b.size()) {
        char32_t x = ai::decodeUtf8(a, i), y = ai::decodeUtf8(b, j);
        if (x != y) {
            *result = x < y ? -1 : 1;
            return ai::kNoErr;
        }
    }
    *result = (i < a.size()) ? 1 : (j < b.size()) ? -1 : 0;
    return ai::kNoErr;
}

} // namespace rvhost
