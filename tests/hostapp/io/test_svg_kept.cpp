// Saving keeps what the document does not model: descriptions, metadata, filters, animation,
// foreign content and other vocabularies come back unchanged and in place, through saves,
// copies, the clipboard and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "doc_dump.h"
#include "io/art_copy.h"
#include "io/svg_fragment.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "io/svg_xml.h"

namespace {

using namespace rvhost;
using svg::Ns;
using svg::XmlNode;

constexpr char kFile[] = R"svg(<?xml version="1.0"?>
<!-- Made by hand -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:foo="urn:example:foo"
     xmlns:xlink="http://www.w3.org/1999/xlink"
     xmlns:dc="http://purl.org/dc/elements/1.1/" foo:root="yes" data-x="1"
     width="200" height="100">
  <title>Plan</title>
  <metadata><!-- who made it --><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><dc:title>Meta</dc:title></rdf:RDF></metadata>
  <defs>
    <linearGradient id="g" foo:editor="1"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/><foo:midpoint at="0.5"/></linearGradient>
    <filter id="blur" x="-10%"><feGaussianBlur stdDeviation="2"/></filter>
    <linearGradient id="swatch" foo:paint="solid"><stop stop-color="#123"/></linearGradient>
    <clipPath id="spare"><rect width="1" height="1"/></clipPath>
    <marker id="spareMarker" orient="auto"><path d="M0 0 L4 2 L0 4 Z" foo:nodes="ccc"/></marker>
  </defs>
  <g id="parts" foo:bar="baz">
    <rect id="a" width="10" height="10" fill="url(#g)" filter="url(#blur)" onclick="go()"
          style="mix-blend-mode:multiply;stroke:red">
      <desc>first</desc><animate attributeName="x" to="50" dur="2s"/>
    </rect>
    <foreignObject x="80" width="100" height="50"><div xmlns="http://www.w3.org/1999/xhtml">Hello <b>world</b></div></foreignObject>
    <circle id="b" r="5" foo:x="1" xml:lang="fr"/>
  </g>
  <foo:thing a="1"><foo:inner>t</foo:inner></foo:thing>
  <g id="empty"><path id="nothing" d="M5 5" foo:n="1"/><rect id="flat" width="0" height="5"/></g>
  <a id="link" xlink:href="https://example.org/" target="_top"><rect width="5" height="5"/></a>
  <switch id="choice">
    <foreignObject requiredExtensions="urn:example:app" width="5" height="5"><p xmlns="http://www.w3.org/1999/xhtml">x</p></foreignObject>
    <circle id="c" r="1"/>
  </switch>
  <rect id="layer1" width="1" height="1"/>
</svg>)svg";

std::string uriOf(Ns ns, const std::string& other) {
    return ns == Ns::Other ? other : svg::namespaceUri(ns);
}

// An element as text that does not depend on prefixes or attribute order; `skip` leaves out one
// attribute of the element itself.
std::string canonical(const XmlNode& n, const char* skip = nullptr) {
    if (n.isText())
        return "'" + std::string(n.text) + "'";
    std::vector<std::string> attributes;
    for (const auto& a : n.attributes)
        if (skip == nullptr || a.ns != Ns::None || a.name != skip)
            attributes.push_back(uriOf(a.ns, a.uri()) + "|" + std::string(a.name) + "=" +
                                 std::string(a.value));
    std::sort(attributes.begin(), attributes.end());
    std::string out = uriOf(n.ns, n.uri()) + "|" + std::string(n.name) + "[";
    for (const auto& a : attributes)
        out += a + " ";
    out += "]{";
    for (size_t i = 0, comment = 0; i <= n.children.size(); ++i) {
        for (; comment < n.comments().size() && n.comments()[comment].first <= i; ++comment)
            out += "<!--" + std::string(n.comments()[comment].second) + "-->";
        if (i < n.children.size())
            out += canonical(*n.children[i]);
    }
    return out + "}";
}

