// Inside the SVG reader: the walk over the element tree that turns elements into art.
#pragma once

#include <QTransform>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/clip_mask.h"
#include "document/document.h"
#include "document/filter.h"
#include "document/gradient.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"
#include "document/marker.h"
#include "document/pattern.h"
#include "document/picture.h"
#include "io/io_result.h"
#include "io/svg_reader.h"
#include "svg_path_data.h"
#include "svg_plan.h"
#include "svg_prepared.h"
#include "svg_style.h"
#include "svg_xml.h"

namespace rvhost::svg {

// A point text as it will enter the document.
struct TextRead {
    std::string contents;
    ai::RealPoint anchor;
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    CharStyle chars;
    ParaStyle para;
};

// Where a typeset text stands: its first position in its own user units and on the page, the
// turn of its frame and the points a user unit makes.
struct TextOrigin {
    QPointF user, page;
    ai::RealMatrix frame;
    double scale = 1;
    QTransform ctm; // the text's user space to artwork coordinates
};

// What an element inherits from where it appears.
struct Context {
    Style style;
    QTransform ctm; // user units of the element to artwork coordinates (y up)
    ArtHandle group;
    int depth = 0;
};

// The attribute as the nearest element of an href chain that has it gives it; null when none.
const std::string_view* chainAttribute(const std::vector<const XmlNode*>& chain, const char* name);

// Where art names a filter: the user space (to artwork coordinates), its viewport, the art's
// bounding box there and the paints FillPaint and StrokePaint stand for.
struct FilterUse {
    QTransform space;
    Viewport viewport;
    QRectF box;
    QColor fill, stroke;
};

// The region of a mask or filter element (x, y, width, height; -10 %, -10 %, 120 %, 120 % when
// left out): fractions of the bounding box with `boxUnits`, else user units, percentages of
// the viewport.
QRectF effectRegion(const XmlNode& node, bool boxUnits, const Viewport& viewport);

class SvgReader {
  public:
    SvgReader(Plan& plan, const SvgReadOptions& options) : doc_(plan), options_(options) {}
    // A reader of content with a space of its own (a pattern's tile) in the same file.
    SvgReader(Plan& plan, const SvgReader& outer);
    // Empty on success, else the reason. `prepared` holds the path data of root's paths, read
    // before (may be null).
    QString read(const XmlNode& root, PreparedPaths* prepared = nullptr);
    const Notes& notes() const { return notes_; }
    // Whether the file made texts set as they were typeset (whose layout may leave characters
    // out).
    bool madeTypesetTexts() const { return typesetTexts_; }
    // A copy that a <use> made of art the file draws elsewhere, in the plan's handles: saving
    // may write it back as the reference it was (see use_link.h).
    struct UseCopy {
        ArtHandle copy, original;
        QTransform placement; // the original's artwork coordinates to the copy's
        std::string id;       // the original's
        // A symbol's: no original art, the placement is the reference's user space, `viewport`
        // the reference's x, y, width and height.
        bool symbol = false;
        QRectF viewport;
    };
    const std::vector<UseCopy>& useCopies() const { return useCopies_; }

