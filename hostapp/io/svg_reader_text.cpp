// Reading texts as drawings set them: spans with their own styles and positions, white space,
// multi-line texts, referenced text and text on a path, into the runs of one typeset text.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/kinds/text_body.h"
#include "io/renderer.h"
#include "svg_path_data.h"
#include "svg_reader_impl.h"
#include "svg_transform.h"

namespace rvhost::svg {

namespace {

// NaN marks a character that no list positions, because 0 is a real position. NaN compares unequal
// even to itself, so test for it with std::isnan.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// 1,048,576 characters, counted as code points after white space is collapsed, over the whole text
// element and not for each span.
constexpr size_t kMaxTextCharacters = 1 << 20;

// The element a run of characters comes from, as the runs will carry it.
struct Leaf {
    Style style;
    double shift = 0; // baseline shift, its ancestors' included (user units, upwards)
    // Stays -1 outside a line; otherwise the number TextWalk gave the nearest enclosing line span,
    // which nested spans inherit with the copied leaf.
    int32_t line = -1;
    // Indexes TextWalk::paths, not TextBody::paths. readTypeset translates it, since a path that
    // cannot be resolved gets no entry in the body.
    int32_t path = -1;
    std::vector<KeptAttribute> own, link; // as TextRun keeps them
};

// The position lists of one element, over the characters of its content [start, end).
struct Lists {
    // Both count entries of Gathered::chars, so collapsed white space uses up no list value. `end`
    // can lie one past the last character once readTypeset has dropped a trailing space.
    size_t start = 0, end = 0;
    std::vector<double> x, y, dx, dy, rotate;
};

enum class Space { Default, Preserve };

// The characters of a text in order, each with the leaf it comes from, white space handled.
struct Gathered {
    std::u32string chars;
    // Runs parallel to `chars`: the two must grow and shrink together, as readTypeset cuts runs
    // where this value changes.
    std::vector<size_t> leafOf;
    std::vector<Leaf> leaves;
    std::vector<Lists> lists; // in document order of their elements
    bool lastCollapsible = false;
    bool lastSpace = true; // nothing yet: leading spaces go
    bool tooLong = false;

    // The white space state carries over between calls, so spaces collapse across span borders: "a
    // " followed by " b" from the next span gives "a b", and the one space belongs to the first
    // span's leaf.
    void add(const std::string& utf8, size_t leaf, Space space) {
        // Goes by code points, so a character that takes two UTF-16 units still uses up a single
        // entry of a position list.
        for (char32_t c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
            if (chars.size() >= kMaxTextCharacters) {
                tooLong = true;
                return;
            }
            if (space == Space::Preserve) {
                if (c == '\n' || c == '\r' || c == '\t')
                    c = ' ';
            } else {
                // Line breaks vanish here instead of turning into a space: "a\nb" gives "ab",
                // while "a\n b" gives "a b" through the space that follows.
                if (c == '\n' || c == '\r')
                    continue;
                if (c == '\t')
                    c = ' ';
                if (c == ' ' && lastSpace)
                    continue;
            }
            chars.push_back(c);
            leafOf.push_back(leaf);
            // Updated for preserved characters too, so a default span that follows a preserved
            // space loses its own leading space.
            lastSpace = c == ' ';
            lastCollapsible = space == Space::Default;
        }
    }
};

// The attributes of a span, or of a link, that the runs keep as the file had them.
std::vector<KeptAttribute> keptOf(const XmlNode& node, bool link) {
    static const char* const span[] = {"id", "class", "textLength", "lengthAdjust"};
    static const char* const linkOnly[] = {"href", "target", "title", "role", "show", "actuate"};
    std::vector<KeptAttribute> out;
    for (const XmlAttribute& a : node.attributes) {
        // The span names count only without a namespace; the link names count plain or in the
        // XLink namespace, and only when `link` is set.
        const bool known =
            (a.ns == Ns::None && std::any_of(std::begin(span), std::end(span),
                                             [&](const char* n) { return a.name == n; })) ||
            (link && (a.ns == Ns::None || a.ns == Ns::XLink) &&
             std::any_of(std::begin(linkOnly), std::end(linkOnly),
                         [&](const char* n) { return a.name == n; }));
        // The uri stays empty for plain attributes. readTypeset relies on that when it strips ids
        // from the copies a <use> makes.
        if (known)
            out.push_back({a.ns == Ns::XLink ? std::string(namespaceUri(a.ns)) : std::string(),
                           a.prefix(), std::string(a.name), std::string(a.value)});
    }
    return out;
}

// The XLink form wins when both are present. The result is null when neither is, so callers must
// test it.
const std::string_view* hrefOf(const XmlNode& node) {
    const std::string_view* href = node.attribute(Ns::XLink, "href");
    return href != nullptr ? href : node.attribute("href");
}

// Character data of an element and its descendants of every vocabulary, in order (what a tref
// shows: it may name metadata).
void flatText(const XmlNode& node, std::string& out) {
    for (const auto& c : node.children) {
        if (c->isText())
            out += c->text;
        else
            flatText(*c, out);
    }
}

// Cuts out [from, to) and drops only the NaNs at its end; those in between stay, so that an index
// still matches its character. {5, NaN, 9, NaN} becomes {5, NaN, 9}, and a slice without positions
// becomes empty.
std::vector<double> trimmedList(const std::vector<double>& all, size_t from, size_t to) {
    std::vector<double> out(all.begin() + qsizetype(from), all.begin() + qsizetype(to));
    while (!out.empty() && std::isnan(out.back()))
        out.pop_back();
    return out;
}

ai::Justification alignOf(TextAnchor anchor) {
    return anchor == TextAnchor::Middle ? ai::Justification::Centre
           : anchor == TextAnchor::End  ? ai::Justification::Right
                                        : ai::Justification::Left;
}

} // namespace

// Walks a text element's content into `g`: each element a leaf of its own.
class TextWalk {
  public:
    // Keeps references to all four arguments, so they must outlive the walk.
    TextWalk(const std::map<std::string, const XmlNode*, std::less<>>& ids,
             const Viewport& viewport, Notes& notes, Gathered& g)
        : ids_(ids), viewport_(viewport), notes_(notes), g_(g) {}