const XmlNode* find(const XmlNode& n, const std::function<bool(const XmlNode&)>& match) {
    if (!n.isText() && match(n))
        return &n;
    for (const auto& c : n.children)
        if (const XmlNode* found = find(*c, match))
            return found;
    return nullptr;
}

const XmlNode* named(const XmlNode& root, const char* name) {
    return find(root, [&](const XmlNode& n) { return n.name == name; });
}

const XmlNode* withId(const XmlNode& root, const char* id) {
    return find(root, [&](const XmlNode& n) {
        const std::string_view* v = n.attribute("id");
        return v != nullptr && *v == id;
    });
}

std::string attributeOf(const XmlNode* n, const std::string& uri, const char* name) {
    if (n == nullptr)
        return "(no element)";
    for (const auto& a : n->attributes)
        if (uriOf(a.ns, a.uri()) == uri && a.name == name)
            return std::string(a.value);
    return "(none)";
}

SvgReadOptions quiet() {
    SvgReadOptions o;
    o.printNotes = false;
    return o;
}

TEST(SvgKept, SavingPutsBackWhatIsNotDrawnUnchanged) {
    const svg::XmlResult original = svg::readXml(kFile);
    ASSERT_TRUE(original.root);
    Document d;
    const IoResult r = readSvg(kFile, d, quiet());
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The filter is drawn, and kept all the same (below).
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("filter")));
    EXPECT_TRUE(r.notes.contains(QStringLiteral("<foreignObject> elements (kept, not drawn)")));
    EXPECT_TRUE(r.notes.contains(QStringLiteral("<animate> elements (kept, not drawn)")));
    // Blending is drawn, and kept all the same.
    EXPECT_FALSE(r.notes.join(' ').contains(QStringLiteral("mix-blend-mode")));

    // Twice: what a saved file kept, its save keeps again.
    QByteArray file = svgOf(d);
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        const svg::XmlResult xml = svg::readXml(file);
        ASSERT_TRUE(xml.root) << xml.error.toStdString();
        const XmlNode& root = *xml.root;
        EXPECT_EQ(xml.prolog, original.prolog);
        // Kept ids and the writer's own (layers, definitions) never meet.
        std::vector<std::string> ids;
        find(root, [&](const XmlNode& n) {
            if (const std::string_view* id = n.attribute("id"))
                ids.emplace_back(*id);
            return false;
        });
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
        for (const char* name :
             {"title", "metadata", "filter", "desc", "animate", "foreignObject", "thing"}) {
            const XmlNode* before = named(*original.root, name);
            const XmlNode* after = named(root, name);
            ASSERT_TRUE(after != nullptr) << name;
            EXPECT_EQ(canonical(*after, "transform"), canonical(*before));
        }
        // What other programs draw keeps its place: the user space the file gave it (pixels, in
        // a file of points) goes with it.
        const char* const pixels = "matrix(0.75 0 0 0.75 0 0)";
        EXPECT_EQ(attributeOf(named(root, "foreignObject"), "", "transform"), pixels);
        // Definitions nothing uses stay as they were; the gradient in use is the document's,
        // written once under an id of the writer.
        for (const char* id : {"swatch", "spare", "spareMarker"}) {
            ASSERT_TRUE(withId(root, id) != nullptr) << id;
            EXPECT_EQ(canonical(*withId(root, id)), canonical(*withId(*original.root, id)));
        }
        // So do shapes that draw nothing, in the user space the file gave them.
        for (const char* id : {"nothing", "flat"}) {
            ASSERT_TRUE(withId(root, id) != nullptr) << id;
            EXPECT_EQ(canonical(*withId(root, id), "transform"),
                      canonical(*withId(*original.root, id)));
        }
        EXPECT_EQ(withId(root, "g"), nullptr);
        // It keeps what another program wrote in it.
        const XmlNode* gradient = find(root, [](const XmlNode& n) {
            return n.is(Ns::Svg, "linearGradient") && n.attribute(Ns::Other, "editor");
        });
        ASSERT_TRUE(gradient != nullptr);
        EXPECT_EQ(attributeOf(gradient, "urn:example:foo", "editor"), "1");
        EXPECT_TRUE(named(*gradient, "midpoint") != nullptr);
        EXPECT_EQ(attributeOf(&root, "urn:example:foo", "root"), "yes");
        EXPECT_EQ(attributeOf(&root, "", "data-x"), "1");
        EXPECT_EQ(attributeOf(withId(root, "parts"), "urn:example:foo", "bar"), "baz");
        const XmlNode* a = withId(root, "a");
        EXPECT_EQ(attributeOf(a, "", "filter"), "url(#blur)");
        EXPECT_EQ(attributeOf(a, "", "onclick"), "go()");
        EXPECT_NE(attributeOf(a, "", "style").find("mix-blend-mode:multiply"), std::string::npos);
        const XmlNode* b = withId(root, "b");
        EXPECT_EQ(attributeOf(b, "urn:example:foo", "x"), "1");
        EXPECT_EQ(attributeOf(b, svg::namespaceUri(Ns::Xml), "lang"), "fr");
        // In place: the foreign content between the two shapes, the rest inside the rectangle.
        std::vector<std::string> order;
        for (const auto& c : withId(root, "parts")->children)
            if (c->name != "defs") // the writer's own: the gradient
                order.push_back(std::string(c->name) +
                                (c->attribute("id") ? "#" + std::string(*c->attribute("id")) : ""));
        EXPECT_EQ(order, (std::vector<std::string>{"path#a", "foreignObject", "path#b"}));
        EXPECT_TRUE(named(*a, "desc") != nullptr && named(*a, "animate") != nullptr);
        // A link stays a link; a switch keeps the children it did not choose, in place.
        const XmlNode* link = withId(root, "link");
        EXPECT_EQ(link ? link->name : "", "a");
        EXPECT_EQ(attributeOf(link, svg::namespaceUri(Ns::XLink), "href"), "https://example.org/");
        const XmlNode* choice = withId(root, "choice");
        ASSERT_TRUE(choice != nullptr);
        EXPECT_EQ(choice->name, "switch");
        ASSERT_EQ(choice->children.size(), 2u);
        EXPECT_EQ(canonical(*choice->children[0], "transform"),
                  canonical(*withId(*original.root, "choice")->children[0]));
        EXPECT_EQ(attributeOf(choice->children[0].get(), "", "transform"), pixels);
        EXPECT_EQ(attributeOf(choice->children[1].get(), "", "id"), "c");

        Document reopened;
        ASSERT_TRUE(readSvg(file, reopened, quiet()).ok());
        file = svgOf(reopened);
    }
}