  private:
    // svg_reader.cpp: structure.
    bool readRoot(const XmlNode& root, Context& ctx);
    void indexIds(const XmlNode& node);
    void readChildren(const XmlNode& parent, const Context& ctx, bool atRoot);
    void readElement(const XmlNode& node, const Context& ctx, bool atRoot);
    void keepNode(KeptNode node, const Context& ctx, bool atRoot);
    std::array<double, 6> savedSpace(const QTransform& ctm) const;
    void keepOwn(const XmlNode& node, ArtHandle art);
    bool inClipOrMask() const;
    void noteNotDrawn(const XmlNode& node);
    void noteKeptProperties(const KeptMarkup& kept);
    void readLayer(const XmlNode& node, const Context& ctx);
    void readGroup(const XmlNode& node, const Context& ctx, const Style& style,
                   const QTransform& ctm);
    void readUse(const XmlNode& node, const Context& ctx, const Style& style,
                 const QTransform& ctm);
    void readSwitch(const XmlNode& node, const Context& ctx, const Style& style,
                    const QTransform& ctm);
    void readNestedSvg(const XmlNode& node, const Context& ctx, const Style& style,
                       const QTransform& ctm);
    QTransform viewportSpace(const XmlNode& element, double x, double y, double width,
                             double height, Viewport* inside);
    using ElementRead = void (SvgReader::*)(const XmlNode&, const Context&, const Style&,
                                            const QTransform&);
    // The reader of an element that makes art; null for the others.
    static ElementRead elementReader(std::string_view name);
    // A group of a <g> or a <use>: made in the context's group, and the context its content is
    // read in. False when no more art may be made or the group could not be (reported).
    bool openGroup(const XmlNode& node, const Context& ctx, const Style& style,
                   const QTransform& ctm, Context* inner);
    void closeGroup(const XmlNode& node, const Context& inner, const Style& style);
    ArtHandle looseGroup();
    void finishLayers();
    void setCommon(const XmlNode& node, ArtHandle art, const Style& style);
    void setDrawingProps(ArtHandle art, const Style& style);
    // svg_reader_use.cpp: copies that stay references.
    bool linksUses() const;
    void findUseTargets();
    void noteDrawn(const XmlNode& node, const Context& ctx, ArtHandle before);
    void linkUse(const XmlNode& target, ArtHandle copy, const QTransform& space, const Style& style,
                 const std::string& id);
    void linkWaitingUses();
    void linkSymbolUse(ArtHandle copy, const QTransform& ctm, const Style& style,
                       const QRectF& viewport, const std::string& id);
    bool countArt(const XmlNode& node);
    void fail(const XmlNode& node, const QString& what);

    // svg_reader_art.cpp: leaves.
    void readShape(const XmlNode& node, const Context& ctx, const Style& style,
                   const QTransform& ctm);
    void readText(const XmlNode& node, const Context& ctx, const Style& style,
                  const QTransform& ctm);
    void exactText(const XmlNode& node, const std::string& raw, const QPointF& at, TextRead& t);
    CharStyle charStyleOf(const Style& style, double scale);
    // svg_reader_text.cpp: texts with spans, positions, lines and paths.
    void readTypeset(const XmlNode& node, const Context& ctx, const Style& style,
                     const TextOrigin& origin);
    bool textPathShape(const XmlNode& textPath, const TextOrigin& origin, TextPath& out);
    bool number(const XmlNode& node, const char* name, Axis axis, const Style& style,
                double& value);
    bool shapeSubpaths(const XmlNode& node, const Style& style, std::vector<Subpath>& out,
                       std::vector<PathMarkers::Outline>& vertices);
    bool exactOutlines(const XmlNode& node, const QTransform& ctm, std::vector<Subpath>& out,
                       std::vector<PathMarkers::Outline>& vertices);
    ai::PathStyle pathStyle(const XmlNode& node, const Style& style, const QTransform& ctm);
    void limit(ai::PathStyle& ps);
    void limit(CharStyle& cs);
    bool transformSubpath(const XmlNode& node, const QTransform& ctm, Subpath& s);
    void makePath(const XmlNode& node, const Context& ctx, const Style& style,
                  const QTransform& ctm, std::vector<Subpath>& subpaths,
                  std::vector<PathMarkers::Outline> vertices, const ai::PathStyle& ps);
    std::string fontFor(const Style& style);
    void usePaintServers(const Style& style, const QTransform& ctm, PathBody& body);
    void useTextPaintServers(const Style& style, const QTransform& ctm, TextRun& run);
    // The server a url() paint names, placed by the user space `ctm`; false when there is none.
    bool usePaintServer(const Paint& paint, const QTransform& ctm, ResourceHandle& server,
                        ai::RealMatrix& placement);