    std::vector<const XmlNode*> paths; // the textPath elements, by index

    void element(const XmlNode& node, const Leaf& leaf, Space space, int depth) {
        if (node.attribute("textLength") != nullptr)
            notes_.add(QStringLiteral("text lengths (textLength: set at their own length)"));
        // Leaf and lists are entered before the children are visited, so outer elements come
        // before inner ones; readTypeset needs that order to let inner positions win. Both are
        // held by index because the recursion grows the vectors and could move their contents.
        const size_t index = g_.leaves.size();
        g_.leaves.push_back(leaf);
        const size_t slot = g_.lists.size();
        g_.lists.push_back(lists(node, leaf.style));
        g_.lists[slot].start = g_.chars.size();
        if (node.is(Ns::Svg, "tref")) {
            tref(node, index, space);
        } else {
            // Text on either side of a child shares this element's leaf but still ends up in
            // separate runs: "a<tspan>b</tspan>c" has leaves 0, 1, 0 and gives three runs.
            for (const auto& child : node.children)
                if (child->isText())
                    g_.add(ownText(node, *child, space), index, space);
                else
                    childElement(*child, leaf, space, depth);
        }
        g_.lists[slot].end = g_.chars.size();
    }

  private:
    // Character data of an element as drawings set it: white space at the start of its first
    // child and at the end of its last goes, as rsvg-convert and Inkscape drop it.
    static std::string ownText(const XmlNode& element, const XmlNode& child, Space space) {
        std::string_view text = child.text;
        if (space == Space::Preserve)
            return std::string(text);
        const char* const blank = " \t\r\n";
        // Compared by address, not by content. An only child is both first and last, so it is
        // trimmed at both ends.
        if (&child == element.children.front().get())
            text.remove_prefix(std::min(text.find_first_not_of(blank), text.size()));
        if (&child == element.children.back().get()) {
            const size_t last = text.find_last_not_of(blank);
            text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
        }
        return std::string(text);
    }

