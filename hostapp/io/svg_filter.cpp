// Filters read from SVG: what the filter property names, read in the user space of the element
// that names it, its region and the primitives' subregions and lengths resolved on that
// element's bounding box. The filter element itself stays kept markup, written back as it was.
#include <QString>
#include <algorithm>

#include "io/svg_limits.h"
#include "svg_colour.h"
#include "svg_filter.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_transform.h"
#include "svg_viewport.h"

namespace rvhost::svg {

namespace {

// Filters inside pictures inside filters: so deep at most.
constexpr size_t kMaxFilterNesting = 8;

// The fallback carries inheritance: readFilter passes true for the filter element, then that
// result for each primitive. Unknown words, "inherit" among them, also take the fallback.
bool isLinear(const XmlNode& node, bool fallback) {
    const std::optional<std::string> v = primitiveProperty(node, "color-interpolation-filters");
    if (!v)
        return fallback;
    const std::string_view t = trimmed(*v);
    if (t == "sRGB")
        return false;
    if (t == "linearRGB" || t == "auto")
        return true;
    return fallback;
}

// A missing attribute leaves FilterInput as constructed. The keywords are tried before `results`,
// so a primitive that names its result "SourceGraphic" cannot hide the source.
FilterInput inputOf(const std::string_view* text, const std::map<std::string, int>& results) {
    FilterInput in;
    if (text == nullptr)
        return in;
    static const std::pair<std::string_view, FilterInput::Kind> names[] = {
        {"SourceGraphic", FilterInput::Kind::SourceGraphic},
        {"SourceAlpha", FilterInput::Kind::SourceAlpha},
        {"BackgroundImage", FilterInput::Kind::BackgroundImage},
        {"BackgroundAlpha", FilterInput::Kind::BackgroundAlpha},
        {"FillPaint", FilterInput::Kind::FillPaint},
        {"StrokePaint", FilterInput::Kind::StrokePaint}};
    const std::string_view name = trimmed(*text);
    for (const auto& [keyword, kind] : names)
        if (name == keyword) {
            in.kind = kind;
            return in;
        }
    // A name no primitive before gave is as if there were none.
    if (const auto it = results.find(std::string(name)); it != results.end()) {
        // The index refers to an earlier primitive, because readFilter enters a result name after
        // that primitive's own inputs have been read. References therefore cannot form a loop.
        in.kind = FilterInput::Kind::Result;
        in.result = it->second;
    }
    return in;
}

// The sides of the primitive's subregion it gives, in user space.
void readSubregion(const XmlNode& node, const PrimitiveUnits& u, FilterPrimitive& p) {
    // Sides are kept in the order x, y, width, height, which p.given shares. A missing or
    // malformed side is marked not given and its 0 is only a filler: in box units that 0 turns
    // into the box's corner, so given must be looked at before the rectangle is used.
    const char* names[] = {"x", "y", "width", "height"};
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        const std::string_view* text = node.attribute(names[i]);
        // Even indexes (x and width) resolve against the viewport's width, odd ones against its
        // height.
        const double side = i % 2 == 0 ? u.viewport.width : u.viewport.height;
        const std::optional<double> value =
            text != nullptr ? parseCoordinate(*text, u.box, side) : std::nullopt;
        p.given[i] = value.has_value();
        v[i] = value.value_or(0);
    }
    // In box units x="0.1" on a box at 50 that is 200 wide gives 50 + 0.1 * 200 = 70, while
    // width="0.1" gives 20, since lengths get no offset.
    p.subregion = QRectF(u.x(v[0]), u.y(v[1]), u.width(v[2]), u.height(v[3]));
}

QColor paintColour(const Style& style, PaintRole role) {
    const std::optional<Rgb> rgb = drawnPaint(style, role);
    if (!rgb)
        return Qt::transparent;
    return QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b),
                            float(paintOpacity(style, role)));
}

const std::string_view* hrefOf(const XmlNode& node) {
    const std::string_view* href = node.attribute(Ns::XLink, "href");
    return href != nullptr ? href : node.attribute("href");
}

} // namespace