// Clip paths and masks in use are written again by the document, with what other programs wrote
// in them (Illustrator's attributes and elements), through two saves.
TEST(SvgKept, ClipsAndMasksKeepOtherVocabularies) {
    const QByteArray file = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:foo="urn:example:foo" width="100" height="100">
      <clipPath id="c" foo:clip="1"><rect width="50" height="50"/><foo:note>c</foo:note></clipPath>
      <mask id="m" foo:invert="yes"><rect width="80" height="80" fill="white"/><foo:note>m</foo:note></mask>
      <rect width="90" height="90" clip-path="url(#c)"/><rect width="90" height="90" mask="url(#m)"/>
    </svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(file, d, quiet()).ok());
    QByteArray saved = svgOf(d);
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        const svg::XmlResult xml = svg::readXml(saved);
        ASSERT_TRUE(xml.root);
        const XmlNode* clip = named(*xml.root, "clipPath");
        const XmlNode* mask = named(*xml.root, "mask");
        ASSERT_TRUE(clip != nullptr && mask != nullptr);
        EXPECT_EQ(attributeOf(clip, "urn:example:foo", "clip"), "1");
        EXPECT_EQ(attributeOf(mask, "urn:example:foo", "invert"), "yes");
        EXPECT_TRUE(named(*clip, "note") != nullptr);
        EXPECT_TRUE(named(*mask, "note") != nullptr);
        Document reopened;
        ASSERT_TRUE(readSvg(saved, reopened, quiet()).ok());
        saved = svgOf(reopened);
    }
}