    // svg_gradients.cpp: paint servers.
    // The element and those its href leads to, of the same kind, without cycles, at most 32.
    std::vector<const XmlNode*> hrefChain(const XmlNode& first,
                                          bool (*sameKind)(const XmlNode&)) const;
    std::shared_ptr<const Gradient> readGradient(const XmlNode& node);
    ResourceHandle paintServer(const std::string& id);
    // svg_images.cpp: placed pictures.
    void readImage(const XmlNode& node, const Context& ctx, const Style& style,
                   const QTransform& ctm);
    std::shared_ptr<const Picture> picture(const std::string& href);
    std::shared_ptr<const Picture> tooOften(const Picture& picture);
    // svg_patterns.cpp.
    std::shared_ptr<const Pattern> readPattern(const XmlNode& node);
    // The children of a container with a space of its own: in content coordinates flipped to y
    // upwards, or placed by `space` when given.
    // `inherited`: the style the container's content inherits besides the container's own.
    bool readContent(const XmlNode& container, const Style& inherited = {},
                     const QTransform* space = nullptr);

    // svg_clip_mask.cpp: clipping paths and masks.
    void readClipped(const XmlNode& node, const Context& ctx, const Style& style,
                     const QTransform& ctm, ElementRead read);
    void useClipAndMask(ArtHandle art, const Style& style, const QTransform& ctm);
    // The element of that kind an id names, when it is not already being read (a cycle).
    const XmlNode* referenced(const std::string& id, const char* element,
                              std::vector<const XmlNode*>& stack);
    const Resource* resourceOf(ResourceHandle h) const;
    std::shared_ptr<const Document> readDefinition(const XmlNode& node, const QTransform& space,
                                                   bool clip);
    // A reader of content inside this one's (clips, masks, feImage elements) shares what bounds
    // nesting and the art counted; takeContent gives what it read (null on an error), its art
    // counted and its notes and error passed on.
    void shareNesting(SvgReader& sub) const;
    std::shared_ptr<const Document> takeContent(SvgReader& sub, const Plan& plan, bool read);
    // For `art`, made by an element whose user space `ctm` places; *key names the use.
    std::shared_ptr<const ClipPath> readClipPath(const XmlNode& node, const QTransform& ctm,
                                                 ArtHandle art, std::string* key);
    std::shared_ptr<const Mask> readMask(const XmlNode& node, const QTransform& ctm, ArtHandle art,
                                         std::string* key);
    void clipToViewport(const Style& element, ArtHandle group, const QRectF& rect,
                        const QTransform& ctm);
    // svg_filter.cpp: filter effects, for `art` made by `node` in the user space `ctm` places.
    void useFilter(const XmlNode& node, ArtHandle art, const Style& style, const QTransform& ctm);
    void moveKeptFilter(ArtHandle leaf, ArtHandle holder);
    FilterUse filterUse(const XmlNode& node, const Style& style, const QTransform& ctm);
    // Null when the filter cannot be drawn (*problem says why).
    std::shared_ptr<const Filter> readFilter(const XmlNode& node, const FilterUse& use,
                                             QString* problem);
    bool readFilterImage(const XmlNode& node, const Filter& filter, FilterPrimitive& p,
                         QString* problem);
    void noteDrawnDifferently(const XmlNode& node, const FilterPrimitive& p);
    std::shared_ptr<const Document> filterImageArt(const XmlNode& element, const QTransform& space);
    // The art of `container` (may be null: no art) as a document of its own, read for
    // `owner` (a pattern, a marker); null on an error.
    std::shared_ptr<const Document> contentDocument(const XmlNode& owner, const XmlNode* container,
                                                    const Style& inherited = {});
    // Content inside content (patterns, markers) stops so deep.
    bool contentTooDeep() const;
    // True while the content of `owner` is being read (it would contain itself).
    bool inContentOf(const XmlNode& owner) const;
    // The style that the element inherits from the elements around it (markers and gradients,
    // which are read where they are used, not where they stand).
    Style styleAround(const XmlNode& node);
    // svg_markers.cpp.
    std::shared_ptr<const Marker> readMarker(const XmlNode& node);
    ResourceHandle markerResource(const std::string& id);
    void useMarkers(const XmlNode& node, const Style& style, const QTransform& ctm,
                    std::vector<PathMarkers::Outline> vertices, PathBody& body);

