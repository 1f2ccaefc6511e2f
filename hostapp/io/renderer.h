// Drawing a document with QPainter: the one drawing of art that the exports and the window's
// canvas share. Every art kind with its style: fills and strokes (width, caps, joins, miter limit,
// dashes) and point texts (font, size, fill, tracking, baseline shift, justification).
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "document/document.h"
#include "document/fonts.h"
#include "document/kinds/path_body.h"

class QPainter;

namespace rvhost {

struct RenderOptions {
    bool showHiddenLayers = false; // draw the art of hidden layers too
    bool antialias = true;
    bool cancellable =
        false; // an export: once the user cancels (workGoesOn), nothing more is drawn
};

// Draws the document's visible art, bottom-most first. The painter's transform must map artwork
// coordinates (points, y upwards) to the device (pageTransform gives the usual one).
// artworkArea, in artwork coordinates (x, y the left and bottom edges, width and height
// positive), limits the drawing to the art that reaches into it; a null rectangle draws all.
void renderDocument(QPainter& painter, const Document& document, const QRectF& artworkArea,
                    const RenderOptions& options = {});

// One piece of visible art as it is drawn, read out of the document: its kind's body as it was
// when read (it may be drawn on another thread) and what drawing it needs besides.
struct DrawnArt {
    // Art to draw, or the start or end of art drawn apart and then composited onto what is
    // below it (art with an opacity or a mask): the art between is drawn into the layer; or the
    // start or end of art drawn only inside a clip.
    enum class Step { Draw, BeginLayer, EndLayer, BeginClip, EndClip };
    DrawnArt() = default;
    DrawnArt(const DrawnArt&) = default;
    DrawnArt& operator=(const DrawnArt&) = default;
    // Moving never throws (the clip's path only shares its data on), so that a growing list of
    // drawn art moves its items instead of copying every shared part.
    DrawnArt(DrawnArt&&) noexcept = default;
    DrawnArt& operator=(DrawnArt&&) noexcept = default;
    Step step = Step::Draw;
    double opacity = 1;                  // of a layer
    BlendMode blend = BlendMode::Normal; // of a layer: how it lays onto what is below
    bool blendsInside = false; // of a layer: art inside it blends with what is beneath it there
    std::shared_ptr<const struct MaskDrawing> mask; // of a layer; null: none
    // Of a layer: its filter, applied before the mask and the opacity; null: none.
    std::shared_ptr<const struct FilterDrawing> filter;
    QPainterPath clip; // of a clip, in artwork coordinates
    ai::ArtType type = ai::ArtType::Path;
    std::shared_ptr<const ArtBody> body;
    QRectF reach;                   // artwork area it may paint into; null: not known
    const FontFace* face = nullptr; // the face a text is drawn with; null: no font at all
    double fontSize = 0;            // the size of that face
    double leading = 0;             // between a text's baselines
    // A typeset text's glyphs, laid out on the thread that read the document.
    std::shared_ptr<const struct LaidText> laid;
    // The paint servers (gradients, patterns) of its fill and stroke, when it has any.
    std::shared_ptr<const Resource> fillServer, strokeServer;
    // A typeset text's: the fill's and the stroke's of each run, in turn (null: its colours).
    std::shared_ptr<const std::vector<std::shared_ptr<const Resource>>> runServers;
    // Their tiles, when they are patterns: drawn on the thread that read the document.
    std::shared_ptr<const struct PatternImage> fillTile, strokeTile;
    // The art it shows in a space of its own (an SVG picture's), read with it.
    std::shared_ptr<const std::vector<DrawnArt>> content;
    // The markers of a path, their content read out of the document with it.
    std::shared_ptr<const struct MarkerArt> markers;
    // The order a path or a text paints its fill, stroke and markers in.
    PaintOrder paintOrder;