TEST(SvgKept, KeptMarkupFollowsItsArtThroughCopiesAndUndo) {
    Document d;
    ASSERT_TRUE(readSvg(kFile, d, quiet()).ok());
    const std::vector<ArtHandle> top = allObjects(d, false);
    // The parts, a group of shapes that draw nothing, the link, the switch and a rectangle.
    ASSERT_EQ(top.size(), 5u);
    ArtHandle b;
    d.firstChild(top[0], &b); // the topmost of the parts: the circle
    ArtProps props;
    d.artProps(b, &props);
    ASSERT_TRUE(props.kept);
    const KeptMarkup kept = *props.kept;

    // Undo brings deleted art back with what it kept.
    const auto before = d.snapshot();
    ASSERT_EQ(d.disposeArt(b), ai::kNoErr);
    d.restore(*before);
    d.artProps(b, &props);
    ASSERT_TRUE(props.kept);
    EXPECT_EQ(*props.kept, kept);

    // Through the clipboard into a document that never saw the file's namespaces: the
    // attribute keeps its namespace.
    Document pasted;
    ArtHandle into;
    pasted.layerArtGroup(pasted.currentLayer(), &into);
    const FragmentRead read = readSvgFragment(writeSvgFragment(d, {b}), pasted, into);
    ASSERT_TRUE(read.result.ok()) << read.result.message.toStdString();
    ASSERT_EQ(read.made.size(), 1u);
    const svg::XmlResult xml = svg::readXml(svgOf(pasted));
    ASSERT_TRUE(xml.root) << xml.error.toStdString();
    const XmlNode* circle = named(*xml.root, "path");
    EXPECT_EQ(attributeOf(circle, "urn:example:foo", "x"), "1");
    EXPECT_EQ(attributeOf(circle, svg::namespaceUri(Ns::Xml), "lang"), "fr");
    // A copy holds the same markup but the id, which names one element.
    EXPECT_EQ(attributeOf(circle, "", "id"), "(none)");
    ArtHandle twin;
    ASSERT_EQ(copyArt(d, b, d, ai::PaintOrder::Above, b, &twin), ai::kNoErr);
    d.artProps(twin, &props);
    ASSERT_TRUE(props.kept);
    EXPECT_EQ(props.kept->attributes.size(), kept.attributes.size() - 1);
}

// Kept markup never makes an attribute twice, even one the writer writes itself.
TEST(SvgKept, AnAttributeIsWrittenOnce) {
    Document d;
    ArtHandle path;
    ASSERT_EQ(d.newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &path), ai::kNoErr);
    d.setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 10}, {10, 10}, {10, 10}, true}});
    auto kept = std::make_shared<KeptMarkup>();
    kept->attributes = {
        {"", "", "d", "M5 5"}, {"", "", "stroke-width", "9"}, {"", "", "data-x", "1"}};
    ArtProps props;
    props.kept = kept;
    ASSERT_EQ(d.setArtProps(path, props), ai::kNoErr);
    const svg::XmlResult xml = svg::readXml(svgOf(d));
    ASSERT_TRUE(xml.root) << xml.error.toStdString();
    const XmlNode* written = named(*xml.root, "path");
    EXPECT_NE(attributeOf(written, "", "d"), "M5 5");
    EXPECT_EQ(attributeOf(written, "", "stroke-width"), "1");
    EXPECT_EQ(attributeOf(written, "", "data-x"), "1");

    // A prefix the writer uses for its own namespace, which the file gave to another one.
    const QByteArray borrowed = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="urn:example:not-xlink" width="40" height="20">
      <image xmlns:x="http://www.w3.org/1999/xlink" width="10" height="5" xlink:title="t"
        x:href="data:image/gif;base64,R0lGODlhAgABAPAAAP7AAAAA/yH5BAAAAAAALAAAAAACAAEAAAICRAoAOw=="/>
    </svg>)svg";
    Document pictured;
    ASSERT_TRUE(readSvg(borrowed, pictured, quiet()).ok());
    const svg::XmlResult back = svg::readXml(svgOf(pictured));
    ASSERT_TRUE(back.root) << back.error.toStdString();
    const XmlNode* image = named(*back.root, "image");
    EXPECT_EQ(attributeOf(image, "urn:example:not-xlink", "title"), "t");
    EXPECT_NE(attributeOf(image, svg::namespaceUri(Ns::XLink), "href"), "(none)");
}

