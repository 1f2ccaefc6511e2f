/*
 * Reads SVG bytes into a document in stages: unpacking, XML parsing, style sheets, path data, a
 * walk over the elements that fills a Plan, and last the building of the document. The walk goes
 * from readChildren to readElement, which picks a reader for each element; group readers call
 * readChildren again. What children inherit (style, transform, target group, depth) travels in a
 * Context, while viewport_, elementCtm_ and useStack_ are changed for one element's content and
 * then put back. The first error is held in error_ and stops the walk; content that cannot be
 * drawn only adds a note. Ids are indexed before the walk, since a <use> may name an element
 * further down.
 */
#include "svg_reader.h"

#include "document/freed_memory.h"
#include "document/kinds/text_body.h"
#include "document/text_layout.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "svg_css.h"
#include "svg_exact.h"
#include "svg_gzip.h"
#include "svg_kept.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_transform.h"
#include "svg_viewport.h"
#include "work_ticker.h"

namespace rvhost {

namespace svg {

namespace {

// Points per user unit of a length unit when the file has no viewBox; user units are px.
NumberStatus pageLength(const std::string_view* text, double& points) {
    // Leaves points untouched unless the result is Ok, so the caller picks the fallback. Missing
    // also stands for lengths that cannot be used here, which readRoot treats like an absent
    // attribute; NotFinite makes it refuse the file.
    if (text == nullptr)
        return NumberStatus::Missing;
    std::string_view s = *text;
    size_t pos = 0;
    double v = 0;
    const NumberStatus st = scanNumber(s, pos, v);
    if (st != NumberStatus::Ok)
        return st;
    std::string_view unit = s.substr(pos);
    while (!unit.empty() && isSvgSpace(unit.back()))
        unit.remove_suffix(1);
    // A px is 1/96 inch and a point 1/72, hence 0.75. "200px" gives 150 points, and "10mm" gives
    // 10 * 72 / 25.4, about 28.35.
    static const std::pair<std::string_view, double> units[] = {
        {"pt", 1},  {"", 0.75},          {"px", 0.75},       {"in", 72},
        {"pc", 12}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}};
    for (const auto& [name, factor] : units)
        if (unit == name) {
            // Zero and negative sizes count as absent, so the page takes its size from the viewBox
            // or the default instead of failing. Written as a negation so that NaN would land here
            // too.
            if (!(v > 0))
                return NumberStatus::Missing;
            points = v * factor;
            return NumberStatus::Ok;
        }
    return NumberStatus::Missing; // percentages and font units: as if absent
}

// Null, and any spelling but these two, is false: the comparison minds case and spaces.
bool isTrue(const std::string_view* v) {
    return v != nullptr && (*v == "true" || *v == "1");
}

const std::string_view* labelOf(const XmlNode& node) {
    return node.attribute(Ns::Inkscape, "label");
}

// Elements that are only drawn where something refers to them, or not at all.
bool isSilentlySkipped(std::string_view name) {
    // Style sheets apply to the elements before the walk (applyStyleSheets).
    static constexpr std::string_view names[] = {
        "defs",           "symbol",         "title",         "desc",     "metadata",
        "linearGradient", "radialGradient", "script",        "clipPath", "mask",
        "marker",         "pattern",        "filter",        "cursor",   "view",
        "font",           "font-face",      "color-profile", "style"};
    for (const std::string_view n : names)
        if (name == n) // the lengths first
            return true;
    return false;
}

// What a clip path's children may be: shapes, texts and uses of them.
bool isClipContent(std::string_view name) {
    static const char* const names[] = {"path",     "rect",    "circle", "ellipse", "line",
                                        "polyline", "polygon", "text",   "use"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Ids that editors number by themselves ("path1234", "rect56") name nothing; "front-wheel" does.
bool isMadeUpId(std::string_view id, const XmlNode& node) {
    // The id must begin with the node's own element name and have something after it. On a <path>,
    // "path12-3" is made up, but "path" alone and "rect5" are not and can serve as names.
    if (id.size() <= node.name.size() || id.compare(0, node.name.size(), node.name) != 0)
        return false;
    return std::all_of(id.begin() + std::ptrdiff_t(node.name.size()), id.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

} // namespace

// Only the first failure is kept: later ones are often its consequences and would hide the line
// that caused them. Callers still have to return by themselves; readChildren sees error_ and
// starts no further child.
void SvgReader::fail(const XmlNode& node, const QString& what) {
    if (error_.isEmpty())
        error_ = QStringLiteral("line %1: %2").arg(node.line).arg(what);
}

// Counts before the art is made. The content of a <use> is read afresh at each use and so counted
// each time, which bounds small files whose uses multiply each other. With maxArt 1000, the 1001st
// call fails.
bool SvgReader::countArt(const XmlNode& node) {
    if (++artCount_ <= options_.maxArt)
        return true;
    fail(node, QStringLiteral("more than %1 objects (<use> expanded)").arg(options_.maxArt));
    return false;
}

// Every element by its id; markers and gradients also with the elements around them, whose
// style their content and stops inherit.
void SvgReader::indexIds(const XmlNode& root) {
    auto ancestors = std::make_shared<std::map<const XmlNode*, std::vector<const XmlNode*>>>();
    std::vector<std::pair<const XmlNode*, size_t>> todo{{&root, 0}};
    std::vector<const XmlNode*> path;  // the elements above the one taken, outermost first
    std::vector<std::string> pictured; // what feImage elements name
    while (!todo.empty()) {
        const auto [n, depth] = todo.back();
        todo.pop_back();
        // Cuts off what an earlier subtree left behind. After an element at depth 3, the next one
        // taken may be at depth 1; then only the root stays in path, which is exactly its list of
        // ancestors.
        path.resize(depth);
        if (const std::string_view* id = n->attribute("id"))
            ids_.emplace(*id, n);
        // Both spellings of the attribute are gathered. The size check drops a bare "#", which
        // names no element.
        if (n->is(Ns::Svg, "use"))
            for (const std::string_view* href :
                 {n->attribute(Ns::XLink, "href"), n->attribute("href")})
                if (href != nullptr && href->size() > 1 && (*href)[0] == '#')
                    useHrefs_.emplace_back(href->substr(1));
        if (n->is(Ns::Svg, "feImage"))
            for (const std::string_view* href :
                 {n->attribute(Ns::XLink, "href"), n->attribute("href")})
                if (href != nullptr && href->size() > 1 && (*href)[0] == '#')
                    pictured.emplace_back(href->substr(1));
        // Copied before n itself is pushed, so the list ends with the parent. styleAround relies
        // on this: it gives the style around the element, without the element's own.
        if (n->is(Ns::Svg, "marker") || n->is(Ns::Svg, "linearGradient") ||
            n->is(Ns::Svg, "radialGradient"))
            ancestors->emplace(n, path);
        path.push_back(n);
        // Taken from the back: pushed last to first, so that the elements are met in the
        // file's order and the first of two elements with the same id keeps it.
        for (auto c = n->children.rbegin(); c != n->children.rend(); ++c)
            if (!(*c)->isText())
                todo.emplace_back(c->get(), depth + 1);
    }
    // The names are looked up only now because an feImage may refer to an element that comes after
    // it in the file.
    ancestors_ = std::move(ancestors);
    for (const std::string& id : pictured)
        if (const auto it = ids_.find(id); it != ids_.end())
            pictured_.insert(it->second);
    findUseTargets();
}

// Computes the style from the outermost ancestor inwards, each result being what the next one
// inherits. A node that indexIds did not record, or a call before indexing, gets the default
// style.
Style SvgReader::styleAround(const XmlNode& node) {
    Style inherited;
    if (!ancestors_)
        return inherited;
    if (const auto it = ancestors_->find(&node); it != ancestors_->end())
        for (const XmlNode* n : it->second)
            inherited = computeStyle(*n, inherited, viewport_, notes_);
    return inherited;
}

// Sets the page size, the root transform, the viewport and the starting Context. The order
// matters: the transform needs the final page height for the flip, and the root's style is
// computed with the viewport.
bool SvgReader::readRoot(const XmlNode& root, Context& ctx) {
    if (!root.is(Ns::Svg, "svg")) {
        fail(root, QStringLiteral("not an SVG document (the root element is <%1>)")
                       .arg(QString::fromUtf8(root.name)));
        return false;
    }
    native_ = root.attribute(Ns::Rovavu, "version") != nullptr;
    double vb[4] = {0, 0, 0, 0};
    bool haveViewBox = false;
    std::optional<ViewBox> box;
    if (const std::string_view* v = root.attribute("viewBox")) {
        box = parseViewBox(*v);
        haveViewBox = box.has_value();
        if (haveViewBox)
            vb[0] = box->x, vb[1] = box->y, vb[2] = box->width, vb[3] = box->height;
        else
            notes_.add(QStringLiteral("invalid viewBox (ignored)"));
    }
    double w = 0, h = 0;
    const NumberStatus ws = pageLength(root.attribute("width"), w);
    const NumberStatus hs = pageLength(root.attribute("height"), h);
    // Only a number that is not finite stops the reading here; a length that is absent or cannot
    // be used is filled in below.
    if (ws == NumberStatus::NotFinite || hs == NumberStatus::NotFinite) {
        fail(root, QStringLiteral("the page size is not a finite number"));
        return false;
    }
    const bool haveW = ws == NumberStatus::Ok, haveH = hs == NumberStatus::Ok;
    // A missing side follows from the viewBox. For "0 0 400 200" with no size given, the page is
    // 300 x 150 points; with only a width of 100 points, the height is 100 * 200 / 400 = 50.
    if (haveViewBox) {
        if (!haveW && !haveH) {
            w = vb[2] * 0.75;
            h = vb[3] * 0.75;
        } else if (!haveW) {
            w = h * vb[2] / vb[3];
        } else if (!haveH) {
            h = w * vb[3] / vb[2];
        }
    } else {
        if (!haveW)
            w = 612;
        if (!haveH)
            h = 792;
    }
    if (doc_.setPageSize(w, h) != ai::kNoErr) {
        fail(root, QStringLiteral("the page size %1 x %2 points is out of range").arg(w).arg(h));
        return false;
    }
    // User units to page points (y down), then the flip to artwork coordinates (y up).
    QTransform toPage = QTransform::fromScale(0.75, 0.75);
    if (haveViewBox)
        toPage = viewBoxTransform(*box, w, h, orEmpty(root.attribute("preserveAspectRatio")));
    // Qt applies the left factor first: scale to points, then y becomes h - y. On a page 792
    // points high without a viewBox, user point (100, 100) goes to (75, 75) and then to (75, 717).
    rootCtm_ = toPage * QTransform(1, 0, 0, -1, 0, h);
    // The viewport is in user units, not points: the viewBox size or, without one, the page size
    // divided by 0.75, so 612 points are 816 units.
    viewport_ = haveViewBox ? Viewport{vb[2], vb[3]} : Viewport{w / 0.75, h / 0.75};
    ctx.ctm = rootCtm_;
    ctx.style = computeStyle(root, Style{}, viewport_, notes_);
    // The root's own opacity, clip, mask and filter are kept for the saved file but not drawn.
    if (ctx.style.opacity < 1 || !ctx.style.clipPath.empty() || !ctx.style.mask.empty() ||
        !ctx.style.filter.empty())
        notes_.add(QStringLiteral("opacity, clip-path, mask or filter on the root element (kept, "
                                  "not drawn)"));
    ctx.depth = 1;
    return true;
}

// Returns an empty string on success. The document's first layer is noted before anything is
// added, because finishLayers has to recognise it later; uses left waiting are linked once the
// whole tree has been read.
QString SvgReader::read(const XmlNode& root, PreparedPaths* prepared) {
    prepared_ = prepared;
    initialLayer_ = doc_.layerAt(0);
    Context ctx;
    if (!readRoot(root, ctx))
        return error_;
    keepAttributes(root, KeptId::Keep, doc_.documentKept());
    doc_.documentKept().namespaces = declaredNamespaces(root);
    indexIds(root);
    readChildren(root, ctx, true);
    if (!error_.isEmpty())
        return error_;
    linkWaitingUses();
    finishLayers();
    // Has to follow the walk, which adds to the kept markup of the document and of its art up to
    // the last element.
    doc_.forEachKept([this](KeptMarkup& kept) {
        dropUsedDefinitions(kept, [this](const std::string& id) { return used_->count(id) != 0; });
    });
    return error_;
}

void SvgReader::readChildren(const XmlNode& parent, const Context& ctx, bool atRoot) {
    // Comments are stored apart from the children, each with the index of the child it precedes.
    // The loop therefore runs one step past the last child: with two children, a comment of index
    // 2 is kept at i = 2, where no child is left to read.
    auto comment = parent.comments().begin();
    for (size_t i = 0; i <= parent.children.size(); ++i) {
        // Checked before each child, so that an error from the one before, at whatever depth, ends
        // the loops of all levels on the way out.
        if (!error_.isEmpty())
            return;
        for (; comment != parent.comments().end() && comment->first <= i; ++comment)
            keepNode({KeptNode::Kind::Comment, {}, {}, {}, {}, {}, std::string(comment->second)},
                     ctx, atRoot);
        if (i == parent.children.size() || parent.children[i]->isText())
            continue;
        const XmlNode& child = *parent.children[i];
        // Keeping a copy does not end the child's turn: it still goes to readElement, which draws
        // it or passes over it.
        if (isKeptElement(child))
            if (std::optional<KeptNode> copy = keptCopy(child, &pictured_))
                keepNode(std::move(*copy), ctx, atRoot);
        readElement(child, ctx, atRoot);
    }
}

// Sorts out elements in a fixed order: cancelling and depth first, then other vocabularies,
// elements without art of their own, layers, and last the drawn elements. Style and transform are
// computed only for those that get that far; a layer computes its own.
void SvgReader::readElement(const XmlNode& node, const Context& ctx, bool atRoot) {
    if (!workGoesOn()) {
        fail(node, QStringLiteral("cancelled"));
        return;
    }
    // The depth comes from the Context, not from the file's nesting, so following a <use> counts
    // as well and a long chain of uses ends here too.
    if (ctx.depth >= options_.maxDepth) {
        fail(node, QStringLiteral("elements nested more than %1 deep").arg(options_.maxDepth));
        return;
    }
    // Only the id is noted, as the layer it names may not have been read yet; finishLayers looks
    // it up.
    if (node.ns == Ns::Sodipodi && node.name == "namedview") {
        if (const std::string_view* id = node.attribute(Ns::Inkscape, "current-layer"))
            currentLayerId_ = *id;
        return;
    }
    if (node.ns != Ns::Svg)
        return; // other vocabularies (metadata, editors' settings) have no art
    const std::string_view name = node.name;
    if (isSilentlySkipped(name))
        return;
    // Layers exist only directly under the root. The same <g> deeper down, or reached through a
    // <use>, has atRoot false and is read as an ordinary group.
    if (atRoot && name == "g" && node.attribute(Ns::Inkscape, "groupmode") != nullptr &&
        *node.attribute(Ns::Inkscape, "groupmode") == "layer") {
        readLayer(node, ctx);
        return;
    }
    Style style = computeStyle(node, ctx.style, viewport_, notes_);
    QTransform ctm = ctx.ctm;
    if (const std::string_view* t = node.attribute("transform")) {
        const auto m = parseTransform(*t);
        // The element's own transform applies first, then that of its surroundings. An invalid one
        // leaves the inherited transform in force, so the element is still drawn.
        if (m)
            ctm = *m * ctx.ctm;
        else
            notes_.add(QStringLiteral("invalid transform attributes (ignored)"));
    }
    const ElementRead read = elementReader(name);
    if (read == nullptr) {
        noteNotDrawn(node);
        return;
    }
    if (clipContent_ && !isClipContent(name)) {
        notes_.add(QStringLiteral("<%1> inside clip paths (ignored)").arg(QString::fromUtf8(name)));
        return;
    }
    Context inLayer = ctx;
    if (atRoot)
        inLayer.group = looseGroup(); // only art makes a layer for the art outside layers
    const QTransform outer = elementCtm_;
    elementCtm_ = ctm;
    // The newest art before reading lets noteDrawn tell what this element added. It is asked for
    // only when drawn_ has entries, as otherwise nobody needs it.
    const ArtHandle before = drawn_.empty() ? ArtHandle{} : doc_.newestChild(inLayer.group);
    if (!style.clipPath.empty() || !style.mask.empty() || !style.filter.empty())
        readClipped(node, inLayer, style, ctm, read);
    else
        (this->*read)(node, inLayer, style, ctm);
    // The readers come back into readElement for their children, which set elementCtm_ to their
    // own transform; putting it back keeps the outer element's value right for whatever it still
    // does.
    elementCtm_ = outer;
    if (!drawn_.empty())
        noteDrawn(node, inLayer, before);
}

// How each element that makes art is read: one row an element.
SvgReader::ElementRead SvgReader::elementReader(std::string_view name) {
    static const std::pair<const char*, ElementRead> rows[] = {
        {"g", &SvgReader::readGroup},        {"a", &SvgReader::readGroup},
        {"svg", &SvgReader::readNestedSvg},  {"switch", &SvgReader::readSwitch},
        {"use", &SvgReader::readUse},        {"path", &SvgReader::readShape},
        {"rect", &SvgReader::readShape},     {"circle", &SvgReader::readShape},
        {"ellipse", &SvgReader::readShape},  {"line", &SvgReader::readShape},
        {"polyline", &SvgReader::readShape}, {"polygon", &SvgReader::readShape},
        {"text", &SvgReader::readText},      {"image", &SvgReader::readImage},
    };
    for (const auto& [element, read] : rows)
        if (name == element)
            return read;
    return nullptr;
}

// The user space of a viewport's content (a nested <svg>, a <symbol>) in the space it is placed
// in: its viewBox fitted into width x height at (x, y).
QTransform SvgReader::viewportSpace(const XmlNode& element, double x, double y, double width,
                                    double height, Viewport* inside) {
    // Without a valid viewBox the content is just moved to (x, y) and keeps the scale around it.
    // With one, the fitting comes first and the move second: viewBox "0 0 10 10" in 100 x 100 at
    // (20, 30) takes (5, 5) to (50, 50) and then to (70, 80).
    QTransform t = QTransform::fromTranslate(x, y);
    *inside = {width, height};
    if (const std::string_view* v = element.attribute("viewBox")) {
        if (const auto box = parseViewBox(*v)) {
            t = viewBoxTransform(*box, width, height,
                                 orEmpty(element.attribute("preserveAspectRatio"))) *
                t;
            *inside = {box->width, box->height};
        }
    }
    return t;
}

// A nested <svg>: a group whose content has the viewport's own user space and size.
void SvgReader::readNestedSvg(const XmlNode& node, const Context& ctx, const Style& style,
                              const QTransform& ctm) {
    // The starting values are what holds when an attribute is absent: position 0, 0 and the full
    // size of the viewport around it. They are measured in the outer user space, so viewport_ is
    // changed only after they are read.
    double x = 0, y = 0, w = viewport_.width, h = viewport_.height;
    if (!number(node, "x", Axis::X, style, x) || !number(node, "y", Axis::Y, style, y) ||
        !number(node, "width", Axis::X, style, w) || !number(node, "height", Axis::Y, style, h))
        return;
    if (!(w > 0) || !(h > 0))
        return; // an empty viewport draws nothing
    Viewport inside;
    const QTransform space = viewportSpace(node, x, y, w, h, &inside);
    const Viewport outside = viewport_;
    viewport_ = inside;
    // readGroup does not return the group it makes. Comparing the newest child before and after
    // finds it, and shows that there is nothing to clip when the group could not be made.
    const ArtHandle before = doc_.newestChild(ctx.group);
    readGroup(node, ctx, style, space * ctm);
    viewport_ = outside;
    // The rectangle is x, y, w, h in the outer user space, so it goes with ctm and not with space
    // * ctm, which would apply the viewBox to it as well.
    if (const ArtHandle made = doc_.newestChild(ctx.group); made != before)
        clipToViewport(style, made, QRectF(x, y, w, h), ctm);
}

// Art at the top level outside any layer goes into a layer of its own.
ArtHandle SvgReader::looseGroup() {
    // Loose art shares one layer until readLayer clears looseGroup_; later loose art then gets a
    // new layer above, which keeps the file's painting order. Art, a layer, then art again gives
    // three layers: the document's first one, the file's, and a new one.
    if (looseGroup_)
        return looseGroup_;
    LayerHandle layer = initialLayer_;
    if (initialUsed_ || layersRead_ > 0)
        doc_.insertLayer(LayerHandle{}, ai::PaintOrder::Above, &layer);
    else
        initialUsed_ = true;
    doc_.layerArtGroup(layer, &looseGroup_);
    return looseGroup_;
}

// Makes the layer on top of those so far, reads its content into the layer's art group, and then
// puts the drawing properties, clip, mask and filter on that group.
void SvgReader::readLayer(const XmlNode& node, const Context& ctx) {
    LayerHandle layer;
    if (doc_.insertLayer(LayerHandle{}, ai::PaintOrder::Above, &layer) != ai::kNoErr)
        return fail(node, QStringLiteral("cannot make a layer"));
    ++layersRead_;
    looseGroup_ = ArtHandle{};
    Style style = computeStyle(node, ctx.style, viewport_, notes_);
    const std::string_view* label = labelOf(node);
    const std::string_view* exact = native_ ? node.attribute(Ns::Rovavu, "title") : nullptr;
    std::string title(orEmpty(label));
    // The exact title is taken only while the label still equals its readable copy. If another
    // program changed the label, the label is the newer name and wins.
    if (exact != nullptr &&
        (label == nullptr || readableCopy(decodeBytes(*exact)).toStdString() == *label))
        title = decodeBytes(*exact);
    if (label != nullptr || exact != nullptr)
        doc_.setLayerTitle(layer, title);
    // The layer's own flag carries the hiding. Display and visibility are set back to true for the
    // children below, or each of them would be marked hidden too and stay so after the layer is
    // shown again.
    doc_.setLayerVisible(layer, style.display && style.visible);
    if (const std::string_view* c = node.attribute(Ns::Rovavu, "colour")) {
        const auto n = decodeNumbers(*c);
        // The range is checked before the cast to 16 bits, which would wrap 65536 round to 0. A
        // colour with a bad part or the wrong number of parts is left unset.
        if (n && n->size() == 3 && (*n)[0] >= 0 && (*n)[0] <= 65535 && (*n)[1] >= 0 &&
            (*n)[1] <= 65535 && (*n)[2] >= 0 && (*n)[2] <= 65535)
            doc_.setLayerColour(layer, {uint16_t((*n)[0]), uint16_t((*n)[1]), uint16_t((*n)[2])});
    }
    if (isTrue(node.attribute(Ns::Rovavu, "current")))
        currentLayer_ = layer;
    if (const std::string_view* id = node.attribute("id"))
        layerIds_.emplace(*id, layer);
    Context inner = ctx;
    style.display = true;
    style.visible = true;
    inner.style = style;
    if (const std::string_view* t = node.attribute("transform")) {
        if (const auto m = parseTransform(*t))
            inner.ctm = *m * ctx.ctm;
    }
    doc_.layerArtGroup(layer, &inner.group);
    if (KeptMarkup* kept = doc_.keptOf(inner.group))
        keepAttributes(node, KeptId::Drop, *kept); // the writer numbers the layers' ids
    inner.depth = ctx.depth + 1;
    readChildren(node, inner, false);
    if (isTrue(node.attribute(Ns::Sodipodi, "insensitive")))
        doc_.setLayerEditable(layer, false);
    // The layer's opacity, clip and mask go on its art group, which holds all of its art.
    setDrawingProps(inner.group, style);
    if (error_.isEmpty() && (!style.clipPath.empty() || !style.mask.empty()))
        useClipAndMask(inner.group, style, inner.ctm);
    if (error_.isEmpty())
        useFilter(node, inner.group, style, inner.ctm);
}

void SvgReader::finishLayers() {
    // The document's first layer goes only if no loose art used it and another layer exists, so at
    // least one layer is left even for an empty file.
    if (!initialUsed_ && doc_.layerCount() > 1)
        doc_.deleteLayer(initialLayer_);
    // The layer marked as current by our own attribute comes first, then the one named by the
    // editor's settings, then the topmost layer. An id that matches no layer falls through to the
    // last of these.
    if (!currentLayer_ && !currentLayerId_.empty()) {
        const auto it = layerIds_.find(currentLayerId_);
        if (it != layerIds_.end())
            currentLayer_ = it->second;
    }
    doc_.setCurrentLayer(currentLayer_ ? currentLayer_ : doc_.layerAt(0));
}

// The art's opacity and how it is laid onto what is beneath it.
void SvgReader::setDrawingProps(ArtHandle art, const Style& style) {
    // Art with plain values gets no call: the plan makes its extra record at the first property,
    // and most files would otherwise pay for one on art that needs none.
    if (style.opacity >= 1 && style.blend == BlendMode::Normal && !style.isolate &&
        style.paintOrder.normal())
        return;
    ArtProps props;
    // Still needed after the test above, since art with another blend mode gets here with any
    // opacity: 1.5 becomes 1 and -0.2 becomes 0.
    props.opacity = std::clamp(style.opacity, 0.0, 1.0);
    props.blend = style.blend;
    props.isolate = style.isolate;
    props.paintOrder = style.paintOrder;
    doc_.setArtProps(art, props);
}

// Sets what all kinds of art share: kept markup, name, tags, drawing properties and flags. The
// name is our exact one, else the label, else the id unless it looks made up, so <path
// id="path12"> without a label stays unnamed.
void SvgReader::setCommon(const XmlNode& node, ArtHandle art, const Style& style) {
    keepOwn(node, art);
    const std::string_view* label = labelOf(node);
    const std::string_view* exact = native_ ? node.attribute(Ns::Rovavu, "name") : nullptr;
    std::string name;
    if (exact != nullptr) {
        name = decodeBytes(*exact);
        // A label renamed by another program wins over our copy of the old name.
        if (label != nullptr && readableCopy(name).toStdString() != *label)
            name = *label;
    } else if (label != nullptr) {
        name = *label;
    } else if (const std::string_view* id = node.attribute("id");
               id != nullptr && !isMadeUpId(*id, node)) {
        name = *id;
    }
    if (!name.empty())
        doc_.setArtName(art, name);
    if (const std::string_view* tags = node.attribute(Ns::Rovavu, "tags")) {
        const auto decoded = decodeTags(*tags);
        if (decoded)
            for (const auto& [key, value] : *decoded)
                doc_.setTag(art, key, value);
        else
            notes_.add(QStringLiteral("unreadable rv:tags (left out)"));
    }
    setDrawingProps(art, style);
    uint32_t attr = 0;
    if (isTrue(node.attribute(Ns::Sodipodi, "insensitive")))
        attr |= ai::kArtLocked;
    if (!style.display || !style.visible)
        attr |= ai::kArtHidden;
    // The mask names both flags and attr the ones to set. Nothing is called when neither applies,
    // because new art in the plan starts with no flags.
    if (attr != 0)
        doc_.setArtAttributes(art, ai::kArtLocked | ai::kArtHidden, attr);
}

void SvgReader::readGroup(const XmlNode& node, const Context& ctx, const Style& style,
                          const QTransform& ctm) {
    Context inner;
    if (!openGroup(node, ctx, style, ctm, &inner))
        return;
    readChildren(node, inner, false);
    closeGroup(node, inner, style);
}

bool SvgReader::openGroup(const XmlNode& node, const Context& ctx, const Style& style,
                          const QTransform& ctm, Context* inner) {
    // Counted before the group is made, so a file over the limit adds nothing more. On false,
    // inner is not filled in and must not be used; fail has then already been called.
    if (!countArt(node))
        return false;
    ArtHandle group;
    if (doc_.newGroup(ctx.group, &group) != ai::kNoErr) {
        fail(node, QStringLiteral("cannot make a group"));
        return false;
    }
    // Children inherit the group's style, including its visibility, but not its display:
    // closeGroup puts that on the group itself.
    inner->style = style;
    // Hidden groups keep their children as they are; the group's flag hides them all.
    inner->style.display = true;
    inner->ctm = ctm;
    inner->group = group;
    inner->depth = ctx.depth + 1;
    return true;
}

void SvgReader::closeGroup(const XmlNode& node, const Context& inner, const Style& style) {
    // Visibility is inherited by each child, which may show itself again; only display hides
    // the group as a whole.
    Style own = style;
    own.visible = true;
    setCommon(node, inner.group, own);
}

// Expands the element referred to into a group standing for the <use>, or reads it in place inside
// a clip path. References that cannot be followed add a note and draw nothing; they do not fail
// the file.
void SvgReader::readUse(const XmlNode& node, const Context& ctx, const Style& style,
                        const QTransform& ctm) {
    const std::string_view* href = node.attribute(Ns::XLink, "href");
    if (href == nullptr)
        href = node.attribute("href");
    if (href == nullptr || href->empty() || (*href)[0] != '#') {
        notes_.add(QStringLiteral("<use> of other files (left out)"));
        return;
    }
    const auto it = ids_.find(href->substr(1));
    if (it == ids_.end()) {
        notes_.add(QStringLiteral("<use> of missing elements (left out)"));
        return;
    }
    const XmlNode& target = *it->second;
    if (clipContent_ && (target.ns != Ns::Svg || !isClipContent(target.name))) {
        notes_.add(QStringLiteral("<use> of groups inside clip paths (ignored)"));
        return;
    }
    // useStack_ holds the targets being expanded right now. Meeting one again would never end, as
    // with a group that contains a <use> of itself. Two uses side by side of one target are fine,
    // since each takes its target off again.
    for (const XmlNode* n : useStack_)
        if (n == &target) {
            notes_.add(QStringLiteral("recursive <use> (left out)"));
            return;
        }
    double x = 0, y = 0;
    if (!number(node, "x", Axis::X, style, x) || !number(node, "y", Axis::Y, style, y))
        return;
    // A symbol gets its viewport from the <use>: its width and height, 100 % unless given.
    const bool symbol = target.is(Ns::Svg, "symbol");
    // Width and height matter only for a symbol; for other targets they are not even read, so a
    // bad value there has no effect.
    double w = viewport_.width, h = viewport_.height;
    if (symbol &&
        (!number(node, "width", Axis::X, style, w) || !number(node, "height", Axis::Y, style, h)))
        return;
    QTransform space = QTransform::fromTranslate(x, y);
    Viewport inside = viewport_;
    // The viewport is placed at 0, 0 because the translation by x and y is already in space. A
    // point of the symbol is fitted to the viewport, then moved, then mapped by ctm.
    if (symbol)
        space = viewportSpace(target, 0, 0, w, h, &inside) * space;
    if (clipContent_) {
        // A clip path holds no groups: the shape or text used is read in the use's place.
        if (!style.display)
            return;
        Context inner = ctx;
        inner.style = style;
        inner.ctm = space * ctm;
        inner.depth = ctx.depth + 1;
        // Pushed here as well: a <use> may lead to another <use> inside a clip path, and the loop
        // above has to see such circles.
        useStack_.push_back(&target);
        readElement(target, inner, false);
        useStack_.pop_back();
        return;
    }
    Context inner;
    if (!openGroup(node, ctx, style, space * ctm, &inner))
        return;
    useStack_.push_back(&target);
    const Viewport outside = viewport_;
    viewport_ = inside;
    // A symbol's children are read directly because readElement passes over <symbol>. Any other
    // target goes through readElement, so that its own transform and style count.
    if (symbol)
        readChildren(target, inner, false);
    else
        readElement(target, inner, false);
    viewport_ = outside;
    useStack_.pop_back();
    closeGroup(node, inner, style);
    if (!symbol) {
        linkUse(target, inner.group, space * ctm, style, std::string(href->substr(1)));
        return;
    }
    // By now viewport_ is the outer one again. The clip takes the symbol's style, computed on top
    // of that of the <use>, and the rectangle in the user space of the <use>, hence plain ctm.
    clipToViewport(computeStyle(target, style, viewport_, notes_), inner.group, QRectF(x, y, w, h),
                   ctm);
    linkSymbolUse(inner.group, ctm, style, QRectF(x, y, w, h), std::string(href->substr(1)));
}

} // namespace svg

namespace {

// Whether a text of the document, laid out as it was built, left out characters that no
// installed font has.
bool lacksCharacters(const Document& doc) {
    // Goes through the art of all layers with a list instead of recursion, so deep nesting uses no
    // stack, and stops at the first text found. Only typeset texts are asked for their layout.
    std::vector<ArtHandle> todo;
    for (int32_t i = 0; i < doc.layerCount(); ++i) {
        ArtHandle group;
        if (doc.layerArtGroup(doc.layerAt(i), &group) == ai::kNoErr)
            todo.push_back(group);
    }
    while (!todo.empty()) {
        const ArtHandle art = todo.back();
        todo.pop_back();
        const auto text = std::dynamic_pointer_cast<const TextBody>(doc.artBody(art));
        if (text && text->setting == TextSetting::Typeset && text->laidOut()->missingCharacters)
            return true;
        ArtHandle child;
        for (doc.firstChild(art, &child); child; doc.nextSibling(child, &child))
            todo.push_back(child);
    }
    return false;
}

} // namespace

// Takes plain or gzipped bytes. Unpacked data goes through this function once more; as doubly
// packed data is refused before that, the recursion is one level deep at most.
IoResult readSvg(QByteArray data, Document& document, const SvgReadOptions& options) {
    if (svg::looksGzipped(data)) {
        QByteArray plain;
        QString why;
        if (!svg::gunzip(data, options.maxFileSize, &plain, &why))
            return IoResult::failure(why);
        data = QByteArray();          // the compressed bytes are no longer needed
        if (svg::looksGzipped(plain)) // compressed twice: not a file other programs write
            return IoResult::failure(QStringLiteral("the file is compressed more than once"));
        return readSvg(std::move(plain), document, options);
    }
    svg::XmlLimits limits;
    limits.maxDepth = options.maxDepth;
    limits.maxElements = std::max(options.maxArt, svg::kMaxElements); // art is counted below
    svg::XmlResult xml = svg::readXml(std::move(data), limits);
    if (!xml.root)
        return IoResult::failure(QStringLiteral("not a readable SVG file: %1").arg(xml.error));
    // Hand-written files often leave out xmlns; their elements are read as SVG all the same.
    if (xml.root->ns == svg::Ns::None && xml.root->name == "svg")
        svg::adoptSvgNamespace(*xml.root);
    svg::Notes cssNotes;
    svg::CssImports imports;
    imports.folder = options.folder;
    imports.maxBytes = options.maxFileSize;
    KeptStyling styling = svg::applyStyleSheets(*xml.root, cssNotes, {}, &imports);
    // The entries are found by node address, so the tree must neither move nor be freed until the
    // walk has taken its paths.
    svg::PreparedPaths prepared(*xml.root);
    svg::Plan plan;
    plan.documentKept().prolog = std::move(xml.prolog);
    svg::SvgReader reader(plan, options);
    const QString error = reader.read(*xml.root, &prepared);
    if (!error.isEmpty())
        return IoResult::failure(error);
    // The sheets are written back with the file's other kept markup.
    plan.documentKept().sheets = !styling.sheets.empty();
    // The reader's index still holds addresses of the freed nodes. After this line it may be asked
    // only for its results, not for anything that looks up elements.
    xml = {}; // the tree and the file's bytes are not needed while the document is built
    prepared = svg::PreparedPaths();
    std::vector<ArtHandle> made;
    // The table from plan handles to document handles is filled only when some use copies need
    // linking; otherwise made stays empty and there are no copies to look up in it.
    plan.buildInto(document, reader.useCopies().empty() ? nullptr : &made);
    svg::linkUseCopies(document, reader.useCopies(), made);
    IoResult r;
    r.notes = cssNotes.list() + reader.notes().list();
    // Works on the built document, where the texts have their layout. The walk over all art is
    // saved when the reader made no typeset text.
    if (reader.madeTypesetTexts() && lacksCharacters(document))
        r.notes.append(QStringLiteral("characters no installed font has (left out)"));
    r.styling = std::move(styling);
    return r;
}

IoResult openSvg(const QString& path, Document& document, const SvgReadOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(
            QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    // Tested before reading, so that a file that is too large is never loaded. Shifting by 20
    // turns bytes into MB for the message: 67108864 becomes 64.
    if (file.size() > options.maxFileSize)
        return IoResult::failure(QStringLiteral("Cannot open \"%1\": the file is larger than %2 MB")
                                     .arg(path)
                                     .arg(options.maxFileSize >> 20));
    QByteArray data = file.readAll();
    // readAll reports no failure of its own and may return only part of the bytes, so the file's
    // error state is what tells a broken read from a short file.
    if (file.error() != QFileDevice::NoError)
        return IoResult::failure(
            QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    // Imported style sheets are looked for beside the file unless the caller named a folder. A
    // copy is changed because the options belong to the caller.
    SvgReadOptions inFolder = options;
    if (inFolder.folder.isEmpty())
        inFolder.folder = QFileInfo(path).absolutePath();
    IoResult r = readSvg(std::move(data), document, inFolder);
    // Called once readSvg has returned and its tree and plan are gone, and before the result is
    // tested, so that a failed read gives back its memory as well.
    returnFreedMemory();
    if (!r.ok()) {
        r.message = QStringLiteral("Cannot open \"%1\": %2").arg(path, r.message);
        return r;
    }
    // Notes are printed only for a file that was read; after a failure the message alone tells the
    // caller what happened.
    if (options.printNotes)
        for (const QString& note : r.notes)
            std::fprintf(stderr, "%s: not supported: %s\n",
                         QFileInfo(path).fileName().toLocal8Bit().constData(),
                         note.toLocal8Bit().constData());
    return r;
}

} // namespace rvhost
