/*
 * Answers text frame, text range and font calls from the document and the font catalogue, with a
 * result code from each. A range call reaches the document through the text handle inside the
 * range; only the calls on the text itself use start or end. Feature calls work on the whole
 * style: a setter reads it, changes the given fields and writes it back. A style names its font by
 * full name while callers hold handles, so two helpers translate between them.
 */
#include "suites/doc/text_suites.h"

#include <algorithm>

#include "document/fonts.h"
#include "host/mac_roman.h"
#include "suites/doc/guard.h"

namespace rvhost {

namespace {

// Accepts only generation 1, the one handleOfFace and IndexFontList give out. Callers turn a null
// answer into kBadHandleErr.
const FontFace* faceOf(ai::FontHandle font) {
    if (font.generation != 1)
        return nullptr;
    return FontCatalog::instance().face(static_cast<int32_t>(font.index));
}

// The reverse of faceOf. An empty name stands for face 0, and a name the catalogue cannot place
// gives a default handle. With three faces, index 2 is the last to yield a handle; with none, even
// the empty name gives the default one.
ai::FontHandle handleOfFace(const std::string& fullName) {
    const FontCatalog& catalog = FontCatalog::instance();
    int32_t index = fullName.empty() ? 0 : catalog.find(fullName);
    if (index < 0 || index >= catalog.count())
        return {};
    return {static_cast<uint32_t>(index), 1};
}

// One element per code point, so that a range can index characters: an e with an acute accent
// fills two UTF-8 bytes but one place here. The loop ends only because decodeUtf8 moves pos on.
std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    size_t pos = 0;
    while (pos < utf8.size())
        out.push_back(ai::decodeUtf8(utf8, pos));
    return out;
}

} // namespace

// ---- Text frames ----

ai::Err DocTextFrameSuite::NewPointText(ai::PaintOrder order, ai::ArtHandle prep,
                                        ai::TextOrientation orientation,
                                        const ai::RealPoint& anchor, ai::ArtHandle* text) {
    // The arguments go to the document untested and its code is the answer; guarded steps in only
    // when something throws.
    return guarded([&] { return doc_.newPointText(order, prep, orientation, anchor, text); });
}

ai::Err DocTextFrameSuite::GetPointTextAnchor(ai::ArtHandle text, ai::RealPoint* anchor) {
    return guarded([&] { return doc_.textAnchor(text, anchor); });
}

ai::Err DocTextFrameSuite::GetTextRange(ai::ArtHandle text, ai::TextRange* range) {
    return guarded([&] {
        if (range == nullptr)
            return ai::kBadParameterErr;
        int32_t length = 0;
        // The length is fetched before the range is written, so a failure leaves the caller's
        // range as it was.
        ai::Err e = doc_.textLength(text, &length);
        if (e != ai::kNoErr)
            return e;
        *range = {text, 0, length};
        return ai::kNoErr;
    });
}

// ---- Text ranges ----

ai::Err DocTextRangeSuite::RemoveText(const ai::TextRange& range) {
    // Unlike in GetContents, start and end are not clamped here; a range beyond the text is for
    // the document to judge.
    return guarded([&] { return doc_.removeText(range.text, range.start, range.end); });
}

ai::Err DocTextRangeSuite::InsertAfter(const ai::TextRange& range,
                                       const std::string& platformBytes) {
    // Only the end of the range counts: 2..5 and 5..5 both insert at 5. The bytes are converted
    // from Mac Roman because GetContents decodes the document's text as UTF-8. The caller's range
    // does not grow to take in the new text.
    return guarded(
        [&] { return doc_.insertText(range.text, range.end, ai::macRomanToUtf8(platformBytes)); });
}

ai::Err DocTextRangeSuite::GetContents(const ai::TextRange& range, std::string* utf8) {
    return guarded([&] {
        if (utf8 == nullptr)
            return ai::kBadParameterErr;
        std::string all;
        ai::Err e = doc_.textContents(range.text, &all);
        if (e != ai::kNoErr)
            return e;
        // Offsets count code points, so cutting the UTF-8 bytes directly could split a character.
        std::u32string chars = codePoints(all);
        int32_t size = static_cast<int32_t>(chars.size());
        // Start is clamped first because it is the lower limit for end. In a text of 5 characters,
        // 3..9 becomes 3..5 and 4..2 becomes 4..4, which gives an empty string and no error.
        int32_t start = std::clamp(range.start, 0, size);
        int32_t end = std::clamp(range.end, start, size);
        utf8->clear();
        for (int32_t i = start; i < end; ++i)
            ai::appendUtf8(*utf8, chars[static_cast<size_t>(i)]);
        return ai::kNoErr;
    });
}