// What a primitive reads that is not kept while drawing gets a note: what lies below the art,
// and blur edges other than transparent.
void SvgReader::noteDrawnDifferently(const XmlNode& node, const FilterPrimitive& p) {
    // Reads p.inputs and p.type, so readFilter must have filled both before it calls this.
    for (const FilterInput& in : p.inputs)
        if (in.kind == FilterInput::Kind::BackgroundImage ||
            in.kind == FilterInput::Kind::BackgroundAlpha)
            notes_.add(QStringLiteral("BackgroundImage and BackgroundAlpha filter inputs (drawn "
                                      "transparent)"));
    if (p.type == FilterPrimitiveType::Blur)
        if (const std::string_view* edge = node.attribute("edgeMode");
            edge != nullptr && trimmed(*edge) != "none")
            notes_.add(QStringLiteral("blur edge modes (drawn as none)"));
}

// Resolves the filter a style names and stores it on the art. The filter's lengths depend on the
// art's bounds, so the art must have its content by the time this is called. The ways out before
// the end leave the art unfiltered, with a note when the reference is missing, nested too deep or
// not drawable.
void SvgReader::useFilter(const XmlNode& node, ArtHandle art, const Style& style,
                          const QTransform& ctm) {
    if (style.filter.empty() || clipContent_ || !art)
        return;
    const auto it = ids_.find(style.filter);
    if (it == ids_.end() || !it->second->is(Ns::Svg, "filter")) {
        notes_.add(QStringLiteral("filter references to missing elements (drawn unfiltered)"));
        return;
    }
    const XmlNode& element = *it->second;
    // An feImage can draw an element that uses a filter itself. Finding the same filter element on
    // the stack stops a loop, and the depth limit stops long chains of different filters.
    if (filterStack_.size() >= kMaxFilterNesting ||
        std::find(filterStack_.begin(), filterStack_.end(), &element) != filterStack_.end()) {
        notes_.add(QStringLiteral("filters that draw themselves (drawn unfiltered)"));
        return;
    }
    FilterUse use = filterUse(node, style, ctm);
    // The art's bounds have to be carried back into user space, which a matrix that flattens the
    // plane does not allow; such art gets no filter.
    bool invertible = false;
    const QTransform toUser = use.space.inverted(&invertible);
    if (!invertible)
        return;
    use.box = doc_.mappedBounds(art, toUser);
    QString problem;
    // Pushed just around the read, because that is when feImage content may come back here.
    // readFilter has several returns, so the pop stands outside it to keep the stack balanced.
    filterStack_.push_back(&element);
    std::shared_ptr<const Filter> filter = readFilter(element, use, &problem);
    filterStack_.pop_back();
    // Null means the filter cannot be drawn and the art shows as if it had none. That differs from
    // a filter with an empty region, which is attached below and hides the art.
    if (!filter) {
        notes_.add(problem);
        return;
    }
    // The properties are read, changed and written back whole, so the others the art has survive.
    ArtProps props = doc_.artProps(art);
    props.filter = doc_.addResource(std::move(filter));
    doc_.setArtProps(art, props);
}

// Where the art names the filter: its user space, viewport and paints; our own files give those
// the art had when it was saved, since the art is written in page points and its paints on its
// leaves.
FilterUse SvgReader::filterUse(const XmlNode& node, const Style& style, const QTransform& ctm) {
    // Starts from the values at the element; each saved attribute then replaces its own part if it
    // parses, so a damaged one falls back to what the document implies.
    FilterUse use;
    use.space = ctm;
    use.viewport = viewport_;
    use.fill = paintColour(style, PaintRole::Fill);
    use.stroke = paintColour(style, PaintRole::Stroke);
    if (const std::string_view* saved = node.attribute(Ns::Rovavu, "filter-space"))
        if (const std::optional<QTransform> m = parseTransform(*saved))
            use.space = *m * QTransform(1, 0, 0, -1, 0, doc_.pageHeight());
    if (const std::vector<double> v = numberList(node.attribute(Ns::Rovavu, "filter-viewport"));
        v.size() == 2 && v[0] > 0 && v[1] > 0)
        use.viewport = Viewport{v[0], v[1]};
    if (const std::string_view* paints = node.attribute(Ns::Rovavu, "filter-paints")) {
        const std::string_view text(*paints);
        // The first space separates fill from stroke, so the fill must be written without spaces
        // inside. The two are taken together or not at all; with no space there is no stroke, and
        // the paints of the style stay.
        const size_t space = text.find(' ');
        const std::optional<Rgba> fill = parseColour(text.substr(0, space));
        const std::optional<Rgba> stroke =
            space == std::string_view::npos ? std::nullopt : parseColour(text.substr(space + 1));
        auto colour = [](const Rgba& c) {
            return QColor::fromRgbF(float(c.rgb.r), float(c.rgb.g), float(c.rgb.b), float(c.alpha));
        };
        if (fill && stroke) {
            use.fill = colour(*fill);
            use.stroke = colour(*stroke);
        }
    }
    return use;
}