    void childElement(const XmlNode& child, const Leaf& leaf, Space space, int depth) {
        static const char* const spans[] = {"tspan", "a", "textPath", "tref"};
        if (child.ns != Ns::Svg || std::none_of(std::begin(spans), std::end(spans),
                                                [&](const char* n) { return child.name == n; }))
            return; // titles, descriptions and unknown elements hold no characters drawn
        // The text element is depth 0, so 64 levels of spans are read and deeper ones dropped,
        // which bounds the recursion.
        if (depth >= 64) {
            notes_.add(QStringLiteral("spans nested too deep (left out)"));
            return;
        }
        Leaf inner = leaf;
        // Computed from the parent's style before anything is recorded: a span that is not
        // displayed takes no characters, line number or path index, so list values after it do not
        // shift.
        inner.style = computeStyle(child, leaf.style, viewport_, notes_);
        if (!inner.style.display)
            return;
        // Shifts add up over the nesting: 3 on a span and 2 on one inside it give 5 for the inner
        // characters.
        inner.shift = leaf.shift + inner.style.baselineShift;
        if (const std::string_view* role = child.attribute(Ns::Sodipodi, "role");
            role != nullptr && *role == "line")
            inner.line = ++lines_;
        // A link's attributes go to `link`, which spans inside it inherit, while `own` is replaced
        // at each element. Clearing it keeps the attributes of a span around the link from being
        // repeated on the link's text.
        if (child.name == "a") {
            inner.link = keptOf(child, true);
            inner.own.clear();
        } else {
            inner.own = keptOf(child, false);
        }
        if (child.name == "textPath") {
            inner.path = int32_t(paths.size());
            paths.push_back(&child);
        }
        Space innerSpace = space;
        // Without the attribute the parent's mode goes on; a value other than "preserve" switches
        // back to default.
        if (const std::string_view* s = child.attribute(Ns::Xml, "space"))
            innerSpace = *s == "preserve" ? Space::Preserve : Space::Default;
        element(child, inner, innerSpace, depth + 1);
    }

    // Only a "#id" reference within the file resolves. The element's own children are ignored, and
    // the referenced text skips ownText, so only the collapsing in Gathered::add applies to it.
    void tref(const XmlNode& node, size_t leaf, Space space) {
        const std::string_view* href = hrefOf(node);
        const auto it = href != nullptr && href->size() > 1 && (*href)[0] == '#'
                            ? ids_.find(href->substr(1))
                            : ids_.end();
        if (it == ids_.end()) {
            notes_.add(QStringLiteral("referenced text of other files or missing (left out)"));
            return;
        }
        std::string text;
        flatText(*it->second, text);
        g_.add(text, leaf, space);
    }

    // The x, y, dx, dy and rotate lists of an element, in user units (rotate in degrees).
    Lists lists(const XmlNode& node, const Style& style) {
        Lists out;
        const std::pair<const char*, std::vector<double>*> names[] = {{"x", &out.x},
                                                                      {"y", &out.y},
                                                                      {"dx", &out.dx},
                                                                      {"dy", &out.dy},
                                                                      {"rotate", &out.rotate}};
        for (const auto& [name, list] : names) {
            const std::string_view* v = node.attribute(name);
            if (v == nullptr)
                continue;
            // The last letter picks the axis that parseLength gets: x and dx give X, y and dy give
            // Y. "rotate" falls to Y too, without effect, as it is parsed as a plain number.
            const Axis axis = name[std::strlen(name) - 1] == 'x' ? Axis::X : Axis::Y;
            std::string_view text = *v;
            size_t pos = 0;
            while (true) {
                skipSeparators(text, pos);
                if (pos >= text.size())
                    break;
                const size_t end = std::min(text.find_first_of(" ,\t\r\n", pos), text.size());
                double value = 0;
                const std::string_view item = text.substr(pos, end - pos);
                // The finite and range checks belong to the length branch alone; a rotate value
                // only has to parse.
                if (name == std::string_view("rotate")
                        ? parseNumber(item, value) != NumberStatus::Ok
                        : parseLength(item, style.fontSize, viewport_, axis, value) !=
                                  NumberStatus::Ok ||
                              !std::isfinite(value) || std::abs(value) > kMaxCoordinate) {
                    // Values before the bad one stay in use: "10 20 abc 40" leaves {10, 20}, and
                    // later characters get no position from this list.
                    notes_.add(QStringLiteral("invalid text positions (the rest left out)"));
                    break;
                }
                list->push_back(value);
                pos = end;
            }
        }
        return out;
    }