    // Every part alike (shared parts by address).
    bool operator==(const DrawnArt&) const = default;
};

// An opacity mask as a layer applies it: its content read out of the mask's document, drawn in
// the mask's placement, and shown only inside its region (artwork coordinates).
struct MaskDrawing {
    bool alpha = false; // the content's alpha, not its luminance
    QPainterPath region;
    QTransform placement;
    std::vector<DrawnArt> content;
};

// How one kind of art is drawn (the table of kinds in renderer.cpp; a new kind adds a row with
// registerArtDrawer).
struct ArtDrawer {
    // Fills what the drawing needs besides the body (fonts); false: nothing to draw.
    bool (*prepare)(const Document& document, DrawnArt& art) = nullptr;
    // How far beyond the art's bounds it may paint, in points.
    double (*reachMargin)(const ArtBody& body) = nullptr;
    void (*draw)(QPainter& painter, const DrawnArt& art, const QRawFont& font) = nullptr;
    // The area the art covers as a clipping path's content (paths: their fill, texts: their
    // glyphs), in artwork coordinates; null: the kind adds nothing to a clip.
    QPainterPath (*clipOutline)(const ArtBody& body) = nullptr;
};
// The area the art covers as a clipping path's content; empty for kinds without one.
QPainterPath clipOutline(const ArtBody& body);
void registerArtDrawer(ai::ArtType type, const ArtDrawer& drawer);

// Calls `draw` for each piece of the document's visible art that reaches into artworkArea (as
// renderDocument takes it), bottom-most first.
void forEachDrawnArt(const Document& document, const QRectF& artworkArea,
                     const RenderOptions& options,
                     const std::function<void(const DrawnArt&)>& draw);

// Draws a sequence of DrawnArt on one painter, layers included. Layers still open when it goes
// are composited then.
class ArtPlayer {
  public:
    explicit ArtPlayer(QPainter& painter);
    ~ArtPlayer();
    ArtPlayer(const ArtPlayer&) = delete;
    ArtPlayer& operator=(const ArtPlayer&) = delete;
    // A text with `font`, its face at its size (invalid: not drawn).
    void play(const DrawnArt& art, const QRawFont& font);

  private:
    struct Layer;
    QPainter& current();
    void begin(const DrawnArt& step);
    void end();
    void beginFiltered(Layer& layer, QPainter& below);
    void endFiltered(Layer& layer, QPainter& below, QPainter::RenderHints hints);
    void beginClip(const QPainterPath& clip);
    void endClip();
    QPainter& base_;
    std::vector<std::unique_ptr<Layer>> layers_;
    // The painters clips were begun on, innermost last.
    std::vector<QPainter*> clips_;
};

// A copy of a path that shares no data with it. Painters keep caches inside a path's shared data
// as they use it, so each thread drawing a clip shared by bands of one export uses a copy of
// its own.
QPainterPath unsharedCopy(const QPainterPath& path);

// Applies a mask to a layer's pixels, drawn through `toImage` (artwork coordinates to the
// layer's pixels): each pixel keeps as much as the mask shows there (draw_mask.cpp).
void applyMask(QImage& layer, const MaskDrawing& mask, const QTransform& toImage,
               QPainter::RenderHints hints);

// The fonts of the art one thread draws, made on that thread as they are first needed (raw
// fonts are bound to the thread that made them).
class ThreadFonts {
  public:
    QRawFont font(const DrawnArt& art);

  private:
    std::map<std::pair<const FontFace*, double>, QRawFont> fonts_;
};

// Draws one piece of art; a text with `font`, its face at its size (invalid: not drawn).
void drawArt(QPainter& painter, const DrawnArt& art, const QRawFont& font);
// The font a piece of art is drawn with, made on the calling thread (null when it has none).
QRawFont drawnArtFont(const DrawnArt& art);

// Maps artwork coordinates to a device showing the page at `scale` device pixels per point, the
// page's top left corner at the device's origin.
QTransform pageTransform(const Document& document, double scale);

// The whole page in artwork coordinates, as renderDocument takes it.
QRectF pageArea(const Document& document);

// The colour shown for a colour record (process colours: 1 - min(1, c (1 - k) + k) for each of
// red, green, blue; gray: the amount of black).
QColor screenColour(const ai::Colour& colour);

// The outline of a path's anchors in artwork coordinates.
QPainterPath painterPath(const AnchorList& segments, bool closed);

// Single art, as renderDocument draws it.
// Every outline of a path, with its fill rule.
QPainterPath painterPath(const PathBody& path);
// Which of a path's paints drawPath draws.
enum class PathParts { FillAndStroke, Fill, Stroke };
// A path with its paint servers (null: its colours).
void drawPath(QPainter& painter, const PathBody& path, const Resource* fillServer = nullptr,
              const Resource* strokeServer = nullptr, const struct PatternImage* fillTile = nullptr,
              const struct PatternImage* strokeTile = nullptr,
              PathParts parts = PathParts::FillAndStroke);
void drawPointText(QPainter& painter, const std::string& utf8, const ai::RealPoint& anchor,
                   ai::TextOrientation orientation, const CharStyle& chars, const ParaStyle& para);

} // namespace rvhost