// Null, with a reason in *problem, means draw unfiltered; a filter returned early without a region
// means show nothing. The primitives end up in document order, and inputs refer to them by index
// in that list.
std::shared_ptr<const Filter> SvgReader::readFilter(const XmlNode& node, const FilterUse& use,
                                                    QString* problem) {
    auto filter = std::make_shared<Filter>();
    filter->space = use.space;
    filter->fill = use.fill;
    filter->stroke = use.stroke;
    filter->viewport = QSizeF(use.viewport.width, use.viewport.height);
    const QRectF& box = use.box;
    const Viewport& viewport = use.viewport;
    const std::string_view* units = node.attribute("filterUnits");
    const std::string_view* primitiveUnits = node.attribute("primitiveUnits");
    // The defaults are opposite: the region is in box units unless userSpaceOnUse is named,
    // primitive lengths are in user units unless objectBoundingBox is named.
    const bool boxRegion = units == nullptr || trimmed(*units) != "userSpaceOnUse";
    PrimitiveUnits u;
    u.box = primitiveUnits != nullptr && trimmed(*primitiveUnits) == "objectBoundingBox";
    u.bbox = box;
    u.viewport = viewport;
    // Bounding-box units on art without an area: the region is empty, nothing shows.
    if ((boxRegion || u.box) && (!(box.width() > 0) || !(box.height() > 0)))
        return filter;
    // In box units the region holds fractions at first. On a box at x = 100 and 200 wide, x = -0.1
    // and width = 1.2 become 80 and 240.
    QRectF region = effectRegion(node, boxRegion, viewport);
    if (boxRegion)
        region = QRectF(box.x() + region.x() * box.width(), box.y() + region.y() * box.height(),
                        region.width() * box.width(), region.height() * box.height());
    // Written as a negated test so that a NaN size counts as empty too.
    if (!(region.width() > 0) || !(region.height() > 0))
        return filter;
    filter->region = region;
    const bool linear = isLinear(node, true);
    std::map<std::string, int> results;
    for (const auto& child : node.children) {
        FilterPrimitive p;
        const PrimitiveRead read = readPrimitive(*child, u, p);
        if (read == PrimitiveRead::NotPrimitive)
            continue;
        // A single primitive that cannot be drawn gives up the whole filter, as later ones may
        // build on its result. Elements that are no primitives were skipped above, so they neither
        // take up an index nor count towards the limit.
        if (read == PrimitiveRead::NotDrawn ||
            filter->primitives.size() >= size_t(kMaxFilterPrimitives)) {
            *problem = QStringLiteral("<%1> filter primitives (drawn unfiltered)")
                           .arg(QString::fromUtf8(child->name));
            return nullptr;
        }
        p.linearRGB = isLinear(*child, linear);
        readSubregion(*child, u, p);
        // A merge takes one input per feMergeNode, in order and in no fixed number. Other kinds
        // get exactly two entries, in then in2, whether or not they use the second.
        if (p.type == FilterPrimitiveType::Merge) {
            for (const auto& m : child->children)
                if (m->is(Ns::Svg, "feMergeNode"))
                    p.inputs.push_back(inputOf(m->attribute("in"), results));
        } else {
            p.inputs = {inputOf(child->attribute("in"), results),
                        inputOf(child->attribute("in2"), results)};
        }
        // Must follow readSubregion and the setting of filter->region, as a picture is fitted into
        // the sides from both.
        if (p.type == FilterPrimitiveType::Image && !readFilterImage(*child, *filter, p, problem))
            return nullptr;
        noteDrawnDifferently(*child, p);
        // Entered before the push, so size() is this primitive's own index. A repeated name
        // overwrites the older entry, and later primitives see the latest: with "a" given by 0 and
        // again by 2, primitive 3 reads 2.
        if (const std::string_view* name = child->attribute("result");
            name != nullptr && !name->empty())
            results[std::string(trimmed(*name))] = int(filter->primitives.size());
        filter->primitives.push_back(std::move(p));
    }
    return filter;
}

