// A text: runs of characters, each with its own character style, set from an anchor, with one
// paragraph style. A point text made through the text suites is one run. The matrix places the
// text's own coordinates (anchor at the origin) on the page; the identity keeps it upright.
#pragma once

#include <QPainterPath>
#include <memory>
#include <string>
#include <vector>

#include "document/art_body.h"
#include "document/kept.h"
#include "document/resources.h"
#include "document/text_style.h"

namespace rvhost {

struct LaidText;

// Where a typeset run's characters go. Lengths are points in the text's own frame, from the
// anchor, x to the right and y downwards (as in the file); a list holds one value per character
// (code point) from the run's first, NaN where none is given, and may be shorter than the run.
struct RunPlacement {
    std::vector<double> x, y;   // absolute positions: each starts a new chunk of text
    std::vector<double> dx, dy; // moves of the current position before the character
    std::vector<double> rotate; // degrees, clockwise on the page
    // How the chunks that start in this run stand on their start position.
    ai::Justification align = ai::Justification::Left;
    int32_t line = -1; // the numbered line of a multi-line text it belongs to; -1: none
    int32_t path = -1; // the path of TextBody::paths it follows; -1: none
    // Positions not given (NaN) are alike.
    bool operator==(const RunPlacement& other) const;
};

struct TextRun {
    std::string contents; // UTF-8
    CharStyle chars;
    RunPlacement place; // used by typeset texts only
    // A gradient or pattern that paints the run's fill or stroke (null: its colour, which also
    // stands in where the server cannot be drawn), placed on the page by the text's user space.
    ResourceHandle fillServer, strokeServer;
    ai::RealMatrix fillPlacement, strokePlacement;
    // Markup of the span the run comes from that the layout does not use, written back with
    // the run: the span's own attributes (its id, class, text length) and those of the link it
    // lies in (empty: none).
    std::vector<KeptAttribute> spanAttributes, link;
    bool operator==(const TextRun&) const = default;
};

// A path a text follows, in the text's frame (points from the anchor, y downwards).
struct TextPath {
    std::string href;       // the id of the path it was read from, without '#'
    QPainterPath shape;     // as it was drawn; the right side follows it backwards
    double startOffset = 0; // points along the path, or a percentage when `percent`
    bool percent = false;
    bool rightSide = false;
    bool stretch = false; // method="stretch" (drawn as align)
    bool operator==(const TextPath&) const = default;
};

// How a text is laid out.
enum class TextSetting {
    Point,   // the host's point text: one style, lines apart by the leading (the text suites')
    Typeset, // as a drawing sets it: shaped runs with their own positions and styles
};

class TextBody : public ArtBody {
  public:
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    ai::RealPoint anchor;
    ai::RealMatrix matrix;                // identity unless the text is rotated, skewed or mirrored
    std::vector<TextRun> runs{TextRun()}; // never empty
    ParaStyle para;
    TextSetting setting = TextSetting::Point;
    std::vector<TextPath> paths; // the paths typeset runs follow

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
    bool usesResources() const override;
    void remapResources(const std::function<ResourceHandle(ResourceHandle)>& map) override;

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

    // The layout of a typeset text, kept while its runs and paths stay as they were laid out.
    // On the application's thread only (it reads fonts).
    std::shared_ptr<const LaidText> laidOut() const;

  private:
    struct LayoutCache;
    mutable std::shared_ptr<const LayoutCache> layout_;
    bool typesetBounds(ai::RealRect* bounds) const;
    bool frameBounds(ai::RealRect* bounds) const;
};

} // namespace rvhost