    const std::map<std::string, const XmlNode*, std::less<>>& ids_;
    const Viewport& viewport_;
    Notes& notes_;
    Gathered& g_;
    // One counter for the whole text, raised before use, so the first line is 0.
    int32_t lines_ = -1;
};

// The path a textPath follows, in the text's frame; false when it names none.
bool SvgReader::textPathShape(const XmlNode& textPath, const TextOrigin& origin, TextPath& out) {
    const std::string_view* href = hrefOf(textPath);
    const auto it = href != nullptr && href->size() > 1 && (*href)[0] == '#'
                        ? ids_.find(href->substr(1))
                        : ids_.end();
    // The target must be a path element with a `d`; other shapes count as missing, and readTypeset
    // then leaves out the characters set on them.
    if (it == ids_.end() || !it->second->is(Ns::Svg, "path") ||
        it->second->attribute("d") == nullptr) {
        notes_.add(QStringLiteral("text on a path that is missing (left out)"));
        return false;
    }
    const XmlNode& path = *it->second;
    out.href = href->substr(1);
    QTransform toFrame;
    if (const std::string_view* t = path.attribute("transform"))
        if (const auto m = parseTransform(*t))
            toFrame = *m;
    const double s = origin.scale;
    // The path's own transform applies first, then the move to the text's origin and the scale.
    // With scale 2 and origin (10, 5), the point (12, 5) becomes (4, 0).
    toFrame *= QTransform(s, 0, 0, s, -origin.user.x() * s, -origin.user.y() * s);
    const PathData data = parsePathData(*path.attribute("d"));
    QPainterPath shape;
    for (const Subpath& sub : data.subpaths)
        shape.addPath(painterPath(sub.segments, sub.closed));
    out.shape = toFrame.map(shape);
    if (const std::string_view* v = textPath.attribute("startOffset")) {
        const std::string_view text = trimmed(*v);
        double value = 0;
        // A percentage is stored as the bare number, 50 for "50%", and not scaled. A length is
        // scaled into the text's frame like the shape and clamped. If neither parses, the offset
        // keeps its default.
        if (!text.empty() && text.back() == '%' &&
            parseNumber(text.substr(0, text.size() - 1), value) == NumberStatus::Ok) {
            out.startOffset = value;
            out.percent = true;
        } else if (parseLength(text, 16, viewport_, Axis::Other, value) == NumberStatus::Ok) {
            out.startOffset = std::clamp(value * s, -kMaxCoordinate, kMaxCoordinate);
        }
    }
    const std::string_view* side = textPath.attribute("side");
    out.rightSide = side != nullptr && *side == "right";
    const std::string_view* method = textPath.attribute("method");
    out.stretch = method != nullptr && *method == "stretch";
    if (out.stretch)
        notes_.add(QStringLiteral("texts stretched along a path (set as they are)"));
    return true;
}

void SvgReader::readTypeset(const XmlNode& node, const Context& ctx, const Style& style,
                            const TextOrigin& origin) {
    // Set even when no text comes of it further down.
    typesetTexts_ = true;
    Gathered g;
    TextWalk walk(ids_, viewport_, notes_, g);
    const std::string_view* space = node.attribute(Ns::Xml, "space");
    // The root leaf starts with the text's own shift, outside lines and paths, and with no kept
    // attributes: runs carry those of spans and links only.
    walk.element(node, Leaf{style, style.baselineShift, -1, -1, {}, {}},
                 space != nullptr && *space == "preserve" ? Space::Preserve : Space::Default, 0);
    if (g.tooLong)
        notes_.add(QStringLiteral("texts of more than a million characters (cut)"));
    // Only a collapsible space goes; one from preserved text stays. It can be dropped only now,
    // because until the walk ends more text might have followed it.
    if (!g.chars.empty() && g.chars.back() == ' ' && g.lastCollapsible) {
        g.chars.pop_back();
        g.leafOf.pop_back();
    }
    const size_t n = g.chars.size();

    // Positions of every character: inner elements win over outer ones; a rotate list's last
    // value goes on for the rest of its element.
    std::vector<double> x(n, kNoValue), y(n, kNoValue), dx(n, kNoValue), dy(n, kNoValue),
        rotate(n, kNoValue);
    // Later lists overwrite earlier ones, and k counts from the start of the list's own element.
    // For x="10 20 30" around "abc", where b sits in a span with x="50", the result is 10, 50, 30:
    // the span still uses up the outer 20.
    for (const Lists& l : g.lists) {
        const size_t end = std::min(l.end, n);
        for (size_t i = l.start; i < end; ++i) {
            const size_t k = i - l.start;
            if (k < l.x.size())
                x[i] = (l.x[k] - origin.user.x()) * origin.scale;
            if (k < l.y.size())
                y[i] = (l.y[k] - origin.user.y()) * origin.scale;
            // Offsets are only scaled; subtracting the origin, as for x and y, would move them
            // twice.
            if (k < l.dx.size())
                dx[i] = l.dx[k] * origin.scale;
            if (k < l.dy.size())
                dy[i] = l.dy[k] * origin.scale;
            // With "0 45" over "abc" the angles are 0, 45, 45.
            if (!l.rotate.empty())
                rotate[i] = l.rotate[std::min(k, l.rotate.size() - 1)];
        }
    }
    // The text starts at its own x and y, 0 when it has none.
    if (n > 0 && std::isnan(x[0]))
        x[0] = -origin.user.x() * origin.scale;
    // User coordinate 0 seen from the frame's origin: with origin y 30 and scale 2 this is -60.
    if (n > 0 && std::isnan(y[0]))
        y[0] = -origin.user.y() * origin.scale;

    if (!countArt(node))
        return;
    auto body = std::make_shared<TextBody>();
    body->setting = TextSetting::Typeset;
    body->anchor = {origin.page.x(), origin.page.y()};
    body->matrix = origin.frame;
    body->para.justification = alignOf(style.anchor);
    // Maps walk indexes to body indexes, with -1 for a path that failed: if the first of two is
    // missing, this holds {-1, 0}.
    std::vector<int32_t> pathIndex(walk.paths.size(), -1);
    for (size_t p = 0; p < walk.paths.size(); ++p) {
        TextPath tp;
        if (textPathShape(*walk.paths[p], origin, tp)) {
            pathIndex[p] = int32_t(body->paths.size());
            body->paths.push_back(std::move(tp));
        }
    }
    body->runs.clear();
    // Each run is a stretch of neighbouring characters with the same leaf. `start` moves on even
    // when the run is left out.
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && g.leafOf[end] == g.leafOf[start])
            ++end;
        const Leaf& leaf = g.leaves[g.leafOf[start]];
        // Characters on a path that is missing are not drawn.
        if (leaf.path < 0 || pathIndex[size_t(leaf.path)] >= 0) {
            TextRun run;
            const std::u32string chars = g.chars.substr(start, end - start);
            run.contents = QString::fromUcs4(chars.data(), qsizetype(chars.size())).toStdString();
            // A text is drawn in one paint order and composited as a whole.
            if (!(leaf.style.paintOrder == style.paintOrder))
                notes_.add(QStringLiteral("paint-order of part of a text (drawn in the text's)"));
            if (leaf.style.blend != BlendMode::Normal)
                notes_.add(QStringLiteral("mix-blend-mode of part of a text (drawn as normal)"));
            // charStyleOf gets the shift summed over the ancestors instead of the span's own.
            Style shifted = leaf.style;
            shifted.baselineShift = leaf.shift;
            run.chars = charStyleOf(shifted, origin.scale);
            useTextPaintServers(shifted, origin.ctm, run);
            // The lists are cut to the run, so their index 0 is the run's first character.
            run.place = {trimmedList(x, start, end),
                         trimmedList(y, start, end),
                         trimmedList(dx, start, end),
                         trimmedList(dy, start, end),
                         trimmedList(rotate, start, end),
                         alignOf(leaf.style.anchor),
                         leaf.line,
                         leaf.path < 0 ? -1 : pathIndex[size_t(leaf.path)]};
            run.spanAttributes = leaf.own;
            run.link = leaf.link;
            if (!useStack_.empty()) // a copy that <use> draws: the ids stay with the original
                for (auto* kept : {&run.spanAttributes, &run.link})
                    std::erase_if(*kept, [](const KeptAttribute& a) {
                        return a.uri.empty() && a.name == "id";
                    });
            body->runs.push_back(std::move(run));
        }
        start = end;
    }
    // Happens for an empty text, or when all its paths are missing. One empty run in the text's
    // own style keeps the body from having none.
    if (body->runs.empty()) {
        body->runs.emplace_back();
        body->runs.front().chars = charStyleOf(style, origin.scale);
    }
    ArtHandle text;
    // The body is moved away here, and the handle is for use only after success, so setCommon has
    // to come last.
    if (doc_.addArt(ctx.group, std::move(body), &text) != ai::kNoErr)
        return fail(node, QStringLiteral("cannot make a text"));
    setCommon(node, text, style);
}

} // namespace rvhost::svg