// An feImage: the element it names drawn as art where the filtered art's user space is, or a
// picture fitted into its subregion.
bool SvgReader::readFilterImage(const XmlNode& node, const Filter& filter, FilterPrimitive& p,
                                QString* problem) {
    const std::string_view* href = hrefOf(node);
    if (href == nullptr || href->empty())
        return true; // nothing to draw: transparent
    if ((*href)[0] == '#') {
        const auto it = ids_.find(href->substr(1));
        // A reference to a missing element counts as transparent, so the filter is kept. This
        // differs from an element that is found but gives no art.
        if (it == ids_.end())
            return true;
        p.art = filterImageArt(*it->second, filter.space);
        if (!p.art && error_.isEmpty())
            *problem = QStringLiteral("<feImage> elements that cannot be drawn (drawn unfiltered)");
        // When the reader has an error of its own, this returns true without setting a problem, so
        // that error is left to stand instead of a note about the filter.
        return p.art != nullptr || !error_.isEmpty();
    }
    p.picture = picture(std::string(*href));
    if (!p.picture || !p.picture->drawable() || p.picture->image.isNull()) {
        *problem = QStringLiteral("<feImage> pictures that cannot be drawn (drawn unfiltered)");
        return false;
    }
    // The subregion's sides not given are the filter region's.
    const QRectF r(p.given[0] ? p.subregion.x() : filter.region.x(),
                   p.given[1] ? p.subregion.y() : filter.region.y(),
                   p.given[2] ? p.subregion.width() : filter.region.width(),
                   p.given[3] ? p.subregion.height() : filter.region.height());
    // The picture's own size serves as a view box that is fitted into r and then moved there.
    // Where the ratio is kept and centred, a 200 by 100 picture in a 100 by 100 area at (10, 20)
    // is scaled by 0.5 and lands at (10, 45), 100 by 50.
    const ViewBox own{0, 0, p.picture->width, p.picture->height};
    const QTransform fit = viewBoxTransform(own, r.width(), r.height(),
                                            orEmpty(node.attribute("preserveAspectRatio"))) *
                           QTransform::fromTranslate(r.x(), r.y());
    const QRectF placed = fit.mapRect(QRectF(0, 0, own.width, own.height));
    // Order for the drawing code: x, y, width, height in user space.
    p.numbers = {placed.x(), placed.y(), placed.width(), placed.height()};
    return true;
}

// The art of an element an feImage names, read by a reader of its own in the user space
// `space` places.
std::shared_ptr<const Document> SvgReader::filterImageArt(const XmlNode& element,
                                                          const QTransform& space) {
    // A separate plan of the same page size, so the element is drawn there and not added to the
    // document being read. Plan and sub reader end with this call; takeContent hands over the art.
    Plan plan;
    plan.setPageSize(doc_.pageWidth(), doc_.pageHeight());
    SvgReader sub(plan, *this);
    // Must come before readElement, since elements read there can name filters and the nesting
    // checks have to know of those already open.
    shareNesting(sub);
    Context ctx;
    ctx.ctm = space;
    sub.rootCtm_ = space;
    // Inherited style comes from where the element stands in the document, not from the feImage or
    // the filtered art.
    ctx.style = styleAround(element);
    ctx.depth = 1;
    plan.layerArtGroup(plan.layerAt(0), &ctx.group);
    sub.readElement(element, ctx, false);
    return takeContent(sub, plan, sub.error_.isEmpty());
}

} // namespace rvhost::svg
