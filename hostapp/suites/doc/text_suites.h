// The text suites on the document: point text frames, text ranges and the font list.
#pragma once

#include "document/document.h"
#include "host/suites_text.h"

namespace rvhost {

class DocTextFrameSuite final : public ai::TextFrameSuite {
  public:
    explicit DocTextFrameSuite(Document& doc) : doc_(doc) {}
    ai::Err NewPointText(ai::PaintOrder order, ai::ArtHandle prep, ai::TextOrientation orientation,
                         const ai::RealPoint& anchor, ai::ArtHandle* text) override;
    ai::Err GetPointTextAnchor(ai::ArtHandle text, ai::RealPoint* anchor) override;
    ai::Err GetTextRange(ai::ArtHandle text, ai::TextRange* range) override;

  private:
    Document& doc_;
};

// A text carries one character and one paragraph style, so local features set on any range
// apply to the whole text.
class DocTextRangeSuite final : public ai::TextRangeSuite {
  public:
    explicit DocTextRangeSuite(Document& doc) : doc_(doc) {}
    ai::Err RemoveText(const ai::TextRange& range) override;
    ai::Err InsertAfter(const ai::TextRange& range, const std::string& platformBytes) override;
    ai::Err GetContents(const ai::TextRange& range, std::string* utf8) override;
    ai::Err SetLocalCharFeatures(const ai::TextRange& range,
                                 const ai::CharFeatures& features) override;
    ai::Err SetLocalParaFeatures(const ai::TextRange& range,
                                 const ai::ParaFeatures& features) override;
    ai::Err GetCharFeatures(const ai::TextRange& range, ai::CharFeatures* features) override;
    ai::Err GetParaFeatures(const ai::TextRange& range, ai::ParaFeatures* features) override;

  private:
    Document& doc_;
};

// Font handles: index = the face's index in the font list, generation 1.
class DocFontSuite final : public ai::FontSuite {
  public:
    ai::Err CountFonts(int32_t* count) override;
    ai::Err IndexFontList(int32_t index, ai::FontHandle* font) override;
    ai::Err GetFullFontName(ai::FontHandle font, std::string* name) override;
    ai::Err FindFontIndex(const std::string& name, int32_t* index) override;
};

} // namespace rvhost
