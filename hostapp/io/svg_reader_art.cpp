// The leaves of the SVG reader: paths, basic shapes and texts.
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "document/fonts.h"
#include "document/kinds/path_body.h"
#include "document/kinds/text_body.h"
#include "svg_exact.h"
#include "svg_kept.h"
#include "svg_number.h"
#include "svg_reader_impl.h"
#include "svg_shapes.h"
#include "svg_transform.h"

namespace rvhost::svg {

namespace {

constexpr int32_t kMaxSegments = 32767;
constexpr double kMaxLineWidth = 1e6;
constexpr double kMinFontSize = 1e-3;
constexpr double kMaxFontSize = 1e5;

ai::Colour rgbColour(const Rgb& c) {
    ai::Colour out;
    out.kind = ai::ColourKind::RGB;
    out.c[0] = static_cast<float>(c.r);
    out.c[1] = static_cast<float>(c.g);
    out.c[2] = static_cast<float>(c.b);
    return out;
}

bool inRange(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= kMaxCoordinate &&
           std::fabs(p.y()) <= kMaxCoordinate;
}

ai::RealPoint map(const QTransform& m, const ai::RealPoint& p) {
    const QPointF q = m.map(QPointF(p.h, p.v));
    return {q.x(), q.y()};
}

// The colour the native rv: attribute records, when the SVG paint still shows that colour.
std::optional<ai::Colour> exactColour(const XmlNode& node, const char* name) {
    const std::string_view* exact = node.attribute(Ns::Rovavu, name);
    const std::string_view* shown = node.attribute(name);
    if (exact == nullptr)
        return std::nullopt;
    const auto colour = decodeColour(*exact);
    if (!colour || (shown != nullptr && *shown != "none" && *shown != hexColour(*colour)))
        return std::nullopt;
    return colour;
}

// Character data of a text and its tspans in document order.
void collectText(const XmlNode& node, std::string& out) {
    for (const auto& c : node.children) {
        if (c->isText())
            out += c->text;
        else if (c->ns == Ns::Svg && (c->name == "tspan" || c->name == "a"))
            collectText(*c, out);
        else if (c->ns == Ns::Svg && c->name == "textPath")
            collectText(*c, out);
    }
}

// SVG's default white space handling: newlines dropped, tabs made spaces, runs of spaces
// collapsed, leading and trailing spaces removed. "preserve" only turns them into spaces.
std::string whiteSpace(const std::string& s, bool preserve) {
    std::string out;
    for (char c : s) {
        if (c == '\n' || c == '\r') {
            if (preserve)
                out += ' ';
            continue;
        }
        if (c == '\t')
            c = ' ';
        if (!preserve && c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    if (!preserve && !out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

const std::string_view* firstPositioned(const XmlNode& node, const char* name) {
    if (const std::string_view* v = node.attribute(name))
        return v;
    for (const auto& c : node.children)
        if (!c->isText() && c->is(Ns::Svg, "tspan"))
            return c->attribute(name);
    return nullptr;
}

// Keeps a value within [lo, hi]; false when it had to be moved (NaN goes to lo).
bool keepWithin(double& v, double lo, double hi) {
    const double kept = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    const bool same = kept == v;
    v = kept;
    return same;
}

} // namespace

// Sizes beyond what can be drawn are brought back into range, so that no infinite or NaN value
// reaches the document.
void SvgReader::limit(ai::PathStyle& ps) {
    bool ok = keepWithin(ps.width, 0, kMaxLineWidth);
    ok = keepWithin(ps.miterLimit, 1, 1e4) && ok;
    ok = keepWithin(ps.dashOffset, -kMaxLineWidth, kMaxLineWidth) && ok;
    for (double& d : ps.dash)
        ok = keepWithin(d, 0, kMaxLineWidth) && ok;
    if (!ok)
        notes_.add(QStringLiteral("stroke widths or dashes out of range (limited)"));
}

void SvgReader::limit(CharStyle& cs) {
    bool ok = keepWithin(cs.size, kMinFontSize, kMaxFontSize);
    ok = keepWithin(cs.tracking, -1e6, 1e6) && ok;
    ok = keepWithin(cs.baselineShift, -kMaxCoordinate, kMaxCoordinate) && ok;
    if (!ok)
        notes_.add(
            QStringLiteral("font sizes, tracking or baseline shifts out of range (limited)"));
}

bool SvgReader::number(const XmlNode& node, const char* name, Axis axis, const Style& style,
                       double& value) {
    const std::string_view* text = node.attribute(name);
    if (text == nullptr)
        return true;
    // Lists (text x="1 2 3") count by their first number.
    std::string_view first = *text;
    size_t pos = 0;
    skipSpaces(first, pos);
    first = first.substr(pos, first.find_first_of(" ,\t\r\n", pos) - pos);
    double v = 0;
    const NumberStatus st = parseLength(first, style.fontSize, viewport_, axis, v);
    if (st == NumberStatus::NotFinite) {
        fail(node, QStringLiteral("the attribute %1 is not a finite number")
                       .arg(QString::fromLatin1(name)));
        return false;
    }
    if (st == NumberStatus::Missing) {
        notes_.add(QStringLiteral("invalid numbers (read as 0)"));
        v = 0;
    }
    value = v;
    return true;
}

bool SvgReader::shapeSubpaths(const XmlNode& node, const Style& style, std::vector<Subpath>& out,
                              std::vector<PathMarkers::Outline>& vertices) {
    const std::string_view name = node.name;
    if (name == "path") {
        const std::string_view* d = node.attribute("d");
        if (d == nullptr)
            return true;
        PathData data = prepared_ != nullptr ? prepared_->take(node, *d) : parsePathData(*d);
        if (data.notFinite) {
            fail(node, QStringLiteral("the path data holds a number that is not finite"));
            return false;
        }
        if (!data.complete)
            notes_.add(QStringLiteral("path data errors (read up to the error)"));
        out = std::move(data.subpaths);
        vertices = std::move(data.vertices);
        return true;
    }
    if (name == "polyline" || name == "polygon") {
        const std::string_view* points = node.attribute("points");
        if (points == nullptr)
            return true;
        PointList list = polyline(*points, name == "polygon");
        if (list.notFinite) {
            fail(node, QStringLiteral("the points hold a number that is not finite"));
            return false;
        }
        if (!list.complete)
            notes_.add(QStringLiteral("point list errors (read up to the error)"));
        if (list.subpath)
            out.push_back(std::move(*list.subpath));
        return true;
    }
    double a[6] = {0, 0, 0, 0, -1, -1};
    if (name == "rect") {
        if (!number(node, "x", Axis::X, style, a[0]) || !number(node, "y", Axis::Y, style, a[1]) ||
            !number(node, "width", Axis::X, style, a[2]) ||
            !number(node, "height", Axis::Y, style, a[3]) ||
            !number(node, "rx", Axis::X, style, a[4]) || !number(node, "ry", Axis::Y, style, a[5]))
            return false;
        if (auto s = rectangle(a[0], a[1], a[2], a[3], a[4], a[5]))
            out.push_back(std::move(*s));
        return true;
    }
    if (name == "circle" || name == "ellipse") {
        const bool circle = name == "circle";
        if (!number(node, "cx", Axis::X, style, a[0]) ||
            !number(node, "cy", Axis::Y, style, a[1]) ||
            !number(node, circle ? "r" : "rx", circle ? Axis::Other : Axis::X, style, a[2]) ||
            (!circle && !number(node, "ry", Axis::Y, style, a[3])))
            return false;
        if (auto s = ellipse(a[0], a[1], a[2], circle ? a[2] : a[3]))
            out.push_back(std::move(*s));
        return true;
    }
    // line
    if (!number(node, "x1", Axis::X, style, a[0]) || !number(node, "y1", Axis::Y, style, a[1]) ||
        !number(node, "x2", Axis::X, style, a[2]) || !number(node, "y2", Axis::Y, style, a[3]))
        return false;
    out.push_back(line(a[0], a[1], a[2], a[3]));
    return true;
}

// Our own paths keep their exact anchors in rv:segments; they are used while the path data is
// still what we wrote for them (another program may have edited the drawing).
// Our own paths keep their exact anchors in rv:segments (the first outline) and rv:subpaths
// (the further outlines of a compound path); they are used while the path data is still what we
// wrote for them (another program may have edited the drawing).
bool SvgReader::exactOutlines(const XmlNode& node, const QTransform& ctm, std::vector<Subpath>& out,
                              std::vector<PathMarkers::Outline>& vertices) {
    if (!native_ || !(ctm == rootCtm_))
        return false;
    const std::string_view* exact = node.attribute(Ns::Rovavu, "segments");
    const std::string_view* d = node.attribute("d");
    if (exact == nullptr || d == nullptr)
        return false;
    auto segments = decodeSegments(*exact);
    if (!segments)
        return false;
    std::vector<Subpath> outlines{
        {std::move(*segments), node.attribute(Ns::Rovavu, "closed") != nullptr}};
    if (const std::string_view* more = node.attribute(Ns::Rovavu, "subpaths")) {
        for (std::string_view rest = *more; !rest.empty();) {
            const size_t bar = rest.find('|');
            std::string_view one = rest.substr(0, bar);
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
            while (!one.empty() && one.front() == ' ')
                one.remove_prefix(1);
            if (one.empty() || (one.front() != 'c' && one.front() != 'o'))
                return false;
            auto s = decodeSegments(one.substr(1));
            if (!s)
                return false;
            outlines.push_back({std::move(*s), one.front() == 'c'});
        }
    }
    const QTransform toSvg = rootCtm_.inverted();
    if (const std::string_view* v = node.attribute(Ns::Rovavu, "vertices"))
        vertices = decodeMarkerVertices(*v);
    std::string written;
    for (size_t k = 0; k < outlines.size(); ++k) {
        const Subpath& outline = outlines[k];
        std::vector<ai::PathSegment> flipped = outline.segments.toVector();
        for (auto& s : flipped) {
            s.p = map(toSvg, s.p);
            s.in = map(toSvg, s.in);
            s.out = map(toSvg, s.out);
        }
        PathMarkers::Outline shown = k < vertices.size() ? vertices[k] : PathMarkers::Outline();
        for (PathMarkers::Outline::Arc& arc : shown.arcs)
            arc = transformArc(arc, toSvg.m11(), toSvg.m12(), toSvg.m21(), toSvg.m22());
        const std::string data = writePathData(flipped, outline.closed, shown);
        if (!written.empty() && !data.empty())
            written += ' ';
        written += data;
    }
    if (written != *d)
        return false;
    out = std::move(outlines);
    return true;
}

ai::PathStyle SvgReader::pathStyle(const XmlNode& node, const Style& style, const QTransform& ctm) {
    ai::PathStyle ps;
    const double scale = meanScale(ctm);
    const auto fill = drawnPaint(style, PaintRole::Fill);
    const auto stroke = drawnPaint(style, PaintRole::Stroke);
    // A line has no inside: SVG never fills it.
    ps.fillPaint = fill.has_value() && node.name != "line";
    if (fill)
        ps.fill = rgbColour(*fill);
    ps.strokePaint = stroke.has_value() && style.strokeWidth > 0;
    if (stroke)
        ps.stroke = rgbColour(*stroke);
    ps.width = style.strokeWidth * scale;
    if (ps.strokePaint && !keepsShapes(ctm))
        notes_.add(QStringLiteral("strokes of stretched or skewed art (drawn with an even width)"));
    ps.cap = style.cap;
    ps.join = style.join;
    ps.miterLimit = style.miterLimit;
    ps.dash = style.dash;
    for (double& d : ps.dash)
        d *= scale;
    ps.dashOffset = style.dashOffset * scale;
    if (native_) {
        if (const auto c = exactColour(node, "fill"))
            ps.fill = *c;
        if (const auto c = exactColour(node, "stroke"))
            ps.stroke = *c;
    }
    limit(ps);
    return ps;
}

namespace {

// A transform without rotation or shear moves each coordinate on its own axis: the stored
// coordinates are moved where they are, by the arithmetic QTransform::map does for its type,
// and must stay in range as every point must.
bool mapOnAxes(const QTransform& ctm, AnchorList& anchors) {
    const double a = ctm.m11(), d = ctm.m22(), dx = ctm.dx(), dy = ctm.dy();
    switch (ctm.type()) {
    case QTransform::TxNone:
        return anchors.mapAxes([](double x) { return x; }, [](double y) { return y; },
                               kMaxCoordinate);
    case QTransform::TxTranslate:
        return anchors.mapAxes([dx](double x) { return x + dx; }, [dy](double y) { return y + dy; },
                               kMaxCoordinate);
    case QTransform::TxScale:
        return anchors.mapAxes([a, dx](double x) { return a * x + dx; },
                               [d, dy](double y) { return d * y + dy; }, kMaxCoordinate);
    default:
        return false;
    }
}

} // namespace

bool SvgReader::transformSubpath(const XmlNode& node, const QTransform& ctm, Subpath& s) {
    if (s.segments.size() <= size_t(kMaxSegments) && mapOnAxes(ctm, s.segments))
        return true;
    // The anchors are moved in a buffer that serves every path the thread reads, then stored
    // compactly again.
    static thread_local std::vector<ai::PathSegment> moved;
    moved.clear();
    for (const ai::PathSegment seg : s.segments)
        moved.push_back(seg);
    for (auto& seg : moved) {
        for (ai::RealPoint* p : {&seg.p, &seg.in, &seg.out}) {
            const QPointF q = ctm.map(QPointF(p->h, p->v));
            if (!inRange(q)) {
                fail(node, QStringLiteral("coordinates out of range (beyond %1 points)")
                               .arg(kMaxCoordinate));
                return false;
            }
            *p = {q.x(), q.y()};
        }
    }
    if (moved.size() > size_t(kMaxSegments)) {
        notes_.add(QStringLiteral("paths of more than %1 anchors (cut)").arg(kMaxSegments));
        moved.resize(size_t(kMaxSegments));
    }
    s.segments.assign(moved.data(), moved.size());
    return true;
}

// A fill or stroke that names a gradient is painted by it, placed by the element's user space
// (ctm); one whose server is missing keeps its fallback colour, or none.
bool SvgReader::usePaintServer(const Paint& paint, const QTransform& ctm, ResourceHandle& server,
                               ai::RealMatrix& placement) {
    if (!paint.reference || paint.url.empty())
        return false;
    const ResourceHandle found = paintServer(paint.url);
    if (!found)
        return false;
    server = found;
    placement = {ctm.m11(), ctm.m12(), ctm.m21(), ctm.m22(), ctm.dx(), ctm.dy()};
    return true;
}

void SvgReader::usePaintServers(const Style& style, const QTransform& ctm, PathBody& body) {
    auto use = [&](const Paint& paint, bool& painted, ai::Colour& colour, ResourceHandle& server,
                   ai::RealMatrix& place) {
        if (!usePaintServer(paint, ctm, server, place))
            return;
        if (!painted) // no fallback: the colour stands in where the server cannot be drawn
            colour = {ai::ColourKind::RGB, {0, 0, 0, 0}};
        painted = true;
    };
    PathServers servers;
    use(style.fill, body.style.fillPaint, body.style.fill, servers.fill, servers.fillPlacement);
    if (style.strokeWidth > 0)
        use(style.stroke, body.style.strokePaint, body.style.stroke, servers.stroke,
            servers.strokePlacement);
    if (!(servers == PathServers()))
        body.editServers([&](PathServers& s) { s = servers; });
}

// One path, with all its outlines: a path of several subpaths is one compound path.
void SvgReader::makePath(const XmlNode& node, const Context& ctx, const Style& style,
                         const QTransform& ctm, std::vector<Subpath>& subpaths,
                         std::vector<PathMarkers::Outline> vertices, const ai::PathStyle& ps) {
    auto body = std::make_shared<PathBody>();
    body->style = ps;
    body->fillRule = clipContent_ ? style.clipRule : style.fillRule;
    body->setOpacities(std::clamp(paintOpacity(style, PaintRole::Fill), 0.0, 1.0),
                       std::clamp(paintOpacity(style, PaintRole::Stroke), 0.0, 1.0));
    body->closed = subpaths.front().closed;
    body->segments = std::move(subpaths.front().segments);
    body->setSubpaths(
        {std::make_move_iterator(subpaths.begin() + 1), std::make_move_iterator(subpaths.end())});
    usePaintServers(style, ctm, *body);
    useMarkers(node, style, ctm, std::move(vertices), *body);
    ArtHandle path;
    if (!countArt(node) || doc_.addArt(ctx.group, std::move(body), &path) != ai::kNoErr)
        return fail(node, QStringLiteral("cannot make a path"));
    setCommon(node, path, style);
}

void SvgReader::readShape(const XmlNode& node, const Context& ctx, const Style& style,
                          const QTransform& ctm) {
    std::vector<Subpath> subpaths;
    std::vector<PathMarkers::Outline> vertices;
    if (!exactOutlines(node, ctm, subpaths, vertices)) {
        vertices.clear();
        if (!shapeSubpaths(node, style, subpaths, vertices))
            return;
        for (Subpath& s : subpaths)
            if (!transformSubpath(node, ctm, s))
                return;
        for (PathMarkers::Outline& o : vertices)
            for (PathMarkers::Outline::Arc& arc : o.arcs)
                arc = transformArc(arc, ctm.m11(), ctm.m12(), ctm.m21(), ctm.m22());
        if (native_ && node.name == "path" && node.attribute("d") != nullptr &&
            node.attribute("d")->empty())
            subpaths.push_back(Subpath{}); // an empty path of our own stays an empty path
    }
    if (subpaths.empty()) {
        // Nothing to draw (a lone move, a rectangle of no width): the element stays in the file
        // as it was.
        if (useStack_.empty())
            if (std::optional<KeptNode> copy = keptCopy(node))
                keepNode(std::move(*copy), ctx, false);
        return;
    }
    makePath(node, ctx, style, ctm, subpaths, std::move(vertices), pathStyle(node, style, ctm));
}

// The face of the font list for a family, weight and slant; empty for the default face.
namespace {

// The installed family a name of a family list stands for: generic families through the
// system's font matching; sans-serif is the font list's default family.
QString installedFamily(QString family) {
    family = family.trimmed();
    if (family.size() >= 2 &&
        (family.front() == QLatin1Char('"') || family.front() == QLatin1Char('\'')))
        family = family.mid(1, family.size() - 2);
    const FontCatalog& catalog = FontCatalog::instance();
    // fontconfig's short names for the generic families.
    if (family == QLatin1String("sans"))
        family = QStringLiteral("sans-serif");
    else if (family == QLatin1String("mono"))
        family = QStringLiteral("monospace");
    if (family.compare(QLatin1String("sans-serif"), Qt::CaseInsensitive) == 0)
        return catalog.defaultFace() != nullptr
                   ? QString::fromStdString(catalog.defaultFace()->family)
                   : QString();
    if (family == QLatin1String("serif") || family == QLatin1String("monospace")) {
        QFont f;
        f.setStyleHint(family == QLatin1String("serif") ? QFont::Serif : QFont::Monospace);
        f.setFamily(family);
        return QFontInfo(f).family();
    }
    return family;
}

// The face of a family for a weight and slant: the matching one, else the family's regular
// face; -1 when the family is not installed.
int32_t faceOf(const QString& family, bool wantBold, bool wantItalic) {
    const FontCatalog& catalog = FontCatalog::instance();
    int32_t regular = -1, best = -1;
    for (int32_t i = 0; i < catalog.count(); ++i) {
        const FontFace* face = catalog.face(i);
        if (QString::fromStdString(face->family).compare(family, Qt::CaseInsensitive) != 0)
            continue;
        const QString st = QString::fromStdString(face->style);
        const bool bold = st.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
        const bool italic = st.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
                            st.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        if (bold == wantBold && italic == wantItalic && best < 0)
            best = i;
        if (!bold && !italic && regular < 0)
            regular = i;
    }
    return best >= 0 ? best : regular;
}

} // namespace

// The face of the font list for a family list, weight and slant: the first family of the list
// that is installed; empty for the default face.
std::string SvgReader::fontFor(const Style& style) {
    const FontCatalog& catalog = FontCatalog::instance();
    int32_t found = -1;
    for (const QString& name : QString::fromStdString(style.fontFamily).split(QLatin1Char(','))) {
        found = faceOf(installedFamily(name), style.bold, style.italic);
        if (found >= 0)
            break;
    }
    if (found < 0) {
        notes_.add(QStringLiteral("fonts that are not installed (the default family is used)"));
        found = faceOf(installedFamily(QStringLiteral("sans-serif")), style.bold, style.italic);
    }
    const FontFace* face = found >= 0 ? catalog.face(found) : nullptr;
    if (face == nullptr || face == catalog.defaultFace())
        return {};
    return face->fullName;
}

// The character style of a text element or span drawn at `scale` points a user unit.
CharStyle SvgReader::charStyleOf(const Style& style, double scale) {
    CharStyle cs;
    cs.size = style.fontSize * scale;
    limit(cs);
    cs.tracking = style.letterSpacing * scale / cs.size * 1000;
    cs.baselineShift = style.baselineShift * scale;
    cs.font = fontFor(style);
    cs.families = style.fontFamily;
    cs.weight = style.weight;
    cs.italic = style.italic;
    cs.stretch = style.stretch;
    cs.wordSpacing = std::clamp(style.wordSpacing * scale, -kMaxLineWidth, kMaxLineWidth);
    cs.decoration = style.decoration;
    cs.rightToLeft = style.rightToLeft;
    cs.baseline = style.baseline;
    const auto fill = drawnPaint(style, PaintRole::Fill);
    if (fill)
        cs.fill = rgbColour(*fill);
    else if (!style.fill.reference)
        notes_.add(QStringLiteral("texts without fill (drawn black)"));
    cs.fillOpacity = fill ? paintOpacity(style, PaintRole::Fill) : 0;
    if (const auto stroke = drawnPaint(style, PaintRole::Stroke); stroke && style.strokeWidth > 0) {
        cs.strokePaint = true;
        cs.stroke = rgbColour(*stroke);
        cs.strokeWidth = std::min(style.strokeWidth * scale, kMaxLineWidth);
        cs.strokeOpacity = paintOpacity(style, PaintRole::Stroke);
    }
    if (!style.visible) {
        cs.fillOpacity = 0;
        cs.strokePaint = false;
    }
    return cs;
}

// A typeset run painted by gradients or patterns: the servers placed by the text's user space;
// a run whose paint has no fallback colour is drawn (and, where the server cannot be, shown
// black) with the paint's opacity.
void SvgReader::useTextPaintServers(const Style& style, const QTransform& ctm, TextRun& run) {
    CharStyle& cs = run.chars;
    if (usePaintServer(style.fill, ctm, run.fillServer, run.fillPlacement) && style.visible &&
        cs.fillOpacity == 0)
        cs.fillOpacity = paintOpacity(style, PaintRole::Fill);
    if (style.strokeWidth > 0 &&
        usePaintServer(style.stroke, ctm, run.strokeServer, run.strokePlacement) && style.visible &&
        !cs.strokePaint) {
        cs.strokePaint = true;
        cs.stroke = {ai::ColourKind::Gray, {1, 0, 0, 0}};
        cs.strokeWidth = std::min(style.strokeWidth * meanScale(ctm), kMaxLineWidth);
        cs.strokeOpacity = paintOpacity(style, PaintRole::Stroke);
    }
    for (const ResourceHandle h : {run.fillServer, run.strokeServer})
        if (h && dynamic_cast<const Gradient*>(resourceOf(h)) == nullptr)
            notes_.add(QStringLiteral("texts painted with patterns (drawn in their fallback "
                                      "colour)"));
}

// Our own texts keep their exact contents, anchor and features in the Rovavu namespace; the
// contents and the anchor are used while the text still shows them.
void SvgReader::exactText(const XmlNode& node, const std::string& raw, const QPointF& at,
                          TextRead& t) {
    if (const std::string_view* text = node.attribute(Ns::Rovavu, "text")) {
        const std::string exact = decodeBytes(*text);
        std::string shown;
        for (char c : exact)
            if (c != '\r' && c != '\n')
                shown += c;
        if (readableCopy(shown).toStdString() == raw)
            t.contents = exact;
    }
    if (const auto c = exactColour(node, "fill"))
        t.chars.fill = *c;
    const std::string_view* f = node.attribute(Ns::Rovavu, "font");
    t.chars.font = f != nullptr ? decodeBytes(*f) : std::string();
    if (const std::string_view* v = node.attribute(Ns::Rovavu, "tracking"))
        parseNumber(*v, t.chars.tracking);
    if (const std::string_view* v = node.attribute(Ns::Rovavu, "baseline-shift"))
        parseNumber(*v, t.chars.baselineShift);
    else
        t.chars.baselineShift = 0;
    if (const std::string_view* v = node.attribute(Ns::Rovavu, "para")) {
        const auto n = decodeNumbers(*v);
        if (n && n->size() == 4 && ((*n)[3] == 0 || (*n)[3] == 1 || (*n)[3] == 2)) {
            t.para.leadingType = static_cast<int32_t>((*n)[0]);
            t.para.startIndent = (*n)[1];
            t.para.firstLineIndent = (*n)[2];
            t.para.justification = static_cast<ai::Justification>(static_cast<int32_t>((*n)[3]));
        }
    }
    if (const std::string_view* v = node.attribute(Ns::Rovavu, "orientation"))
        t.orientation = *v == "1" ? ai::TextOrientation::Vertical : ai::TextOrientation::Horizontal;
    // We write x and y where the shifted glyphs are drawn.
    t.anchor = {at.x(), at.y() - t.chars.baselineShift};
    if (const std::string_view* a = node.attribute(Ns::Rovavu, "anchor")) {
        const auto n = decodeNumbers(*a);
        // Used while x and y still show that anchor.
        if (n && n->size() == 2) {
            const ai::RealPoint exactAnchor{(*n)[0], (*n)[1]};
            const ai::RealPoint shown =
                map(rootCtm_.inverted(), {exactAnchor.h, exactAnchor.v + t.chars.baselineShift});
            const std::string_view* xs = node.attribute("x");
            const std::string_view* ys = node.attribute("y");
            if (xs != nullptr && ys != nullptr && *xs == formatNumber(shown.h) &&
                *ys == formatNumber(shown.v))
                t.anchor = exactAnchor;
        }
    }
}

namespace {

// The anchor a saved text names, when its x and y, through its frame, still lead there (but for
// rounding); otherwise where they lead.
QPointF savedAnchor(const XmlNode& node, const QPointF& at) {
    const std::string_view* a = node.attribute(Ns::Rovavu, "anchor");
    const auto n = a != nullptr ? decodeNumbers(*a) : std::nullopt;
    if (!n || n->size() != 2)
        return at;
    const QPointF exact((*n)[0], (*n)[1]);
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(at.x()), std::fabs(at.y())});
    const QPointF off = exact - at;
    return std::fabs(off.x()) <= tolerance && std::fabs(off.y()) <= tolerance ? exact : at;
}

} // namespace

void SvgReader::readText(const XmlNode& node, const Context& ctx, const Style& style,
                         const QTransform& ctm) {
    double x = 0, y = 0;
    XmlNode position; // x and y of the text, or of its first tspan
    for (const char* n : {"x", "y"})
        if (const std::string_view* v = firstPositioned(node, n))
            position.attributes.push_back({Ns::None, n, *v, nullptr});
    position.line = node.line;
    if (!number(position, "x", Axis::X, style, x) || !number(position, "y", Axis::Y, style, y))
        return;
    const QPointF at = ctm.map(QPointF(x, y));
    if (!inRange(at))
        return fail(
            node,
            QStringLiteral("coordinates out of range (beyond %1 points)").arg(kMaxCoordinate));
    const double scale = meanScale(ctm);
    // A text rotated, skewed or stretched keeps the rest of its transform, around its anchor:
    // the text's own upright frame (y upwards) to the page.
    ai::RealMatrix frame;
    if (scale > 0) {
        frame = {
            ctm.m11() / scale, ctm.m12() / scale, -ctm.m21() / scale, -ctm.m22() / scale, 0, 0};
        if (std::fabs(frame.a - 1) < 1e-9 && std::fabs(frame.b) < 1e-9 &&
            std::fabs(frame.c) < 1e-9 && std::fabs(frame.d - 1) < 1e-9)
            frame = {};
    }
    std::string raw;
    collectText(node, raw);
    const std::string_view* space = node.attribute(Ns::Xml, "space");
    std::string contents = whiteSpace(raw, space != nullptr && *space == "preserve");

    if (node.attribute(Ns::Rovavu, "text") == nullptr || !native_ || ctm != rootCtm_) {
        const std::string_view* wm = node.attribute("writing-mode");
        if (wm == nullptr || wm->rfind("tb", 0) != 0) {
            readTypeset(node, ctx, style,
                        {QPointF(x, y), savedAnchor(node, at), frame, scale, ctm});
            return;
        }
        notes_.add(QStringLiteral("vertical texts (set as one run, one character under the "
                                  "other)"));
    }
    CharStyle cs = charStyleOf(style, scale);
    ParaStyle ps;
    ps.justification = style.anchor == TextAnchor::Middle ? ai::Justification::Centre
                       : style.anchor == TextAnchor::End  ? ai::Justification::Right
                                                          : ai::Justification::Left;
    // The baseline shift moves the glyphs away from x and y, as it does in SVG.
    const ai::RealPoint anchor{at.x(), at.y()};
    ai::TextOrientation orientation = ai::TextOrientation::Horizontal;
    if (const std::string_view* wm = node.attribute("writing-mode"))
        if (wm->rfind("tb", 0) == 0)
            orientation = ai::TextOrientation::Vertical;

    TextRead t{contents, anchor, orientation, cs, ps};
    if (native_ && ctm == rootCtm_)
        exactText(node, raw, at, t);
    limit(t.chars);
    if (!countArt(node))
        return;
    auto body = std::make_shared<TextBody>();
    body->orientation = t.orientation;
    body->anchor = t.anchor;
    body->runs.front().contents = t.contents;
    body->runs.front().chars = t.chars;
    body->matrix = frame;
    body->para = t.para;
    ArtHandle text;
    if (doc_.addArt(ctx.group, std::move(body), &text) != ai::kNoErr)
        return fail(node, QStringLiteral("cannot make a text"));
    setCommon(node, text, style);
}

} // namespace rvhost::svg