ai::Err DocTextRangeSuite::SetLocalCharFeatures(const ai::TextRange& range,
                                                const ai::CharFeatures& features) {
    return guarded([&] {
        CharStyle style;
        // setCharStyle takes a complete style, so the current one is the base and features that
        // are not set keep their values.
        ai::Err e = doc_.charStyle(range.text, &style);
        if (e != ai::kNoErr)
            return e;
        if (features.fillColour)
            style.fill = *features.fillColour;
        if (features.fontSize)
            style.size = *features.fontSize;
        if (features.tracking)
            style.tracking = *features.tracking;
        if (features.baselineShift)
            style.baselineShift = *features.baselineShift;
        if (features.font) {
            // A bad handle returns before setCharStyle, so the fill or size assigned above is
            // dropped with the local copy: either all the features are applied or none.
            const FontFace* face = faceOf(*features.font);
            if (face == nullptr)
                return ai::kBadHandleErr;
            style.font = face->fullName;
        }
        return doc_.setCharStyle(range.text, style);
    });
}

ai::Err DocTextRangeSuite::SetLocalParaFeatures(const ai::TextRange& range,
                                                const ai::ParaFeatures& features) {
    return guarded([&] {
        ParaStyle style;
        ai::Err e = doc_.paraStyle(range.text, &style);
        if (e != ai::kNoErr)
            return e;
        if (features.leadingType)
            style.leadingType = *features.leadingType;
        if (features.startIndent)
            style.startIndent = *features.startIndent;
        if (features.firstLineIndent)
            style.firstLineIndent = *features.firstLineIndent;
        if (features.justification) {
            // An enum can carry a number outside its named values. Only 0 to 2 pass; a 3 is
            // refused before setParaStyle, and the indents set above are dropped too.
            int32_t j = static_cast<int32_t>(*features.justification);
            if (j < 0 || j > 2)
                return ai::kBadParameterErr;
            style.justification = *features.justification;
        }
        return doc_.setParaStyle(range.text, style);
    });
}

ai::Err DocTextRangeSuite::GetCharFeatures(const ai::TextRange& range, ai::CharFeatures* features) {
    return guarded([&] {
        if (features == nullptr)
            return ai::kBadParameterErr;
        CharStyle style;
        ai::Err e = doc_.charStyle(range.text, &style);
        if (e != ai::kNoErr)
            return e;
        *features = ai::CharFeatures();
        features->fillColour = style.fill;
        features->fontSize = style.size;
        features->tracking = style.tracking;
        features->baselineShift = style.baselineShift;
        // A font missing from the catalogue leaves the feature unset, so handing the result back
        // to SetLocalCharFeatures keeps the style's font name. An empty name is reported as face
        // 0.
        if (ai::FontHandle font = handleOfFace(style.font); !font.isNull())
            features->font = font;
        return ai::kNoErr;
    });
}

ai::Err DocTextRangeSuite::GetParaFeatures(const ai::TextRange& range, ai::ParaFeatures* features) {
    return guarded([&] {
        if (features == nullptr)
            return ai::kBadParameterErr;
        ParaStyle style;
        ai::Err e = doc_.paraStyle(range.text, &style);
        if (e != ai::kNoErr)
            return e;
        *features = ai::ParaFeatures();
        features->leadingType = style.leadingType;
        features->startIndent = style.startIndent;
        features->firstLineIndent = style.firstLineIndent;
        features->justification = style.justification;
        return ai::kNoErr;
    });
}

// ---- Fonts ----

ai::Err DocFontSuite::CountFonts(int32_t* count) {
    return guarded([&] {
        if (count == nullptr)
            return ai::kBadParameterErr;
        *count = FontCatalog::instance().count();
        return ai::kNoErr;
    });
}

ai::Err DocFontSuite::IndexFontList(int32_t index, ai::FontHandle* font) {
    return guarded([&] {
        if (font == nullptr)
            return ai::kBadParameterErr;
        *font = {};
        // The catalogue decides which indexes exist. The handle was reset before this test, so a
        // refused index leaves a default handle and not the caller's old one.
        if (FontCatalog::instance().face(index) == nullptr)
            return ai::kBadParameterErr;
        *font = {static_cast<uint32_t>(index), 1};
        return ai::kNoErr;
    });
}

ai::Err DocFontSuite::GetFullFontName(ai::FontHandle font, std::string* name) {
    return guarded([&] {
        if (name == nullptr)
            return ai::kBadParameterErr;
        const FontFace* face = faceOf(font);
        if (face == nullptr)
            return ai::kBadHandleErr;
        *name = face->fullName;
        return ai::kNoErr;
    });
}

// An unknown name is no error here: the catalogue's index goes out as it is, and handleOfFace
// treats a negative one as not found.
ai::Err DocFontSuite::FindFontIndex(const std::string& name, int32_t* index) {
    return guarded([&] {
        if (index == nullptr)
            return ai::kBadParameterErr;
        *index = FontCatalog::instance().find(name);
        return ai::kNoErr;
    });
}

} // namespace rvhost