    Plan& doc_; // the art read so far
    PreparedPaths* prepared_ = nullptr;
    SvgReadOptions options_;
    Notes notes_;
    QString error_;
    bool native_ = false;
    bool typesetTexts_ = false;
    QTransform rootCtm_;
    QTransform elementCtm_; // of the element being read (its transform included)
    Viewport viewport_;
    std::map<std::string, const XmlNode*, std::less<>> ownIds_;
    // The file's ids: readers of content (patterns, clips, masks) share their outer reader's.
    std::map<std::string, const XmlNode*, std::less<>>& ids_ = ownIds_;
    std::vector<const XmlNode*> useStack_;
    // What <use> elements name (by their id), and where those of them that make art were
    // drawn: the art, and the transform and style of the element around it.
    std::vector<std::string> useHrefs_;
    struct Drawn {
        ArtHandle art;
        QTransform outerCtm;
        Style outerStyle;
        Viewport viewport;
    };
    std::map<const XmlNode*, std::unique_ptr<Drawn>> drawn_; // null: named, not drawn yet
    // Copies of elements drawn after their <use>, waiting for them.
    struct WaitingUse {
        const XmlNode* target;
        ArtHandle copy;
        QTransform space;
        Style style;
        Viewport viewport;
        std::string id;
    };
    std::vector<WaitingUse> waitingUses_;
    std::vector<UseCopy> useCopies_;
    std::map<std::string, ResourceHandle> servers_;                  // by the id that art named
    std::map<std::string, std::shared_ptr<const Picture>> pictures_; // by their reference
    int64_t pictureArt_ = 0;    // what the pictures placed so far draw
    int64_t picturePixels_ = 0; // the pixels of the pictures loaded so far
    // The elements around each marker, outermost first.
    std::shared_ptr<const std::map<const XmlNode*, std::vector<const XmlNode*>>> ancestors_;
    std::map<std::string, ResourceHandle> markers_; // by the id that art named
    int patternDepth_ = 0;                          // of patterns inside patterns
    std::vector<const XmlNode*> patternStack_;
    bool clipContent_ = false;                          // reading a clipPath's children
    std::vector<const XmlNode*> clipStack_, maskStack_; // being read, outermost first
    std::vector<const XmlNode*> filterStack_;           // filters being read
    // The elements feImage primitives name: kept inside <defs> for the filters kept.
    std::set<const XmlNode*> pictured_;
    std::map<std::string, ResourceHandle> uses_; // clips and masks by place of use
    // The ids of the definitions (paint servers and the elements their hrefs lead to, clips,
    // masks) that art uses: the outermost reader's, shared by the readers of pattern tiles.
    std::set<std::string, std::less<>> ownUsed_;
    std::set<std::string, std::less<>>* used_ = &ownUsed_;
    qint64 artCount_ = 0;
    // Layers.
    LayerHandle initialLayer_;
    bool initialUsed_ = false;
    int layersRead_ = 0;
    ArtHandle looseGroup_;
    LayerHandle currentLayer_;
    std::string currentLayerId_;
    std::map<std::string, LayerHandle> layerIds_;
};

// Gives each copy that can stay a reference its link (see use_link.h), once the plan is built
// into `doc` (`made`: the document's handles of the plan's art).
void linkUseCopies(Document& doc, const std::vector<SvgReader::UseCopy>& copies,
                   const std::vector<ArtHandle>& made);

} // namespace rvhost::svg
