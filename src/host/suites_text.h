// Text suites: point text frames, the font list, and the text engine's ranges and features.
#pragma once

#include <optional>
#include <string>

#include "host/result.h"
#include "host/types.h"

namespace ai {

enum class TextOrientation : int32_t { Horizontal = 0, Vertical = 1 };

// A run of characters of one text art: [start, end) in characters.
struct TextRange {
    ArtHandle text;
    int32_t start = 0;
    int32_t end = 0;
};

// Character features; an unset field leaves the feature as it was.
struct CharFeatures {
    std::optional<Colour> fillColour;
    std::optional<Real> fontSize;      // points
    std::optional<Real> tracking;      // thousandths of an em
    std::optional<Real> baselineShift; // points, positive upwards
    std::optional<FontHandle> font;
};

enum class Justification : int32_t { Left = 0, Right = 1, Centre = 2 };

struct ParaFeatures {
    std::optional<int32_t> leadingType; // 0 roman leading
    std::optional<Real> startIndent;
    std::optional<Real> firstLineIndent;
    std::optional<Justification> justification;
};

class TextFrameSuite {
  public:
    static constexpr const char* kName = "AI Text Frame Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~TextFrameSuite() = default;

    // New empty point text placed by order relative to prep, its anchor at anchor.
    virtual Err NewPointText(PaintOrder order, ArtHandle prep, TextOrientation orientation,
                             const RealPoint& anchor, ArtHandle* text) = 0;
    virtual Err GetPointTextAnchor(ArtHandle text, RealPoint* anchor) = 0;
    // The whole text as one range.
    virtual Err GetTextRange(ArtHandle text, TextRange* range) = 0;
};

class TextRangeSuite {
  public:
    static constexpr const char* kName = "ATE Text Range Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~TextRangeSuite() = default;

    virtual Err RemoveText(const TextRange& range) = 0;
    // Inserts bytes of the platform encoding (Mac OS Roman) after the range's end; the host
    // decodes them.
    virtual Err InsertAfter(const TextRange& range, const std::string& platformBytes) = 0;
    // The contents as UTF-8.
    virtual Err GetContents(const TextRange& range, std::string* utf8) = 0;
    virtual Err SetLocalCharFeatures(const TextRange& range, const CharFeatures& features) = 0;
    virtual Err SetLocalParaFeatures(const TextRange& range, const ParaFeatures& features) = 0;
    virtual Err GetCharFeatures(const TextRange& range, CharFeatures* features) = 0;
    virtual Err GetParaFeatures(const TextRange& range, ParaFeatures* features) = 0;
};

class FontSuite {
  public:
    static constexpr const char* kName = "AI Font Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~FontSuite() = default;

    // One entry per face: the system's default sans-serif family first, the rest by name.
    virtual Err CountFonts(int32_t* count) = 0;
    virtual Err IndexFontList(int32_t index, FontHandle* font) = 0;
    // The face's full name, UTF-8 (e.g. "DejaVu Sans Bold").
    virtual Err GetFullFontName(FontHandle font, std::string* name) = 0;
    // -1 when no face has that name.
    virtual Err FindFontIndex(const std::string& name, int32_t* index) = 0;
};

} // namespace ai
