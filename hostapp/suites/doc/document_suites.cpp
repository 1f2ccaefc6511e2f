/*
 * Builds one object of each document suite and lists them with name and version, in a form a
 * registry such as BasicSuiteImpl::add can take. The objects live together in Impl, created with
 * DocumentSuites and destroyed with it, so the listed pointers are valid for just that long.
 */
#include "suites/doc/document_suites.h"

#include "suites/doc/art_suites.h"
#include "suites/doc/geometry_suites.h"
#include "suites/doc/text_suites.h"

namespace rvhost {

// A new suite needs a member here and a row in entries(); without the row it exists but is not
// listed.
struct DocumentSuites::Impl {
    // Suites missing from this list, such as unicode and realMath, are built without the document.
    // The others get the same reference, so doc must outlive this object.
    explicit Impl(Document& doc)
        : art(doc), path(doc), pathStyle(doc), layer(doc), tag(doc), textFrame(doc), textRange(doc),
          transform(doc), hitTest(doc) {}
    DocArtSuite art;
    DocPathSuite path;
    DocPathStyleSuite pathStyle;
    DocLayerSuite layer;
    DocTagSuite tag;
    DocUnicodeStringSuite unicode;
    DocTextFrameSuite textFrame;
    DocTextRangeSuite textRange;
    DocFontSuite font;
    DocRealMathSuite realMath;
    DocRealBezierSuite realBezier;
    DocTransformArtSuite transform;
    DocHitTestSuite hitTest;
};

DocumentSuites::DocumentSuites(Document& doc) : d_(std::make_unique<Impl>(doc)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
DocumentSuites::~DocumentSuites() = default;

// Each pointer is cast to its abstract class before becoming void*, since void* keeps no type and
// the receiver must cast back to exactly that class. Each call builds a new vector, but the
// pointers in it stay the same.
std::vector<DocumentSuites::Entry> DocumentSuites::entries() {
    Impl& s = *d_;
    return {
        {ai::ArtSuite::kName, ai::ArtSuite::kVersion, static_cast<ai::ArtSuite*>(&s.art)},
        {ai::PathSuite::kName, ai::PathSuite::kVersion, static_cast<ai::PathSuite*>(&s.path)},
        {ai::PathStyleSuite::kName, ai::PathStyleSuite::kVersion,
         static_cast<ai::PathStyleSuite*>(&s.pathStyle)},
        {ai::LayerSuite::kName, ai::LayerSuite::kVersion, static_cast<ai::LayerSuite*>(&s.layer)},
        {ai::TagSuite::kName, ai::TagSuite::kVersion, static_cast<ai::TagSuite*>(&s.tag)},
        {ai::UnicodeStringSuite::kName, ai::UnicodeStringSuite::kVersion,
         static_cast<ai::UnicodeStringSuite*>(&s.unicode)},
        {ai::TextFrameSuite::kName, ai::TextFrameSuite::kVersion,
         static_cast<ai::TextFrameSuite*>(&s.textFrame)},
        {ai::TextRangeSuite::kName, ai::TextRangeSuite::kVersion,
         static_cast<ai::TextRangeSuite*>(&s.textRange)},
        {ai::FontSuite::kName, ai::FontSuite::kVersion, static_cast<ai::FontSuite*>(&s.font)},
        {ai::RealMathSuite::kName, ai::RealMathSuite::kVersion,
         static_cast<ai::RealMathSuite*>(&s.realMath)},
        {ai::RealBezierSuite::kName, ai::RealBezierSuite::kVersion,
         static_cast<ai::RealBezierSuite*>(&s.realBezier)},
        {ai::TransformArtSuite::kName, ai::TransformArtSuite::kVersion,
         static_cast<ai::TransformArtSuite*>(&s.transform)},
        {ai::HitTestSuite::kName, ai::HitTestSuite::kVersion,
         static_cast<ai::HitTestSuite*>(&s.hitTest)},
    };
}

} // namespace rvhost
