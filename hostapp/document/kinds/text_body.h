// A text: runs of characters, each with its own character style, set from an anchor, with one
// paragraph style. A point text made through the text suites is one run. The matrix places the
// text's own coordinates (anchor at the origin) on the page; the identity keeps it upright.
#pragma once

#include <string>
#include <vector>

#include "document/art_body.h"
#include "document/text_style.h"

namespace rvhost {

struct TextRun {
    std::string contents; // UTF-8
    CharStyle chars;
    bool operator==(const TextRun&) const = default;
};

class TextBody : public ArtBody {
  public:
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    ai::RealPoint anchor;
    ai::RealMatrix matrix;                // identity unless the text is rotated, skewed or mirrored
    std::vector<TextRun> runs{TextRun()}; // never empty
    ParaStyle para;

    // Sizes, tracking and shifts within what texts hold; a known justification.
    static bool validChars(const CharStyle& style);
    static bool validPara(const ParaStyle& style);

    ai::ArtType type() const override { return ai::ArtType::Text; }
    bool acceptable() const override;
    std::unique_ptr<ArtBody> clone() const override { return std::make_unique<TextBody>(*this); }
    bool bounds(ai::RealRect* bounds) const override;
    double paintMargin() const override;
    void indexEntries(const ai::RealRect& bounds, const IndexSink& sink) const override;
    void hit(HitProbe& probe, uint32_t part, const ai::RealRect& bounds) const override;
    bool staysFinite(const ai::RealMatrix& matrix) const override;
    void transform(const TransformRequest& request) override;

    // All the runs' characters, in order.
    std::string contents() const;
    // Replaces the characters; the text becomes one run in the first run's style.
    void setContents(std::string utf8);
    // The style of the first run, which the text suites read and write.
    const CharStyle& chars() const { return runs.front().chars; }
    // Gives every run that style.
    void setChars(const CharStyle& style);
    // Replaces the characters [start, end) (code points, within the text) by `insert`, which
    // takes the style of the run it goes into (the run holding start; at a boundary, the run
    // ending there). Runs left empty go, but the text keeps one.
    void splice(size_t start, size_t end, const std::u32string& insert);
};

} // namespace rvhost