// Declarations nothing reads are kept wherever they stand in a style attribute, also behind
// comments, quoted or bracketed semicolons and names in capitals; styles of modelled
// properties only keep nothing.
TEST(SvgKept, StyleDeclarationsNothingReadsAreKept) {
    const struct {
        const char* style;
        const char* kept; // "name:value;..." as kept, "" for none
    } cases[] = {
        {"fill:red;stroke:blue", ""},
        {" fill : red ; ; stroke:none ", ""},
        {"fill:red;mix-blend-mode:multiply", "mix-blend-mode:multiply"},
        {"fill:red;MIX-BLEND-MODE:screen", "mix-blend-mode:screen"},
        {"fill:red/* ; */;isolation:isolate", "isolation:isolate"},
        {"font-family:'a;b';paint-order:stroke", "paint-order:stroke"},
        {"fill:url(#g;x);vector-effect:none", "vector-effect:none"},
        {"fill:red;-inkscape-font:x !important;x-y:1", "-inkscape-font:x !important;x-y:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const std::string file = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") +
                                 R"(width="10" height="10"><rect width="5" height="5" )" +
                                 "style=\"" + c.style + "\"/></svg>";
        Document d;
        ASSERT_TRUE(readSvg(QByteArray::fromStdString(file), d, quiet()).ok());
        const std::vector<ArtHandle> top = allObjects(d, false);
        ASSERT_EQ(top.size(), 1u);
        ArtProps props;
        d.artProps(top[0], &props);
        std::string kept;
        if (props.kept)
            for (const auto& [name, value] : props.kept->declarations)
                kept += (kept.empty() ? "" : ";") + name + ":" + value;
        EXPECT_EQ(kept, c.kept);
    }
}

} // namespace

// Content written more than once (a pattern and a marker written for each space they are used
// in, a text that <use> draws again, a line span split by a nested one) never repeats an id;
// an id the file itself had twice stays twice.
TEST(SvgKept, ASaveNeverRepeatsAnId) {
    const QByteArray file = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink"
        xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" width="200" height="100">
      <defs>
        <pattern id="p" width="4" height="4" patternUnits="userSpaceOnUse">
          <rect id="tile" width="2" height="2"/></pattern>
        <marker id="m" orient="auto" markerWidth="4" markerHeight="4">
          <path id="head" d="M0 0 L4 2 L0 4 Z"/></marker>
      </defs>
      <rect width="50" height="50" fill="url(#p)"/>
      <rect width="50" height="50" fill="url(#p)" transform="translate(60 0) rotate(30)"/>
      <path d="M10 80 H60" stroke="black" marker-end="url(#m)"/>
      <path d="M10 90 H60" stroke="black" marker-end="url(#m)" transform="translate(200 0) scale(-2 2)"/>
      <text id="t" x="100" y="20"><tspan sodipodi:role="line" id="line">for <tspan id="bold"
        font-weight="bold">all</tspan> parts</tspan></text>
      <use xlink:href="#t" y="40"/>
      <circle id="twice" r="1"/><circle id="twice" r="2"/>
    </svg>)svg";
    Document d;
    ASSERT_TRUE(readSvg(file, d, quiet()).ok());
    const QString saved = QString::fromUtf8(svgOf(d));
    for (const char* id : {"tile", "head", "t", "line", "bold"})
        EXPECT_EQ(saved.count(QStringLiteral("id=\"%1\"").arg(QLatin1String(id))), 1) << id;
    EXPECT_EQ(saved.count(QStringLiteral("id=\"twice\"")), 2);
}
